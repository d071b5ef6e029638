// POSIX: hashing and growth of the case-folded name index of profile texts.
#include "platform/posix/profile/engine/profile_name_index.h"

namespace qaxutils::profile_engine {

namespace {

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::uint32_t FoldedNameHash(std::uint32_t scope, std::string_view name) {
    std::uint32_t hash = 2166136261u ^ (scope * 2654435761u); // FNV-1a, seeded by the scope
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 16777619u;
    }
    return hash ^ (hash >> 15);
}

bool FoldedNamesEqual(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) {
        return false;
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (FoldCase(first[i]) != FoldCase(second[i])) {
            return false;
        }
    }
    return true;
}

void CNameIndex::Grow() {
    std::vector<CSlot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, CSlot{0, 0});
    for (const CSlot& slot : old) {
        if (slot.m_valuePlusOne != 0) {
            std::size_t i = slot.m_hash & Mask();
            while (m_slots[i].m_valuePlusOne != 0) {
                i = (i + 1) & Mask();
            }
            m_slots[i] = slot;
        }
    }
}

} // namespace qaxutils::profile_engine
