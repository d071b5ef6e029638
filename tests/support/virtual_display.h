// A virtual X server (Xvfb) of the test's own, on a display number it finds free, and the tools a
// test uses to act on its windows as a user would: find a window by its exact title, focus it and
// press keys (xdotool), read its properties. Every wait has a deadline.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace qaxutils {

struct CToolRun {
    std::optional<int> m_exitCode; // nullopt: it did not end by itself within its deadline
    std::string m_output;
};

// Runs a program found on PATH, its output collected, its error output dropped; killed past the
// deadline.
inline CToolRun RunTool(const std::vector<std::string>& argv,
                        std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    CToolRun run;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed, errno " << errno;
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        ADD_FAILURE() << "cannot start " << argv[0] << ", error " << error;
        return run;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    char chunk[4096];
    bool timedOut = false;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{ends[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled == 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = polled > 0 ? read(ends[0], chunk, sizeof chunk) : 0;
        if (got <= 0 && !(got < 0 && errno == EINTR)) {
            break;
        }
        run.m_output.append(chunk, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close(ends[0]);
    if (timedOut) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!timedOut && WIFEXITED(status)) {
        run.m_exitCode = WEXITSTATUS(status);
    }
    return run;
}

class CVirtualDisplay {
public:
    // Xvfb picks the first free display number itself (-displayfd) and writes it back to us.
    CVirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0) {
            ADD_FAILURE() << "pipe failed, errno " << errno;
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(ends[1]);
        // No reset when the last client leaves (a server resetting refuses the next one, as no
        // desktop's server does: it always has clients); no key repeat: a key held past the
        // repeat delay on a loaded machine would be pressed again, into the next dialog.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten",   "tcp",  "-noreset",
                              "-r",   "-screen",    "0",        "1024x768x24", nullptr};
        const int error = posix_spawnp(&m_server, "Xvfb", &actions, nullptr,
                                       const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (error != 0) {
            close(ends[0]);
            m_server = 0;
            ADD_FAILURE() << "cannot start Xvfb (scripts/setup installs it), error " << error;
            return;
        }
        std::string number;
        char c = 0;
        pollfd ready{ends[0], POLLIN, 0};
        while (poll(&ready, 1, 10000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(ends[0]);
        if (number.empty()) {
            ADD_FAILURE() << "Xvfb named no display within 10 s";
            return;
        }
        m_name = ":" + number;
    }
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;
    ~CVirtualDisplay() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    bool IsRunning() const { return !m_name.empty(); }
    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_server = 0;
    std::string m_name;
};

// The visible window whose title (WM_NAME) is exactly `title`, once it is mapped; the tools
// reach the display named by DISPLAY.
inline std::optional<std::string>
AwaitWindow(const std::string& title,
            std::chrono::milliseconds deadline = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        std::istringstream windows(
            RunTool({"xdotool", "search", "--onlyvisible", "--name", "."}).m_output);
        for (std::string window; std::getline(windows, window);) {
            if (RunTool({"xdotool", "getwindowname", window}).m_output == title + "\n") {
                // GTK takes the keyboard focus a moment after the window is mapped.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string shown;
    std::istringstream windows(
        RunTool({"xdotool", "search", "--onlyvisible", "--name", "."}).m_output);
    for (std::string window; std::getline(windows, window);) {
        shown += " \"" + RunTool({"xdotool", "getwindowname", window}).m_output + "\"";
    }
    ADD_FAILURE() << "no window titled \"" << title << "\" within the deadline; shown:" << shown;
    return std::nullopt;
}

// Focuses the window (there is no window manager to do it) and presses the keys, as a user
// would ("Return", "alt+y", "Escape").
inline void PressKeys(const std::string& window, const std::string& keys) {
    RunTool({"xdotool", "windowfocus", "--sync", window});
    RunTool({"xdotool", "key", "--clearmodifiers", keys});
}

// The process that owns the window (_NET_WM_PID), 0 when it does not say.
inline pid_t WindowProcess(const std::string& window) {
    const std::string pid = RunTool({"xdotool", "getwindowpid", window}).m_output;
    return static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10));
}

// A process's argv, or its environment, from /proc: the strings it holds, in order.
inline std::vector<std::string> ProcessStrings(pid_t pid, const char* what) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + what, std::ios::binary);
    std::vector<std::string> strings;
    for (std::string each; std::getline(file, each, '\0');) {
        strings.push_back(each);
    }
    return strings;
}

} // namespace qaxutils
