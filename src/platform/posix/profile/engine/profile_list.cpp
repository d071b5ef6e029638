// POSIX: the double-zero-terminated lists of the private-profile operations.
#include "platform/posix/profile/engine/profile_list.h"

#include <algorithm>
#include <cstring>

namespace qaxutils::profile_engine {

// Copies texts into the caller's buffer as far as they fit while the length counts on past its
// end, which is how Finish, called last, knows the list was cut.
void CListFiller::Append(std::string_view bytes) {
    if (m_length < m_size) {
        std::memcpy(m_buffer + m_length, bytes.data(),
                    std::min<std::size_t>(bytes.size(), m_size - m_length));
    }
    m_length += bytes.size();
}

void CListFiller::AppendText(std::string_view text) {
    Append(text);
    // The length of 1 takes in the literal's own zero byte.
    Append(std::string_view("", 1));
}

DWORD CListFiller::Finish(ListKind kind) {
    if (m_size == 0) {
        return 0;
    }
    if (m_size == 1) {
        m_buffer[0] = '\0';
        return 0;
    }
    const bool isNames = kind == ListKind::kSectionNames;
    // With size 8 and length 7, entries return 7, but names would need 9 and are cut to 6.
    if (m_length + (isNames ? 2 : 1) <= m_size) {
        m_buffer[m_length] = '\0';
        // Index 1 is in range, as sizes 0 and 1 have already returned.
        if (m_length == 0 && !isNames) {
            m_buffer[1] = '\0';
        }
        return static_cast<DWORD>(m_length);
    }
    m_buffer[m_size - 2] = '\0';
    m_buffer[m_size - 1] = '\0';
    return m_size - 2;
}

} // namespace qaxutils::profile_engine
