// The fixed key under which the encrypted-profile fuzzer reads and its seeds are written: made
// up for fuzzing, so that no product key lands in a corpus.
#pragma once

#include "cipher/cipher_holder.h"

namespace qaxutils {

inline constexpr char kFuzzProfileKeyText[] = "3C5A0F1E2D4B6978A5C3E1F00F1E2D3C";

inline bool KeyForFuzzing(CCipherHolder& holder) {
    return holder.SetKeyFromText(kFuzzProfileKeyText, 128) >= 0;
}

} // namespace qaxutils
