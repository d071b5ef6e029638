/*
 * Loads the built library as a host would and calls its entry points through the pointers in
 * CModuleHost: object creation and the lock count, the class list, and the library's own location.
 * The fixture loads the module for its tests, while the location tests on copied libraries load
 * their own. The list and location calls share one protocol: a length that is too small gives 0
 * and is replaced by the length needed, and a sufficient length with a null buffer gives -1.
 */
#include "host/module_host.h"
#include "platform/posix/kernel/utf_conversion.h"
#include "support/process_memory.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <qaxutils/qaxutils.h>
#include <thread>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
constexpr GUID kOtherId = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// A failed load is reported here with the loader's error text, but the null pointer is still
// returned, so the caller has to stop before using it.
std::unique_ptr<CModuleHost> LoadModule(const std::string& path) {
    std::string error;
    auto host = CModuleHost::Load(path, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

// A fatal failure in SetUp keeps the test body from running, so the bodies use m_host without a
// check.
class EntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        m_host = LoadModule(QAXUTILS_MODULE_PATH);
        ASSERT_NE(m_host, nullptr);
    }
    std::unique_ptr<CModuleHost> m_host;
};

TEST_F(EntryPoints, LockCountFollowsTheObjectsHandedOut) {
    EXPECT_EQ(m_host->m_getLockCount(), 0);
    void* identity = nullptr;
    ASSERT_EQ(m_host->m_getClassObject(&CLSID_CUninstallHelper, &IID_IKelvoUnknown, &identity),
              S_OK);
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(m_host->m_getLockCount(), 1);
    void* helper = nullptr;
    // A second request makes an object of its own rather than a reference to the first, so the
    // lock count goes from 1 to 2 and both Release calls below reach 0.
    ASSERT_EQ(m_host->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper, &helper),
              S_OK);
    EXPECT_EQ(m_host->m_getLockCount(), 2);
    // Each object holds exactly the one reference handed out.
    EXPECT_EQ(static_cast<IUninstallHelper*>(helper)->Release(), 0u);
    EXPECT_EQ(static_cast<IKelvoUnknown*>(identity)->Release(), 0u);
    EXPECT_EQ(m_host->m_getLockCount(), 0);
}

TEST_F(EntryPoints, GetClassObjectFailuresLeaveNothingBehind) {
    EXPECT_EQ(m_host->m_getClassObject(&CLSID_CUninstallHelper, &IID_IKelvoUnknown, nullptr),
              E_POINTER);
    struct Case {
        const CLSID* classId;
        const IID* interfaceId;
    };
    for (const Case& c :
         {Case{&CLSID_CUninstallHelper, &kOtherId}, Case{&kOtherId, &IID_IUninstallHelper}}) {
        // Starts non-null, so the null found afterwards must have been written by the call.
        void* object = &object;
        EXPECT_EQ(m_host->m_getClassObject(c.classId, c.interfaceId, &object),
                  CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(m_host->m_getLockCount(), 0);
}

TEST_F(EntryPoints, ObjectsMadeAndReleasedOnManyThreadsAreAllCounted) {
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, &failures] {
            for (int i = 0; i < 500; ++i) {
                void* helper = nullptr;
                if (m_host->m_getClassObject(&CLSID_CUninstallHelper, &IID_IUninstallHelper,
                                             &helper) != S_OK) {
                    // Threads only count failures, since a fatal assertion would leave just the
                    // lambda; the total is checked after the join.
                    ++failures;
                    continue;
                }
                static_cast<IUninstallHelper*>(helper)->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    // 8 threads times 500 rounds make 4000 objects; a lost update of the shared count would leave
    // it off zero.
    EXPECT_EQ(m_host->m_getLockCount(), 0);
}

TEST_F(EntryPoints, ClassListNegotiatesItsSizeAndWritesNoFurther) {
    // A list of one class takes 532 bytes: 4 for the count, 16 for the class id and 512 for 256
    // UTF-16 units of name. Both 0 and 531 fall short, so each is replaced by 532.
    for (const LONG offered : {0, 531}) {
        LONG size = offered;
        EXPECT_EQ(m_host->m_getClassIdArray(nullptr, &size), 0);
        EXPECT_EQ(size, 532);
    }
    LONG size = 532;
    EXPECT_EQ(m_host->m_getClassIdArray(nullptr, &size), -1);

    BYTE buffer[600];
    std::memset(buffer, 0xCD, sizeof buffer);
    ASSERT_EQ(m_host->m_getClassIdArray(buffer, &size), 1);
    EXPECT_EQ(size, 532);
    EXPECT_EQ(std::memcmp(buffer, "\x01\x00\x00\x00", 4), 0);
    EXPECT_EQ(std::memcmp(buffer + 4,
                          "\x83\x4E\x47\x48\xED\x70\x08\x41\x82\x56\x46\x36\x2E\xCC\x34\xF2", 16),
              0);
    const std::u16string name = u"QAXTREN.CLSID_CUninstallHelper.1";
    // The name starts at byte 20, after count and id, low byte first; character 255 ends at byte
    // 531. Everything after the text must be zero up to there.
    for (std::size_t i = 0; i < 256; ++i) {
        const char16_t expected = i < name.size() ? name[i] : u'\0';
        const char16_t stored =
            static_cast<char16_t>(buffer[20 + 2 * i] | (buffer[21 + 2 * i] << 8));
        ASSERT_EQ(stored, expected) << "name character " << i;
    }
    for (std::size_t i = 532; i < sizeof buffer; ++i) {
        ASSERT_EQ(buffer[i], 0xCD) << "byte " << i << " written";
    }
}

TEST_F(EntryPoints, LibraryLocationNegotiatesItsLength) {
    // 261 is one short of what the call accepts here, so the first call only raises it to 262; the
    // second then fails for the null buffer alone.
    LONG length = 261;
    EXPECT_EQ(m_host->m_getLibraryLocation(nullptr, &length), 0);
    EXPECT_EQ(length, 262);
    EXPECT_EQ(m_host->m_getLibraryLocation(nullptr, &length), -1);
    WCHAR location[262];
    char expected[PATH_MAX];
    ASSERT_NE(realpath(QAXUTILS_MODULE_PATH, expected), nullptr);
    ASSERT_EQ(m_host->m_getLibraryLocation(location, &length),
              static_cast<LONG>(std::strlen(expected)));
    EXPECT_EQ(qaxutils::posix::NarrowUtf16(location), expected);
}

TEST_F(EntryPoints, LibraryLocationWorksByThePathNotByAnOverstatedLength) {
    char expected[PATH_MAX];
    ASSERT_NE(realpath(QAXUTILS_MODULE_PATH, expected), nullptr);
    const std::size_t pathLength = std::strlen(expected);
    // The lengths claim about 2 billion and 268 million characters, far more than the real buffer
    // holds; filling or allocating by them would overrun it or show in the memory peak.
    for (const LONG overstated : {LONG{0x7FFFFFFF}, LONG{256} << 20}) {
        WCHAR location[PATH_MAX + 16];
        std::fill(std::begin(location), std::end(location), u'#');
        LONG length = overstated;
        // Writing 5 resets the process's peak resident size, so that earlier peaks do not hide
        // what this call uses.
        std::ofstream("/proc/self/clear_refs") << "5";
        const auto before = PeakResidentKilobytes();
        ASSERT_EQ(m_host->m_getLibraryLocation(location, &length), static_cast<LONG>(pathLength))
            << overstated;
        const auto peak = PeakResidentKilobytes();
        EXPECT_EQ(length, overstated);
        EXPECT_EQ(qaxutils::posix::NarrowUtf16(location), expected);
        EXPECT_EQ(location[pathLength + 1], u'#') << "written past the terminator";
        if (before && peak) {
            EXPECT_LT(*peak - *before, 8 * 1024) << "KiB more at the peak, length " << overstated;
        }
    }
}

TEST(LibraryLocation, CountsNarrowBytesAndAsksForRoomWhenThePathIsLong) {
    const CTempDir folder;
    // "é" is two narrow bytes and one UTF-16 character.
    const std::filesystem::path accented = folder.Path() / "caf\xC3\xA9" / "libqaxutils.so";
    // The two folder names and the file name with their slashes come to 257 characters, so the
    // temporary folder's path takes the total past 261.
    const std::filesystem::path deep =
        folder.Path() / std::string(120, 'd') / std::string(120, 'e') / "libqaxutils.so";
    for (const auto& copy : {accented, deep}) {
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(QAXUTILS_MODULE_PATH, copy);
    }

    const auto accentedHost = LoadModule(accented.string());
    ASSERT_NE(accentedHost, nullptr);
    WCHAR location[400];
    LONG length = 262;
    // The return value counts narrow bytes, so in an otherwise ASCII path the accent makes it one
    // more than the number of UTF-16 units written.
    ASSERT_EQ(accentedHost->m_getLibraryLocation(location, &length),
              static_cast<LONG>(accented.string().size()));
    EXPECT_EQ(std::u16string(location), qaxutils::posix::WidenUtf8(accented.string()));

    ASSERT_GT(deep.string().size(), 261u);
    const auto deepHost = LoadModule(deep.string());
    ASSERT_NE(deepHost, nullptr);
    length = 262;
    std::fill(std::begin(location), std::end(location), u'#');
    EXPECT_EQ(deepHost->m_getLibraryLocation(location, &length), 0);
    // The length needed includes the terminator; left in the variable, it makes the repeated call
    // below succeed.
    EXPECT_EQ(length, static_cast<LONG>(deep.string().size() + 1));
    EXPECT_EQ(location[0], u'#') << "a path that does not fit is not written";
    EXPECT_EQ(deepHost->m_getLibraryLocation(location, &length),
              static_cast<LONG>(deep.string().size()));
    EXPECT_EQ(qaxutils::posix::NarrowUtf16(location), deep.string());
}
TEST(LibraryLocation, StaysTheLoadedFileWhenTheHostChangesFolder) {
    const CTempDir folder;
    // A decoy copy where the loaded name, relative, would point after a change of folder.
    for (const char* copy : {"rel/libqaxutils.so", "decoy/rel/libqaxutils.so"}) {
        std::filesystem::create_directories((folder.Path() / copy).parent_path());
        std::filesystem::copy_file(QAXUTILS_MODULE_PATH, folder.Path() / copy);
    }
    char loaded[PATH_MAX];
    ASSERT_NE(realpath(folder.File("rel/libqaxutils.so").c_str(), loaded), nullptr);

    const CWorkingFolder inFolder(folder.Path());
    const auto host = LoadModule("./rel/libqaxutils.so");
    ASSERT_NE(host, nullptr);
    // "decoy" is relative, so it has to come before "/". From inside it the name the module was
    // loaded by leads to the other copy, yet the answer must stay the same.
    for (const char* workingFolder : {".", "decoy", "/"}) {
        std::filesystem::current_path(workingFolder);
        WCHAR location[PATH_MAX];
        LONG length = PATH_MAX;
        EXPECT_EQ(host->m_getLibraryLocation(location, &length),
                  static_cast<LONG>(std::strlen(loaded)))
            << workingFolder;
        EXPECT_EQ(qaxutils::posix::NarrowUtf16(location), loaded)
            << "after changing to " << workingFolder;
    }
}
} // namespace

} // namespace qaxutils
