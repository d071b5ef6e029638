// POSIX layer: how each desktop dialog program is told to show a message box, and how its
// answer is read. Pure functions of the box: the program itself is started by the program-start
// facility.
#pragma once

#include "platform/posix/process/program_start.h"
#include "platform/posix/ui/box_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils::posix {

// In the order they are tried when none is chosen: zenity shows every box faithfully (literal
// texts, the Windows labels, the owner window) and tells a chosen button from a destroyed
// window; yad cannot take an owner and keeps running when its window is destroyed; kdialog
// shows texts as rich text, so they go escaped, and it pulls in a whole desktop's libraries.
enum class EDialogKind { kZenity, kYad, kKdialog };
inline constexpr EDialogKind kDialogKinds[] = {EDialogKind::kZenity, EDialogKind::kYad,
                                               EDialogKind::kKdialog};

const char* NameOfKind(EDialogKind kind);
// The kind a program is, by the name of its file ("/opt/bin/zenity" is zenity).
std::optional<EDialogKind> KindOfProgram(std::string_view program);

struct CBoxRequest {
    std::string m_caption;
    std::string m_text;
    CBoxLayout m_layout;
    // The owner's X11 window id, 0 for none.
    std::uint32_t m_ownerWindow = 0;
};

// "--version": it needs a display for all three, so a version printed also shows that the
// program can open this one; zenity's answer picks its icon flag.
std::vector<std::string> VersionArguments(EDialogKind kind);
// The program's argv for the box; `version` is what VersionArguments printed.
std::vector<std::string> DialogArguments(EDialogKind kind, std::string_view version,
                                         const CBoxRequest& request);
// The button chosen in the dialog that ended so; nullopt when none was chosen (Escape, the
// window closed or destroyed, the program killed).
std::optional<int> ChosenButton(EDialogKind kind, const CBoxLayout& layout, const CProgramRun& run);

} // namespace qaxutils::posix
