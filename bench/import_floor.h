// The floor under an import: the same ini form turned into the same file with Nettle alone, no
// profile layer: the form read, every name and value enciphered, the lines written out.
#pragma once

#include <nettle/twofish.h>
#include <string>
#include <string_view>

namespace qaxutils {

class CImportFloor {
public:
    explicit CImportFloor(std::string_view keyText);

    // The file's bytes for the ini form of the benchmark (texts, integers and bytes in quoted,
    // decimal and hex form, one entry a line, sections in brackets); empty when a line is none
    // of those.
    std::string EncipherForm(std::string_view form) const;

private:
    twofish_ctx m_schedule{};
};

// The ini form of the import benchmarks: sections of 100 entries, texts, integers and bytes in
// turn, the sizes of a product's texts.
std::string BenchIniForm(int entryCount);

// Writes the bytes the way every profile replace lands: a new file beside it, written, flushed,
// renamed over the old one, the folder flushed.
bool WriteBytesOnce(const std::string& bytes, const std::string& file);

} // namespace qaxutils
