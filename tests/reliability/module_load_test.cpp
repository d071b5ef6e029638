// Objects of the module made, shared between interfaces and released on many threads at once,
// while other threads read the module's lock count and class list: every creation succeeds, the
// count never leaves its bounds and ends at 0. Run under the tsan preset for races, and under
// asan for leaks.
#include "figures.h"
#include "host/module_host.h"
#include "support/temp_dir.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <qaxutils/qaxutils.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// What the threads of an exiting host do in the module: make and release helpers, or run the
// launch operations too, which read the registry and a profile (neither names a product, so
// nothing is asked or started).
enum class ExitWork { MakeHelpers, LaunchOperations };

struct CExitCase {
    ExitWork m_work;
    const char* m_name;
};

// One round of the work; false when the module answered what it should not.
bool DoExitWork(const CModuleHost& host, ExitWork work, const char* profile) {
    void* object = nullptr;
    if (host.m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &object) != S_OK) {
        return false;
    }
    auto* helper = static_cast<IUninstallHelper*>(object);
    const bool right =
        work == ExitWork::MakeHelpers ||
        (helper->LaunchRegisteredUninstall("c", "q", "NoSuchProduct", "f", nullptr) ==
             static_cast<HRESULT>(0x80070002) &&
         helper->LaunchRegisteredUninstallFromProfile(profile, nullptr) == E_POINTER);
    helper->Release();
    return right;
}

// In a child process: four threads do the work without end, and once each has done some, the
// process calls exit(0) with them still inside the module, as a host that returns from main
// without stopping its threads does. The module's unload then runs beside them.
[[noreturn]] void ExitWhileThreadsWork(ExitWork work, const std::string& profile) {
    constexpr int kExitThreads = 4;
    constexpr long kRoundsBeforeExit = 200;
    std::string error;
    // Never unloaded by hand: the exit unloads it.
    const CModuleHost* host = CModuleHost::Load(QAXUTILS_MODULE_PATH, error).release();
    if (host == nullptr) {
        _exit(3);
    }
    std::atomic<int> ready = 0;
    for (int t = 0; t < kExitThreads; ++t) {
        std::thread([&, host] {
            for (long round = 0;; ++round) {
                if (!DoExitWork(*host, work, profile.c_str())) {
                    _exit(4);
                }
                if (round == kRoundsBeforeExit) {
                    ready.fetch_add(1);
                    ready.notify_all();
                }
            }
        }).detach();
    }
    for (int seen = ready.load(); seen < kExitThreads; seen = ready.load()) {
        ready.wait(seen);
    }
    std::exit(0);
}

TEST(ModuleLoad, ExitWhileManyThreadsUseTheModuleEndsTheProcessCleanly) {
    constexpr int kRuns = 20;
    constexpr int kRunsAtOnce = 5; // the thread sanitizer's pause at exit overlaps
    const CTempDir folder;
    const std::string registry = folder.File("registry.reg");
    const std::string profile = folder.File("profile.ini");
    std::ofstream(registry) << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                               "CurrentVersion\\Uninstall\\Other]\r\n\"UninstallString\"=\"x\"\r\n";
    std::ofstream(profile) << "[Other]\r\nx=1\r\n";
    setenv("QAXUTILS_REGISTRY", registry.c_str(), 1);
    for (const CExitCase& c : {CExitCase{ExitWork::MakeHelpers, "helpers"},
                               CExitCase{ExitWork::LaunchOperations, "launch operations"}}) {
        unsigned long long crashed = 0;
        for (int first = 0; first < kRuns; first += kRunsAtOnce) {
            std::vector<pid_t> children;
            for (int run = first; run < first + kRunsAtOnce; ++run) {
                std::fflush(nullptr); // the child's exit must not write our buffered output again
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    ExitWhileThreadsWork(c.m_work, profile);
                }
                children.push_back(child);
            }
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                crashed += clean ? 0 : 1;
                EXPECT_TRUE(clean) << c.m_name << ": wait status " << status;
            }
        }
        RecordFigure(std::string("module exit, threads running ") + c.m_name + ": runs", kRuns);
        RecordFigure(std::string("module exit, threads running ") + c.m_name +
                         ": runs that did not end cleanly",
                     crashed);
    }
    unsetenv("QAXUTILS_REGISTRY");
}

} // namespace

} // namespace qaxutils
