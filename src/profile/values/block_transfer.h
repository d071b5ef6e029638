// Moving enciphered blocks between the caller's bytes and the platform's structure encoding.
#pragma once

#include "cipher/cipher_holder.h"
#include "object/byte_array.h"
#include "platform/win32.h"

#include <string_view>
#include <vector>

namespace qaxutils {

// Working room for reading and deciphering blocks, kept across the entries of a listing so that
// each entry needs no allocation of its own.
struct CBlockBuffers {
    std::vector<BYTE> m_enciphered;
    std::vector<BYTE> m_plain;
};

// Reads the blockSize bytes stored under the key and deciphers them into buffers.m_plain. False
// when the platform has no block of exactly that size there (missing, another length, a wrong
// check value). Raises on cipher and memory failures.
bool ReadDecipheredBlock(CCipherHolder& holder, LPCSTR section, LPCSTR key, DWORD blockSize,
                         LPCSTR file, CBlockBuffers& buffers);

// Deciphers the blockSize bytes that a stored struct text holds into buffers.m_plain, as
// ReadDecipheredBlock does for the text it reads; false when the text is not exactly the
// structure form of blockSize bytes. Raises on cipher failures.
bool DecipherStoredText(CCipherHolder& holder, std::string_view text, DWORD blockSize,
                        CBlockBuffers& buffers);

// Whether DecipherStoredText would take the text: nothing decoded or deciphered.
bool HoldsStoredBlock(std::string_view text, DWORD blockSize);

// Whether the key holds exactly this block; for a write that reported failure, which may have
// taken effect all the same.
bool HoldsBlock(LPCSTR section, LPCSTR key, const BYTE* block, DWORD blockSize, LPCSTR file);

// Enciphers the byteCount data bytes followed by zero bytes up to blockSize.
CByteArrayOwner EncipherBlock(CCipherHolder& holder, const BYTE* data, DWORD byteCount,
                              DWORD blockSize);

} // namespace qaxutils
