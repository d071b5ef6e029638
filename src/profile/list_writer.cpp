#include "profile/list_writer.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

void CListWriter::Reserve(std::size_t count) const {
    // The closing zero byte of the list must stay inside the buffer.
    if (m_capacity == 0 || count > m_capacity - 1 - m_length) {
        throw _com_error(E_FAIL);
    }
}

void CListWriter::Append(const char* bytes, std::size_t count) {
    Reserve(count + 1);
    std::memcpy(m_list + m_length, bytes, count);
    m_length += count;
}

void CListWriter::EndText() {
    Reserve(1);
    m_list[m_length++] = 0;
}

} // namespace qaxutils
