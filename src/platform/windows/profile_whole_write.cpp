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

// Whether the section holds no line: a list of none is empty, any other is cut to the room.
bool HoldsNoLine(const char* section, const char* path) {
    char list[4] = {};
    return GetPrivateProfileSectionA(section, list, sizeof list, path) == 0;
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
    bool m_refused = false; // a line outside any section, or of another mode
};

namespace {

// Each line's key removed in turn, and each section that is left without lines after them.
template <class CLines>
BOOL RemoveLines(const std::vector<std::string>& sections, const CLines& lines, const char* path) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const char* section = sections[lines[at].m_section].c_str();
        if (!WritePrivateProfileStringA(section, lines[at].m_name.c_str(), nullptr, path)) {
            return FALSE;
        }
        const bool sectionEnds =
            at + 1 == lines.size() || lines[at + 1].m_section != lines[at].m_section;
        if (sectionEnds && HoldsNoLine(section, path) &&
            !WritePrivateProfileStringA(section, nullptr, nullptr, path)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

CProfileWholeWrite::CProfileWholeWrite(const char* path, EMode mode)
    : m_state(new CState{path, mode, {}, {}}) {}

CProfileWholeWrite::~CProfileWholeWrite() = default;

void CProfileWholeWrite::Reserve(std::size_t) {}

void CProfileWholeWrite::BeginSection(std::string_view name) {
    m_state->m_sections.emplace_back(name);
}

void CProfileWholeWrite::AddLine(std::string_view name, std::string_view value) {
    CState& state = *m_state;
    if (state.m_sections.empty() || state.m_mode == EMode::kRemove) {
        state.m_refused = true;
        return;
    }
    state.m_lines.push_back({state.m_sections.size() - 1, std::string(name), std::string(value)});
}

void CProfileWholeWrite::RemoveLine(std::string_view name) {
    CState& state = *m_state;
    if (state.m_sections.empty() || state.m_mode != EMode::kRemove) {
        state.m_refused = true;
        return;
    }
    state.m_lines.push_back({state.m_sections.size() - 1, std::string(name), std::string()});
}

BOOL CProfileWholeWrite::Write() {
    const CState& state = *m_state;
    const char* path = state.m_path.c_str();
    if (state.m_refused) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state.m_mode == EMode::kRemove) {
        return RemoveLines(state.m_sections, state.m_lines, path);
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
