// What a key held before a write, so that a write that fails half-way can put it back.
#pragma once

#include "object/byte_array.h"
#include "platform/win32.h"

namespace qaxutils {

class CPreviousValue {
public:
    // Reads the key's present value, telling a missing key from an empty value.
    static CPreviousValue Read(LPCSTR section, LPCSTR key, LPCSTR file);

    // Gives the key back its value, or removes it when it had none; the platform's result.
    BOOL Restore(LPCSTR section, LPCSTR key, LPCSTR file) const;

private:
    CPreviousValue(bool present, CByteArrayOwner text)
        : m_present(present), m_text(std::move(text)) {}

    bool m_present;
    CByteArrayOwner m_text;
};

} // namespace qaxutils
