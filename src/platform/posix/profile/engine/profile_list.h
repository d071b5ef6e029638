// POSIX: copying a list of zero-terminated texts into a caller's buffer by the Windows size rule.
#pragma once

#include "platform/posix/win32_types.h"

#include <cstddef>
#include <string_view>

namespace qaxutils::profile_engine {

// Where Windows fills the list of section names differently from the other lists.
enum class ListKind {
    // Section lines and key names: an empty list is two zeros; a list that just fits is whole.
    kEntries,
    // Section names: an empty list is one zero, and a list that fills the buffer exactly counts as
    // cut (its bytes are all there, the result is size - 2).
    kSectionNames,
};

// Fills a caller's buffer with a list as it is made, without a copy of the whole list: bytes past
// the buffer are only counted.
class CListFiller {
public:
    CListFiller(LPSTR buffer, DWORD size) : m_buffer(buffer), m_size(buffer ? size : 0) {}

    // Adds one text and its zero byte.
    void AppendText(std::string_view text);
    // Adds bytes to the text being made.
    void Append(std::string_view bytes);
    // The list's length so far: once it reaches the buffer's size, more texts change nothing.
    std::size_t Length() const { return m_length; }
    // Places one closing zero after the list and returns the bytes placed without it. A buffer too
    // small gets the list cut at size - 2 bytes and two zeros, and the result is exactly
    // size - 2. Size 0 leaves the buffer alone, size 1 gets one zero; both return 0.
    DWORD Finish(ListKind kind);

private:
    LPSTR m_buffer;
    DWORD m_size;
    std::size_t m_length = 0;
};

} // namespace qaxutils::profile_engine
