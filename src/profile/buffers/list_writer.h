// Filling a list buffer: consecutive terminated texts, then one more zero byte.
#pragma once

#include "platform/win32.h"

#include <cstddef>

namespace qaxutils {

// Writes into a zero-filled buffer that belongs to the caller from the start, so that a failure
// part-way leaves the caller owning what was made so far. The buffer grows when a text would not
// fit (a listed value is read again through its key name, so the pairs may outgrow the lines they
// come from); the caller's pointer always names the current buffer.
class CListWriter {
public:
    // Allocates the list of `capacity` bytes and hands it to the caller through `list`.
    CListWriter(BYTE** list, std::size_t capacity);

    // Adds the bytes to the text being built.
    void Append(const char* bytes, std::size_t count);
    // Ends the text being built with its zero byte.
    void EndText();
    // The list's length up to its closing zero byte: every text with its terminator.
    std::size_t Length() const { return m_length; }

private:
    void Reserve(std::size_t count);

    BYTE** m_list;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

} // namespace qaxutils
