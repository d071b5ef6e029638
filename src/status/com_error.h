// The error object that a failed status check raises.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// Carries the failing status and nothing else: no message text, no further error information.
class _com_error {
public:
    explicit _com_error(HRESULT status) noexcept : m_status(status) {}
    HRESULT Error() const noexcept { return m_status; }

private:
    HRESULT m_status;
};

} // namespace qaxutils
