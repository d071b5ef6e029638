#include "profile/names/entry_names.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

CHexName EncodeName(CCipherHolder& holder, LPCSTR name, CHexNameMemo* memo) {
    return memo != nullptr ? memo->Encode(holder, name) : EncodeHexName(holder, name);
}

CHexName EncodeSuffixedKeyName(CCipherHolder& holder, LPCSTR key, LPCSTR suffix,
                               CHexNameMemo* memo) {
    if (key == nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    const std::size_t keyLength = std::strlen(key);
    const std::size_t suffixLength = std::strlen(suffix);
    if (keyLength + suffixLength + 1 > kKeyNameAreaSize) {
        throw _com_error(E_INVALIDARG);
    }
    char area[kKeyNameAreaSize];
    std::memcpy(area, key, keyLength);
    std::memcpy(area + keyLength, suffix, suffixLength);
    area[keyLength + suffixLength] = '\0';
    return EncodeName(holder, area, memo);
}

CStructEntryNames EncodeStructEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                         CHexNameMemo* memo) {
    CHexName sizeKey = EncodeSuffixedKeyName(holder, key, kSizeSuffix, memo);
    CHexName structKey = EncodeSuffixedKeyName(holder, key, kStructSuffix, memo);
    return CStructEntryNames{std::move(sizeKey), std::move(structKey),
                             EncodeName(holder, section, memo)};
}

CIntEntryNames EncodeIntEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                   CHexNameMemo* memo) {
    CHexName sectionName = EncodeName(holder, section, memo);
    return CIntEntryNames{std::move(sectionName),
                          EncodeSuffixedKeyName(holder, key, kIntSuffix, memo)};
}

} // namespace qaxutils
