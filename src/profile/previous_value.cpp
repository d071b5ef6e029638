#include "profile/previous_value.h"

#include "profile/growing_buffer.h"

namespace qaxutils {

CPreviousValue CPreviousValue::Read(LPCSTR section, LPCSTR key, LPCSTR file) {
    // A missing key gives the default, which no value can equal (values never hold a line break);
    // a key holding nothing gives nothing. A cut value comes back as size - 1 characters.
    CGrownBuffer value = ReadIntoGrowingBuffer(1, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileStringA(section, key, kMissing, buffer, size, file);
    });
    const bool missing =
        value.m_filled == 1 && reinterpret_cast<LPCSTR>(value.m_bytes.get())[0] == kMissing[0];
    return CPreviousValue(!missing, std::move(value.m_bytes));
}

BOOL CPreviousValue::Restore(LPCSTR section, LPCSTR key, LPCSTR file) const {
    const LPCSTR text = m_present ? reinterpret_cast<LPCSTR>(m_text.get()) : nullptr;
    return WritePrivateProfileStringA(section, key, text, file);
}

} // namespace qaxutils
