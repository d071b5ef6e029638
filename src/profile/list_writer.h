// Filling a list buffer: consecutive terminated texts, then one more zero byte.
#pragma once

#include "platform/win32.h"

#include <cstddef>

namespace qaxutils {

// Writes into a zero-filled buffer of known capacity. Every text keeps room for the closing
// zero byte after it; a text that would not fit raises E_FAIL instead of running past the end.
class CListWriter {
public:
    CListWriter(BYTE* list, std::size_t capacity) : m_list(list), m_capacity(capacity) {}

    // Adds the bytes to the text being built.
    void Append(const char* bytes, std::size_t count);
    // Ends the text being built with its zero byte.
    void EndText();
    // The list's length up to its closing zero byte: every text with its terminator.
    std::size_t Length() const { return m_length; }

private:
    void Reserve(std::size_t count) const;

    BYTE* m_list;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

} // namespace qaxutils
