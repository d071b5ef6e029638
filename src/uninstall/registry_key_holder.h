// Local owner of one registry key handle.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

class CRegistryKeyHolder {
public:
    CRegistryKeyHolder() = default;
    CRegistryKeyHolder(const CRegistryKeyHolder&) = delete;
    CRegistryKeyHolder& operator=(const CRegistryKeyHolder&) = delete;
    ~CRegistryKeyHolder() { Close(); }

    // Where an open operation stores the key it opens; the holder must be empty.
    HKEY* Receive() noexcept { return &m_key; }
    HKEY Get() const noexcept { return m_key; }

    // Closing an empty holder does nothing.
    void Close() noexcept {
        if (m_key != nullptr) {
            RegCloseKey(m_key);
            m_key = nullptr;
        }
    }

private:
    HKEY m_key = nullptr;
};

} // namespace qaxutils
