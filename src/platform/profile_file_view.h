// One state of a private-profile file, its sections and lines as they stand, for the tool's
// commands that go through a whole profile in one pass.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace qaxutils {

// On POSIX the sections and lines are views of the one parsed text of the file that the first
// Read loads (within a write transaction of the thread on the path: its pending text), and while
// the view lives the thread's profile reads of the path see that same state, as in a
// CProfileReadView. On Windows they are what GetPrivateProfileSectionNamesA and
// GetPrivateProfileSectionA list, a call each.
class CProfileFileView {
public:
    // A line of a section: the text before its first "=" and after it (both without the blanks
    // around them on POSIX, as the platform lists them on Windows).
    struct CLine {
        std::string_view m_name;
        std::string_view m_value;
        bool m_hasValue;
    };

    // Raises std::bad_alloc when memory is exhausted; nothing else.
    explicit CProfileFileView(const char* path);
    CProfileFileView(const CProfileFileView&) = delete;
    CProfileFileView& operator=(const CProfileFileView&) = delete;
    ~CProfileFileView();

    // TRUE, or FALSE with the last error set: ERROR_FILE_NOT_FOUND for a file that is not there
    // (the view is then an empty profile), another error when the file cannot be read.
    BOOL Read();

    // The sections with a name, in file order; sections of one name each stand.
    std::size_t SectionCount() const;
    std::string_view SectionName(std::size_t section) const;
    // Visits the section's lines in file order, comments left out. The views stay valid while the
    // view lives (on Windows: until the next section's lines are visited).
    void ForEachLine(std::size_t section, const std::function<void(const CLine&)>& visit) const;

    // The text that the lines stand in, where the platform holds one (POSIX): the file's bytes
    // for a file in the narrow encoding. Nullopt on Windows, where the caller reads the file.
    std::optional<std::string_view> Text() const;

    struct CState;

private:
    std::unique_ptr<CState> m_state;
};

} // namespace qaxutils
