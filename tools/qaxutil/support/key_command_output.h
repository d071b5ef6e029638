// The key text that a key command printed, on either platform.
#pragma once

#include "profile/key/profile_key_file.h"
#include "user_program_run.h"

#include <cstddef>
#include <string>

namespace qaxutils {

// How much of a key command's output is kept: one byte past the longest line tells a line that
// is too long; what follows the first line is read and dropped.
inline constexpr std::size_t kKeyCommandOutputLimit = kMaxKeyLineBytes + 1;

// The key text of the run's first line. Raises a CCommandFailure (a usage error) when the
// command failed or its line is no key text. `name` is the command's for messages.
std::string TakeKeyCommandText(const std::string& name, CUserProgramRun run);

} // namespace qaxutils
