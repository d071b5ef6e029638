// POSIX: gathering the lines of a whole private-profile write, and merging them into the file's
// text in one pass that keeps every untouched byte as it was.
#include "platform/posix/profile/engine/profile_line_batch.h"

#include "platform/posix/profile/engine/profile_line_rules.h"

#include <algorithm>
#include <cerrno>

namespace qaxutils::profile_engine {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

std::uint32_t Offset(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}

// A line added after one that has no line break (the file's last) starts on a line of its own.
void BreakLine(std::string& out) {
    if (!out.empty() && !IsLineBreak(out.back())) {
        out.append(kWrittenLineBreak);
    }
}

// Where each section of the text ends: at the next one's header, or where the lines end.
std::size_t SectionEnd(const CProfileText& text, std::size_t section, std::size_t linesEnd) {
    const auto& sections = text.Sections();
    return section + 1 < sections.size() ? sections[section + 1].m_headerBegin : linesEnd;
}

// The entries of every section are one table, the first section's from its start.
std::uint32_t EntryNumber(const CProfileText& text, const CProfileLine& line) {
    return Offset(static_cast<std::size_t>(&line - text.Entries(text.Sections().front()).data()));
}

// The text with every named section and its lines removed: what lies before the first header,
// the sections without a name and the zero bytes after the lines stay; then the batch's lines.
std::optional<std::string> ReplaceNamedSections(const CProfileText& current,
                                                CProfileLineBatch&& batch) {
    const std::string& text = current.Text();
    const auto& sections = current.Sections();
    const bool named = std::any_of(sections.begin(), sections.end(),
                                   [](const auto& section) { return section.m_nameLength != 0; });
    if (!named && batch.Sections().empty()) {
        return std::nullopt;
    }
    const std::size_t linesEnd = FindLinesEnd(text);
    std::string kept(text, 0, sections.empty() ? linesEnd : sections.front().m_headerBegin);
    for (std::size_t number = 0; number < sections.size(); ++number) {
        const CProfileText::CSection& section = sections[number];
        if (section.m_nameLength == 0) {
            kept.append(text, section.m_headerBegin,
                        SectionEnd(current, number, linesEnd) - section.m_headerBegin);
        }
    }
    // The common case, a profile of named sections alone: the batch's text is the new text.
    if (kept.empty() && linesEnd == text.size()) {
        return batch.TakeText();
    }
    if (!batch.Sections().empty()) {
        BreakLine(kept);
        kept.append(batch.Text());
    }
    kept.append(text, linesEnd, std::string::npos);
    return kept;
}

class CBatchMerge {
public:
    CBatchMerge(const CProfileText& current, const CProfileLineBatch& batch)
        : m_current(current), m_batch(batch), m_text(current.Text()) {}

    std::optional<std::string> Merge() {
        const auto& sections = m_current.Sections();
        const auto& added = m_batch.Sections();
        // Where each section of the batch goes: into a section of the text (the batch sections
        // for each, chained in batch order), or after the text.
        std::vector<std::uint32_t> firstFor(sections.size(), kNone);
        std::vector<std::uint32_t> nextOf(added.size(), kNone);
        std::vector<std::uint32_t> lastFor(sections.size(), kNone);
        std::vector<std::uint32_t> appended;
        for (std::uint32_t number = 0; number < added.size(); ++number) {
            const CProfileText::CSection* found =
                m_current.FindSection(m_batch.NameOf(added[number]));
            if (found == nullptr) {
                appended.push_back(number);
                continue;
            }
            const auto into = Offset(static_cast<std::size_t>(found - sections.data()));
            (lastFor[into] == kNone ? firstFor[into] : nextOf[lastFor[into]]) = number;
            lastFor[into] = number;
            FindReplacedLines(*found, added[number]);
        }
        const std::size_t linesEnd = FindLinesEnd(m_text);
        m_out.reserve(m_text.size() + m_batch.Text().size());
        for (std::uint32_t number = 0; number < sections.size(); ++number) {
            if (firstFor[number] != kNone) {
                MergeSection(sections[number], firstFor[number], nextOf);
            }
        }
        CopyTo(linesEnd);
        if (!appended.empty()) {
            BreakLine(m_out);
            for (const std::uint32_t number : appended) {
                m_out.append(m_batch.TextOf(number));
            }
            m_changed = true;
        }
        CopyTo(m_text.size());
        return m_changed ? std::optional<std::string>(std::move(m_out)) : std::nullopt;
    }

private:
    // Marks the lines of the batch section that take the place of a line of the text's section.
    void FindReplacedLines(const CProfileText::CSection& section,
                           const CProfileLineBatch::CSection& lines) {
        for (std::uint32_t line = lines.m_firstLine; line < lines.m_lineEnd; ++line) {
            const CProfileLine* found =
                m_current.FindKey(section, m_batch.NameOf(m_batch.Line(line)));
            if (found == nullptr) {
                continue;
            }
            if (m_replacing.empty()) {
                m_replacing.assign(EntryCount(), kNone);
                m_replaces.assign(m_batch.Sections().back().m_lineEnd, false);
            }
            m_replacing[EntryNumber(*found)] = line;
            m_replaces[line] = true;
        }
    }

    void MergeSection(const CProfileText::CSection& section, std::uint32_t first,
                      const std::vector<std::uint32_t>& nextOf) {
        if (!m_replacing.empty()) {
            for (const CProfileLine& line : m_current.Entries(section)) {
                const std::uint32_t replacing = m_replacing[EntryNumber(line)];
                if (replacing != kNone) {
                    ReplaceLine(line, m_batch.Line(replacing));
                }
            }
        }
        bool adding = false;
        for (std::uint32_t number = first; number != kNone; number = nextOf[number]) {
            const CProfileLineBatch::CSection& lines = m_batch.Sections()[number];
            for (std::uint32_t line = lines.m_firstLine; line < lines.m_lineEnd; ++line) {
                if (!m_replaces.empty() && m_replaces[line]) {
                    continue;
                }
                if (!adding) {
                    CopyTo(section.m_insertAt);
                    BreakLine(m_out);
                    adding = true;
                }
                const CProfileLineBatch::CLine& added = m_batch.Line(line);
                m_out.append(m_batch.Text(), added.m_begin, added.m_end - added.m_begin);
                m_changed = true;
            }
        }
    }

    // The key keeps its spelling in the text; only its value changes.
    void ReplaceLine(const CProfileLine& line, const CProfileLineBatch::CLine& replacement) {
        const CEntryParts parts = SplitEntryLine(m_current.TrimmedLine(line));
        const std::string_view value = m_batch.ValueOf(replacement);
        if (parts.m_value == value) {
            return;
        }
        CopyTo(line.m_begin);
        AppendEntryLine(m_out, parts.m_name, value);
        m_copied = line.m_end;
        m_changed = true;
    }

    void CopyTo(std::size_t at) {
        m_out.append(m_text, m_copied, at - m_copied);
        m_copied = at;
    }

    std::size_t EntryCount() const {
        const auto& sections = m_current.Sections();
        return sections.empty() ? 0 : sections.back().m_entryEnd;
    }

    std::uint32_t EntryNumber(const CProfileLine& line) const {
        return profile_engine::EntryNumber(m_current, line);
    }

    const CProfileText& m_current;
    const CProfileLineBatch& m_batch;
    const std::string& m_text;
    std::string m_out;
    std::size_t m_copied = 0;
    bool m_changed = false;
    // For each entry of the text, the batch line that takes its place; for each batch line,
    // whether it takes one's place. Empty while no line does.
    std::vector<std::uint32_t> m_replacing;
    std::vector<bool> m_replaces;
};

std::optional<std::string> RemoveBatchLines(const CProfileText& current,
                                            const CProfileLineBatch& batch) {
    const auto& sections = current.Sections();
    std::vector<bool> removed;
    // For each section of the text, how many of its lines go.
    std::vector<std::uint32_t> removedIn;
    for (std::size_t number = 0; number < batch.Sections().size(); ++number) {
        const CProfileLineBatch::CSection& lines = batch.Sections()[number];
        const CProfileText::CSection* found = current.FindSection(batch.NameOf(lines));
        for (std::uint32_t line = lines.m_firstLine; found != nullptr && line < lines.m_lineEnd;
             ++line) {
            const CProfileLine* key = current.FindKey(*found, batch.NameOf(batch.Line(line)));
            if (key == nullptr) {
                continue;
            }
            if (removed.empty()) {
                removed.assign(sections.back().m_entryEnd, false);
                removedIn.assign(sections.size(), 0);
            }
            if (!removed[EntryNumber(current, *key)]) {
                removed[EntryNumber(current, *key)] = true;
                ++removedIn[static_cast<std::size_t>(found - sections.data())];
            }
        }
    }
    if (removed.empty()) {
        return std::nullopt;
    }
    const std::string& text = current.Text();
    const std::size_t linesEnd = FindLinesEnd(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t number = 0; number < sections.size(); ++number) {
        const CProfileText::CSection& section = sections[number];
        if (removedIn[number] == 0) {
            continue;
        }
        if (removedIn[number] == section.m_entryEnd - section.m_firstEntry) {
            out.append(text, copied, section.m_headerBegin - copied);
            copied = SectionEnd(current, number, linesEnd);
            continue;
        }
        for (const CProfileLine& line : current.Entries(section)) {
            if (removed[EntryNumber(current, line)]) {
                out.append(text, copied, line.m_begin - copied);
                copied = line.m_end;
            }
        }
    }
    out.append(text, copied, std::string::npos);
    return out;
}

} // namespace

void CProfileLineBatch::Reserve(std::size_t bytes) {
    m_text.reserve(bytes);
}

int CProfileLineBatch::BeginSection(std::string_view name) {
    // An empty name is no section that a caller could ask for.
    const std::string_view trimmed = TrimBlanks(name);
    if (trimmed.empty() || !IsWritableText(trimmed)) {
        return EINVAL;
    }
    m_pendingSection.assign(trimmed);
    m_headerPending = true;
    return 0;
}

int CProfileLineBatch::AddLine(std::string_view name, std::string_view value) {
    const std::string_view key = TrimBlanks(name);
    if ((m_sections.empty() && !m_headerPending) || !IsWritableKeyName(key) ||
        !StartsLikeKey(key) || !IsWritableText(value)) {
        return EINVAL;
    }
    const std::size_t header = m_headerPending ? m_pendingSection.size() + 4 : 0;
    if (m_text.size() + header + key.size() + value.size() + 3 > kMaxProfileBytes) {
        return EFBIG;
    }
    if (m_headerPending) {
        const auto headerBegin = Offset(m_text.size());
        AppendSectionHeader(m_text, m_pendingSection);
        m_sections.push_back({headerBegin, headerBegin + 1, Offset(m_pendingSection.size()),
                              Offset(m_lines.size()), Offset(m_lines.size())});
        m_headerPending = false;
    }
    const auto begin = Offset(m_text.size());
    AppendEntryLine(m_text, key, value);
    m_lines.push_back({begin, Offset(key.size()), Offset(m_text.size())});
    m_sections.back().m_lineEnd = Offset(m_lines.size());
    return 0;
}

std::string_view CProfileLineBatch::NameOf(const CSection& section) const {
    return std::string_view(m_text).substr(section.m_nameBegin, section.m_nameLength);
}

std::string_view CProfileLineBatch::NameOf(const CLine& line) const {
    return std::string_view(m_text).substr(line.m_begin, line.m_nameLength);
}

std::string_view CProfileLineBatch::ValueOf(const CLine& line) const {
    const std::size_t begin = line.m_begin + line.m_nameLength + 1;
    return std::string_view(m_text).substr(begin, line.m_end - kWrittenLineBreak.size() - begin);
}

std::string_view CProfileLineBatch::TextOf(std::size_t section) const {
    const std::size_t begin = m_sections[section].m_headerBegin;
    const std::size_t end =
        section + 1 < m_sections.size() ? m_sections[section + 1].m_headerBegin : m_text.size();
    return std::string_view(m_text).substr(begin, end - begin);
}

std::optional<std::string> MergeLineBatch(const CProfileText& current, CProfileLineBatch&& batch,
                                          ELineMerge how) {
    if (how == ELineMerge::kReplace) {
        return ReplaceNamedSections(current, std::move(batch));
    }
    if (how == ELineMerge::kRemove) {
        return RemoveBatchLines(current, batch);
    }
    if (batch.Sections().empty()) {
        return std::nullopt;
    }
    // Into an empty text (a new file) the batch's text is the new text.
    if (current.Text().empty()) {
        return batch.TakeText();
    }
    return CBatchMerge(current, batch).Merge();
}

} // namespace qaxutils::profile_engine
