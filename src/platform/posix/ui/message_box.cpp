// POSIX implementation of MessageBoxA: the box is drawn on the controlling terminal and
// answered there, or answered by QAXUTILS_MESSAGEBOX_ANSWER for unattended runs.
#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/ui/message_box_overrides.h"
#include "platform/posix/ui/terminal_text.h"
#include "platform/win32.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

using qaxutils::posix::CFileDescriptor;
using qaxutils::posix::LowerAscii;

namespace {
struct CButton {
    const char* m_name;
    int m_id;
};

constexpr CButton kOk[] = {{"OK", IDOK}};
constexpr CButton kOkCancel[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
constexpr CButton kAbortRetryIgnore[] = {{"Abort", 3}, {"Retry", 4}, {"Ignore", 5}};
constexpr CButton kYesNoCancel[] = {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
constexpr CButton kYesNo[] = {{"Yes", IDYES}, {"No", IDNO}};
constexpr CButton kRetryCancel[] = {{"Retry", 4}, {"Cancel", IDCANCEL}};
constexpr CButton kEveryButton[] = {{"OK", IDOK},  {"Cancel", IDCANCEL}, {"Abort", 3}, {"Retry", 4},
                                    {"Ignore", 5}, {"Yes", IDYES},       {"No", IDNO}};

// A button's name or its first letter, any case.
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

// The box as the style describes it: its buttons and which one Enter takes.
struct CBoxLayout {
    std::span<const CButton> m_buttons;
    std::size_t m_default;

    explicit CBoxLayout(UINT style) {
        switch (style & 0xF) {
        case 1:
            m_buttons = kOkCancel;
            break;
        case 2:
            m_buttons = kAbortRetryIgnore;
            break;
        case 3:
            m_buttons = kYesNoCancel;
            break;
        case 4:
            m_buttons = kYesNo;
            break;
        case 5:
            m_buttons = kRetryCancel;
            break;
        default:
            m_buttons = kOk;
            break;
        }
        // A default button the box does not have falls back to the first, as on Windows.
        m_default = (style >> 8) & 0xF;
        if (m_default >= m_buttons.size()) {
            m_default = 0;
        }
    }

    int DefaultId() const { return m_buttons[m_default].m_id; }
};

std::string Trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// The caller's texts are shown escaped: none of their bytes may steer the terminal.
std::string DrawBox(const char* text, const char* caption, UINT style, const CBoxLayout& layout) {
    using qaxutils::posix::EscapedForTerminal;
    std::string box = "\n== ";
    box += caption != nullptr ? EscapedForTerminal(caption) : "Error"; // Windows' null caption
    box += " ==\n";
    if ((style & 0xF0) == MB_ICONERROR) {
        box += "(error) ";
    }
    box += text != nullptr ? EscapedForTerminal(text) : "";
    box += "\n";
    std::string keys;
    for (std::size_t i = 0; i < layout.m_buttons.size(); ++i) {
        const bool isDefault = i == layout.m_default;
        const std::string name = layout.m_buttons[i].m_name;
        box.append(isDefault ? "  [" : "   ").append(name).append(isDefault ? "]" : " ");
        keys.append(keys.empty() ? "" : "/").append(LowerAscii(name.substr(0, 1)));
    }
    box += "\nAnswer " + keys + " (Enter: " + layout.m_buttons[layout.m_default].m_name + "): ";
    return box;
}

class CTerminal {
public:
    CTerminal() : m_fd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    bool IsOpen() const { return m_fd.IsOpen(); }

    void Write(const std::string& text) const {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = write(m_fd.Get(), text.data() + done, text.size() - done);
            if (wrote <= 0) {
                return;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }

    // One line without its end; nullopt at end of input.
    std::optional<std::string> ReadLine() const {
        std::string line;
        char c = 0;
        while (true) {
            const ssize_t got = read(m_fd.Get(), &c, 1);
            if (got <= 0) {
                return line.empty() ? std::nullopt : std::optional(line);
            }
            if (c == '\n') {
                return line;
            }
            line.push_back(c);
        }
    }

private:
    CFileDescriptor m_fd;
};

int AskOnTerminal(const char* text, const char* caption, UINT style, const CBoxLayout& layout) {
    const CTerminal terminal;
    if (!terminal.IsOpen()) {
        return 0; // the box cannot be shown
    }
    terminal.Write(DrawBox(text, caption, style, layout));
    while (const auto line = terminal.ReadLine()) {
        const std::string answer = Trimmed(*line);
        if (answer.empty()) {
            return layout.DefaultId();
        }
        if (const auto id = FindButton(layout.m_buttons, answer)) {
            return *id;
        }
        terminal.Write("Answer one of the buttons: ");
    }
    return 0; // closed without an answer
}

// "yes", "no", "ok", ... picks that button (the default one when the box lacks it), "default"
// the default button, "none" acts as if no box could be shown.
int AnswerBySetting(const char* setting, const char* text, const char* caption, UINT style,
                    const CBoxLayout& layout) {
    const std::string answer = Trimmed(setting);
    std::fputs(DrawBox(text, caption, style, layout).c_str(), stderr);
    int id = 0;
    if (answer == "none") {
        id = 0;
    } else if (answer == "default") {
        id = layout.DefaultId();
    } else if (FindButton(kEveryButton, answer)) {
        id = FindButton(layout.m_buttons, answer).value_or(layout.DefaultId());
    } else {
        std::fprintf(stderr,
                     "\nqaxutils: QAXUTILS_MESSAGEBOX_ANSWER=\"%s\" names no button; "
                     "the box is left unanswered\n",
                     qaxutils::posix::EscapedForTerminal(setting).c_str());
        return 0;
    }
    std::fprintf(stderr, "%s (QAXUTILS_MESSAGEBOX_ANSWER)\n", answer.c_str());
    return id;
}
} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (const auto responder = qaxutils::posix::InstalledMessageBoxResponder()) {
        return responder(owner, text, caption, type);
    }
    const CBoxLayout layout(type);
    if (const char* setting = std::getenv("QAXUTILS_MESSAGEBOX_ANSWER");
        setting != nullptr && *setting != '\0') {
        return AnswerBySetting(setting, text, caption, type, layout);
    }
    return AskOnTerminal(text, caption, type, layout);
}
