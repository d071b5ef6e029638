// Windows: the programs that the user names for the tool to run, the key command and the editor:
// started with CreateProcess, never through cmd.exe, the program found as CommandLineToArgvW
// reads the command's first word, and nothing from the working folder unless the word names a
// folder; run in a job object, so that the program and whatever it started end with the run.
#pragma once

#include "user_program_run.h"

#include <cstddef>
#include <string>
#include <windows.h>

namespace qaxutils {

struct CWindowsProgramStart {
    // Taken output: at most this many bytes are kept, the rest read and dropped; 0 leaves the
    // program the tool's own standard input and output.
    std::size_t m_outputLimit = 0;
    // Milliseconds, after which the program and its children are ended.
    DWORD m_deadline = INFINITE;
};

// The command line's first word as CommandLineToArgvW reads it, which is how the started
// program's own start-up reads its name; empty for a blank line.
std::string ReadProgramWord(const std::string& commandLine);

// Runs the command line as given (the program splits its own arguments). `name` is for messages:
// "the editor 'notepad.exe'".
CUserProgramRun RunWindowsProgram(const std::string& name, const std::string& commandLine,
                                  const CWindowsProgramStart& start);

} // namespace qaxutils
