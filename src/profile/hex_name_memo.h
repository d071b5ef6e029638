// The encoded names of recent calls, so that a profile enciphers a name once rather than on
// every call that uses it.
#pragma once

#include "cipher/cipher_holder.h"
#include "profile/hex_enciphered_name.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qaxutils {

// In memory only, bounded, and bound to the key that made it: once the holder is keyed anew or
// released, the names held are dropped before the next one is handed out. Calls from several
// threads may share one memo.
class CHexNameMemo {
public:
    // What the memo holds at most: a few hundred names a caller uses in turn all stay; more than
    // that start it afresh, so that a caller who walks through many names pays what it did
    // without a memo and no more.
    static constexpr std::size_t kMaxNames = 512;
    static constexpr std::size_t kMaxBytes = 256u << 10;

    // EncodeHexName(holder, name), from the memo when it holds the name under the holder's key.
    CHexName Encode(CCipherHolder& holder, LPCSTR name);

private:
    struct CTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::mutex m_mutex;
    std::uint64_t m_keyGeneration = 0;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, CHexName, CTextHash, std::equal_to<>> m_names;
};

} // namespace qaxutils
