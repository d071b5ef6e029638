#include "profile_form_stream.h"

#include "profile_ini_form.h"
#include "profile_json_form.h"

namespace qaxutils {

void CProfileFormStream::AddSection(const CProfileSection& section) {
    if (m_json) {
        AppendJsonProfileSection(section, !m_anySection, &m_pending);
    } else {
        if (!m_anySection) {
            m_pending += IniFormHeader();
        }
        AppendIniSection(section, &m_pending);
    }
    m_anySection = true;
    if (m_pending.size() >= kPieceBytes) {
        m_write(m_pending);
        m_pending.clear();
    }
}

void CProfileFormStream::Finish() {
    if (m_json) {
        m_pending += JsonProfileEnd(m_anySection);
    } else if (!m_anySection) {
        m_pending += IniFormHeader();
    }
    m_write(m_pending);
    m_pending.clear();
}

} // namespace qaxutils
