#include "profile/key/profile_key_setting.h"
#include "support/file_text.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr char kVariable[] = "QAXUTILS_PROFILE_KEY";
constexpr char kDefault[] = "A4E19D7C35B0481d9E6F27C05B83D14A";

// Run by the case below, in a process started with QAXUTILS_PROFILE_KEY as it names.
TEST(ProfileKeySettingChild, DISABLED_GivesTheTextExpected) {
    const char* expected = std::getenv("EXPECTED_PROFILE_KEY");
    ASSERT_NE(expected, nullptr);
    // Compared without showing either: the key text is a secret.
    EXPECT_TRUE(std::string(GetProfileKeyText()) == expected) << "another key text";
    // The setting was read once: a later change of the environment does not reach it.
    setenv(kVariable, "00112233445566778899aabbccddeeff", 1);
    EXPECT_TRUE(std::string(GetProfileKeyText()) == expected) << "the key text followed the change";
}

TEST(ProfileKeySettingTest, TheVariableWhenSetAndNotEmptyElseTheDefault) {
    const std::string configured = "00112233445566778899aabbccddeeff0011223344556677";
    struct Case {
        const char* m_label;
        std::optional<std::string> m_variable;
        std::string m_expected;
    };
    for (const Case& c : {Case{"unset", std::nullopt, kDefault}, Case{"empty", "", kDefault},
                          Case{"configured", configured, configured},
                          Case{"not hexadecimal", "not-hex", "not-hex"}}) {
        EXPECT_EQ(RunTestInFreshProcess("ProfileKeySettingChild.DISABLED_GivesTheTextExpected",
                                        {{kVariable, c.m_variable},
                                         {"QAXUTILS_PROFILE_KEY_FILE", std::nullopt},
                                         {"EXPECTED_PROFILE_KEY", c.m_expected}}),
                  0)
            << "QAXUTILS_PROFILE_KEY " << c.m_label;
    }
}

// The key file's setting: its first line wins over the key text's setting; a key file that gives
// no key gives no key at all, never the other setting's or the default.
TEST(ProfileKeySettingTest, TheKeyFileWhenSetElseTheKeyText) {
    const CTempDir folder;
    const std::string fromFile = "00112233445566778899aabbccddeeff";
    const std::string fromText = "ffeeddccbbaa99887766554433221100";
    WriteFileText(folder.File("good.key"), fromFile + "\r\nnot read\n");
    WriteFileText(folder.File("blank.key"), fromFile + " \n");
    struct Case {
        const char* m_label;
        std::optional<std::string> m_file;
        std::optional<std::string> m_text;
        std::string m_expected;
    };
    for (const Case& c :
         {Case{"file alone", folder.File("good.key"), std::nullopt, fromFile},
          Case{"file and text", folder.File("good.key"), fromText, fromFile},
          Case{"empty file setting", "", fromText, fromText},
          Case{"missing file", folder.File("missing.key"), fromText, ""},
          Case{"file with a trailing blank", folder.File("blank.key"), fromText, ""}}) {
        EXPECT_EQ(RunTestInFreshProcess("ProfileKeySettingChild.DISABLED_GivesTheTextExpected",
                                        {{"QAXUTILS_PROFILE_KEY_FILE", c.m_file},
                                         {kVariable, c.m_text},
                                         {"EXPECTED_PROFILE_KEY", c.m_expected}}),
                  0)
            << c.m_label;
    }
}

TEST(ProfileKeySettingTest, BitCountIsFourBitsADigit) {
    EXPECT_EQ(GetKeyTextBitCount("A4E19D7C35B0481d9E6F27C05B83D14A"), 128);
    EXPECT_EQ(GetKeyTextBitCount(std::string(48, '0').c_str()), 192);
    EXPECT_EQ(GetKeyTextBitCount(""), 0);
}

} // namespace

} // namespace qaxutils
