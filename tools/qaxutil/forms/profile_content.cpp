/*
 * Holds the rules an entry must meet to be stored, and the words and number format for kinds and
 * integers. CheckProfileContent applies them to a whole profile: it merges sections of one name,
 * then looks for a repeated entry in each merged section and runs FindEntryProblem on its entries,
 * raising the first problem in merged order. FindEntryProblem only returns a message, so one entry
 * can be tested without an exception.
 */
#include "profile_content.h"

#include "profile/names/ansi_text_search.h"
#include "profile/names/entry_names.h"
#include "profile/values/struct_block.h"
#include "text_escapes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace qaxutils {

const char* NameEntryKind(EEntryKind kind) {
    switch (kind) {
    case EEntryKind::Text:
        return "text";
    case EEntryKind::Integer:
        return "integer";
    case EEntryKind::Bytes:
        return "bytes";
    }
    return "?";
}

// Compares with NameEntryKind's own words, so the two directions agree; a new kind must join the
// list here too. The match is case-sensitive, and *kind stays untouched on failure.
bool ParseEntryKind(std::string_view word, EEntryKind* kind) {
    for (const EEntryKind candidate : {EEntryKind::Text, EEntryKind::Integer, EEntryKind::Bytes}) {
        if (word == NameEntryKind(candidate)) {
            *kind = candidate;
            return true;
        }
    }
    return false;
}

bool ParseEntryInteger(std::string_view text, LONG* value) {
    const std::string digits(text);
    // The longest plain value in range, -2147483648, takes 11 characters. strtoll skips leading
    // white space, so the first character is tested here; +5 passes, while a lone sign fails for
    // lack of a final digit.
    if (digits.empty() || digits.size() > 12 ||
        !std::isdigit(static_cast<unsigned char>(digits.back())) ||
        std::isspace(static_cast<unsigned char>(digits.front()))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(digits.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<LONG>::min() ||
        parsed > std::numeric_limits<LONG>::max()) {
        return false;
    }
    *value = static_cast<LONG>(parsed);
    return true;
}

std::string FindEntryProblem(const std::string& section, const CProfileEntry& entry) {
    if (section.empty()) {
        return "a section name cannot be empty";
    }
    if (section.find('\0') != std::string::npos || entry.m_key.find('\0') != std::string::npos) {
        return "a name cannot hold a zero byte";
    }
    // Must follow the zero byte test, since a C string would end at an embedded zero and hide what
    // comes after it.
    if (FindAnsiText(entry.m_key.c_str(), kSuffixMark) != nullptr) {
        return std::string("a key name cannot hold ") + kSuffixMark +
               ", which marks the end of a key name";
    }
    const char* suffix = entry.IsStruct() ? kStructSuffix : kIntSuffix;
    // Name, suffix and one terminating byte share the area, so the limit depends on which suffix
    // the kind takes.
    if (entry.m_key.size() + std::strlen(suffix) + 1 > kKeyNameAreaSize) {
        return "the key name is longer than " +
               std::to_string(kKeyNameAreaSize - 1 - std::strlen(suffix)) + " bytes";
    }
    switch (entry.m_kind) {
    case EEntryKind::Text:
        if (entry.m_bytes.find('\0') != std::string::npos) {
            return "a text cannot hold a zero byte (store it as bytes)";
        }
        // The two zero bytes that end a text block count against the limit though m_bytes leaves
        // them out; an empty text still takes two.
        if (entry.m_bytes.size() + 2 > kMaxWritableByteCount) {
            return "the text is longer than one entry takes";
        }
        break;
    case EEntryKind::Bytes:
        if (entry.m_bytes.empty()) {
            return "a bytes entry holds at least one byte";
        }
        if (entry.m_bytes.size() > kMaxWritableByteCount) {
            return "the bytes are more than one entry takes";
        }
        break;
    case EEntryKind::Integer:
        break;
    }
    return {};
}

namespace {
std::string WhereEntry(const std::string& section, const CProfileEntry& entry) {
    std::string where = entry.m_line > 0 ? "line " + std::to_string(entry.m_line) + ": " : "";
    return where + NameEntryKind(entry.m_kind) + " entry " + QuoteText(entry.m_key) +
           " of section " + QuoteText(section);
}

// The number of the first entry, in file order, whose name and kind an earlier entry has. Sorted
// in order (stably) by name and kind, every entry of a run after its first is such a repeat: no
// allocation per entry, and no input costs more than n log n.
std::optional<std::size_t> FindFirstRepeat(const std::vector<CProfileEntry>& entries,
                                           std::vector<std::uint32_t>& order) {
    const auto nameAndKind = [&entries](std::uint32_t at) {
        // IsStruct rather than the kind: a text and a bytes entry of one name collide, an integer
        // beside them does not.
        return std::pair<std::string_view, bool>(entries[at].m_key, entries[at].IsStruct());
    };
    order.resize(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t first, std::uint32_t second) {
        return nameAndKind(first) < nameAndKind(second);
    });
    std::optional<std::size_t> first;
    for (std::size_t at = 1; at < order.size(); ++at) {
        // Integer keys A, B, B, A sort to positions 0, 3, 1, 2; the repeats are 3 and 2, and 2
        // wins as the earlier in file order.
        if (nameAndKind(order[at]) == nameAndKind(order[at - 1]) &&
            (!first || order[at] < *first)) {
            first = order[at];
        }
    }
    return first;
}
} // namespace

void CheckProfileContent(CProfileContent& content) {
    std::vector<CProfileSection> merged;
    std::map<std::string, std::size_t> sectionAt;
    for (CProfileSection& section : content.m_sections) {
        // Sections A(x), B(y), A(z) become A(x, z), B(y). The map holds indexes, which stay valid
        // while merged grows. Merging first lets a repeat across two parts of one section be
        // found.
        const auto [at, added] = sectionAt.emplace(section.m_name, merged.size());
        if (added) {
            merged.push_back(std::move(section));
            continue;
        }
        auto& entries = merged[at->second].m_entries;
        for (CProfileEntry& entry : section.m_entries) {
            entries.push_back(std::move(entry));
        }
    }
    std::vector<std::uint32_t> order;
    for (const CProfileSection& section : merged) {
        const std::optional<std::size_t> repeat = FindFirstRepeat(section.m_entries, order);
        for (std::size_t at = 0; at < section.m_entries.size(); ++at) {
            const CProfileEntry& entry = section.m_entries[at];
            const std::string problem = FindEntryProblem(section.m_name, entry);
            if (!problem.empty()) {
                Fail(WhereEntry(section.m_name, entry) + ": " + problem);
            }
            // With no repeat the optional is empty and equals no position.
            if (at == repeat) {
                Fail(WhereEntry(section.m_name, entry) + ": the " +
                     (entry.IsStruct() ? "struct (text or bytes)" : "integer") +
                     " entry of that name is given twice");
            }
        }
    }
    // After a Fail this is not reached: content's sections have been moved from by then, so a
    // caller that catches the failure must not use them.
    content.m_sections = std::move(merged);
}

} // namespace qaxutils
