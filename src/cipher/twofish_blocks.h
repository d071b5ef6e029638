// The two Twofish facilities the engine uses: key set-up and whole-block electronic codebook.
#pragma once

#include "cipher/key_bytes.h"
#include "platform/win32.h"

#include <cstddef>
#include <nettle/twofish.h>

namespace qaxutils {

enum class CipherDirection { Encrypt, Decrypt };

// key.m_size is 16, 24 or 32.
void SetTwofishKey(twofish_ctx& schedule, const CKeyBytes& key);

// Each 16-byte block on its own, no chaining. byteCount is a multiple of 16; output may be the
// input itself but must not partly overlap it.
void RunTwofishBlocks(const twofish_ctx& schedule, CipherDirection direction, const BYTE* input,
                      std::size_t byteCount, BYTE* output);

} // namespace qaxutils
