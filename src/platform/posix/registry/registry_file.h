// POSIX layer: the registry view read from a .reg export file.
#pragma once

#include "platform/win32.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::posix {

// Data as RegQueryValueExA hands it out: text values in the narrow encoding (UTF-8).
struct CRegistryValue {
    DWORD m_type = REG_NONE;
    std::vector<BYTE> m_data;
};

// Names are kept in ASCII lower case, since the registry matches them without regard to case.
struct CRegistryKey {
    std::map<std::string, CRegistryValue> m_values;
};

// Keys by full path, root first: "hkey_local_machine\software\...". Every ancestor of a listed
// key is listed too.
struct CRegistryTree {
    std::map<std::string, CRegistryKey> m_keys;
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

std::string LowerAscii(std::string_view text);

} // namespace qaxutils::posix
