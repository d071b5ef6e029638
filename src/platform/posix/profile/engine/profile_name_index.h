// POSIX: a compact open-addressing index from case-folded profile names to entry numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qaxutils::profile_engine {

// Keyed by a secret drawn once per process, so that no file can aim its names at one slot.
std::uint32_t FoldedNameHash(std::uint32_t scope, std::string_view name);
bool FoldedNamesEqual(std::string_view first, std::string_view second);

// Eight bytes a slot and no node per entry: a file of millions of small sections stays within a
// small multiple of its own size. The names themselves stay in the file's text; the caller's
// nameOf(value) gives the scope (a section number for keys) and the name stored under a value.
class CNameIndex {
public:
    struct CScopedName {
        std::uint32_t m_scope;
        std::string_view m_name;
    };

    // Keeps the first value inserted under a name, as the first section or key wins: false when
    // the name was there already.
    template <typename TNameOf>
    bool Insert(CScopedName name, std::uint32_t value, TNameOf nameOf) {
        if ((m_count + 1) * 2 > m_slots.size()) {
            Reserve(m_count + 1);
        }
        const std::uint32_t hash = FoldedNameHash(name.m_scope, name.m_name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            CSlot& slot = m_slots[i];
            if (slot.m_valuePlusOne == 0) {
                slot = {hash, value + 1};
                ++m_count;
                return true;
            }
            if (slot.m_hash == hash && Matches(nameOf(slot.m_valuePlusOne - 1), name)) {
                return false;
            }
        }
    }

    template <typename TNameOf>
    std::optional<std::uint32_t> Find(CScopedName name, TNameOf nameOf) const {
        if (m_slots.empty()) {
            return std::nullopt;
        }
        const std::uint32_t hash = FoldedNameHash(name.m_scope, name.m_name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const CSlot& slot = m_slots[i];
            if (slot.m_valuePlusOne == 0) {
                return std::nullopt;
            }
            if (slot.m_hash == hash && Matches(nameOf(slot.m_valuePlusOne - 1), name)) {
                return slot.m_valuePlusOne - 1;
            }
        }
    }

    // Makes room for this many names at once, so that filling the index grows it no more.
    void Reserve(std::size_t count);

    // Takes out the value stored under the name (nothing when another value is).
    void Remove(CScopedName name, std::uint32_t value);
    // Moves every stored value from `from` on by delta, as entries before them come and go.
    void ShiftValues(std::uint32_t from, std::int32_t delta);

    std::size_t MemoryBytes() const { return m_slots.capacity() * sizeof(CSlot); }
    // What an index reserved for this many names takes.
    static std::size_t MemoryBytesFor(std::size_t count) { return SlotsFor(count) * sizeof(CSlot); }
    // The farthest that any name lies from its home slot: the longest search.
    std::size_t LongestProbe() const;

private:
    struct CSlot {
        std::uint32_t m_hash;
        std::uint32_t m_valuePlusOne; // 0: empty
    };

    static bool Matches(const CScopedName& stored, const CScopedName& wanted) {
        return stored.m_scope == wanted.m_scope && FoldedNamesEqual(stored.m_name, wanted.m_name);
    }
    static std::size_t SlotsFor(std::size_t count);
    std::size_t Mask() const { return m_slots.size() - 1; }
    void Rehash(const std::vector<CSlot>& old);

    std::vector<CSlot> m_slots; // a power of two long, at most half full
    std::size_t m_count = 0;
};

} // namespace qaxutils::profile_engine
