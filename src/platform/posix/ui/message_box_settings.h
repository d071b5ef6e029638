// POSIX layer: the message box's two settings, read and checked in one place, for the box and
// for a program (qaxutil) that refuses a bad setting before anything is asked.
#pragma once

#include <string>

namespace qaxutils::posix {

inline constexpr const char* kAnswerSetting = "QAXUTILS_MESSAGEBOX_ANSWER";
inline constexpr const char* kProgramSetting = "QAXUTILS_MESSAGEBOX_PROGRAM";

// QAXUTILS_MESSAGEBOX_ANSWER: exactly a button's name in lower case (yes, no, ok, cancel, abort,
// retry, ignore), default or none; unset or empty for none set.
struct CAnswerSetting {
    enum class EKind { kUnset, kButton, kDefault, kNone, kNoButton };
    EKind m_kind = EKind::kUnset;
    std::string m_value; // as set
    int m_button = 0;    // for kButton: the button's ID
};
CAnswerSetting ReadAnswerSetting();

// QAXUTILS_MESSAGEBOX_PROGRAM: where the box may be shown.
struct CBoxWays {
    bool m_desktop = true;
    std::string m_program; // empty: the first dialog program found
    bool m_terminal = true;
    std::string m_reason;  // why neither, when the setting rules both out
    bool m_faulty = false; // the setting names none of the ways
};
// Unset, empty or auto: every way; terminal; none; a dialog program by its name (found in the
// absolute folders of PATH) or by its absolute path: never a path relative to the working
// folder.
CBoxWays ReadProgramSetting();

// What is wrong with either setting, for a program that refuses it: empty when both hold.
std::string FindMessageBoxSettingFault();

} // namespace qaxutils::posix
