#include "cipher/key_text_functions.h"
#include "cipher_test_support.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

TEST(KeyTextFunctions, KeySizeFollowsTheTextLength) {
    const struct {
        std::string keyText;
        const char* cipher; // of the zero block
    } cases[] = {
        {kZeroKey128, "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789abcdefFEDCBA987654321000112233445566778899aabbccddeeff",
         "37527BE0052334B89F0CFCCAE87CFA20"},
        // 40 digits: a 160-bit key.
        {"0123456789abcdefFEDCBA98765432100011223F", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyText);
        const std::string expected =
            c.cipher != nullptr ? c.cipher : EncryptZeroBlockWithText(c.keyText.c_str(), 160);
        const Bytes zero(16);
        Bytes output = Canary(32);
        ASSERT_EQ(EncryptWithKeyText(c.keyText.c_str(), zero.data(), 128, output.data()), S_OK);
        EXPECT_EQ(ToHex(output), expected + ToHex(Canary(16)));
        Bytes back = Canary(16);
        ASSERT_EQ(DecryptWithKeyText(c.keyText.c_str(), output.data(), 128, back.data()), S_OK);
        EXPECT_EQ(back, zero);
    }
}

TEST(KeyTextFunctions, BitCountSelectsTheBlocks) {
    const Bytes zero(48);
    Bytes output = Canary(48);
    ASSERT_EQ(EncryptWithKeyText(kZeroKey128.c_str(), zero.data(), 256, output.data()), S_OK);
    EXPECT_EQ(ToHex(output), "9F589F5CF6122C32B6BFEC2F2AE8C35A9F589F5CF6122C32B6BFEC2F2AE8C35A" +
                                 ToHex(Canary(16)));
    output = Canary(48);
    EXPECT_EQ(EncryptWithKeyText(kZeroKey128.c_str(), zero.data(), 0, output.data()), S_OK);
    EXPECT_EQ(DecryptWithKeyText(kZeroKey128.c_str(), zero.data(), 0, output.data()), S_OK);
    EXPECT_TRUE(IsAllCanary(output));
}

TEST(KeyTextFunctions, FailuresTouchNoBuffer) {
    const Bytes input(32);
    const std::string badDigit = std::string(31, '0') + "x";
    const struct {
        const char* keyText;
        const BYTE* input;
        LONG bitCount;
        bool useOutput;
        HRESULT expected;
    } cases[] = {
        {nullptr, input.data(), 128, true, E_POINTER},
        // The null key text is reported first, whatever else is wrong.
        {nullptr, nullptr, 100, false, E_POINTER},
        {badDigit.c_str(), input.data(), 128, true, E_FAIL},
        {kZeroKey128.c_str(), input.data(), 100, true, E_INVALIDARG},
        {kZeroKey128.c_str(), input.data(), 129, true, E_INVALIDARG},
        {kZeroKey128.c_str(), input.data(), -128, true, E_INVALIDARG},
        {kZeroKey128.c_str(), nullptr, 128, true, E_INVALIDARG},
        {kZeroKey128.c_str(), input.data(), 128, false, E_INVALIDARG},
        {"", input.data(), 128, true, E_INVALIDARG},
        {kZeroKey128.c_str() + 1, input.data(), 128, true, E_INVALIDARG},
        {"00000000000000000000000000000000000000000000000000000000000000000", input.data(), 128,
         true, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyText != nullptr ? c.keyText : "(null)") + " / " +
                     std::to_string(c.bitCount));
        for (auto run : {EncryptWithKeyText, DecryptWithKeyText}) {
            Bytes output = Canary(32);
            EXPECT_EQ(run(c.keyText, c.input, c.bitCount, c.useOutput ? output.data() : nullptr),
                      c.expected);
            EXPECT_TRUE(IsAllCanary(output)) << ToHex(output);
        }
    }
}

} // namespace

} // namespace qaxutils
