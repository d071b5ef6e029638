/*
 * Turns the ini form into the bytes of an enciphered profile, makes that form for the benchmarks,
 * and puts finished bytes on disk. EncipherForm walks the form line by line and hands each
 * section, name and value to one CWriter, which pads, enciphers and appends them as hex to a
 * shared output string. Nothing touches the disk until WriteBytesOnce is called with the result.
 * An empty result stands for a line that could not be read, so callers check for it before
 * writing.
 */
#include "import_floor.h"

#include "nettle_key.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace qaxutils {

namespace {

// Returns a view into the same text, without copying. A carriage return is dropped only at the
// end, where a CRLF line leaves one.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Appends to the caller's string through references, so the schedule and the string must outlive
// the writer. The scratch members keep their capacity from one entry to the next, which saves
// allocations on long forms.
class CWriter {
public:
    CWriter(const twofish_ctx& schedule, std::string& out) : m_schedule(schedule), m_out(out) {}

    // The bytes padded with zero bytes to whole blocks (at least minimumZeros of them),
    // enciphered, as hex digits of the given case; with the sum of the enciphered bytes after
    // them for a value.
    void Encipher(std::string_view bytes, std::size_t minimumZeros, bool value) {
        // Rounds up to whole blocks: a 5-byte name with 2 zeros needs 7 bytes and takes 16, a
        // 15-byte name needs 17 and takes 32, and an integer's 4 bytes with 12 zeros fill 16
        // exactly.
        const std::size_t size = (bytes.size() + minimumZeros + 15) / 16 * 16;
        m_plain.assign(size, 0);
        std::memcpy(m_plain.data(), bytes.data(), bytes.size());
        m_enciphered.resize(size);
        twofish_encrypt(&m_schedule, size, m_enciphered.data(), m_plain.data());
        const char* digits = value ? "0123456789ABCDEF" : "0123456789abcdef";
        // Kept as an index because the resize may move the string's storage.
        const std::size_t at = m_out.size();
        m_out.resize(at + 2 * size + (value ? 2 : 0));
        char* digit = m_out.data() + at;
        unsigned sum = 0;
        for (const std::uint8_t byte : m_enciphered) {
            *digit++ = digits[byte >> 4];
            *digit++ = digits[byte & 15];
            sum += byte;
        }
        // Only the low eight bits of the sum are written: a sum of 0x1A7 ends the value with "A7".
        if (value) {
            *digit++ = digits[(sum >> 4) & 15];
            *digit = digits[sum & 15];
        }
    }

    void Name(std::string_view key, std::string_view suffix) {
        m_name.assign(key).append(suffix);
        Encipher(m_name, 2, false);
        m_out.push_back('=');
    }

    // Writes two lines for one entry. The size line gives the length before padding, since the
    // padded blocks alone would not show where the data ends.
    void Struct(std::string_view key, std::string_view bytes) {
        Name(key, "_TFI_SIZE");
        m_out.append(std::to_string(bytes.size())).append("\r\n");
        Name(key, "_TFI_STRUCT");
        Encipher(bytes, 0, true);
        m_out.append("\r\n");
    }

private:
    const twofish_ctx& m_schedule;
    std::string& m_out;
    std::string m_name;
    std::vector<std::uint8_t> m_plain;
    std::vector<std::uint8_t> m_enciphered;
};

} // namespace

CImportFloor::CImportFloor(std::string_view keyText) {
    bench::SetKeyFromText(m_schedule, keyText);
}

std::string CImportFloor::EncipherForm(std::string_view form) const {
    std::string out;
    // A starting estimate to limit regrowth; the string still grows if padding and suffixes need
    // more.
    out.reserve(form.size() * 4);
    CWriter writer(m_schedule, out);
    std::string bytes;
    while (!form.empty()) {
        // Without a final newline, find gives npos and the minimum takes the rest of the form; the
        // same clamp below keeps remove_prefix within it.
        const std::size_t end = std::min(form.find('\n'), form.size());
        const std::string_view line = Trimmed(form.substr(0, end));
        form.remove_prefix(std::min(end + 1, form.size()));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            out.push_back('[');
            writer.Encipher(line.substr(1, line.size() - 2), 2, false);
            out.append("]\r\n");
            continue;
        }
        // The first space ends the kind and the first equals sign ends the key, so a value may
        // itself contain either character.
        const std::size_t space = line.find(' ');
        const std::size_t equals = line.find('=');
        if (space == std::string_view::npos || equals == std::string_view::npos) {
            return {};
        }
        const std::string_view kind = line.substr(0, space);
        const std::string_view key = Trimmed(line.substr(space + 1, equals - space - 1));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (kind == "text" && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            // The two zero bytes count as data: "abc" in quotes is recorded with size 5 and then
            // padded to 16.
            bytes.assign(value.substr(1, value.size() - 2)).append(2, '\0');
            writer.Struct(key, bytes);
        } else if (kind == "integer") {
            std::int32_t number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            const auto bits = static_cast<std::uint32_t>(number);
            // Lowest byte first, whatever the machine's own order: 7919 is 0x1EEF and becomes EF
            // 1E 00 00.
            const char block[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                                   static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
            writer.Name(key, "_TFI_INT");
            writer.Encipher(std::string_view(block, 4), 12, true);
            out.append("\r\n");
        } else if (kind == "bytes" && value.size() % 2 == 0) {
            bytes.clear();
            for (std::size_t i = 0; i < value.size(); i += 2) {
                bytes.push_back(static_cast<char>(bench::HexDigitValue(value[i]) * 16 +
                                                  bench::HexDigitValue(value[i + 1])));
            }
            writer.Struct(key, bytes);
        } else {
            // One unreadable line discards everything written so far, so a partial profile is
            // never returned.
            return {};
        }
    }
    return out;
}

std::string BenchIniForm(int entryCount) {
    std::string text;
    for (int index = 0; index < entryCount; ++index) {
        char line[160];
        // The heading comes before the entry, so entry 0 already has a section; entries 0 to 99
        // fall under Section 0.
        if (index % 100 == 0) {
            std::snprintf(line, sizeof line, "[Section %d]\n", index / 100);
            text += line;
        }
        switch (index % 3) {
        case 0:
            std::snprintf(line, sizeof line, "text Text%d = \"The text of entry %d, in words.\"\n",
                          index, index);
            break;
        case 1:
            // The remainder keeps the product within int: at most 199999 * 7919 = 1583792081.
            std::snprintf(line, sizeof line, "integer Number%d = %d\n", index,
                          index % 200000 * 7919);
            break;
        default:
            // Twenty fixed digits and eight from the index make 14 bytes, which fit in one block.
            std::snprintf(line, sizeof line, "bytes Bytes%d = 00112233445566778899%08x\n", index,
                          index);
        }
        text += line;
    }
    return text;
}

bool WriteBytesOnce(const std::string& bytes, const std::string& file) {
    // In the same folder, so that the rename stays within one file system and replaces the old
    // file in one step.
    const std::string temporary = file + ".new";
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    // A short write counts as failure. The flush and close still run after it, so the descriptor
    // is released either way.
    const bool written =
        write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    // Renaming only after a good flush keeps the old file in place until the new bytes are on
    // disk.
    if (!written || !synced || !closed || rename(temporary.c_str(), file.c_str()) != 0) {
        return false;
    }
    // The rename changes the folder's entry, which needs its own flush to survive a crash.
    const std::string folderPath = std::filesystem::path(file).parent_path().string();
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool folderSynced = folder >= 0 && fsync(folder) == 0;
    return close(folder) == 0 && folderSynced;
}

} // namespace qaxutils
