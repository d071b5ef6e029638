// Writes the seed corpus of every fuzzer into <folder>/<fuzzer>/, made with the project's own
// operations so that the seeds hold what the code really writes.
#include "fuzz_input.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CCorpus {
public:
    CCorpus(const fs::path& root, const char* fuzzer) : m_folder(root / fuzzer) {
        fs::create_directories(m_folder);
    }
    void Add(const std::string& bytes) {
        std::ofstream(m_folder / ("seed-" + std::to_string(m_count++)), std::ios::binary) << bytes;
    }

private:
    fs::path m_folder;
    int m_count = 0;
};

// Made-up keys of each size, as a product's key setting would hold them.
const char* const kKeyTexts[] = {
    "00112233445566778899AABBCCDDEEFF",
    "0123456789abcdef0123456789abcdef0123456789ABCDEF",
    "F0E1D2C3B4A5968778695A4B3C2D1E0F00112233445566778899aabbccddeeff",
};

void WriteKeyTextSeeds(const fs::path& root) {
    CCorpus corpus(root, "key_text_fuzzer");
    for (const char* keyText : kKeyTexts) {
        const auto bitCount =
            static_cast<std::uint8_t>(4 * std::char_traits<char>::length(keyText) - 96);
        corpus.Add(CSeedWriter()
                       .AddByte(bitCount)
                       .AddText(keyText)
                       .AddText("Uninstall")
                       .AddRest(std::string(32, 'x'))
                       .Bytes());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    WriteKeyTextSeeds(root);
    return 0;
}
