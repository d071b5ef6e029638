// POSIX: the file view over the engine's parsed text, held by a read view of its own unless the
// thread already has a scope on the path.
#include "platform/profile_file_view.h"

#include "platform/posix/kernel/win32_error_from_errno.h"
#include "platform/posix/profile/engine/profile_scope.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace qaxutils {

using profile_engine::CProfileScope;
using profile_engine::CProfileText;

// Serves a profile's sections and lines out of one parsed text that Read() takes from a scope.
// Read() fills this state and the accessors only look into it, so Read() comes first. The section
// pointers lead into the text, which the shared pointer beside them keeps alive.
struct CProfileFileView::CState {
    std::string m_path;
    std::optional<CProfileScope> m_own;
    std::shared_ptr<const CProfileText> m_text;
    // The sections with a name: an empty one is no name that a caller could ask for.
    std::vector<const CProfileText::CSection*> m_sections;
};

CProfileFileView::CProfileFileView(const char* path) : m_state(std::make_unique<CState>()) {
    m_state->m_path = path;
}

CProfileFileView::~CProfileFileView() = default;

BOOL CProfileFileView::Read() {
    CState& state = *m_state;
    CProfileScope* scope = CProfileScope::Find(state.m_path.c_str());
    if (scope == nullptr) {
        scope = &state.m_own.emplace(state.m_path.c_str(), CProfileScope::Kind::kReadView);
    }
    int error = 0;
    state.m_text = scope->Text(error);
    // The old pointers led into the text just replaced, so they go even when no new text came.
    state.m_sections.clear();
    if (state.m_text != nullptr) {
        for (const CProfileText::CSection& section : state.m_text->Sections()) {
            if (section.m_nameLength != 0) {
                state.m_sections.push_back(&section);
            }
        }
    }
    // Tested apart from the text: an error fails the call even when a text came with it, and the
    // accessors then still serve that text.
    if (error != 0) {
        SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : posix::Win32ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

std::size_t CProfileFileView::SectionCount() const {
    return m_state->m_sections.size();
}

std::string_view CProfileFileView::SectionName(std::size_t section) const {
    // The index counts only the named sections and must be below SectionCount(), as nothing checks
    // it here. In a file with [a], [] and [b], index 1 is [b].
    return m_state->m_text->NameOf(*m_state->m_sections[section]);
}

void CProfileFileView::ForEachLine(std::size_t section,
                                   const std::function<void(const CLine&)>& visit) const {
    const CProfileText& text = *m_state->m_text;
    // visit must not call Read() on this view: that could free the text that the loop is walking.
    for (const profile_engine::CProfileLine& line : text.Entries(*m_state->m_sections[section])) {
        const profile_engine::CEntryParts parts =
            profile_engine::SplitEntryLine(text.TrimmedLine(line));
        visit(CLine{parts.m_name, parts.m_value, parts.m_hasValue});
    }
}

std::optional<std::string_view> CProfileFileView::Text() const {
    if (m_state->m_text == nullptr) {
        return std::nullopt;
    }
    return std::string_view(m_state->m_text->Text());
}

} // namespace qaxutils
