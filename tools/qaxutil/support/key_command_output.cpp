// A key command's run checked and its first line taken as the key text.
#include "key_command_output.h"

#include "command_failure.h"

namespace qaxutils {

std::string TakeKeyCommandText(const std::string& name, CUserProgramRun run) {
    if (!run.m_done) {
        Fail(run.m_problem, EExitCode::Usage);
    }
    CKeyTextRead line = TakeKeyLine(std::move(run.m_output), "the output of " + name);
    if (!line.m_keyText) {
        Fail(line.m_failure, EExitCode::Usage);
    }
    return std::move(*line.m_keyText);
}

} // namespace qaxutils
