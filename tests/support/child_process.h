// Runs a test body in a forked child process and hands its result back: for state that a process
// sets once and keeps (a once-per-process record), each case gets a fresh process; and for load
// tests, several processes at once.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

namespace qaxutils {

// The body runs in the child only; it must not report through gtest (the child's reports are
// lost), only return its observations. A child that throws or cannot hand its result back
// fails the calling test when its result is collected.
template <class T>
class CChildProcess {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    template <class Body>
    explicit CChildProcess(Body&& body) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "pipe failed, errno " << errno;
            return;
        }
        m_child = fork();
        if (m_child == 0) {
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
        m_resultPipe = pipeEnds[0];
        EXPECT_GT(m_child, 0) << "fork failed, errno " << errno;
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    ~CChildProcess() {
        if (m_resultPipe >= 0) {
            Collect();
        }
    }

    pid_t Id() const { return m_child; }

    // Waits for the child and gives its result.
    T Collect() {
        T result{};
        std::size_t received = 0;
        auto* bytes = reinterpret_cast<char*>(&result);
        while (m_child > 0 && received < sizeof(T)) {
            const ssize_t count = read(m_resultPipe, bytes + received, sizeof(T) - received);
            if (count <= 0) {
                break;
            }
            received += static_cast<std::size_t>(count);
        }
        close(m_resultPipe);
        m_resultPipe = -1;
        int status = 0;
        if (m_child > 0) {
            waitpid(m_child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the child process ended with wait status " << status;
        }
        EXPECT_EQ(received, sizeof(T)) << "the child process handed back no complete result";
        return result;
    }

    // Waits at most this long for the child's result; a child still running then is killed, and
    // the result is nothing (for operations that must not hang).
    std::optional<T> CollectWithin(std::chrono::milliseconds limit) {
        pollfd ready{m_resultPipe, POLLIN, 0};
        int polled = 0;
        do {
            polled = poll(&ready, 1, static_cast<int>(limit.count()));
        } while (polled < 0 && errno == EINTR);
        if (polled == 0 && m_child > 0) {
            kill(m_child, SIGKILL);
            close(m_resultPipe);
            m_resultPipe = -1;
            waitpid(m_child, nullptr, 0);
            return std::nullopt;
        }
        return Collect();
    }

private:
    pid_t m_child = -1;
    int m_resultPipe = -1;
};

template <class T, class Body>
T RunInChildProcess(Body&& body) {
    return CChildProcess<T>(std::forward<Body>(body)).Collect();
}

} // namespace qaxutils
