#include "profile/buffers/list_writer.h"

#include "object/byte_array.h"
#include "profile/buffers/profile_buffer.h"
#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

namespace {
// The list's length is reported as a signed 32-bit count.
constexpr std::size_t kMaxListBytes = 0x7FFFFFFF;
} // namespace

CListWriter::CListWriter(BYTE** list, std::size_t capacity) : m_list(list), m_capacity(capacity) {
    *m_list = AllocateZeroedBuffer(capacity).release();
}

void CListWriter::Reserve(std::size_t count) {
    // The closing zero byte of the list must stay inside the buffer.
    const std::size_t needed = m_length + count + 1;
    if (needed <= m_capacity) {
        return;
    }
    if (count > kMaxListBytes || needed > kMaxListBytes) {
        throw _com_error(E_OUTOFMEMORY);
    }
    // Doubling keeps the copies linear in the list's final length.
    std::size_t capacity = m_capacity < kMaxListBytes / 2 ? 2 * m_capacity : kMaxListBytes;
    capacity = capacity < needed ? needed : capacity;
    CByteArrayOwner grown = AllocateZeroedBuffer(capacity);
    std::memcpy(grown.get(), *m_list, m_length);
    FreeByteArray(*m_list);
    *m_list = grown.release();
    m_capacity = capacity;
}

void CListWriter::Append(const char* bytes, std::size_t count) {
    Reserve(count + 1);
    std::memcpy(*m_list + m_length, bytes, count);
    m_length += count;
}

void CListWriter::EndText() {
    Reserve(1);
    (*m_list)[m_length++] = 0;
}

} // namespace qaxutils
