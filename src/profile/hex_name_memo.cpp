#include "profile/hex_name_memo.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

CHexName CHexNameMemo::Encode(CCipherHolder& holder, LPCSTR name) {
    if (name == nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    const std::string_view plain(name);
    const std::uint64_t generation = holder.KeyGeneration();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_keyGeneration == generation) {
            if (const auto found = m_names.find(plain); found != m_names.end()) {
                return found->second;
            }
        }
    }
    // Enciphered outside the lock; a failure holds nothing.
    CHexName encoded = EncodeHexName(holder, name);
    const std::size_t bytes = 2 * plain.size() + std::strlen(encoded.Text());
    std::lock_guard<std::mutex> guard(m_mutex);
    // A key set up while this one was enciphered: the name belongs to neither memo.
    if (holder.KeyGeneration() != generation) {
        return encoded;
    }
    if (m_keyGeneration != generation || m_names.size() >= kMaxNames ||
        m_bytes + bytes > kMaxBytes) {
        m_names.clear();
        m_bytes = 0;
        m_keyGeneration = generation;
    }
    if (bytes <= kMaxBytes && m_names.try_emplace(std::string(plain), encoded).second) {
        m_bytes += bytes;
    }
    return encoded;
}

} // namespace qaxutils
