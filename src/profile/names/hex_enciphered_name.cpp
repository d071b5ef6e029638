#include "profile/names/hex_enciphered_name.h"

#include "cipher/cipher_limits.h"
#include "profile/buffers/profile_buffer.h"
#include "profile/values/struct_block.h"
#include "status/com_error.h"
#include "status/hresult_check.h"
#include "text/hex_digits.h"

#include <algorithm>
#include <cstring>

namespace qaxutils {

CHexName EncodeHexName(CCipherHolder& holder, LPCSTR name) {
    if (name == nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    auto text = std::make_shared<std::string>();
    AppendHexName(holder, name, *text);
    return CHexName(std::move(text));
}

void AppendHexName(CCipherHolder& holder, std::string_view name, std::string& text) {
    // The text, its terminator and at least one more zero byte, in whole blocks.
    const std::uint64_t paddedBytes = RoundUpToBlocks(std::uint64_t{name.size()} + 2);
    if (name.empty() || paddedBytes > kMaxBytesPerCall ||
        std::memchr(name.data(), 0, name.size()) != nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    // Enciphered in place: on the stack for the names of a profile's entries, which fit in their
    // 522-byte area, else in a buffer of its own.
    BYTE onStack[544];
    std::vector<BYTE> onHeap;
    BYTE* blocks = onStack;
    if (paddedBytes > sizeof onStack) {
        onHeap.resize(static_cast<std::size_t>(paddedBytes));
        blocks = onHeap.data();
    }
    const auto byteCount = static_cast<std::size_t>(paddedBytes);
    std::memcpy(blocks, name.data(), name.size());
    std::memset(blocks + name.size(), 0, byteCount - name.size());
    RaiseIfFailed(holder.EncryptBlocks(blocks, static_cast<LONG>(byteCount), blocks));

    const std::size_t at = text.size();
    text.resize(at + 2 * byteCount);
    char* digit = text.data() + at;
    for (std::size_t index = 0; index < byteCount; ++index) {
        *digit++ = kLowerHexDigits[blocks[index] >> 4];
        *digit++ = kLowerHexDigits[blocks[index] & 0x0F];
    }
}

CDecodedNameView DecodeHexNameInto(CCipherHolder& holder, LPCSTR digits, std::size_t digitCount,
                                   std::vector<BYTE>& enciphered, std::vector<BYTE>& plain) {
    if (digitCount == 0 || digitCount % (2 * kCipherBlockSize) != 0 ||
        digitCount / 2 > kMaxWritableByteCount) {
        throw _com_error(E_INVALIDARG);
    }
    const std::size_t byteCount = digitCount / 2;
    enciphered.resize(byteCount);
    for (std::size_t index = 0; index < byteCount; ++index) {
        const int value = HexPairValue(digits[2 * index], digits[2 * index + 1]);
        if (value < 0) {
            throw _com_error(E_INVALIDARG);
        }
        enciphered[index] = static_cast<BYTE>(value);
    }

    // One byte more than the blocks, so the name is terminated even without a zero byte.
    plain.resize(byteCount + 1);
    plain[byteCount] = 0;
    RaiseIfFailed(
        holder.DecryptBuffer(enciphered.data(), static_cast<DWORD>(byteCount), plain.data()));
    const auto* text = reinterpret_cast<LPCSTR>(plain.data());
    const std::size_t length = std::strlen(text);
    if (length == 0) {
        // No name encodes to this; in a list it would even end the list early.
        throw _com_error(E_INVALIDARG);
    }
    const bool canonical = byteCount == RoundUpToBlocks(length + 2) &&
                           std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(length),
                                       plain.end(), [](BYTE b) { return b == 0; });
    return {text, length, canonical};
}

CDecodedName DecodeHexName(CCipherHolder& holder, LPCSTR digits, std::size_t digitCount) {
    std::vector<BYTE> enciphered;
    std::vector<BYTE> plain;
    const CDecodedNameView name = DecodeHexNameInto(holder, digits, digitCount, enciphered, plain);
    CByteArrayOwner text = AllocateZeroedBuffer(name.m_length + 1);
    std::memcpy(text.get(), name.m_text, name.m_length);
    return CDecodedName{std::move(text), name.m_length, name.m_canonical};
}

} // namespace qaxutils
