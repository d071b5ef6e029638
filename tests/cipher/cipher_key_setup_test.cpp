// Keying a holder: which texts and codes give which key, and what a failed or repeated set-up
// leaves behind.
#include "cipher/cipher_holder.h"
#include "cipher_test_support.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr HRESULT kAlreadyInitialised = static_cast<HRESULT>(0x800704DF);
const char* const kZeroBlockUnderZeroKey128 = "9F589F5CF6122C32B6BFEC2F2AE8C35A";

// Exposes the engine so that a test can see the state a set-up left.
class CInspectableHolder : public CCipherHolder {
public:
    const CCipherEngine* Engine() const { return m_engine.get(); }
};

TEST(CipherKeySetup, SizeCodesMatchKeyTexts) {
    const struct {
        DWORD seedWord;
        LONG sizeCode;
        std::string keyText;
        LONG bitCount;
    } cases[] = {
        {0, 0, kZeroKey128, 128},
        {0, 1, kZeroKey192, 192},
        {0, 2, kZeroKey256, 256},
        // The seed word fills key bytes 0 to 3, least significant first.
        {0x04030201, 0, "01020304" + std::string(24, '0'), 128},
        {0xA1B2C3D4, 2, "D4C3B2A1" + std::string(56, '0'), 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyText);
        CCipherHolder holder;
        ASSERT_EQ(holder.SetKeyFromSizeCode(c.seedWord, c.sizeCode), S_OK);
        EXPECT_EQ(EncryptHex(holder, Bytes(16)),
                  EncryptZeroBlockWithText(c.keyText.c_str(), c.bitCount));
    }
}

TEST(CipherKeySetup, EquivalentKeyTextsGiveTheSameKey) {
    const std::string digits40 = "0123456789abcdefFEDCBA98765432100011223F";
    const std::string digits33 = "0123456789abcdefFEDCBA9876543210F";
    const struct {
        std::string textA;
        LONG bitsA;
        std::string textB;
        LONG bitsB;
    } cases[] = {
        {"0123456789abcdefabcdef9876543210", 128, "0123456789ABCDEFABCDEF9876543210", 128},
        {digits40, 160, digits40 + "00000000", 192},
        {digits33 + "x", 129, digits33 + "7", 130},
        {digits33, 129, digits33 + std::string(15, '0'), 192},
        {kZeroKey128 + "#?", 128, kZeroKey128, 128},
        {"", 128, kZeroKey128, 128},
        {"", 200, kZeroKey256, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textA + " / " + std::to_string(c.bitsA));
        EXPECT_EQ(EncryptZeroBlockWithText(c.textA.c_str(), c.bitsA),
                  EncryptZeroBlockWithText(c.textB.c_str(), c.bitsB));
    }
}

TEST(CipherKeySetup, BadKeyTextFailsAndLeavesTheEngineOpenToAGoodOne) {
    const struct {
        std::string text;
        LONG bitCount;
    } cases[] = {
        {std::string(31, '0'), 128},       {std::string(47, '0'), 192},
        {std::string(32, '0'), 129},       {std::string(10, '0') + "g" + std::string(21, '0'), 128},
        {std::string(63, '0') + " ", 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.bitCount));
        CInspectableHolder holder;
        EXPECT_EQ(holder.SetKeyFromText(c.text.c_str(), c.bitCount), E_FAIL);
        ASSERT_NE(holder.Engine(), nullptr);
        EXPECT_EQ(holder.Engine()->m_initialised, 0);
        ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
        EXPECT_EQ(holder.Engine()->m_initialised, 1);
        EXPECT_EQ(EncryptHex(holder, Bytes(16)), kZeroBlockUnderZeroKey128);
    }
}

TEST(CipherKeySetup, BadArgumentsAreRefusedBeforeAndAfterKeying) {
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "fresh");
        CCipherHolder holder;
        if (keyed) {
            ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
        }
        EXPECT_EQ(holder.SetKeyFromText(nullptr, 128), E_INVALIDARG);
        EXPECT_EQ(holder.SetKeyFromText(kZeroKey256.c_str(), 127), E_INVALIDARG);
        EXPECT_EQ(holder.SetKeyFromText(kZeroKey256.c_str(), 257), E_INVALIDARG);
        EXPECT_EQ(holder.SetKeyFromSizeCode(0, 3), E_INVALIDARG);
        EXPECT_EQ(holder.SetKeyFromSizeCode(0, -1), E_INVALIDARG);
        if (keyed) {
            EXPECT_EQ(EncryptHex(holder, Bytes(16)), kZeroBlockUnderZeroKey128);
        } else {
            // None of them keyed the engine: a good set-up still works.
            ASSERT_EQ(holder.SetKeyFromSizeCode(0, 0), S_OK);
            EXPECT_EQ(EncryptHex(holder, Bytes(16)), kZeroBlockUnderZeroKey128);
        }
    }
}

TEST(CipherKeySetup, SecondSetUpIsRefusedAndTheFirstKeyStays) {
    for (bool firstByText : {true, false}) {
        SCOPED_TRACE(firstByText ? "keyed by text" : "keyed by size code");
        CCipherHolder holder;
        ASSERT_EQ(firstByText ? holder.SetKeyFromText(kZeroKey128.c_str(), 128)
                              : holder.SetKeyFromSizeCode(0, 0),
                  S_OK);
        EXPECT_EQ(holder.SetKeyFromText(kZeroKey256.c_str(), 256), kAlreadyInitialised);
        EXPECT_EQ(holder.SetKeyFromSizeCode(0x12345678, 1), kAlreadyInitialised);
        // A bad text on a keyed engine is refused as keyed, not parsed.
        EXPECT_EQ(holder.SetKeyFromText("zz", 128), kAlreadyInitialised);
        EXPECT_EQ(EncryptHex(holder, Bytes(16)), kZeroBlockUnderZeroKey128);
    }
}

TEST(CipherKeySetup, ReleaseEngineDropsTheKeyAndAllowsANewOne) {
    CInspectableHolder holder;
    ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
    holder.ReleaseEngine();
    EXPECT_EQ(holder.Engine(), nullptr);
    holder.ReleaseEngine();
    ASSERT_EQ(holder.SetKeyFromText(kZeroKey256.c_str(), 256), S_OK);
    EXPECT_EQ(EncryptHex(holder, Bytes(16)), "57FF739D4DC92C1BD7FC01700CC8216F");
}

} // namespace

} // namespace qaxutils
