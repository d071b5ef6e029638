// How qaxutil fails: a command, or the form library under it, raises a CCommandFailure that
// carries the message and the exit code; the command-line runner prints it once, as
// "qaxutil: MESSAGE" on stderr, and exits with its code. Nothing else prints failures.
#pragma once

#include <stdexcept>
#include <string>

namespace qaxutils {

// The tool's exit codes; the README and the man page give the same table.
enum class EExitCode : int {
    Done = 0,
    Failed = 1, // the command failed, or what it looks for is not there
    Usage = 2,  // the command line is wrong: reported with the command's usage
    // The profile holds entries, but no line of it reads under the key: almost always the wrong
    // key, which would otherwise look like a missing entry or an empty profile.
    NotUnderKey = 3,
};

class CCommandFailure : public std::runtime_error {
public:
    explicit CCommandFailure(const std::string& message, EExitCode code = EExitCode::Failed)
        : std::runtime_error(message), m_code(code) {}

    EExitCode Code() const noexcept { return m_code; }

private:
    EExitCode m_code;
};

// Raises the failure.
[[noreturn]] void Fail(const std::string& message, EExitCode code = EExitCode::Failed);

// "qaxutil: warning: MESSAGE" and "qaxutil: MESSAGE" on stderr, for what the user should know
// while the command goes on (or after it is done).
void ReportWarning(const std::string& message);
void ReportNote(const std::string& message);

} // namespace qaxutils
