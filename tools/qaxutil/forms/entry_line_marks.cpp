#include "entry_line_marks.h"

#include <algorithm>

namespace qaxutils {

CEntryLineMarks::CEntryLineMarks(std::optional<std::string_view> text) : m_text(text) {}

std::size_t CEntryLineMarks::PlaceOf(std::string_view name) const {
    return static_cast<std::size_t>(name.data() - m_text->data());
}

const std::string& CEntryLineMarks::KeyOf(std::string_view section, std::string_view name,
                                          bool isHeader) {
    m_key.clear();
    if (isHeader) {
        m_key.append("[").append(section).append("]");
    } else {
        m_key.append(section).append("=").append(name);
    }
    return m_key;
}

// A header is marked after its section's lines: it goes before them, which moves no more than
// those.
void CEntryLineMarks::MarkHeader(std::string_view hexSection) {
    if (!m_text) {
        m_names.insert(KeyOf(hexSection, {}, true));
        return;
    }
    const std::size_t place = PlaceOf(hexSection);
    auto at = m_places.end();
    while (m_sorted && at != m_places.begin() && *(at - 1) > place) {
        --at;
    }
    m_places.insert(at, place);
}

// The lines of an entry come in file order in a file that the profile operations wrote; others
// are put in order once, when the first line is asked.
void CEntryLineMarks::MarkLine(std::string_view hexSection, std::string_view hexName) {
    if (!m_text) {
        m_names.insert(KeyOf(hexSection, hexName, false));
        return;
    }
    const std::size_t place = PlaceOf(hexName);
    m_sorted = m_sorted && (m_places.empty() || m_places.back() < place);
    m_places.push_back(place);
}

bool CEntryLineMarks::Take(std::string_view line, std::string_view section, std::string_view name,
                           bool isHeader) {
    if (!m_text) {
        return m_names.erase(KeyOf(isHeader ? name : section, name, isHeader)) != 0;
    }
    if (!m_sorted) {
        std::sort(m_places.begin(), m_places.end());
        m_sorted = true;
    }
    // The line is marked when a marked name lies in it, whatever form of line the file's reader
    // took it for.
    const std::size_t begin = PlaceOf(line);
    const std::size_t end = begin + line.size();
    while (m_next < m_places.size() && m_places[m_next] < begin) {
        ++m_next;
    }
    const bool taken = m_next < m_places.size() && m_places[m_next] < end;
    while (m_next < m_places.size() && m_places[m_next] < end) {
        ++m_next;
    }
    return taken;
}

} // namespace qaxutils
