// Runs code in a child process whose controlling terminal is a fresh pseudo-terminal, types an
// answer into that terminal, and collects everything the child wrote there.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qaxutils {

struct CTerminalRun {
    int m_exitCode = -1;
    std::string m_output;
};

// `child` runs in the forked process and its result becomes the exit code (keep it below 256).
// `typedAfter` holds the answer back, so that the child is already waiting for it; so does
// `typedOnceShown`, more surely on a loaded machine: the answer is typed once the child has
// written that text.
inline CTerminalRun RunOnPseudoTerminal(const std::function<int()>& child, const std::string& typed,
                                        std::chrono::milliseconds typedAfter = {},
                                        const std::string& typedOnceShown = {}) {
    CTerminalRun run;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) {
            close(slave);
        }
        _exit(child());
    }
    close(slave);
    std::this_thread::sleep_for(typedAfter);
    bool hasTyped = false;
    const auto type = [&] {
        if (!typed.empty() && write(master, typed.data(), typed.size()) < 0) {
            ADD_FAILURE() << "cannot type into the terminal";
        }
        hasTyped = true;
    };
    if (typedOnceShown.empty()) {
        type();
    }
    char chunk[512];
    pollfd wait{master, POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0) {
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) {
            break; // the child closed the terminal
        }
        run.m_output.append(chunk, static_cast<std::size_t>(got));
        if (!hasTyped && run.m_output.find(typedOnceShown) != std::string::npos) {
            type();
        }
    }
    if (!hasTyped) {
        ADD_FAILURE() << "the child never wrote '" << typedOnceShown << "': " << run.m_output;
    }
    int status = 0;
    pid_t finished = 0;
    for (int tries = 0; tries < 500 && finished == 0; ++tries) {
        finished = waitpid(pid, &status, WNOHANG);
        if (finished == 0) {
            usleep(10000);
        }
    }
    if (finished == 0) {
        ADD_FAILURE() << "the child did not finish; output so far: " << run.m_output;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    run.m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qaxutils
