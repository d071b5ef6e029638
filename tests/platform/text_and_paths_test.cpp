#include "platform/control/control.h"
#include "platform/win32.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {
TEST(MultiByteToWideChar, WidensUtf8WithItsTerminator) {
    // "é" is two bytes and one unit; U+1F600 is four bytes and two units.
    const char* text = "a\xC3\xA9\xF0\x9F\x98\x80";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 5);
    WCHAR wide[8];
    std::fill(std::begin(wide), std::end(wide), u'#');
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 5);
    EXPECT_EQ(std::u16string(wide, 5), std::u16string(u"a\u00E9\U0001F600\0", 5));
    EXPECT_EQ(wide[5], u'#');
    // An ill-formed byte becomes U+FFFD.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "x\xFFy", 3, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, 3), u"x\uFFFDy");
}

TEST(MultiByteToWideChar, TooSmallABufferFailsWithoutWritingPastIt) {
    WCHAR wide[4] = {u'#', u'#', u'#', u'#'};
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(GetSystemDirectoryA, AnswersTheControlledOrDefaultFolderWithoutTrailingSeparator) {
    char folder[64];
    qaxutils::control::SetSystemDirectory("/opt/system/");
    EXPECT_EQ(GetSystemDirectoryA(folder, sizeof folder), 11u);
    EXPECT_STREQ(folder, "/opt/system");
    // Too small: nothing written, the size needed with the terminator.
    std::strcpy(folder, "untouched");
    EXPECT_EQ(GetSystemDirectoryA(folder, 11), 12u);
    EXPECT_STREQ(folder, "untouched");
    qaxutils::control::SetSystemDirectory(std::nullopt);
    unsetenv("QAXUTILS_SYSTEM_DIR");
    ASSERT_GT(GetSystemDirectoryA(folder, sizeof folder), 0u);
    EXPECT_STREQ(folder, QAXUTILS_DEFAULT_SYSTEM_DIR);
    setenv("QAXUTILS_SYSTEM_DIR", "/from/setting", 1);
    GetSystemDirectoryA(folder, sizeof folder);
    EXPECT_STREQ(folder, "/from/setting");
    unsetenv("QAXUTILS_SYSTEM_DIR");
}

TEST(GetModuleFileNameA, NamesTheProgramForNullAndCutsToTheBuffer) {
    char expected[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    char name[PATH_MAX];
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    EXPECT_EQ(length, std::strlen(expected));
    EXPECT_STREQ(name, expected);
    // Windows cuts a name that does not fit, terminates it and answers the whole size.
    char cut[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), 5u);
    EXPECT_EQ(std::string(cut), std::string(expected, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}
} // namespace

} // namespace qaxutils
