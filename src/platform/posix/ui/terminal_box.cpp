// POSIX implementation of the message box on the terminal.
#include "platform/posix/ui/terminal_box.h"

#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/ui/terminal_text.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace qaxutils::posix {
namespace {
class CTerminal {
public:
    CTerminal() : m_fd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    bool IsOpen() const { return m_fd.IsOpen(); }
    bool IsForeground() const { return tcgetpgrp(m_fd.Get()) == getpgrp(); }

    void Write(const std::string& text) const {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = write(m_fd.Get(), text.data() + done, text.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue; // a host's handler without SA_RESTART
            }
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
            if (got < 0 && errno == EINTR) {
                continue;
            }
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

// "(error) " for the error icon: its name without the theme's prefix.
std::string IconMark(EBoxIcon icon) {
    const std::string_view name = IconName(icon);
    constexpr std::string_view kPrefix = "dialog-";
    return name.empty() ? "" : "(" + std::string(name.substr(kPrefix.size())) + ") ";
}
} // namespace

std::string DrawBox(const char* text, const char* caption, const CBoxLayout& layout) {
    std::string box = "\n== ";
    box += caption != nullptr ? EscapedForTerminal(caption) : "Error"; // Windows' null caption
    box += " ==\n";
    box += IconMark(layout.Icon());
    box += text != nullptr ? EscapedForTerminal(text) : "";
    box += "\n";
    std::string keys;
    const auto buttons = layout.Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool isDefault = i == layout.DefaultIndex();
        const std::string name = buttons[i].m_name;
        box.append(isDefault ? "  [" : "   ").append(name).append(isDefault ? "]" : " ");
        keys.append(keys.empty() ? "" : "/").append(LowerAscii(name.substr(0, 1)));
    }
    box += "\nAnswer " + keys + " (Enter: " + buttons[layout.DefaultIndex()].m_name + "): ";
    return box;
}

CTerminalAnswer AskOnTerminal(const char* text, const char* caption, const CBoxLayout& layout) {
    // One box at a time: threads asking together would split the typed lines between them.
    static std::mutex askingLock;
    const std::lock_guard asking(askingLock);
    const CTerminal terminal;
    if (!terminal.IsOpen()) {
        return {std::nullopt, "the process has no terminal"};
    }
    if (!terminal.IsForeground()) {
        return {std::nullopt, "the process is not in its terminal's foreground"};
    }
    terminal.Write(DrawBox(text, caption, layout));
    while (const auto line = terminal.ReadLine()) {
        const std::string answer = Trimmed(*line);
        if (answer.empty()) {
            return {layout.DefaultId(), {}};
        }
        if (const auto id = FindButton(layout.Buttons(), answer)) {
            return {*id, {}};
        }
        terminal.Write("Answer one of the buttons: ");
    }
    return {0, {}}; // closed without an answer
}

} // namespace qaxutils::posix
