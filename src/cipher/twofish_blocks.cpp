#include "cipher/twofish_blocks.h"

namespace qaxutils {

void SetTwofishKey(twofish_ctx& schedule, const CKeyBytes& key) {
    twofish_set_key(&schedule, key.m_size, key.m_bytes);
}

void RunTwofishBlocks(const twofish_ctx& schedule, CipherDirection direction, const BYTE* input,
                      std::size_t byteCount, BYTE* output) {
    if (byteCount == 0) {
        return;
    }
    if (direction == CipherDirection::Encrypt) {
        twofish_encrypt(&schedule, byteCount, output, input);
    } else {
        twofish_decrypt(&schedule, byteCount, output, input);
    }
}

} // namespace qaxutils
