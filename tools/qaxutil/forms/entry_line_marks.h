// Which lines of a profile file the entries read stand for, so that a form of the file can show
// every other line as it stands.
#pragma once

#include "text/keyed_hash.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qaxutils {

// Where the file view holds the text that its lines are views of (POSIX), a line is known by its
// place in that text: a number a line, nothing that grows with its length. Elsewhere (Windows,
// where the lines are the platform's copies and the caller reads the file itself) by its
// section's and its own name as they stand; there the first line of a name in the first section
// of a name is the one that reads, so each name is taken once.
class CEntryLineMarks {
public:
    // text: the view's text, which must outlive the marks' use.
    explicit CEntryLineMarks(std::optional<std::string_view> text = std::nullopt);

    // The header of a section with entries read, and a line of an entry read; names as the view
    // gives them.
    void MarkHeader(std::string_view hexSection);
    void MarkLine(std::string_view hexSection, std::string_view hexName);

    // Whether the line of the text, asked of each line in turn from the first, is one marked:
    // `line` a view of the text without its line break; `section` the name in the header above
    // it, `name` its name part or, for a header, the header's name.
    bool Take(std::string_view line, std::string_view section, std::string_view name,
              bool isHeader);

private:
    std::size_t PlaceOf(std::string_view name) const;
    const std::string& KeyOf(std::string_view section, std::string_view name, bool isHeader);

    std::optional<std::string_view> m_text;
    // The places of the marked names in the text, in order while m_sorted, and the first one
    // not yet passed.
    std::vector<std::size_t> m_places;
    bool m_sorted = true;
    std::size_t m_next = 0;
    // "[SECTION]" and "SECTION=NAME"
    std::unordered_set<std::string, CKeyedHash, std::equal_to<>> m_names;
    std::string m_key; // KeyOf's buffer, reused from line to line
};

} // namespace qaxutils
