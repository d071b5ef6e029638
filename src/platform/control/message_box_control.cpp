// POSIX implementation of the message-box control.
#include "platform/control/message_box_control.h"

#include "platform/posix/message_box_overrides.h"

#include <mutex>

namespace {
std::mutex g_responderLock;
qaxutils::control::MessageBoxResponder g_responder;
} // namespace

namespace qaxutils::control {

void SetMessageBoxResponder(MessageBoxResponder responder) {
    std::lock_guard guard(g_responderLock);
    g_responder = std::move(responder);
}

void ClearMessageBoxResponder() {
    SetMessageBoxResponder(nullptr);
}

} // namespace qaxutils::control

namespace qaxutils::posix {

control::MessageBoxResponder InstalledMessageBoxResponder() {
    std::lock_guard guard(g_responderLock);
    return g_responder;
}

} // namespace qaxutils::posix
