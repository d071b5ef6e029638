// POSIX implementation of the message-box layout of a style.
#include "platform/posix/ui/box_layout.h"

#include "platform/posix/kernel/ascii_case.h"

namespace qaxutils::posix {
namespace {
constexpr CButton kOk{"OK", IDOK, false};
constexpr CButton kCancel{"Cancel", IDCANCEL, false};
constexpr CButton kAbort{"Abort", IDABORT, true};
constexpr CButton kRetry{"Retry", IDRETRY, true};
constexpr CButton kIgnore{"Ignore", IDIGNORE, true};
constexpr CButton kYes{"Yes", IDYES, true};
constexpr CButton kNo{"No", IDNO, true};

constexpr CButton kOkOnly[] = {kOk};
constexpr CButton kOkCancel[] = {kOk, kCancel};
constexpr CButton kAbortRetryIgnore[] = {kAbort, kRetry, kIgnore};
constexpr CButton kYesNoCancel[] = {kYes, kNo, kCancel};
constexpr CButton kYesNo[] = {kYes, kNo};
constexpr CButton kRetryCancel[] = {kRetry, kCancel};
constexpr CButton kEveryButton[] = {kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo};
} // namespace

const char* IconName(EBoxIcon icon) {
    switch (icon) {
    case EBoxIcon::kError:
        return "dialog-error";
    case EBoxIcon::kQuestion:
        return "dialog-question";
    case EBoxIcon::kWarning:
        return "dialog-warning";
    case EBoxIcon::kInformation:
        return "dialog-information";
    case EBoxIcon::kNone:
        break;
    }
    return "";
}

CBoxLayout::CBoxLayout(UINT style) {
    switch (style & 0xF) {
    case MB_OKCANCEL:
        m_buttons = kOkCancel;
        break;
    case MB_ABORTRETRYIGNORE:
        m_buttons = kAbortRetryIgnore;
        break;
    case MB_YESNOCANCEL:
        m_buttons = kYesNoCancel;
        break;
    case MB_YESNO:
        m_buttons = kYesNo;
        break;
    case MB_RETRYCANCEL:
        m_buttons = kRetryCancel;
        break;
    default:
        m_buttons = kOkOnly;
        break;
    }
    // A default button the box does not have falls back to the first, as on Windows.
    m_default = (style >> 8) & 0xF;
    if (m_default >= m_buttons.size()) {
        m_default = 0;
    }
    switch (style & 0xF0) {
    case MB_ICONERROR:
        m_icon = EBoxIcon::kError;
        break;
    case MB_ICONQUESTION:
        m_icon = EBoxIcon::kQuestion;
        break;
    case MB_ICONWARNING:
        m_icon = EBoxIcon::kWarning;
        break;
    case MB_ICONINFORMATION:
        m_icon = EBoxIcon::kInformation;
        break;
    default:
        m_icon = EBoxIcon::kNone;
        break;
    }
}

bool CBoxLayout::HasButton(int id) const {
    for (const CButton& button : m_buttons) {
        if (button.m_id == id) {
            return true;
        }
    }
    return false;
}

int CBoxLayout::SafeId() const {
    for (const int id : {IDCANCEL, IDNO}) {
        if (HasButton(id)) {
            return id;
        }
    }
    return m_buttons.front().m_id;
}

std::vector<CButton> CBoxLayout::DefaultFirst() const {
    std::vector<CButton> ordered{m_buttons[m_default]};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (i != m_default) {
            ordered.push_back(m_buttons[i]);
        }
    }
    return ordered;
}

std::optional<int> FindButton(std::span<const CButton> buttons, const std::string& answer) {
    const std::string lowered = LowerAscii(answer);
    for (const CButton& button : buttons) {
        const std::string name = LowerAscii(button.m_name);
        if (lowered == name || (lowered.size() == 1 && lowered[0] == name[0])) {
            return button.m_id;
        }
    }
    return std::nullopt;
}

std::span<const CButton> EveryButton() {
    return kEveryButton;
}

} // namespace qaxutils::posix
