// The floor under listing a section of an encrypted profile: the file read whole, the hex of its
// names and values decoded and every block deciphered with Nettle directly, and the same list
// made as CEncryptedProfile::ReadSection makes it (or the tool's entry lines); nothing else (no
// index, no checks).
#pragma once

#include <nettle/twofish.h>
#include <string>
#include <string_view>

// How each entry is listed: "key=value", as the platform's section call lists it, or the line
// that qaxutil's listing and export print (text KEY = "TEXT", integer KEY = NUMBER, bytes KEY =
// HEX), with its escapes for bare names and texts of ASCII, as the benchmarks' profiles hold
// them.
enum class ERawListForm { Pairs, EntryLines };

// Each item of a list on a line of its own; printed, false when the output fails.
std::string RawListLines(const std::string& list);
bool PrintRawList(const std::string& list);

class CRawProfileLister {
public:
    // keyText: the hex digits of the key's bytes.
    explicit CRawProfileLister(std::string_view keyText);

    // Every "key=value" pair of the section (or entry line), each with its zero byte, then one
    // more zero byte.
    std::string ListSection(const std::string& file, std::string_view section,
                            ERawListForm form = ERawListForm::Pairs) const;
    // Every section the same way, each after its name in brackets and a zero byte (in the
    // entry lines' form, a blank line before each but the first).
    std::string ListEverySection(const std::string& file,
                                 ERawListForm form = ERawListForm::Pairs) const;

private:
    std::string List(const std::string& file, const std::string_view* section,
                     ERawListForm form) const;

    twofish_ctx m_schedule;
};
