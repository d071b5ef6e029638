// The lines of a whole profile written in one step, for the tool's commands that write every
// entry at once (import, rekey, edit's write-back).
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace qaxutils {

// Lines given section by section, each one as WritePrivateProfileStringA of its section, name and
// value leaves it (the first line of the name in the first section of the name gets the value,
// else the line goes at the end of its section, the section at the end of the file); kReplace
// first removes every section with a name and its lines. With kRemove each line is given by its
// name alone (RemoveLine) and goes, as WritePrivateProfileStringA without a value removes it, and
// a section that loses a line so and is left without lines goes with it. The sections are each
// given once, and the names of one section each once, as the entries of one profile are.
//
// On POSIX Write lands them in one edit of the thread's write transaction on the path (else in
// one replace of the file of its own), the new text built in one pass over the file's; on
// Windows each line is the system's WritePrivateProfileStringA, after the removal of each
// section for kReplace.
class CProfileWholeWrite {
public:
    enum class EMode { kMerge, kReplace, kRemove };

    // Raises std::bad_alloc when memory is exhausted, as every call but Write does; nothing else.
    CProfileWholeWrite(const char* path, EMode mode);
    CProfileWholeWrite(const CProfileWholeWrite&) = delete;
    CProfileWholeWrite& operator=(const CProfileWholeWrite&) = delete;
    ~CProfileWholeWrite();

    // Room for this many bytes of lines, where they are gathered before they land.
    void Reserve(std::size_t bytes);
    // Lines added next go into the section of this name.
    void BeginSection(std::string_view name);
    void AddLine(std::string_view name, std::string_view value);
    // kRemove only, as AddLine is for the other modes.
    void RemoveLine(std::string_view name);

    // TRUE when every line is written (within a transaction: pending in it), or FALSE with the
    // last error set: ERROR_INVALID_PARAMETER for a name or value that a write refuses, as
    // WritePrivateProfileStringA refuses it, or a line of another mode. Then no line is written on
    // POSIX; on Windows, where the lines go to the file one by one, the caller's transaction leaves
    // the file as it was. Once only.
    BOOL Write();

    struct CState;

private:
    std::unique_ptr<CState> m_state;
};

} // namespace qaxutils
