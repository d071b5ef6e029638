// Writes the seed corpus of every fuzzer into <folder>/<fuzzer>/, made with the project's own
// operations so that the seeds hold what the code really writes.
#include "fuzz_input.h"
#include "fuzz_profile_key.h"
#include "platform/posix/kernel/utf_conversion.h"
#include "platform/posix/profile/engine/profile_file_form.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "scratch_file.h"
#include "support/fnv_colliding_names.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qaxutils {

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

// Profiles as the write operations leave them: strings, structs, several sections, then the
// same file with a foreign comment and line ends added by hand.
std::string WrittenProfile() {
    const std::string path = ScratchFolder().File("seed.ini");
    std::remove(path.c_str());
    BYTE block[20];
    for (BYTE i = 0; i < sizeof block; ++i) {
        block[i] = static_cast<BYTE>(i * 37);
    }
    WritePrivateProfileStringA("Uninstall", "Caption", "Remove the product", path.c_str());
    WritePrivateProfileStringA("Uninstall", "Count", "-42", path.c_str());
    WritePrivateProfileStructA("Uninstall", "Block", block, sizeof block, path.c_str());
    WritePrivateProfileStringA("Other", "Quoted", "\"two words\"", path.c_str());
    WritePrivateProfileStringA("Third", "Empty", "", path.c_str());
    return ReadFileText(path);
}

void WritePrivateProfileSeeds(const fs::path& root) {
    CCorpus corpus(root, "private_profile_fuzzer");
    const std::string written = WrittenProfile();
    const std::string edited = "; made by hand\n" + written + "[uninstall]\nCAPTION = again\n";
    // The same profile as a UTF-16 file, as the engine writes one.
    const std::string unicode = [&] {
        std::string bytes;
        qaxutils::profile_engine::EncodeProfileFile(
            written, qaxutils::profile_engine::ProfileFileForm::Utf16Le, bytes);
        return bytes;
    }();
    // One seed per write, with a short buffer of 5 bytes.
    for (std::uint8_t write = 0; write < 4; ++write) {
        for (const std::string* file : {&written, &edited, &unicode}) {
            corpus.Add(CProfileFuzzInput{static_cast<std::uint8_t>(write | 5 << 3), "Uninstall",
                                         write == 1 ? "Block" : "Caption", "new value", *file}
                           .Seed());
        }
    }
    // Thousands of section names that a fixed hash would put on one slot.
    std::string flood;
    for (const std::string& name : FnvCollidingNames(12)) {
        flood.append("[").append(name).append("]\r\nk=1\r\n");
    }
    corpus.Add(CProfileFuzzInput{0, "Flood", "k", "v", flood}.Seed());
}

// Command lines as uninstall registrations and the installer launch hold them.
void WriteCommandLineSeeds(const fs::path& root) {
    CCorpus corpus(root, "command_line_fuzzer");
    for (const char* line : {"\"C:\\Program Files\\Product\\uninst.exe\" /S /D=\"C:\\x y\"",
                             "C:\\Windows\\system32\\msiexec.exe /x {0B1C2D3E} /qb",
                             "prog a\\\\\"b c\" \"d\"\"e\" f\\g"}) {
        corpus.Add(line);
    }
    corpus.Add(
        CSeedWriter().AddText("uninst.exe").AddText("/S").AddText("a \"quoted\\\" arg").Bytes());
}

// A registry export holding every kind of value, as REGEDIT4 and as a UTF-16LE version 5 file.
void WriteRegistrySeeds(const fs::path& root) {
    CCorpus corpus(root, "registry_file_fuzzer");
    const std::string body =
        "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo]"
        "\r\n"
        "\"UninstallString\"=\"C:\\\\Demo\\\\uninst.exe \\\"/S\\\"\"\r\n"
        "\"Version\"=dword:0001002a\r\n"
        "@=\"default\"\r\n"
        "; a comment\r\n"
        "\"Blob\"=hex:01,02,03,\\\r\n  04,05\r\n"
        "\"Path\"=hex(2):25,00,53,00,00,00\r\n"
        "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
        "\"Gone\"=-\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
        "[HKCU\\Software\\New]\r\n";
    corpus.Add("REGEDIT4\r\n" + body);
    const std::u16string wide =
        qaxutils::posix::WidenUtf8("Windows Registry Editor Version 5.00\r\n" + body);
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : wide) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    corpus.Add(utf16);

    // Thousands of keys, each deleted again, and one key of thousands of parts: the sizes at
    // which work that is not linear in the file shows up in the time limit.
    std::string many = "REGEDIT4\r\n";
    for (int i = 0; i < 2000; ++i) {
        many += "[HKLM\\Software\\K" + std::to_string(i) + "]\r\n\"v\"=dword:1\r\n";
    }
    for (int i = 0; i < 2000; ++i) {
        many += "[-HKLM\\Software\\K" + std::to_string(i) + "]\r\n";
    }
    corpus.Add(many);
    std::string deep = "REGEDIT4\r\n[HKLM";
    for (int i = 0; i < 30000; ++i) {
        deep += "\\k";
    }
    corpus.Add(deep + "]\r\n\"v\"=\"x\"\r\n");
}

// An encrypted profile as the uninstall helper reads it, written under the fuzzing key.
void WriteEncryptedProfileSeeds(const fs::path& root) {
    const std::string path = ScratchFolder().File("seed-encrypted.ini");
    std::remove(path.c_str());
    CEncryptedProfile profile;
    if (!KeyForFuzzing(profile.m_cipherHolder)) {
        std::abort();
    }
    profile.WriteString("Uninstall", "Caption", "Remove the product", path.c_str());
    profile.WriteString("Uninstall", "Body", "Remove it and all of its parts?", path.c_str());
    profile.WriteString("Uninstall", "MSI", "/x {0B1C2D3E-0000-1111-2222-333344445555}",
                        path.c_str());
    profile.WriteInt("Uninstall", "Count", -42, path.c_str());
    const BYTE block[5] = {1, 2, 0, 4, 5};
    profile.WriteStruct("Other", "Block", block, sizeof block, path.c_str());
    const std::string file = ReadFileText(path);

    CCorpus corpus(root, "encrypted_profile_fuzzer");
    for (const std::uint8_t operation : {std::uint8_t{0}, std::uint8_t{1}}) {
        corpus.Add(
            CProfileFuzzInput{operation, "Uninstall", "Caption", "Another caption", file}.Seed());
    }
    corpus.Add(CProfileFuzzInput{1, "Other", "Block", "", file}.Seed());
}

// Both forms of a profile with every kind of entry and names that need quoting.
void WriteProfileFormSeeds(const fs::path& root) {
    CCorpus corpus(root, "profile_forms_fuzzer");
    CProfileContent content;
    content.m_sections.push_back(
        {"Uninstall",
         {{"Caption", EEntryKind::Text, "Remove \"now\"?\t\xc3\xa9", 0, 0},
          {"Count", EEntryKind::Integer, {}, -42, 0},
          {"Blob", EEntryKind::Bytes, std::string("\x00\xff\x10", 3), 0, 0}}});
    content.m_sections.push_back({"[Odd] = #name", {{"", EEntryKind::Text, "\xff\x01", 0, 0}}});
    corpus.Add(CSeedWriter().AddByte(0).AddRest(FormatIniProfile(content)).Bytes());
    corpus.Add(CSeedWriter().AddByte(1).AddRest(FormatJsonProfile(content)).Bytes());
}

} // namespace

} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    WriteKeyTextSeeds(root);
    WritePrivateProfileSeeds(root);
    WriteCommandLineSeeds(root);
    WriteRegistrySeeds(root);
    WriteEncryptedProfileSeeds(root);
    WriteProfileFormSeeds(root);
    return 0;
}
