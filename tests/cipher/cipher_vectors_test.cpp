// The published Twofish vectors, reached through key texts as a profile keys its holder.
#include "cipher/cipher_holder.h"
#include "cipher_test_support.h"

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

struct Vector {
    const char* keyText;
    LONG bitCount;
    const char* plain;
    const char* cipher;
};

// Key texts give key bytes in text order, so the non-zero keys check the byte order as well.
const Vector kVectors[] = {
    {"00000000000000000000000000000000", 128, "00000000000000000000000000000000",
     "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
    {"00000000000000000000000000000000", 128, "9F589F5CF6122C32B6BFEC2F2AE8C35A",
     "D491DB16E7B1C39E86CB086B789F5419"},
    {"9F589F5CF6122C32B6BFEC2F2AE8C35A", 128, "D491DB16E7B1C39E86CB086B789F5419",
     "019F9809DE1711858FAAC3A3BA20FBC3"},
    {"000000000000000000000000000000000000000000000000", 192, "00000000000000000000000000000000",
     "EFA71F788965BD4453F860178FC19101"},
    {"0123456789ABCDEFFEDCBA98765432100011223344556677", 192, "00000000000000000000000000000000",
     "CFD1D2E5A9BE9CDF501F13B892BD2248"},
    {"0000000000000000000000000000000000000000000000000000000000000000", 256,
     "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
    {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", 256,
     "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
};

TEST(CipherVectors, BlocksMatchPublishedVectorsBothWays) {
    for (const Vector& vector : kVectors) {
        SCOPED_TRACE(std::string(vector.keyText) + " " + vector.plain);
        CCipherHolder holder;
        ASSERT_EQ(holder.SetKeyFromText(vector.keyText, vector.bitCount), S_OK);
        const Bytes plain = FromHex(vector.plain);
        Bytes cipher(16);
        ASSERT_EQ(holder.EncryptBlocks(plain.data(), 16, cipher.data()), S_OK);
        EXPECT_EQ(ToHex(cipher), vector.cipher);
        Bytes back(16);
        ASSERT_EQ(holder.DecryptBlocks(cipher.data(), 16, back.data()), S_OK);
        EXPECT_EQ(ToHex(back), vector.plain);
    }
}

TEST(CipherVectors, DoubleEncryptionOfTheZeroBlockInPlace) {
    CCipherHolder holder;
    ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
    Bytes block(16);
    ASSERT_EQ(holder.EncryptBlocks(block.data(), 16, block.data()), S_OK);
    EXPECT_EQ(ToHex(block), "9F589F5CF6122C32B6BFEC2F2AE8C35A");
    ASSERT_EQ(holder.EncryptBlocks(block.data(), 16, block.data()), S_OK);
    EXPECT_EQ(ToHex(block), "D491DB16E7B1C39E86CB086B789F5419");
    ASSERT_EQ(holder.DecryptBlocks(block.data(), 16, block.data()), S_OK);
    ASSERT_EQ(holder.DecryptBlocks(block.data(), 16, block.data()), S_OK);
    EXPECT_EQ(ToHex(block), ToHex(Bytes(16)));
}

TEST(CipherVectors, ElectronicCodebookEnciphersEveryBlockAlone) {
    CCipherHolder holder;
    ASSERT_EQ(holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK);
    EXPECT_EQ(EncryptHex(holder, Bytes(48)), "9F589F5CF6122C32B6BFEC2F2AE8C35A"
                                             "9F589F5CF6122C32B6BFEC2F2AE8C35A"
                                             "9F589F5CF6122C32B6BFEC2F2AE8C35A");
}

} // namespace

} // namespace qaxutils
