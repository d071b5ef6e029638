// POSIX: the lines of one whole write of a private-profile file, gathered before they land, and
// the one pass that merges them into the file's text.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::profile_engine {

// The lines kept as a text of their own, each section's header followed by its lines, with CRLF
// line ends: what writing them into an empty file gives, so that a write in place of a whole
// profile hands that text over as it stands.
class CProfileLineBatch {
public:
    // Room for this many bytes of lines, so that a large batch grows its text no more.
    void Reserve(std::size_t bytes);

    // Lines added next go into the section of this name (blanks around it dropped, as a write
    // drops them). Its header is added with its first line: a section without lines adds nothing.
    // 0, or EINVAL for an empty name or one that no write takes (see IsWritableText).
    int BeginSection(std::string_view name);

    // Adds the line "name=value" to the section begun last (the name without the blanks around
    // it). 0; EINVAL for a name or value that no write takes, or before any section; EFBIG when
    // the text would grow past what a profile may hold. Nothing is added on failure.
    int AddLine(std::string_view name, std::string_view value);

    struct CSection {
        std::uint32_t m_headerBegin;
        std::uint32_t m_nameBegin;
        std::uint32_t m_nameLength;
        std::uint32_t m_firstLine;
        std::uint32_t m_lineEnd;
    };
    struct CLine {
        std::uint32_t m_begin;
        std::uint32_t m_nameLength;
        std::uint32_t m_end; // after the line's CRLF
    };

    const std::string& Text() const { return m_text; }
    const std::vector<CSection>& Sections() const { return m_sections; }
    std::string_view NameOf(const CSection& section) const;
    std::string_view NameOf(const CLine& line) const;
    std::string_view ValueOf(const CLine& line) const;
    // The section's header and lines in the text.
    std::string_view TextOf(std::size_t section) const;
    const CLine& Line(std::size_t line) const { return m_lines[line]; }
    std::string TakeText() { return std::move(m_text); }

private:
    std::string m_text;
    std::vector<CSection> m_sections;
    std::vector<CLine> m_lines;
    std::string m_pendingSection; // begun, its header not yet in the text
    bool m_headerPending = false;
};

enum class ELineMerge {
    kMerge,   // into what the text holds
    kReplace, // in place of every section with a name
    kRemove,  // each line names a key that goes; its value is not used
};

// The text that writing each line of the batch in turn with WritePrivateProfileStringA would
// leave (for kReplace: after every section with a name was removed, as RemoveSection of each
// leaves it), built in one pass: the first line of the name in the first section of the name
// gets the value (the key keeps its spelling; a line whose value is already that one stays as
// it stands), another line goes at the end of its section, another section at the end of the
// text. Nullopt when the text would stay as it is. The batch names each section once and each
// key once in its section, as the entries of one profile do; its text is taken over. kRemove
// gives what WritePrivateProfileStringA without a value gives for each line's name in turn (the
// first line of the key in the first section of the name goes), and a section that loses a line
// so and is left without lines goes too, as removing it gives.
std::optional<std::string> MergeLineBatch(const CProfileText& current, CProfileLineBatch&& batch,
                                          ELineMerge how);

} // namespace qaxutils::profile_engine
