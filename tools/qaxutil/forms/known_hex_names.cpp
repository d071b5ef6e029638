/*
 * Finds the clear name for a run of hex digits by comparing digits, without deciphering. Names are
 * appended to two shared buffers and described by offsets into them. A lookup first tries the name
 * after the last one found and turns to an open-addressed hash table only when that guess fails;
 * the table is built at need and dropped by a later Add. A hit moves the guess, so Find changes
 * state though it adds nothing.
 */
#include "known_hex_names.h"

#include "text/hex_digits.h"

#include <algorithm>
#include <cstring>

namespace qaxutils {

namespace {

char LowerDigit(char digit) {
    return digit >= 'A' && digit <= 'F' ? static_cast<char>(digit - 'A' + 'a') : digit;
}

// The digits stand for enciphered bytes, which look random to anyone without the key, and only
// the names added are ever stored: the first sixteen digits spread them well, whatever the
// digits looked up.
std::size_t HashOf(std::string_view digits) {
    std::uint64_t value = digits.size();
    // Digits are hashed by value, so both cases reach the same slot. Sixteen digits shift the
    // length out of the 64 bits; only with fewer does it count.
    for (std::size_t at = 0; at < std::min<std::size_t>(16, digits.size()); ++at) {
        value = value << 4 | static_cast<std::uint64_t>(HexDigitValue(digits[at]) & 0x0F);
    }
    value ^= value >> 29;
    value *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(value ^ (value >> 32));
}

} // namespace

void CKnownHexNames::Reserve(std::size_t names, std::size_t hexBytes, std::size_t nameBytes) {
    m_known.reserve(names);
    m_hex.reserve(hexBytes);
    m_names.reserve(nameBytes);
}

void CKnownHexNames::Add(std::string_view hex, std::string_view name) {
    // Offsets, not pointers, since appending may move both buffers; the begins must be taken
    // before the appends below.
    m_known.push_back(
        {static_cast<std::uint32_t>(m_hex.size()), static_cast<std::uint32_t>(hex.size()),
         static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(name.size())});
    m_hex.append(hex);
    m_names.append(name).push_back('\0');
    m_slots.clear();
}

std::string_view CKnownHexNames::HexOf(const CName& name) const {
    return std::string_view(m_hex).substr(name.m_hexBegin, name.m_hexLength);
}

bool CKnownHexNames::Matches(const CName& name, std::string_view digits) const {
    const std::string_view hex = HexOf(name);
    if (hex.size() != digits.size()) {
        return false;
    }
    // A file written by these profiles holds the digits as they were added.
    if (std::memcmp(hex.data(), digits.data(), hex.size()) == 0) {
        return true;
    }
    return std::equal(hex.begin(), hex.end(), digits.begin(),
                      [](char stored, char digit) { return LowerDigit(digit) == stored; });
}

CDecodedNameView CKnownHexNames::Found(std::size_t number) {
    // The guess follows every hit, even backwards, so after a jump the names behind it can match
    // again without the table.
    m_next = number + 1;
    const CName& name = m_known[number];
    return CDecodedNameView{m_names.data() + name.m_nameBegin, name.m_nameLength, true};
}

std::optional<CDecodedNameView> CKnownHexNames::Find(std::string_view digits) {
    if (m_next < m_known.size() && Matches(m_known[m_next], digits)) {
        return Found(m_next);
    }
    if (const std::optional<std::size_t> number = LookUp(digits)) {
        return Found(*number);
    }
    return std::nullopt;
}

std::optional<std::size_t> CKnownHexNames::LookUp(std::string_view digits) {
    if (m_known.empty()) {
        return std::nullopt;
    }
    if (m_slots.empty()) {
        BuildTable();
    }
    const std::size_t mask = m_slots.size() - 1;
    // The probe ends because at least half the slots are empty. Different digits can share a slot,
    // hence the full comparison.
    for (std::size_t slot = HashOf(digits) & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot] == 0) {
            return std::nullopt;
        }
        if (Matches(m_known[m_slots[slot] - 1], digits)) {
            return m_slots[slot] - 1;
        }
    }
}

void CKnownHexNames::BuildTable() {
    // Doubling from 64 keeps the size a power of two, as the mask needs: 100 names want 200 slots,
    // so 64 grows to 128, then 256.
    std::size_t size = 64;
    while (size < 2 * m_known.size()) {
        size *= 2;
    }
    m_slots.assign(size, 0);
    for (std::size_t number = 0; number < m_known.size(); ++number) {
        const std::string_view hex = HexOf(m_known[number]);
        for (std::size_t slot = HashOf(hex) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            if (m_slots[slot] == 0) {
                m_slots[slot] = static_cast<std::uint32_t>(number + 1);
                break;
            }
            // A name of two sections (the same key name in each) stands once.
            if (HexOf(m_known[m_slots[slot] - 1]) == hex) {
                break;
            }
        }
    }
}

} // namespace qaxutils
