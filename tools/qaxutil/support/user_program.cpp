// POSIX: the user's programs run, their ends described, and the ending signals' handler.
#include "user_program.h"

#include "posix_file_io.h"

#include <cerrno>
#include <csignal>

namespace qaxutils {

namespace {

// A logout, the terminal's keys, an ordinary kill.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

volatile pid_t g_runningProgram = 0;
void (*volatile g_endingCleanup)() noexcept = nullptr;

extern "C" void EndWithTool(int signal) {
    posix::EndProgramGroup(g_runningProgram);
    if (void (*cleanup)() noexcept = g_endingCleanup) {
        cleanup();
    }
    // Ends the process as the signal would have.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Once for the process: from the first program or edit folder on, an ending signal ends the
// running program and runs the clean-up before the tool ends.
void ArmEndingSignals() {
    static const bool armed = [] {
        struct sigaction action {};
        action.sa_handler = EndWithTool;
        sigemptyset(&action.sa_mask);
        for (const int signal : kEndingSignals) {
            sigaddset(&action.sa_mask, signal);
        }
        for (const int signal : kEndingSignals) {
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)armed;
}

std::string DescribeEnd(const std::string& name, const posix::CProgramRun& run,
                        const posix::CProgramStart& start) {
    if (run.m_startError != 0) {
        return WithErrno("cannot start " + name, run.m_startError);
    }
    if (run.m_timedOut) {
        return name + " did not end within " +
               std::to_string(std::chrono::ceil<std::chrono::seconds>(*start.m_deadline).count()) +
               " s";
    }
    if (run.m_endingSignal) {
        return name + " was ended by signal " + std::to_string(*run.m_endingSignal);
    }
    if (!run.m_exitCode) {
        return "cannot wait for " + name;
    }
    if (*run.m_exitCode != 0) {
        return name + " exited with " + std::to_string(*run.m_exitCode);
    }
    return {};
}

} // namespace

void SetEndingCleanup(void (*cleanup)() noexcept) {
    ArmEndingSignals();
    g_endingCleanup = cleanup;
}

CUserProgramRun RunUserProgram(const std::string& name, const std::vector<std::string>& words,
                               posix::CProgramStart start) {
    ArmEndingSignals();
    start.m_path = posix::FindProgram(words.front());
    start.m_argv = words;
    start.m_watch = &g_runningProgram;
    posix::CProgramRun run;
    if (start.m_path.empty()) {
        run.m_startError = ENOENT;
    } else {
        run = posix::RunProgram(start);
    }
    CUserProgramRun outcome;
    outcome.m_problem = DescribeEnd(name, run, start);
    outcome.m_done = outcome.m_problem.empty();
    if (outcome.m_done) {
        outcome.m_output = std::move(run.m_output);
    }
    return outcome;
}

} // namespace qaxutils
