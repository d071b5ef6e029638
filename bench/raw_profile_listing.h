// The floor under listing a section of an encrypted profile: the file read whole, the hex of its
// names and values decoded and every block deciphered with Nettle directly, and the same list
// made as CEncryptedProfile::ReadSection makes it; nothing else (no index, no checks).
#pragma once

#include <nettle/twofish.h>
#include <string>
#include <string_view>

class CRawProfileLister {
public:
    // keyText: the hex digits of the key's bytes.
    explicit CRawProfileLister(std::string_view keyText);

    // Every "key=value" pair of the section, each with its zero byte, then one more zero byte.
    std::string ListSection(const std::string& file, std::string_view section) const;
    // Every section the same way, each after its name in brackets and a zero byte.
    std::string ListEverySection(const std::string& file) const;

private:
    std::string List(const std::string& file, const std::string_view* section) const;

    twofish_ctx m_schedule;
};
