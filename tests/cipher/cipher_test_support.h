// Hex conversion and buffer helpers for the cipher suites.
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {

using Bytes = std::vector<BYTE>;

inline Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<BYTE>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const BYTE* bytes, std::size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

inline std::string ToHex(const Bytes& bytes) {
    return ToHex(bytes.data(), bytes.size());
}

// A byte that no cipher step writes by chance in these tests' outputs where it is checked.
constexpr BYTE kCanary = 0xCD;

inline Bytes Canary(std::size_t count) {
    return Bytes(count, kCanary);
}

inline bool IsAllCanary(const Bytes& bytes) {
    for (BYTE b : bytes) {
        if (b != kCanary) {
            return false;
        }
    }
    return true;
}

// Enciphers one buffer of whole blocks with a keyed holder, as hex.
inline std::string EncryptHex(CCipherHolder& holder, const Bytes& input) {
    Bytes output(input.size());
    EXPECT_EQ(holder.EncryptBlocks(input.data(), static_cast<LONG>(input.size()), output.data()),
              S_OK);
    return ToHex(output);
}

inline std::string EncryptZeroBlockWithText(LPCSTR keyText, LONG bitCount) {
    CCipherHolder holder;
    EXPECT_EQ(holder.SetKeyFromText(keyText, bitCount), S_OK) << keyText << " / " << bitCount;
    return EncryptHex(holder, Bytes(16));
}

// Takes a buffer handed out by the module.
inline Bytes TakeBuffer(BYTE* buffer, std::size_t count) {
    CByteArrayOwner owner(buffer);
    return Bytes(buffer, buffer + count);
}

inline const std::string kZeroKey128(32, '0');
inline const std::string kZeroKey192(48, '0');
inline const std::string kZeroKey256(64, '0');

} // namespace qaxutils
