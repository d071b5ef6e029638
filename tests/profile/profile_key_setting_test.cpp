#include "profile/profile_key_setting.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Restores the variable as the test found it.
class CProfileKeyVariable {
public:
    CProfileKeyVariable() {
        const char* value = std::getenv(kName);
        m_had = value != nullptr;
        m_value = m_had ? value : "";
    }
    ~CProfileKeyVariable() {
        if (m_had) {
            setenv(kName, m_value.c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }

    static constexpr char kName[] = "QAXUTILS_PROFILE_KEY";

private:
    bool m_had;
    std::string m_value;
};

TEST(ProfileKeySettingTest, TheVariableWhenSetAndNotEmptyElseTheDefault) {
    const CProfileKeyVariable restore;
    const std::string kDefault = "A4E19D7C35B0481d9E6F27C05B83D14A";
    unsetenv(CProfileKeyVariable::kName);
    EXPECT_EQ(GetProfileKeyText(), kDefault);
    setenv(CProfileKeyVariable::kName, "", 1);
    EXPECT_EQ(GetProfileKeyText(), kDefault);
    setenv(CProfileKeyVariable::kName, "00112233445566778899aabbccddeeff0011223344556677", 1);
    EXPECT_STREQ(GetProfileKeyText(), "00112233445566778899aabbccddeeff0011223344556677");
}

TEST(ProfileKeySettingTest, BitCountIsFourBitsADigit) {
    EXPECT_EQ(GetKeyTextBitCount("A4E19D7C35B0481d9E6F27C05B83D14A"), 128);
    EXPECT_EQ(GetKeyTextBitCount(std::string(48, '0').c_str()), 192);
    EXPECT_EQ(GetKeyTextBitCount(""), 0);
}

} // namespace
