#include "platform/posix/process/program_start.h"
#include "support/pseudo_terminal.h"

#include <cstdlib>
#include <string>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using posix::CProgramRun;
using posix::CProgramStart;
using posix::RunProgram;

CProgramStart ShellStart(const std::string& script, std::vector<std::string> arguments = {}) {
    CProgramStart start;
    start.m_path = "/bin/sh";
    start.m_argv = {"sh", "-c", script, "sh"};
    start.m_argv.insert(start.m_argv.end(), arguments.begin(), arguments.end());
    return start;
}

TEST(ProgramRun, TheProgramGetsItsWordsNoDescriptorOfOursAndNoKey) {
    setenv("QAXUTILS_PROFILE_KEY", "00112233445566778899aabbccddeeff", 1);
    setenv("PROGRAM_RUN_KEPT", "kept", 1);
    const int open = dup(STDOUT_FILENO); // not close-on-exec
    CProgramStart start =
        ShellStart("printf '%s|' \"$@\"; cd /proc/$$/fd && printf '%s ' *; printf '|%s|%s' "
                   "\"${QAXUTILS_PROFILE_KEY-unset}\" \"$PROGRAM_RUN_KEPT\"",
                   {"two words", "$HOME", "*"});
    start.m_outputLimit = posix::kMaxProgramOutput;
    const CProgramRun run = RunProgram(start);
    close(open);
    unsetenv("QAXUTILS_PROFILE_KEY");
    EXPECT_EQ(run.m_exitCode, 0);
    // The shell lists its own descriptors, no pipeline's: the folder it reads them from may show
    // as 3.
    EXPECT_TRUE(run.m_output == "two words|$HOME|*|0 1 2 |unset|kept" ||
                run.m_output == "two words|$HOME|*|0 1 2 3 |unset|kept")
        << run.m_output;
}

TEST(ProgramRun, AHandedTerminalIsTheProgramsAloneWhileItRunsAndTheCallersAfter) {
    // The program reads the terminal (a background group would be stopped), and is interrupted
    // from it while the caller is not; the caller has the terminal back afterwards. The interrupt
    // is typed once the program says that it catches it.
    struct Case {
        const char* m_script;
        const char* m_typed;
        const char* m_typedOnceShown;
    };
    for (const Case& c : {Case{"read line; [ \"$line\" = typed ] && exit 5", "typed\n", ""},
                          Case{"trap 'exit 5' INT; echo catching; sleep 20", "\x03", "catching"}}) {
        const CTerminalRun terminal = RunOnPseudoTerminal(
            [&c] {
                CProgramStart start = ShellStart(c.m_script);
                start.m_handTerminal = true;
                start.m_deadline = std::chrono::seconds(15);
                const CProgramRun run = RunProgram(start);
                const bool back = tcgetpgrp(STDIN_FILENO) == getpgrp();
                return run.m_exitCode == 5 && back ? 0 : 1;
            },
            c.m_typed, std::chrono::milliseconds(300), c.m_typedOnceShown);
        EXPECT_EQ(terminal.m_exitCode, 0) << c.m_script << ": " << terminal.m_output;
    }
}

} // namespace
} // namespace qaxutils
