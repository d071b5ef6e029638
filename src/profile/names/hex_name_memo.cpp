#include "profile/names/hex_name_memo.h"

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
    if (m_keyGeneration == generation && slot.m_encoded && slot.m_name == plain) {
        return *slot.m_encoded;
    }
    // A failure holds nothing.
    CHexName encoded = EncodeHexName(holder, name);
    if (m_keyGeneration != generation) {
        m_slots = {};
        m_keyGeneration = generation;
    }
    slot.m_name.assign(plain);
    slot.m_encoded = encoded;
    return encoded;
}

} // namespace qaxutils
