/*
 * Turns an ini text of enciphered hex into a list of zero-terminated items in a single pass. The
 * public listing calls lead to List, which reads the file, then takes it line by line: a section
 * header decides whether the lines below it count, a size key sets the byte count for a later
 * block, and other marked entries are appended as they are met. Decipher fills a caller's buffer,
 * and TextOf gives views into it, so a view holds only until that buffer is filled again.
 * RawListLines walks the finished list back into printable lines.
 */
#include "raw_profile_listing.h"

#include "nettle_key.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        throw std::runtime_error("cannot read " + path);
    }
    // The size from fstat fixes how much is read, so bytes appended to the file afterwards are not
    // picked up.
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        // One read may return fewer bytes than asked for, so each call continues behind what is
        // already filled.
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // If reading stopped early, this cuts off the zero bytes that were only placeholders.
    text.resize(filled);
    return text;
}

// Decodes the hex digits (whole blocks of them) and deciphers the blocks into plain.
void Decipher(const twofish_ctx& schedule, std::string_view digits,
              std::vector<std::uint8_t>& plain) {
    // Dividing before multiplying rounds down to whole cipher blocks: 70 digits are 35 bytes, of
    // which 32 are deciphered. Fewer digits than one block give a count of 0.
    const std::size_t count = digits.size() / 2 / TWOFISH_BLOCK_SIZE * TWOFISH_BLOCK_SIZE;
    std::vector<std::uint8_t> enciphered(count);
    for (std::size_t i = 0; i < count; ++i) {
        enciphered[i] =
            static_cast<std::uint8_t>(qaxutils::bench::HexDigitValue(digits[2 * i]) * 16 +
                                      qaxutils::bench::HexDigitValue(digits[2 * i + 1]));
    }
    // The extra byte stays zero behind the deciphered blocks, so plain is not empty even when
    // there was nothing to decipher. AppendEntryLine subtracts it again.
    plain.assign(count + 1, 0);
    twofish_decrypt(&schedule, count, plain.data(), enciphered.data());
}

// The text ends at the first zero byte, which drops the padding behind a short name. The view
// points into plain and copies nothing.
std::string_view TextOf(const std::vector<std::uint8_t>& plain) {
    return {reinterpret_cast<const char*>(plain.data()),
            strnlen(reinterpret_cast<const char*>(plain.data()), plain.size())};
}

// The text in quotes, with the form's escapes of ASCII: \\ \" \t \n \r, other control
// characters as \xNN.
void AppendQuoted(std::string& list, std::string_view text) {
    list.push_back('"');
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters below; as unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        const char* named = c == '\\'   ? "\\\\"
                            : c == '"'  ? "\\\""
                            : c == '\t' ? "\\t"
                            : c == '\n' ? "\\n"
                            : c == '\r' ? "\\r"
                                        : nullptr;
        if (named != nullptr) {
            list.append(named);
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the x, two digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            list.append(escaped);
        } else {
            list.push_back(c);
        }
    }
    list.push_back('"');
}

std::int32_t IntegerOf(const std::vector<std::uint8_t>& plain) {
    std::int32_t number = 0;
    std::memcpy(&number, plain.data(), sizeof number);
    return number;
}

// An entry's line of the tool's form: a struct entry of count bytes is a text when they end in
// two zero bytes and hold no other, else bytes in lowercase hex.
void AppendEntryLine(std::string& list, std::string_view key, bool isInteger,
                     const std::vector<std::uint8_t>& plain, std::size_t count) {
    // The count comes from the file and may claim more than the block holds: a claim of 1000 on a
    // single 16-byte block becomes 16.
    count = std::min(count, plain.size() - 1);
    // The test on count comes first because the indexes below it need two bytes. The bytes 61 62
    // 00 00 with a count of 4 are the text "ab"; two zero bytes alone are the empty text; 61 00 62
    // 00 00 is listed as bytes because of the inner zero.
    const bool isText = count >= 2 && plain[count - 1] == 0 && plain[count - 2] == 0 &&
                        std::memchr(plain.data(), 0, count - 2) == nullptr;
    list.append(isInteger ? "integer " : isText ? "text " : "bytes ").append(key).append(" = ");
    if (isInteger) {
        list.append(std::to_string(IntegerOf(plain)));
    } else if (isText) {
        AppendQuoted(list, {reinterpret_cast<const char*>(plain.data()), count - 2});
    } else {
        constexpr char kDigits[] = "0123456789abcdef";
        for (std::size_t at = 0; at < count; ++at) {
            list.push_back(kDigits[plain[at] >> 4]);
            list.push_back(kDigits[plain[at] & 0xF]);
        }
    }
}

} // namespace

std::string RawListLines(const std::string& list) {
    std::string lines;
    lines.reserve(list.size());
    // An empty item marks the end, so a list holding just its closing zero gives no lines. "a=1",
    // zero, "b=2", zero, zero becomes two lines.
    for (const char* text = list.c_str(); *text != '\0'; text += std::strlen(text) + 1) {
        lines.append(text).push_back('\n');
    }
    return lines;
}

bool PrintRawList(const std::string& list) {
    const std::string out = RawListLines(list);
    // Output may still sit in the stdio buffer after fwrite, so the flush is what brings a late
    // write error into the result.
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

CRawProfileLister::CRawProfileLister(std::string_view keyText) {
    // The key schedule is set up once here; the listing methods are const and only read it.
    qaxutils::bench::SetKeyFromText(m_schedule, keyText);
}

std::string CRawProfileLister::ListSection(const std::string& file, std::string_view section,
                                           ERawListForm form) const {
    return List(file, &section, form);
}

std::string CRawProfileLister::ListEverySection(const std::string& file, ERawListForm form) const {
    return List(file, nullptr, form);
}

std::string CRawProfileLister::List(const std::string& file, const std::string_view* section,
                                    ERawListForm form) const {
    const std::string text = ReadWholeFile(file);
    std::string list;
    // Two buffers are needed: the key is a view into name and is still in use after the value has
    // been deciphered.
    std::vector<std::uint8_t> name;
    std::vector<std::uint8_t> value;
    // Carried from a size key to the entries after it, and kept until the next size key.
    std::size_t count = 0;
    // Lines ahead of the first header are skipped, even when every section is listed.
    bool inSection = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline ends at the end of the text; at then moves one past it,
        // which ends the loop.
        end = end == std::string::npos ? text.size() : end;
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.front() == '[') {
            Decipher(m_schedule, line.substr(1, line.size() - 2), name);
            // The comparison is exact, including case. The flag is set anew at every header, so a
            // section name that occurs twice has both parts listed.
            inSection = section == nullptr || TextOf(name) == *section;
            if (section == nullptr) {
                // The form has a blank line between sections.
                if (form == ERawListForm::EntryLines && !list.empty()) {
                    // The newline goes in front of the header within the same item. As an item of
                    // its own it would need a zero byte and print as two line ends.
                    list.push_back('\n');
                }
                list.append("[").append(TextOf(name)).append("]").push_back('\0');
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        // Testing the section before deciphering spares the cipher work for entries of other
        // sections.
        if (!inSection || equals == std::string_view::npos) {
            continue;
        }
        Decipher(m_schedule, line.substr(0, equals), name);
        const std::string_view plainName = TextOf(name);
        // What stands before the mark is the key as listed, and what follows tells the kind:
        // "Port_TFI_INT" gives the key "Port" and an integer. Names without a mark are left out.
        const std::size_t mark = plainName.find("_TFI_");
        if (mark == std::string_view::npos) {
            continue;
        }
        const std::string_view digits = line.substr(equals + 1);
        // The size key's value is plain digits: the byte count of the block after it.
        if (plainName.find("_TFI_SIZE") != std::string_view::npos) {
            // The copy gives strtoul the closing zero that a view lacks. A value that does not
            // start with a number counts as 0.
            count = std::strtoul(std::string(digits).c_str(), nullptr, 10);
            continue;
        }
        // The value's digits without the two of the check byte.
        Decipher(m_schedule, digits.substr(0, digits.size() - 2), value);
        const bool isInteger = plainName.find("_TFI_INT") != std::string_view::npos;
        const std::string_view key = plainName.substr(0, mark);
        if (form == ERawListForm::EntryLines) {
            AppendEntryLine(list, key, isInteger, value, count);
        } else {
            // This form does not use count: a text value ends at its first zero byte.
            list.append(key).push_back('=');
            list.append(isInteger ? std::to_string(IntegerOf(value)) : std::string(TextOf(value)));
        }
        list.push_back('\0');
    }
    // Closes the list with an empty item; when nothing matched, this zero byte is the whole
    // result.
    list.push_back('\0');
    return list;
}
