// Windows: the file view over the system's own section listings, one call for the names and one
// for each section's lines.
#include "platform/profile_file_view.h"

#include <string>
#include <vector>

namespace qaxutils {

namespace {
// Fills a list by the platform's size rule (size - 2 while it is cut), doubling the buffer.
template <class Fill>
std::vector<char> ReadList(Fill fill) {
    std::vector<char> buffer(2048);
    for (;;) {
        const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length + 2 < buffer.size()) {
            buffer.resize(length + 1);
            return buffer;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}
} // namespace

struct CProfileFileView::CState {
    std::string m_path;
    std::vector<char> m_names;
    std::vector<std::string_view> m_sections;
    mutable std::vector<char> m_lines;
};

CProfileFileView::CProfileFileView(const char* path) : m_state(std::make_unique<CState>()) {
    m_state->m_path = path;
}

CProfileFileView::~CProfileFileView() = default;

BOOL CProfileFileView::Read() {
    CState& state = *m_state;
    state.m_sections.clear();
    if (GetFileAttributesA(state.m_path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    state.m_names = ReadList([&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, state.m_path.c_str());
    });
    for (const char* name = state.m_names.data(); *name != '\0';) {
        const std::string_view text(name);
        state.m_sections.push_back(text);
        name += text.size() + 1;
    }
    return TRUE;
}

std::size_t CProfileFileView::SectionCount() const {
    return m_state->m_sections.size();
}

std::string_view CProfileFileView::SectionName(std::size_t section) const {
    return m_state->m_sections[section];
}

void CProfileFileView::ForEachLine(std::size_t section,
                                   const std::function<void(const CLine&)>& visit) const {
    const std::string name(m_state->m_sections[section]);
    m_state->m_lines = ReadList([&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionA(name.c_str(), buffer, size, m_state->m_path.c_str());
    });
    for (const char* text = m_state->m_lines.data(); *text != '\0';) {
        const std::string_view line(text);
        const std::size_t equals = line.find('=');
        visit(equals == std::string_view::npos
                  ? CLine{line, {}, false}
                  : CLine{line.substr(0, equals), line.substr(equals + 1), true});
        text += line.size() + 1;
    }
}

std::optional<std::string_view> CProfileFileView::Text() const {
    return std::nullopt;
}

} // namespace qaxutils
