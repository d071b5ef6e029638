#include "profile/values/previous_value.h"

#include "profile/buffers/growing_buffer.h"

namespace qaxutils {

CPreviousValue CPreviousValue::Read(LPCSTR section, LPCSTR key, LPCSTR file) {
    // A cut value comes back as size - 1 characters.
    CGrownBuffer value = ReadIntoGrowingBuffer(1, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileStringA(section, key, "", buffer, size, file);
    });
    if (value.m_filled > 0) {
        return CPreviousValue(true, std::move(value.m_bytes));
    }
    // Empty: a key holding nothing returns nothing whatever the default, a missing key the
    // default.
    char probe[2] = {};
    const bool present =
        CheckedPlatformRead([&] {
            return GetPrivateProfileStringA(section, key, "-", probe, sizeof probe, file);
        }) == 0;
    return CPreviousValue(present, std::move(value.m_bytes));
}

BOOL CPreviousValue::Restore(LPCSTR section, LPCSTR key, LPCSTR file) const {
    const LPCSTR text = m_present ? reinterpret_cast<LPCSTR>(m_text.get()) : nullptr;
    return WritePrivateProfileStringA(section, key, text, file);
}

} // namespace qaxutils
