// POSIX layer: the registry view read from a .reg export file.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::posix {

// The largest .reg file the view reads; a full export of a product's keys is far smaller.
inline constexpr std::uint64_t kMaxRegistryFileBytes = 64u << 20;

// Data as RegQueryValueExA hands it out: text values in the narrow encoding (UTF-8).
struct CRegistryValue {
    DWORD m_type = REG_NONE;
    std::vector<BYTE> m_data;
};

// Names are kept in ASCII lower case, since the registry matches them without regard to case.
struct CRegistryKey {
    std::map<std::string, CRegistryValue> m_values;
};

// The keys that the file names, by full path, root first: "hkey_local_machine\software\...".
// Their ancestors exist without entries of their own: a key exists when it has an entry or some
// key below it has one. Sorted paths keep every key's subtree in one run of entries, so that a
// lookup and a deletion cost a search and the entries they touch, and no path is stored once
// for each of its ancestors.
struct CRegistryTree {
    std::map<std::string, CRegistryKey, std::less<>> m_keys;

    // The key at the lower-case path, or null when it does not exist; an ancestor that has no
    // entry of its own is a key without values.
    const CRegistryKey* Find(std::string_view path) const;
};

struct CRegistryParse {
    std::optional<CRegistryTree> m_tree;
    std::string m_error; // "line N: what is wrong", when there is no tree
};

// Accepts "Windows Registry Editor Version 5.00" (UTF-16LE with its byte-order mark, or UTF-8)
// and "REGEDIT4": keys, [-key] deletions, "string", dword:, hex:, hex(N): values, "name"=-
// deletions, the escapes \\ \" \n \r \0, comment lines and hex lists continued with a trailing
// backslash.
CRegistryParse ParseRegistryFile(std::string_view bytes);

// The root's canonical lower-case name ("hkey_local_machine" for HKLM too); empty if unknown.
std::string CanonicalRootName(std::string_view root);

} // namespace qaxutils::posix
