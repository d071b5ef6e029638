// A whole encrypted profile in clear: what export prints, import reads and rekey carries over.
#pragma once

#include "command_failure.h"
#include "platform/win32.h"

#include <string>
#include <string_view>
#include <vector>

namespace qaxutils {

// Text and bytes entries are both struct entries in the file (one size key, one block); a text
// is a block that ends in two zero bytes and holds no other zero byte. An integer entry has a
// key of its own, so one name may carry an integer and a struct entry side by side.
enum class EEntryKind { Text, Integer, Bytes };

struct CProfileEntry {
    std::string m_key;
    EEntryKind m_kind = EEntryKind::Text;
    std::string m_bytes; // a text without its two zero bytes, or the bytes of a bytes entry
    LONG m_integer = 0;
    int m_line = 0; // where an imported entry stood, for messages; 0 when read from a profile

    bool IsStruct() const { return m_kind != EEntryKind::Integer; }
    bool operator==(const CProfileEntry& other) const {
        return m_key == other.m_key && m_kind == other.m_kind && m_bytes == other.m_bytes &&
               m_integer == other.m_integer;
    }
};

struct CProfileSection {
    std::string m_name;
    std::vector<CProfileEntry> m_entries;

    bool operator==(const CProfileSection& other) const {
        return m_name == other.m_name && m_entries == other.m_entries;
    }
};

struct CProfileContent {
    std::vector<CProfileSection> m_sections;

    bool operator==(const CProfileContent& other) const { return m_sections == other.m_sections; }
};

// The word for a kind in both export forms, and back; false for another word.
const char* NameEntryKind(EEntryKind kind);
bool ParseEntryKind(std::string_view word, EEntryKind* kind);

// An integer entry's value: decimal, an optional sign, within 32 bits; the whole text.
bool ParseEntryInteger(std::string_view text, LONG* value);

// Why the entry cannot be stored as it stands (an empty section name, a key name holding the
// suffix mark or too long for its area, a value out of range, a text holding a zero byte);
// empty when it can.
std::string FindEntryProblem(const std::string& section, const CProfileEntry& entry);

// Checks every entry and that no section names one entry twice (a struct entry and an integer
// entry of one name are two entries). Sections of one name are merged. A problem raises a
// CCommandFailure that names it, with its line when the entry has one.
void CheckProfileContent(CProfileContent& content);

} // namespace qaxutils
