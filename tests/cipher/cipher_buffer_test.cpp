// Buffer operations of a keyed holder: padding, lengths and what is written.
#include "cipher/cipher_holder.h"
#include "cipher_test_support.h"

#include <cstring>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

const char* const kZeroBlockCipher = "9F589F5CF6122C32B6BFEC2F2AE8C35A";

class CipherBuffer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_holder.SetKeyFromText(kZeroKey128.c_str(), 128), S_OK); }

    // The expected cipher text: every block of plain enciphered on its own.
    std::string Expected(const Bytes& plain) { return EncryptHex(m_holder, plain); }

    CCipherHolder m_holder;
};

Bytes Counting(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<BYTE>(i + 1);
    }
    return bytes;
}

TEST_F(CipherBuffer, BufferRoundTripsWholeBlocks) {
    const Bytes plain = Counting(48);
    Bytes cipher = Canary(48);
    ASSERT_EQ(m_holder.EncryptBuffer(plain.data(), 48, cipher.data()), S_OK);
    EXPECT_EQ(ToHex(cipher), Expected(plain));
    Bytes back = Canary(48);
    ASSERT_EQ(m_holder.DecryptBuffer(cipher.data(), 48, back.data()), S_OK);
    EXPECT_EQ(back, plain);
}

TEST_F(CipherBuffer, ZeroBytesSucceedAndWriteNothing) {
    const Bytes input(16);
    Bytes output = Canary(16);
    EXPECT_EQ(m_holder.EncryptBuffer(input.data(), 0, output.data()), S_OK);
    EXPECT_EQ(m_holder.DecryptBuffer(input.data(), 0, output.data()), S_OK);
    EXPECT_TRUE(IsAllCanary(output));
}

TEST_F(CipherBuffer, StringIsPaddedWithItsTerminatorAndZeros) {
    const struct {
        std::size_t textBytes;
        DWORD length;
    } cases[] = {{1, 16}, {3, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textBytes);
        const std::string text(c.textBytes, 'k');
        BYTE* buffer = nullptr;
        DWORD length = 0;
        ASSERT_EQ(m_holder.EncryptString(text.c_str(), &buffer, &length), S_OK);
        ASSERT_EQ(length, c.length);
        const Bytes cipher = TakeBuffer(buffer, length);
        Bytes plain(length);
        std::memcpy(plain.data(), text.data(), text.size());
        EXPECT_EQ(ToHex(cipher), Expected(plain));
    }
}

TEST_F(CipherBuffer, FifteenByteStringEndsInTheZeroBlock) {
    BYTE* buffer = nullptr;
    DWORD length = 0;
    ASSERT_EQ(m_holder.EncryptString("fifteen bytes!!", &buffer, &length), S_OK);
    ASSERT_EQ(length, 32u);
    const Bytes cipher = TakeBuffer(buffer, length);
    EXPECT_EQ(ToHex(cipher.data() + 16, 16), kZeroBlockCipher);
}

TEST_F(CipherBuffer, NewBufferIsPaddedToWholeBlocks) {
    for (const std::size_t count : {20u, 32u, 1u}) {
        SCOPED_TRACE(count);
        // Exactly sized on the heap, so that reading past the input shows under the sanitizer.
        const Bytes input = Counting(count);
        BYTE* buffer = nullptr;
        ASSERT_EQ(m_holder.EncryptToNewBuffer(input.data(), static_cast<DWORD>(count), &buffer),
                  S_OK);
        const std::size_t padded = (count + 15) / 16 * 16;
        const Bytes cipher = TakeBuffer(buffer, padded);
        Bytes plain = input;
        plain.resize(padded, 0);
        EXPECT_EQ(ToHex(cipher), Expected(plain));
    }
}

TEST_F(CipherBuffer, NewBuffersOfZeroBytesAreEmptyButHandedOut) {
    const Bytes input(16);
    BYTE* encrypted = nullptr;
    ASSERT_EQ(m_holder.EncryptToNewBuffer(input.data(), 0, &encrypted), S_OK);
    EXPECT_NE(encrypted, nullptr);
    FreeByteArray(encrypted);
    BYTE* decrypted = nullptr;
    ASSERT_EQ(m_holder.DecryptToNewBuffer(input.data(), 0, &decrypted), S_OK);
    EXPECT_NE(decrypted, nullptr);
    FreeByteArray(decrypted);
}

TEST_F(CipherBuffer, DecryptToNewBufferReturnsWhatWasEnciphered) {
    const Bytes plain = Counting(20);
    BYTE* encrypted = nullptr;
    ASSERT_EQ(m_holder.EncryptToNewBuffer(plain.data(), 20, &encrypted), S_OK);
    const Bytes cipher = TakeBuffer(encrypted, 32);
    BYTE* decrypted = nullptr;
    ASSERT_EQ(m_holder.DecryptToNewBuffer(cipher.data(), 32, &decrypted), S_OK);
    Bytes expected = plain;
    expected.resize(32, 0);
    EXPECT_EQ(TakeBuffer(decrypted, 32), expected);
}

} // namespace

} // namespace qaxutils
