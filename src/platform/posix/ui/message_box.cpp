// POSIX implementation of MessageBoxA, a chain in which the first way that can show the box
// answers it: QAXUTILS_MESSAGEBOX_ANSWER for unattended runs; a dialog on the desktop when a
// display answers; the controlling terminal when the process is in its foreground; else the box
// cannot be shown (0, as Windows answers then), which one line on stderr says.
#include "platform/posix/ui/box_layout.h"
#include "platform/posix/ui/desktop_box.h"
#include "platform/posix/ui/message_box_overrides.h"
#include "platform/posix/ui/message_box_settings.h"
#include "platform/posix/ui/terminal_box.h"
#include "platform/posix/ui/terminal_text.h"
#include "platform/win32.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using qaxutils::posix::CBoxLayout;
using qaxutils::posix::EscapedForTerminal;

namespace {
using qaxutils::posix::CAnswerSetting;
using qaxutils::posix::kAnswerSetting;

// A button's name picks that button (the default one when the box lacks it), "default" the
// default button, "none" acts as if no box could be shown.
int AnswerBySetting(const CAnswerSetting& answer, const char* text, const char* caption,
                    const CBoxLayout& layout) {
    std::fputs(qaxutils::posix::DrawBox(text, caption, layout).c_str(), stderr);
    int id = 0;
    switch (answer.m_kind) {
    case CAnswerSetting::EKind::kButton:
        id = layout.HasButton(answer.m_button) ? answer.m_button : layout.DefaultId();
        break;
    case CAnswerSetting::EKind::kDefault:
        id = layout.DefaultId();
        break;
    case CAnswerSetting::EKind::kNoButton:
        std::fprintf(stderr, "\nqaxutils: %s=\"%s\" names no button; the box is left unanswered\n",
                     kAnswerSetting, EscapedForTerminal(answer.m_value).c_str());
        return 0;
    case CAnswerSetting::EKind::kNone:
    case CAnswerSetting::EKind::kUnset:
        break;
    }
    std::fprintf(stderr, "%s (%s)\n", answer.m_value.c_str(), kAnswerSetting);
    return id;
}

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An HWND on Linux holds the owner's X11 window id; anything wider is no window, and without an
// X display (Wayland alone) there is no window it could name.
std::uint32_t OwnerWindow(HWND owner) {
    const auto value = reinterpret_cast<std::uintptr_t>(owner);
    return value <= UINT32_MAX && !Setting("DISPLAY").empty() ? static_cast<std::uint32_t>(value)
                                                              : 0;
}

// Escaped for the terminal, and its line ends too: the report stays one line.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (const char c : EscapedForTerminal(text)) {
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return line;
}

int NotShown(const char* caption, const std::string& reason) {
    std::fprintf(stderr,
                 "qaxutils: the message box \"%s\" was not shown: %s; set %s (yes, no, ok, "
                 "cancel or default) to answer it in unattended runs\n",
                 OnOneLine(caption != nullptr ? caption : "Error").c_str(),
                 OnOneLine(reason).c_str(), kAnswerSetting);
    return 0;
}
} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (const auto responder = qaxutils::posix::InstalledMessageBoxResponder()) {
        return responder(owner, text, caption, type);
    }
    const CBoxLayout layout(type);
    if (const CAnswerSetting answer = qaxutils::posix::ReadAnswerSetting();
        answer.m_kind != CAnswerSetting::EKind::kUnset) {
        return AnswerBySetting(answer, text, caption, layout);
    }
    const qaxutils::posix::CBoxWays ways = qaxutils::posix::ReadProgramSetting();
    std::string reason = ways.m_reason;
    if (ways.m_desktop) {
        const qaxutils::posix::CBoxRequest request{
            caption != nullptr ? EscapedForTerminal(caption) : "Error",
            text != nullptr ? EscapedForTerminal(text) : "", layout, OwnerWindow(owner)};
        const auto desktop = qaxutils::posix::AskOnDesktop(request, ways.m_program);
        if (desktop.m_id) {
            return *desktop.m_id;
        }
        reason = desktop.m_reason;
    }
    if (ways.m_terminal) {
        const auto terminal = AskOnTerminal(text, caption, layout);
        if (terminal.m_id) {
            return *terminal.m_id;
        }
        reason += ", and " + terminal.m_reason;
    }
    return NotShown(caption, reason);
}
