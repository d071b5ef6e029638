/*
 * Raises failures as CCommandFailure exceptions and writes warnings and notes to stderr, passing
 * their text through ShowMessage first; a failure is raised unprinted.
 */
#include "command_failure.h"

#include "text_escapes.h"

#include <cstdio>

namespace qaxutils {

void Fail(const std::string& message, EExitCode code) {
    throw CCommandFailure(message, code);
}

void ReportWarning(const std::string& message) {
    std::fprintf(stderr, "qaxutil: warning: %s\n", ShowMessage(message).c_str());
}

void ReportNote(const std::string& message) {
    std::fprintf(stderr, "qaxutil: %s\n", ShowMessage(message).c_str());
}

} // namespace qaxutils
