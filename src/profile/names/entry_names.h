// The encoded names under which one entry stands in the file: its section and its suffixed
// key names.
#pragma once

#include "cipher/cipher_holder.h"
#include "platform/win32.h"
#include "profile/names/hex_enciphered_name.h"
#include "profile/names/hex_name_memo.h"

namespace qaxutils {

// The suffixes after the user's key name; their common start marks where that name ends.
inline constexpr char kSuffixMark[] = "_TFI_";
inline constexpr char kSizeSuffix[] = "_TFI_SIZE";
inline constexpr char kStructSuffix[] = "_TFI_STRUCT";
inline constexpr char kIntSuffix[] = "_TFI_INT";

// A suffixed key name is built in an area of this many bytes, its terminator included. A key
// name that does not fit fails the call: cutting it would let two names share one entry.
constexpr DWORD kKeyNameAreaSize = 522;

// Every name below comes from the memo when one is given, else is enciphered anew.
CHexName EncodeName(CCipherHolder& holder, LPCSTR name, CHexNameMemo* memo);

// The encoded key name + suffix; raises E_INVALIDARG when it does not fit in its area.
CHexName EncodeSuffixedKeyName(CCipherHolder& holder, LPCSTR key, LPCSTR suffix,
                               CHexNameMemo* memo = nullptr);

// A struct entry: a size key holding the byte count in decimal and a struct key holding the block.
struct CStructEntryNames {
    CHexName m_sizeKey;
    CHexName m_structKey;
    CHexName m_section;
};
CStructEntryNames EncodeStructEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                         CHexNameMemo* memo = nullptr);

// An integer entry: one int key holding one block.
struct CIntEntryNames {
    CHexName m_section;
    CHexName m_intKey;
};
CIntEntryNames EncodeIntEntryNames(CCipherHolder& holder, LPCSTR section, LPCSTR key,
                                   CHexNameMemo* memo = nullptr);

} // namespace qaxutils
