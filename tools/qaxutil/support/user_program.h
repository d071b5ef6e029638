// POSIX: the programs that the user names for the tool to run, the key command and the editor:
// started by the platform's one program start (never a shell, no inherited descriptors, the
// environment without the key, a process group of their own), ended with the tool, also when a
// signal (HUP, INT, QUIT, TERM) ends it.
#pragma once

#include "platform/posix/process/program_start.h"
#include "user_program_run.h"

#include <string>
#include <vector>

namespace qaxutils {

// Runs words[0], found through the absolute folders of PATH when it names no folder, with the
// settings of `start` (its path, argv and watch are set here). `name` is for messages: "the
// editor 'vi'".
CUserProgramRun RunUserProgram(const std::string& name, const std::vector<std::string>& words,
                               posix::CProgramStart start);

// The one clean-up that an ending signal runs after the running program is ended (the edit
// folder's removal); null for none. Only calls that a signal handler may make.
void SetEndingCleanup(void (*cleanup)() noexcept);

} // namespace qaxutils
