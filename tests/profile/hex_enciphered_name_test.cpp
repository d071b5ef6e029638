#include "profile/names/hex_enciphered_name.h"
#include "profile_test_support.h"
#include "status/com_error.h"

#include <algorithm>
#include <cctype>

namespace qaxutils {
namespace {

class HexNameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_holder.SetKeyFromText(kTestKeyText, 128), S_OK); }

    CCipherHolder m_holder;
};

TEST_F(HexNameTest, LengthsStepBySixteenBytesWithTwoZeroBytesAlwaysAdded) {
    const struct {
        std::size_t m_nameLength;
        std::size_t m_digits;
    } kCases[] = {{1, 32}, {13, 32}, {14, 32}, {15, 64}, {30, 64}, {31, 96}, {46, 96}, {47, 128}};
    for (const auto& c : kCases) {
        const std::string name(c.m_nameLength, 'k');
        const CHexName encoded = EncodeHexName(m_holder, name.c_str());
        const std::string text = encoded.Text();
        EXPECT_EQ(text.size(), c.m_digits) << "name of " << c.m_nameLength << " bytes";
        EXPECT_EQ(text, ExpectedHexName(name)) << "name of " << c.m_nameLength << " bytes";
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char d) {
            return std::isdigit(static_cast<unsigned char>(d)) || (d >= 'a' && d <= 'f');
        })) << text;
    }
}

TEST_F(HexNameTest, SameNameSameTextUnderOneKeyOtherTextUnderAnother) {
    const std::string first = EncodeHexName(m_holder, "Uninstall").Text();
    EXPECT_EQ(first, EncodeHexName(m_holder, "Uninstall").Text());

    CCipherHolder other;
    ASSERT_EQ(other.SetKeyFromText(kOtherKeyText, 128), S_OK);
    EXPECT_NE(first, EncodeHexName(other, "Uninstall").Text());
}

TEST_F(HexNameTest, DecodingTakesEitherCaseAndStopsAtTheFirstZeroByte) {
    std::string digits = ExpectedHexName("Caption_TFI_STRUCT");
    for (const std::string& form : {digits, [&] {
                                        std::string upper = digits;
                                        std::transform(upper.begin(), upper.end(), upper.begin(),
                                                       ::toupper);
                                        return upper;
                                    }()}) {
        const CDecodedName name = DecodeHexName(m_holder, form.c_str(), form.size());
        EXPECT_STREQ(name.Text(), "Caption_TFI_STRUCT") << form;
        EXPECT_EQ(name.m_length, 18u);
    }
}

TEST_F(HexNameTest, DecodedNameWithoutZeroByteKeepsAllItsBytes) {
    const std::string sixteen = "0123456789abcdef";
    const std::string digits = LowerHex(EncipherWithKeyText(kTestKeyText, BytesOf(sixteen)));
    const CDecodedName name = DecodeHexName(m_holder, digits.c_str(), digits.size());
    EXPECT_EQ(std::string(name.Text(), name.m_length), sixteen);
}

TEST_F(HexNameTest, DecodingRefusesWhatTheEncodingNeverWrites) {
    const std::string good = ExpectedHexName("Body");
    const std::string kCases[] = {
        "",                                         // no digits
        "53657474696e6773",                         // a plain name of 8 characters: 4 bytes
        good.substr(0, 31),                         // an odd count
        good.substr(0, 30),                         // a partial block
        good + good.substr(0, 2),                   // a block and a byte
        "g" + good.substr(1),                       // a non-digit
        good.substr(0, 16) + " " + good.substr(17), // a blank
        LowerHex(EncipherWithKeyText(kTestKeyText, Bytes(16, 0))), // an empty name
    };
    for (const std::string& digits : kCases) {
        try {
            DecodeHexName(m_holder, digits.c_str(), digits.size());
            ADD_FAILURE() << "decoded '" << digits << "'";
        } catch (const _com_error& error) {
            EXPECT_EQ(error.Error(), E_INVALIDARG) << digits;
        }
    }
}

TEST(HexNameUnkeyedTest, EncodingAndDecodingRaiseTheHolderStatus) {
    CCipherHolder holder;
    EXPECT_THROW(EncodeHexName(holder, "Uninstall"), _com_error);
    const std::string digits = ExpectedHexName("Uninstall");
    EXPECT_THROW(DecodeHexName(holder, digits.c_str(), digits.size()), _com_error);
}

} // namespace

} // namespace qaxutils
