// POSIX layer: the installed message-box responder.
#include "platform/posix/ui/message_box_overrides.h"

#include <mutex>

namespace qaxutils::posix {
namespace {
std::mutex g_responderLock;
MessageBoxResponder g_responder;
} // namespace

void InstallMessageBoxResponder(MessageBoxResponder responder) {
    std::lock_guard guard(g_responderLock);
    g_responder = std::move(responder);
}

MessageBoxResponder InstalledMessageBoxResponder() {
    std::lock_guard guard(g_responderLock);
    return g_responder;
}

} // namespace qaxutils::posix
