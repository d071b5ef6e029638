// Objects of the module made, shared between interfaces and released on many threads at once,
// while other threads read the module's lock count and class list: every creation succeeds, the
// count never leaves its bounds and ends at 0. Run under the tsan preset for races, and under
// asan for leaks.
#include "figures.h"
#include "host/module_host.h"

#include <atomic>
#include <qaxutils/qaxutils.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr int kThreads = 12;
constexpr int kRoundsEach = 400;
constexpr int kHeldAtOnce = 3; // objects a thread holds before it releases them
constexpr int kObservers = 2;

TEST(ModuleLoad, ObjectsMadeAndReleasedOnManyThreadsKeepTheLockCountRight) {
    std::string error;
    const auto host = CModuleHost::Load(QAXUTILS_MODULE_PATH, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host->m_getLockCount(), 0);

    std::atomic<long> created = 0;
    std::atomic<long> failures = 0;
    std::atomic<bool> working = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int round = 0; round < kRoundsEach; ++round) {
                IUninstallHelper* held[kHeldAtOnce] = {};
                for (IUninstallHelper*& helper : held) {
                    void* object = nullptr;
                    if (host->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper,
                                               &object) != S_OK) {
                        ++failures;
                        continue;
                    }
                    helper = static_cast<IUninstallHelper*>(object);
                    ++created;
                    // A second reference through the identity interface, dropped again.
                    void* identity = nullptr;
                    if (helper->QueryInterface(IID_IKelvoUnknown, &identity) != S_OK ||
                        static_cast<IKelvoUnknown*>(identity)->Release() != 1) {
                        ++failures;
                    }
                }
                for (IUninstallHelper* helper : held) {
                    if (helper != nullptr && helper->Release() != 0) {
                        ++failures;
                    }
                }
            }
        });
    }
    std::atomic<long> observations = 0;
    std::atomic<long> outOfBounds = 0;
    std::vector<std::thread> observers;
    for (int t = 0; t < kObservers; ++t) {
        observers.emplace_back([&] {
            while (working) {
                const LONG count = host->m_getLockCount();
                outOfBounds += count < 0 || count > kThreads * kHeldAtOnce ? 1 : 0;
                LONG size = 0;
                host->m_getClassIdArray(nullptr, &size);
                ++observations;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    working = false;
    for (std::thread& observer : observers) {
        observer.join();
    }
    RecordFigure("module load: threads", kThreads);
    RecordFigure("module load: objects created and released",
                 static_cast<unsigned long long>(created));
    RecordFigure("module load: failures", static_cast<unsigned long long>(failures));
    RecordFigure("module load: lock count read", static_cast<unsigned long long>(observations));
    RecordFigure("module load: lock count out of bounds",
                 static_cast<unsigned long long>(outOfBounds));
    RecordFigure("module load: lock count at the end",
                 static_cast<unsigned long long>(host->m_getLockCount()));
    EXPECT_EQ(created, kThreads * kRoundsEach * kHeldAtOnce);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(outOfBounds, 0);
    EXPECT_EQ(host->m_getLockCount(), 0);
}

} // namespace

} // namespace qaxutils
