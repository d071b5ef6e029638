// POSIX implementation of the message box's settings.
#include "platform/posix/ui/message_box_settings.h"

#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/ui/box_layout.h"
#include "platform/posix/ui/dialog_programs.h"
#include "platform/posix/ui/terminal_text.h"

#include <cstdlib>

namespace qaxutils::posix {
namespace {
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Quoted(const char* name, const std::string& value) {
    return std::string(name) + "=\"" + EscapedForTerminal(value) + "\"";
}
} // namespace

CAnswerSetting ReadAnswerSetting() {
    CAnswerSetting setting;
    setting.m_value = Setting(kAnswerSetting);
    using EKind = CAnswerSetting::EKind;
    if (setting.m_value.empty()) {
        return setting;
    }
    setting.m_kind = EKind::kNoButton;
    if (setting.m_value == "default") {
        setting.m_kind = EKind::kDefault;
    } else if (setting.m_value == "none") {
        setting.m_kind = EKind::kNone;
    }
    for (const CButton& button : EveryButton()) {
        if (setting.m_value == LowerAscii(button.m_name)) {
            setting.m_kind = EKind::kButton;
            setting.m_button = button.m_id;
        }
    }
    return setting;
}

CBoxWays ReadProgramSetting() {
    const std::string setting = Setting(kProgramSetting);
    CBoxWays ways;
    if (setting.empty() || setting == "auto") {
        return ways;
    }
    const bool named = setting.find('/') == std::string::npos || setting.starts_with('/');
    if (setting == "terminal") {
        ways.m_desktop = false;
        ways.m_reason = std::string(kProgramSetting) + "=terminal";
    } else if (setting == "none") {
        ways = {false, {}, false, std::string(kProgramSetting) + "=none", false};
    } else if (named && KindOfProgram(setting)) {
        ways.m_program = setting;
    } else {
        ways = {false,
                {},
                false,
                Quoted(kProgramSetting, setting) +
                    " names no dialog program (zenity, yad or kdialog, by name or absolute path), "
                    "terminal or none",
                true};
    }
    return ways;
}

std::string FindMessageBoxSettingFault() {
    if (const CAnswerSetting answer = ReadAnswerSetting();
        answer.m_kind == CAnswerSetting::EKind::kNoButton) {
        return Quoted(kAnswerSetting, answer.m_value) +
               " names no button (yes, no, ok, cancel, abort, retry, ignore, default or none)";
    }
    if (const CBoxWays ways = ReadProgramSetting(); ways.m_faulty) {
        return ways.m_reason;
    }
    return {};
}

} // namespace qaxutils::posix
