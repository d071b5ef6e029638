#include "profile/previous_value.h"

#include "profile/growing_buffer.h"
#include "profile/profile_buffer.h"

#include <cstring>

namespace qaxutils {

CPreviousValue CPreviousValue::Read(LPCSTR section, LPCSTR key, LPCSTR file) {
    // A missing key gives the default, which no value can equal (values never hold a line break);
    // a key holding nothing gives nothing. A cut value comes back as size - 1 characters. Most
    // values (a size key's count) fit in a small buffer; a longer one is read again in full.
    char small[64];
    const DWORD filled =
        GetPrivateProfileStringA(section, key, kMissing, small, sizeof small, file);
    if (filled + 1 < sizeof small) {
        const bool missing = filled == 1 && small[0] == kMissing[0];
        CByteArrayOwner text = AllocateZeroedBuffer(filled + 1);
        std::memcpy(text.get(), small, filled);
        return CPreviousValue(!missing, std::move(text));
    }
    CGrownBuffer value = ReadIntoGrowingBuffer(1, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileStringA(section, key, kMissing, buffer, size, file);
    });
    return CPreviousValue(true, std::move(value.m_bytes));
}

BOOL CPreviousValue::Restore(LPCSTR section, LPCSTR key, LPCSTR file) const {
    const LPCSTR text = m_present ? reinterpret_cast<LPCSTR>(m_text.get()) : nullptr;
    return WritePrivateProfileStringA(section, key, text, file);
}

} // namespace qaxutils
