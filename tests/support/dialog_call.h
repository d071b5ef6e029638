// A call that shows a desktop dialog, made on a thread of its own so that the test can act on the
// dialog meanwhile, as a user would; the call's result is awaited with a deadline.
#pragma once

#include "support/virtual_display.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

namespace qaxutils {

template <class T>
class CDialogCall {
public:
    explicit CDialogCall(std::function<T()> call)
        : m_result(std::async(std::launch::async, std::move(call))) {}
    CDialogCall(const CDialogCall&) = delete;
    CDialogCall& operator=(const CDialogCall&) = delete;
    ~CDialogCall() {
        if (m_result.valid()) {
            Result();
        }
    }

    // The call's result once it returns; a call still waiting after 30 s fails the test, and
    // the dialogs on the display are killed so that it returns.
    T Result() {
        if (m_result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the call did not return within 30 s";
            std::istringstream windows(
                RunTool({"xdotool", "search", "--onlyvisible", "--name", "."}).m_output);
            for (std::string window; std::getline(windows, window);) {
                if (const pid_t pid = WindowProcess(window); pid > 0) {
                    kill(pid, SIGKILL);
                }
            }
        }
        return m_result.get();
    }

private:
    std::future<T> m_result;
};

} // namespace qaxutils
