// Windows: a whole write as the system's own writes, one WritePrivateProfileStringA a line, after
// one removal a section for a replace.
#include "platform/profile_whole_write.h"

#include "platform/profile_file_view.h"

#include <string>
#include <vector>

namespace qaxutils {

namespace {

// Removes every section of the file, each by the system's removal of a section.
BOOL RemoveEverySection(const char* path) {
    CProfileFileView view(path);
    if (!view.Read()) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    }
    for (std::size_t section = 0; section < view.SectionCount(); ++section) {
        const std::string name(view.SectionName(section));
        if (!WritePrivateProfileStringA(name.c_str(), nullptr, nullptr, path)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

struct CProfileWholeWrite::CState {
    struct CLine {
        std::size_t m_section;
        std::string m_name;
        std::string m_value;
    };

    std::string m_path;
    EMode m_mode;
    std::vector<std::string> m_sections;
    std::vector<CLine> m_lines;
    bool m_lineOutsideSection = false;
};

CProfileWholeWrite::CProfileWholeWrite(const char* path, EMode mode)
    : m_state(new CState{path, mode, {}, {}}) {}

CProfileWholeWrite::~CProfileWholeWrite() = default;

void CProfileWholeWrite::Reserve(std::size_t) {}

void CProfileWholeWrite::BeginSection(std::string_view name) {
    m_state->m_sections.emplace_back(name);
}

void CProfileWholeWrite::AddLine(std::string_view name, std::string_view value) {
    if (m_state->m_sections.empty()) {
        m_state->m_lineOutsideSection = true;
        return;
    }
    m_state->m_lines.push_back(
        {m_state->m_sections.size() - 1, std::string(name), std::string(value)});
}

BOOL CProfileWholeWrite::Write() {
    const CState& state = *m_state;
    const char* path = state.m_path.c_str();
    if (state.m_lineOutsideSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state.m_mode == EMode::kReplace && !RemoveEverySection(path)) {
        return FALSE;
    }
    for (const CState::CLine& line : state.m_lines) {
        if (!WritePrivateProfileStringA(state.m_sections[line.m_section].c_str(),
                                        line.m_name.c_str(), line.m_value.c_str(), path)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace qaxutils
