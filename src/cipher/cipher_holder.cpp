#include "cipher/cipher_holder.h"

#include "cipher/cipher_limits.h"
#include "object/byte_array.h"
#include "status/hresult_check.h"
#include "status/operation_boundary.h"
#include "status/status_form.h"

#include <cstring>

namespace qaxutils {
namespace {

bool IsWholeBlockCount(std::uint64_t byteCount) {
    return byteCount % kCipherBlockBytes == 0 && byteCount <= kMaxBytesPerCall;
}

CByteArrayOwner AllocateChecked(std::uint64_t byteCount) {
    CByteArrayOwner buffer(AllocateByteArray(static_cast<std::size_t>(byteCount)));
    RaiseIfFailed(buffer ? S_OK : E_OUTOFMEMORY);
    return buffer;
}

} // namespace

HRESULT CCipherHolder::EncryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) {
    return RunBlocks(CipherDirection::Encrypt, input, byteCount, output);
}

HRESULT CCipherHolder::DecryptBlocks(const BYTE* input, LONG byteCount, BYTE* output) {
    return RunBlocks(CipherDirection::Decrypt, input, byteCount, output);
}

HRESULT CCipherHolder::RunBlocks(CipherDirection direction, const BYTE* input, LONG byteCount,
                                 BYTE* output) {
    if (const HRESULT status = CheckBlockArguments(input, byteCount, output); status < 0) {
        return status;
    }
    if (!m_engine) {
        return StatusFromWin32Error(ERROR_FILE_NOT_FOUND);
    }
    return direction == CipherDirection::Encrypt
               ? m_engine->EncryptBlocks(input, byteCount, output)
               : m_engine->DecryptBlocks(input, byteCount, output);
}

HRESULT CCipherHolder::EncryptBuffer(const BYTE* input, DWORD byteCount, BYTE* output) {
    return RunBuffer(CipherDirection::Encrypt, input, byteCount, output);
}

HRESULT CCipherHolder::DecryptBuffer(const BYTE* input, DWORD byteCount, BYTE* output) {
    return RunBuffer(CipherDirection::Decrypt, input, byteCount, output);
}

HRESULT CCipherHolder::RunBuffer(CipherDirection direction, const BYTE* input, DWORD byteCount,
                                 BYTE* output) {
    return RunStatusOperation([&]() -> HRESULT {
        if (input == nullptr || output == nullptr || !IsWholeBlockCount(byteCount)) {
            return E_INVALIDARG;
        }
        std::memset(output, 0, byteCount);
        RaiseIfFailed(RunBlocks(direction, input, static_cast<LONG>(byteCount), output));
        return S_OK;
    });
}

HRESULT CCipherHolder::EncryptString(LPCSTR text, BYTE** buffer, DWORD* length) {
    return RunStatusOperation([&]() -> HRESULT {
        if (text == nullptr || buffer == nullptr || length == nullptr) {
            return E_INVALIDARG;
        }
        const std::size_t textBytes = std::strlen(text);
        if (textBytes > kMaxBytesPerCall) {
            return E_INVALIDARG;
        }
        *length = static_cast<DWORD>(textBytes);
        if (textBytes == 0) {
            return E_INVALIDARG;
        }
        // The terminator and at least one more zero byte go with the text.
        const std::uint64_t paddedBytes = RoundUpToBlocks(textBytes + 2);
        *length = static_cast<DWORD>(paddedBytes);
        return EncryptPadded(reinterpret_cast<const BYTE*>(text), textBytes + 1, paddedBytes,
                             buffer);
    });
}

HRESULT CCipherHolder::EncryptToNewBuffer(const BYTE* input, DWORD byteCount, BYTE** buffer) {
    if (input == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    return EncryptPadded(input, byteCount, RoundUpToBlocks(byteCount), buffer);
}

// paddedBytes is inputBytes rounded up to whole blocks, at most one block more. The whole blocks
// of the input go straight to the result; the rest is padded in a block of its own, so no input
// byte is read past inputBytes and the only allocation is the result.
HRESULT CCipherHolder::EncryptPadded(const BYTE* input, std::uint64_t inputBytes,
                                     std::uint64_t paddedBytes, BYTE** buffer) {
    return RunStatusOperation([&]() -> HRESULT {
        if (paddedBytes > kMaxBytesPerCall) {
            return E_INVALIDARG;
        }
        CByteArrayOwner result = AllocateChecked(paddedBytes);
        const std::uint64_t wholeBytes = inputBytes & ~std::uint64_t{kCipherBlockBytes - 1};
        RaiseIfFailed(EncryptBuffer(input, static_cast<DWORD>(wholeBytes), result.get()));
        if (paddedBytes > wholeBytes) {
            BYTE lastBlock[kCipherBlockBytes] = {};
            std::memcpy(lastBlock, input + wholeBytes,
                        static_cast<std::size_t>(inputBytes - wholeBytes));
            RaiseIfFailed(EncryptBuffer(lastBlock, kCipherBlockBytes, result.get() + wholeBytes));
        }
        *buffer = result.release();
        return S_OK;
    });
}

HRESULT CCipherHolder::DecryptToNewBuffer(const BYTE* input, DWORD byteCount, BYTE** buffer) {
    return RunStatusOperation([&]() -> HRESULT {
        if (buffer == nullptr || input == nullptr || !IsWholeBlockCount(byteCount)) {
            return E_INVALIDARG;
        }
        CByteArrayOwner result = AllocateChecked(byteCount);
        RaiseIfFailed(DecryptBuffer(input, byteCount, result.get()));
        *buffer = result.release();
        return S_OK;
    });
}

} // namespace qaxutils
