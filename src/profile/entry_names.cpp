#include "profile/entry_names.h"

#include "status/com_error.h"

#include <cstring>

namespace qaxutils {

CHexName EncodeSuffixedKeyName(CCipherHolder& holder, LPCSTR key, LPCSTR suffix) {
    if (key == nullptr) {
        throw _com_error(E_INVALIDARG);
    }
    const std::size_t keyLength = std::strlen(key);
    const std::size_t suffixLength = std::strlen(suffix);
    if (keyLength + suffixLength + 1 > kKeyNameAreaSize) {
        throw _com_error(E_INVALIDARG);
    }
    char area[kKeyNameAreaSize] = {};
    std::memcpy(area, key, keyLength);
    std::memcpy(area + keyLength, suffix, suffixLength);
    return EncodeHexName(holder, area);
}

CStructEntryNames EncodeStructEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key) {
    CHexName sizeKey = EncodeSuffixedKeyName(holder, key, kSizeSuffix);
    CHexName structKey = EncodeSuffixedKeyName(holder, key, kStructSuffix);
    return CStructEntryNames{std::move(sizeKey), std::move(structKey),
                             EncodeHexName(holder, section)};
}

CIntEntryNames EncodeIntEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key) {
    CHexName sectionName = EncodeHexName(holder, section);
    return CIntEntryNames{std::move(sectionName), EncodeSuffixedKeyName(holder, key, kIntSuffix)};
}

} // namespace qaxutils
