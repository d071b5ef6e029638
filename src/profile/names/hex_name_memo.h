// The encoded names of recent calls, so that a profile enciphers a name once rather than on
// every call that uses it.
#pragma once

#include "cipher/cipher_holder.h"
#include "profile/names/hex_enciphered_name.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qaxutils {

// In memory only, bounded, and bound to the key that made it: once the holder is keyed anew or
// released, the names held are dropped before the next one is handed out. Like the profile that
// holds it, used by one thread at a time: no lock.
class CHexNameMemo {
public:
    // A name has one slot, chosen by its hash, and takes it over from the name there: the few
    // names a caller uses in turn stay, a walk through many names costs one slot's update each
    // (no allocation once the slot's text has room), and the memo never holds more than this
    // many names of at most 522 bytes.
    static constexpr std::size_t kSlots = 256;

    // EncodeHexName(holder, name), from the memo when it holds the name under the holder's key.
    CHexName Encode(CCipherHolder& holder, LPCSTR name);

private:
    struct CSlot {
        std::string m_name;
        std::optional<CHexName> m_encoded;
    };

    std::uint64_t m_keyGeneration = 0; // of every name held
    std::array<CSlot, kSlots> m_slots;
};

} // namespace qaxutils
