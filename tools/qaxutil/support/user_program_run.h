// How a program that the user named for the tool to run (the key command, the editor) ended, on
// either platform.
#pragma once

#include <string>

namespace qaxutils {

struct CUserProgramRun {
    bool m_done = false; // exited with 0
    std::string m_problem;
    std::string m_output; // what it printed, when its output was taken and it was done
};

} // namespace qaxutils
