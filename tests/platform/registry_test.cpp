#include "platform/control/control.h"
#include "platform/win32.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
namespace control = qaxutils::control;

constexpr char kRegistry[] =
    "REGEDIT4\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Demo]\n"
    "\"Command\"=\"run.sh --quiet\"\n"
    "\"Flags\"=dword:00000003\n"
    "\"Empty\"=hex:\n"
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions]\n"
    "\"ProductSuite\"=hex(7):54,65,72,6d,00,00\n";

class Registry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(control::LoadRegistryText(kRegistry)); }
    void TearDown() override {
        control::ClearRegistry();
        unsetenv("QAXUTILS_REGISTRY");
    }

    // The key opened from HKEY_LOCAL_MACHINE, or null with the error noted.
    static HKEY Open(const char* path, LONG expected = ERROR_SUCCESS) {
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), expected) << path;
        if (expected != ERROR_SUCCESS) {
            EXPECT_EQ(key, nullptr);
        }
        return key;
    }
};

TEST_F(Registry, NamesMatchWithoutRegardToCase) {
    HKEY software = Open("SOFTWARE");
    HKEY demo = nullptr;
    ASSERT_EQ(RegOpenKeyExA(software, "dEmO", 0, KEY_READ, &demo), ERROR_SUCCESS);
    char data[32] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExA(demo, "COMMAND", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 15u);
    EXPECT_STREQ(data, "run.sh --quiet");
    EXPECT_EQ(RegCloseKey(demo), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(software), ERROR_INVALID_HANDLE) << "closed twice";
}

TEST_F(Registry, MissingKeysAndValuesAreNotFound) {
    Open("Software\\Nothing", ERROR_FILE_NOT_FOUND);
    Open("Nothing\\Demo", ERROR_FILE_NOT_FOUND);
    HKEY demo = Open("Software\\Demo");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(demo, "Absent", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(demo);
}

TEST_F(Registry, DataLargerThanTheBufferGivesMoreDataAndTheSizeNeeded) {
    HKEY demo = Open("Software\\Demo");
    // 15 bytes with the terminator: 14 is one short, 15 fits exactly, a null buffer asks the size.
    for (const DWORD offered : {14u, 15u, 16u}) {
        char data[16];
        std::memset(data, '#', sizeof data);
        DWORD size = offered;
        const LONG result = RegQueryValueExA(demo, "Command", nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(data), &size);
        EXPECT_EQ(result, offered < 15 ? ERROR_MORE_DATA : ERROR_SUCCESS) << offered;
        EXPECT_EQ(size, 15u) << offered;
        EXPECT_EQ(data[15], '#') << "written past the data";
    }
    DWORD size = 0;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(demo, "Flags", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    RegCloseKey(demo);
}

TEST_F(Registry, AnEmptyValueReadsAsNoBytesIntoAnyBuffer) {
    HKEY demo = Open("Software\\Demo");
    BYTE data[1] = {'#'};
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(demo, "Empty", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], '#');
    RegCloseKey(demo);
}

TEST_F(Registry, ServesMultiStringsThroughRegOpenKeyA) {
    HKEY options = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions",
                          &options),
              ERROR_SUCCESS);
    BYTE data[16] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(options, "ProductSuite", nullptr, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("Term\0\0", 6));
    RegCloseKey(options);
}

TEST_F(Registry, BadHandlesAndArgumentsAreRefused) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "A", 0, KEY_READ, &key),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY demo = Open("Software\\Demo");
    BYTE data[4];
    EXPECT_EQ(RegQueryValueExA(demo, "Flags", nullptr, nullptr, data, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(demo);
}

TEST_F(Registry, AMalformedFileMakesEveryKeyUnavailable) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(control::LoadRegistryText("REGEDIT4\n[HKLM\\A]\n\"v\"=hex:zz\n"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("malformed (line 3: a hex byte"), std::string::npos) << report;
    Open("Software\\Demo", ERROR_BADDB);
}

TEST_F(Registry, ReadsTheFileNamedBySetting) {
    control::ClearRegistry();
    const CTempDir folder;
    const std::string path = folder.File("view.reg");
    std::ofstream(path) << kRegistry;
    setenv("QAXUTILS_REGISTRY", path.c_str(), 1);
    RegCloseKey(Open("Software\\Demo"));

    setenv("QAXUTILS_REGISTRY", folder.File("missing.reg").c_str(), 1);
    testing::internal::CaptureStderr();
    Open("Software\\Demo", ERROR_FILE_NOT_FOUND);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.reg cannot be read"),
              std::string::npos);

    // What is no regular file is refused at once: a FIFO would block the read, a device never
    // end it.
    const std::string fifo = folder.File("fifo.reg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& unreadable : {fifo, std::string("/dev/zero")}) {
        setenv("QAXUTILS_REGISTRY", unreadable.c_str(), 1);
        testing::internal::CaptureStderr();
        Open("Software\\Demo", ERROR_FILE_NOT_FOUND);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("cannot be read (not a regular file)"), std::string::npos) << report;
    }

    // An empty file is no registry export, as the registry editor's import says; it is read.
    const std::string empty = folder.File("empty.reg");
    std::ofstream(empty).flush();
    setenv("QAXUTILS_REGISTRY", empty.c_str(), 1);
    testing::internal::CaptureStderr();
    Open("Software\\Demo", ERROR_BADDB);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("empty.reg is not a registry export (the file is empty)"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("cannot be read"), std::string::npos) << report;

    // No setting: an empty registry, in which only the root keys exist.
    unsetenv("QAXUTILS_REGISTRY");
    RegCloseKey(Open(""));
    Open("Software", ERROR_FILE_NOT_FOUND);
}
} // namespace

} // namespace qaxutils
