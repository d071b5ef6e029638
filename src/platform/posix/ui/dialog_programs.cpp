// POSIX implementation of the dialog programs' command lines and answers.
#include "platform/posix/ui/dialog_programs.h"

#include <cstdlib>

namespace qaxutils::posix {
namespace {
// yad answers with the button's exit code: ours are offset so that no other exit (1 for a
// display it cannot open, 252 for Escape) can read as a button.
constexpr int kYadExitOffset = 100;

// The button's label with its access key marked by `marker` ("_" for GTK, "&" for Qt).
std::string Label(const CButton& button, char marker) {
    return button.m_accessKey ? std::string(1, marker) + button.m_name : button.m_name;
}

// zenity 3.90 renamed --icon-name to --icon, and each version refuses the other's.
bool ZenityWantsIcon(std::string_view version) {
    const std::string text(version);
    char* after = nullptr;
    const long major = std::strtol(text.c_str(), &after, 10);
    const long minor = *after == '.' ? std::strtol(after + 1, nullptr, 10) : 0;
    return major > 3 || (major == 3 && minor >= 90);
}

std::vector<std::string> ZenityArguments(std::string_view version, const CBoxRequest& request) {
    // --switch: only our own buttons, each printing its label when chosen, so that a window
    // destroyed from outside (which ends zenity with 0) never reads as a button.
    std::vector<std::string> argv{"zenity",
                                  "--question",
                                  "--switch",
                                  "--no-markup",
                                  "--title=" + request.m_caption,
                                  "--text=" + request.m_text,
                                  (ZenityWantsIcon(version) ? "--icon=" : "--icon-name=") +
                                      std::string(IconName(request.m_layout.Icon()))};
    if (request.m_ownerWindow != 0) {
        argv.push_back("--attach=" + std::to_string(request.m_ownerWindow));
        argv.emplace_back("--modal");
    }
    for (const CButton& button : request.m_layout.DefaultFirst()) {
        argv.push_back("--extra-button=" + Label(button, '_'));
    }
    return argv;
}

// yad's --no-markup still reads backslash escapes ("\n" as a line break): doubled, they stay.
std::string DoubledBackslashes(const std::string& text) {
    std::string doubled;
    for (const char c : text) {
        doubled.append(c == '\\' ? 2 : 1, c);
    }
    return doubled;
}

std::vector<std::string> YadArguments(const CBoxRequest& request) {
    std::vector<std::string> argv{"yad",
                                  "--title=" + request.m_caption,
                                  "--text=" + DoubledBackslashes(request.m_text),
                                  "--no-markup",
                                  "--center",
                                  "--fixed"};
    if (request.m_layout.Icon() != EBoxIcon::kNone) {
        argv.push_back("--image=" + std::string(IconName(request.m_layout.Icon())));
    }
    for (const CButton& button : request.m_layout.DefaultFirst()) {
        argv.push_back("--button=" + Label(button, '_') + ":" +
                       std::to_string(kYadExitOffset + button.m_id));
    }
    return argv;
}

// kdialog shows its text as rich text whenever it looks like markup: always made rich text, with
// every character that markup reads escaped and the line ends and blanks kept.
std::string KdialogText(const std::string& text) {
    std::string rich = "<qt><p style=\"white-space:pre-wrap\">";
    for (const char c : text) {
        switch (c) {
        case '&':
            rich += "&amp;";
            break;
        case '<':
            rich += "&lt;";
            break;
        case '>':
            rich += "&gt;";
            break;
        case '"':
            rich += "&quot;";
            break;
        default:
            rich += c;
            break;
        }
    }
    return rich + "</p></qt>";
}

// kdialog's boxes have fixed slots (yes, no, cancel) and Return takes the first. The cancel slot,
// which Escape also answers, holds the box's safe button; the others go default first.
std::vector<CButton> KdialogSlots(const CBoxLayout& layout) {
    std::vector<CButton> slots;
    for (const CButton& button : layout.DefaultFirst()) {
        if (layout.Buttons().size() < 3 || button.m_id != layout.SafeId()) {
            slots.push_back(button);
        }
    }
    if (layout.Buttons().size() == 3) {
        for (const CButton& button : layout.Buttons()) {
            if (button.m_id == layout.SafeId()) {
                slots.push_back(button);
            }
        }
    }
    return slots;
}

std::vector<std::string> KdialogArguments(const CBoxRequest& request) {
    const CBoxLayout& layout = request.m_layout;
    const std::vector<CButton> slots = KdialogSlots(layout);
    const bool warning = layout.Icon() == EBoxIcon::kWarning || layout.Icon() == EBoxIcon::kError;
    std::string box;
    if (slots.size() == 1) {
        box = layout.Icon() == EBoxIcon::kError     ? "--error="
              : layout.Icon() == EBoxIcon::kWarning ? "--sorry="
                                                    : "--msgbox=";
    } else if (slots.size() == 2) {
        box = warning ? "--warningyesno=" : "--yesno=";
    } else {
        box = warning ? "--warningyesnocancel=" : "--yesnocancel=";
    }
    std::vector<std::string> argv{"kdialog", "--title=" + request.m_caption,
                                  box + KdialogText(request.m_text)};
    if (slots.size() > 1) {
        argv.push_back("--yes-label=" + Label(slots[0], '&'));
        argv.push_back("--no-label=" + Label(slots[1], '&'));
    }
    if (slots.size() > 2) {
        argv.push_back("--cancel-label=" + Label(slots[2], '&'));
    }
    if (request.m_ownerWindow != 0) {
        argv.push_back("--attach=" + std::to_string(request.m_ownerWindow));
    }
    return argv;
}
} // namespace

const char* NameOfKind(EDialogKind kind) {
    switch (kind) {
    case EDialogKind::kYad:
        return "yad";
    case EDialogKind::kKdialog:
        return "kdialog";
    case EDialogKind::kZenity:
        break;
    }
    return "zenity";
}

std::optional<EDialogKind> KindOfProgram(std::string_view program) {
    const std::size_t slash = program.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? program : program.substr(slash + 1);
    for (const EDialogKind kind : kDialogKinds) {
        if (name == NameOfKind(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::vector<std::string> VersionArguments(EDialogKind kind) {
    return {NameOfKind(kind), "--version"};
}

std::vector<std::string> DialogArguments(EDialogKind kind, std::string_view version,
                                         const CBoxRequest& request) {
    switch (kind) {
    case EDialogKind::kYad:
        return YadArguments(request);
    case EDialogKind::kKdialog:
        return KdialogArguments(request);
    case EDialogKind::kZenity:
        break;
    }
    return ZenityArguments(version, request);
}

std::optional<int> ChosenButton(EDialogKind kind, const CBoxLayout& layout,
                                const CProgramRun& run) {
    switch (kind) {
    case EDialogKind::kZenity: {
        const std::string label = run.m_output.substr(0, run.m_output.find('\n'));
        for (const CButton& button : layout.Buttons()) {
            if (label == Label(button, '_')) {
                return button.m_id;
            }
        }
        return std::nullopt;
    }
    case EDialogKind::kYad:
        if (run.m_exitCode && layout.HasButton(*run.m_exitCode - kYadExitOffset)) {
            return *run.m_exitCode - kYadExitOffset;
        }
        return std::nullopt;
    case EDialogKind::kKdialog: {
        const std::vector<CButton> slots = KdialogSlots(layout);
        // 2 is also Escape: only the safe button sits in that slot.
        if (run.m_exitCode && *run.m_exitCode >= 0 &&
            static_cast<std::size_t>(*run.m_exitCode) < slots.size()) {
            return slots[static_cast<std::size_t>(*run.m_exitCode)].m_id;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace qaxutils::posix
