// The message-box control over the POSIX layer's responder.
#include "platform/control/message_box_control.h"

namespace qaxutils::control {

void SetMessageBoxResponder(MessageBoxResponder responder) {
    posix::InstallMessageBoxResponder(std::move(responder));
}

void ClearMessageBoxResponder() {
    posix::InstallMessageBoxResponder(nullptr);
}

} // namespace qaxutils::control
