// Runs one test case of the current test program in a fresh process of its own, under a changed
// environment: for what a process reads once as it starts (a setting read at load), where a
// forked child would only inherit the parent's reading.
#pragma once

#include <cerrno>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace qaxutils {

// The case is named "Suite.DISABLED_Name", so that it runs only when asked for here. Each
// variable given becomes its value, or is removed when that is nullopt. Returns the child's exit
// code: 0 when the case passed; its failures are in the child's output, which is the caller's.
inline int RunTestInFreshProcess(const std::string& testName,
                                 const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (!changes.contains(entry.substr(0, entry.find('=')))) {
            environment.push_back(entry);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* arguments[] = {program.data(), filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments,
                                  environmentPointers.data());
    if (error != 0) {
        ADD_FAILURE() << "cannot start the test program again, error " << error;
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace qaxutils
