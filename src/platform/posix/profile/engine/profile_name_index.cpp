// POSIX: hashing and growth of the case-folded name index of profile texts.
#include "platform/posix/profile/engine/profile_name_index.h"

#include "text/keyed_hash.h"

#include <algorithm>
#include <cstring>

namespace qaxutils::profile_engine {

namespace {

// Eight bytes at once: each of 'A' to 'Z' gets 0x20 added, every other byte stays.
std::uint64_t FoldCaseOfWord(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low = word & kLow7;
    const std::uint64_t atLeastA = low + 0x3F3F3F3F3F3F3F3Full;    // high bit: byte >= 'A'
    const std::uint64_t pastZ = low + 0x2525252525252525ull;       // high bit: byte > 'Z'
    const std::uint64_t upper = atLeastA & ~pastZ & ~word & kHigh; // and not above 0x7F
    return word | (upper >> 2);
}

} // namespace

std::uint32_t FoldedNameHash(std::uint32_t scope, std::string_view name) {
    return static_cast<std::uint32_t>(HashKeyed(name, scope, FoldCaseOfWord));
}

bool FoldedNamesEqual(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) {
        return false;
    }
    std::size_t at = 0;
    for (; at + 8 <= first.size(); at += 8) {
        if (FoldCaseOfWord(CSipHash::LoadWord(first.data() + at, 8)) !=
            FoldCaseOfWord(CSipHash::LoadWord(second.data() + at, 8))) {
            return false;
        }
    }
    return FoldCaseOfWord(CSipHash::LoadWord(first.data() + at, first.size() - at)) ==
           FoldCaseOfWord(CSipHash::LoadWord(second.data() + at, second.size() - at));
}

void CNameIndex::Rehash(const std::vector<CSlot>& old) {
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

std::size_t CNameIndex::SlotsFor(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count + 2) {
        size *= 2;
    }
    return size;
}

void CNameIndex::Reserve(std::size_t count) {
    const std::size_t size = SlotsFor(count);
    if (size > m_slots.size()) {
        std::vector<CSlot> old = std::move(m_slots);
        m_slots.assign(size, CSlot{0, 0});
        Rehash(old);
    }
}

void CNameIndex::Remove(CScopedName name, std::uint32_t value) {
    if (m_slots.empty()) {
        return;
    }
    const std::uint32_t hash = FoldedNameHash(name.m_scope, name.m_name);
    std::size_t hole = hash & Mask();
    for (;; hole = (hole + 1) & Mask()) {
        if (m_slots[hole].m_valuePlusOne == 0) {
            return;
        }
        if (m_slots[hole].m_valuePlusOne == value + 1) {
            break;
        }
    }
    // Later slots of the run move back into the hole unless that would put them before their
    // home slot, so that every search still finds them.
    for (std::size_t next = (hole + 1) & Mask(); m_slots[next].m_valuePlusOne != 0;
         next = (next + 1) & Mask()) {
        const std::size_t home = m_slots[next].m_hash & Mask();
        if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = CSlot{0, 0};
    --m_count;
}

void CNameIndex::ShiftValues(std::uint32_t from, std::int32_t delta) {
    for (CSlot& slot : m_slots) {
        if (slot.m_valuePlusOne > from) {
            slot.m_valuePlusOne += static_cast<std::uint32_t>(delta);
        }
    }
}

std::size_t CNameIndex::LongestProbe() const {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].m_valuePlusOne != 0) {
            longest = std::max(longest, (i - (m_slots[i].m_hash & Mask())) & Mask());
        }
    }
    return longest;
}

} // namespace qaxutils::profile_engine
