// Runs a test body in a forked child process and hands its result back: for state that a process
// sets once and keeps (a once-per-process record), each case gets a fresh process.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#include <gtest/gtest.h>

// The body runs in the child only; it must not report through gtest (the child's reports are
// lost), only return its observations. A child that throws or cannot hand its result back
// fails the calling test.
template <class T, class Body>
T RunInChildProcess(Body&& body) {
    static_assert(std::is_trivially_copyable_v<T>);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed, errno " << errno;
        return T{};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        try {
            const T result = body();
            const auto* bytes = reinterpret_cast<const char*>(&result);
            for (std::size_t written = 0; written < sizeof(T);) {
                const ssize_t count = write(pipeEnds[1], bytes + written, sizeof(T) - written);
                if (count <= 0) {
                    _exit(3);
                }
                written += static_cast<std::size_t>(count);
            }
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    T result{};
    std::size_t received = 0;
    auto* bytes = reinterpret_cast<char*>(&result);
    while (child > 0 && received < sizeof(T)) {
        const ssize_t count = read(pipeEnds[0], bytes + received, sizeof(T) - received);
        if (count <= 0) {
            break;
        }
        received += static_cast<std::size_t>(count);
    }
    close(pipeEnds[0]);
    int status = 0;
    EXPECT_GT(child, 0) << "fork failed, errno " << errno;
    if (child > 0) {
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the child process ended with wait status " << status;
    }
    EXPECT_EQ(received, sizeof(T)) << "the child process handed back no complete result";
    return result;
}
