// A stack value that turns a failing step's status into a raised _com_error.
#pragma once

#include "platform/win32.h"
#include "status/com_error.h"

namespace qaxutils {

class CHResultCheck {
public:
    CHResultCheck() = default;
    CHResultCheck(const CHResultCheck&) = delete;

    // Negative statuses raise; 0 and positive ones let the caller go on.
    CHResultCheck& operator=(HRESULT status) {
        if (status < 0) {
            throw _com_error(status);
        }
        return *this;
    }
};

} // namespace qaxutils
