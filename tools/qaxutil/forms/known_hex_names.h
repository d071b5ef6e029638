// Enciphered names whose clear names are known already, because a write has just enciphered
// them: a read that meets lines of exactly those names need not decipher them again.
#pragma once

#include "profile/names/hex_enciphered_name.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils {

// Looked up in about the order the names were added (a file written from the same entries holds
// them so): each name is first compared with the one after the last found, and only a name met
// out of that order is looked for in a table, built at the first such name.
class CKnownHexNames {
public:
    // Room for this many names, of so many digits and bytes (their terminators counted) in all,
    // so that adding them grows nothing.
    void Reserve(std::size_t names, std::size_t hexBytes, std::size_t nameBytes);

    // The name that hex (the digits that EncodeHexName gives for it, under the key of every
    // name added) stands for.
    void Add(std::string_view hex, std::string_view name);

    // The name that the digits stand for, when they are those of a name added, in either case:
    // what DecodeHexNameInto gives for them (a canonical name), without deciphering. The view
    // stays valid while nothing is added.
    std::optional<CDecodedNameView> Find(std::string_view digits);

private:
    struct CName {
        std::uint32_t m_hexBegin;
        std::uint32_t m_hexLength;
        std::uint32_t m_nameBegin;
        std::uint32_t m_nameLength;
    };

    std::string_view HexOf(const CName& name) const;
    bool Matches(const CName& name, std::string_view digits) const;
    CDecodedNameView Found(std::size_t number);
    std::optional<std::size_t> LookUp(std::string_view digits);
    void BuildTable();

    std::string m_hex;   // the digits of every name, lowercase
    std::string m_names; // every name, each with its terminator
    std::vector<CName> m_known;
    std::size_t m_next = 0; // the name after the last found
    // Numbers + 1 of the names by their digits (0: empty), a power of two long, at most half
    // full; empty until a name is met out of order.
    std::vector<std::uint32_t> m_slots;
};

} // namespace qaxutils
