#include "profile/hex_name_memo.h"

#include "status/com_error.h"

#include <functional>
#include <string_view>

namespace qaxutils {

CHexName CHexNameMemo::Encode(CCipherHolder& holder, LPCSTR name) {
    if (name == nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    const std::string_view plain(name);
    const std::uint64_t generation = holder.KeyGeneration();
    CSlot& slot = m_slots[std::hash<std::string_view>{}(plain) % kSlots];
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_keyGeneration == generation && slot.m_encoded && slot.m_name == plain) {
            return *slot.m_encoded;
        }
    }
    // Enciphered outside the lock; a failure holds nothing.
    CHexName encoded = EncodeHexName(holder, name);
    std::lock_guard<std::mutex> guard(m_mutex);
    // A key set up while this one was enciphered: the name belongs to neither.
    if (holder.KeyGeneration() != generation) {
        return encoded;
    }
    if (m_keyGeneration != generation) {
        m_slots = {};
        m_keyGeneration = generation;
    }
    slot.m_name.assign(plain);
    slot.m_encoded = encoded;
    return encoded;
}

} // namespace qaxutils
