// POSIX: edits of private-profile text that keep every untouched byte of the file as it was.
#include "platform/posix/profile_text.h"

namespace qaxutils::posix {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::string Spliced(std::string_view text, std::size_t begin, std::size_t end,
                    std::string_view insert) {
    std::string result;
    result.reserve(text.size() - (end - begin) + insert.size());
    result.append(text.substr(0, begin)).append(insert).append(text.substr(end));
    return result;
}

// A line added after one that has no line break (the file's last) must start on a line of its own.
std::string_view BreakBefore(std::string_view text, std::size_t at) {
    return at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r' ? kLineBreak : std::string_view();
}

std::string EntryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(kLineBreak);
    return line;
}

} // namespace

std::optional<std::string> CProfileText::WithValue(std::string_view section, std::string_view key,
                                                   std::string_view value) const {
    const std::string_view text(m_text);
    const CSection* found = FindSection(section);
    if (found == nullptr) {
        std::string added(BreakBefore(text, text.size()));
        added.append("[").append(TrimBlanks(section)).append("]").append(kLineBreak);
        added.append(EntryLine(TrimBlanks(key), value));
        return Spliced(text, text.size(), text.size(), added);
    }
    const CProfileLine* line = FindKey(*found, key);
    if (line == nullptr) {
        std::string added(BreakBefore(text, found->m_insertAt));
        added.append(EntryLine(TrimBlanks(key), value));
        return Spliced(text, found->m_insertAt, found->m_insertAt, added);
    }
    const CEntryParts parts = SplitEntryLine(TrimmedLine(*line));
    if (parts.m_value == value) {
        return std::nullopt;
    }
    // The key keeps its spelling in the file; only its value changes.
    return Spliced(text, line->m_begin, line->m_end, EntryLine(parts.m_name, value));
}

std::optional<std::string> CProfileText::WithoutKey(std::string_view section,
                                                    std::string_view key) const {
    const CProfileLine* line = FindKey(section, key);
    if (line == nullptr) {
        return std::nullopt;
    }
    return Spliced(m_text, line->m_begin, line->m_end, {});
}

std::optional<std::string> CProfileText::WithoutSection(std::string_view section) const {
    const CSection* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    return Spliced(m_text, found->m_headerBegin, found->m_end, {});
}

bool CProfileText::Replace(std::optional<std::string> next) {
    if (!next) {
        return false;
    }
    m_text = std::move(*next);
    Parse();
    return true;
}

bool CProfileText::SetValue(std::string_view section, std::string_view key,
                            std::string_view value) {
    return Replace(WithValue(section, key, value));
}

bool CProfileText::RemoveKey(std::string_view section, std::string_view key) {
    return Replace(WithoutKey(section, key));
}

bool CProfileText::RemoveSection(std::string_view section) {
    return Replace(WithoutSection(section));
}

} // namespace qaxutils::posix
