// qaxutil profile: writing and reading encrypted profiles from the command line.
#include "commands.h"
#include "profile/ansi_text_search.h"
#include "profile/encrypted_profile.h"
#include "profile/entry_names.h"
#include "profile/struct_block.h"
#include "profile_key_source.h"
#include "text/hex_digits.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace qaxutils {
namespace {

constexpr char kUsage[] =
    "usage: qaxutil profile [--key-file PATH] SUBCOMMAND ...\n"
    "  set FILE SECTION KEY TEXT           store a text\n"
    "  set-int FILE SECTION KEY NUMBER     store a 32-bit integer\n"
    "  set-bytes FILE SECTION KEY HEX      store bytes given as hex digits\n"
    "  get FILE SECTION KEY                print a text\n"
    "  get-int FILE SECTION KEY [DEFAULT]  print an integer (DEFAULT, 0 unless given, when "
    "missing)\n"
    "  get-bytes FILE SECTION KEY [--size N]  print the bytes as hex (exactly N of them)\n"
    "  sections FILE                       print the section names, one a line\n"
    "  list FILE SECTION                   print the section's entries as key=value lines\n"
    "The key text is the first line of the --key-file, else QAXUTILS_PROFILE_KEY, else the\n"
    "built-in default; it is never taken from the command line.\n";

constexpr char kWrongKeyHint[] =
    "missing, damaged, or written under another key: a wrong key looks like a missing entry";

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "qaxutil profile: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

int OperationFailed(const std::string& message) {
    std::fprintf(stderr, "qaxutil profile: %s\n", message.c_str());
    return 1;
}

// The words of one profile command, options taken out.
struct CProfileCommand {
    std::string m_name;
    std::vector<std::string> m_operands;
    std::optional<std::string> m_keyFile;
    std::optional<std::string> m_size;
};

bool ParseCommand(const CommandArgs& args, CProfileCommand* command, std::string* problem) {
    bool optionsEnded = false;
    // args[0] is "profile".
    for (std::size_t index = 1; index < args.size(); ++index) {
        const std::string word(args[index]);
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (word == "--key-file" || word == "--size")) {
            if (index + 1 >= args.size()) {
                *problem = word + " needs a value";
                return false;
            }
            (word == "--size" ? command->m_size : command->m_keyFile) = std::string(args[++index]);
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-' && word[1] == '-') {
            *problem = "unknown option " + word;
            return false;
        } else if (command->m_name.empty()) {
            command->m_name = word;
        } else {
            command->m_operands.push_back(word);
        }
    }
    if (command->m_name.empty()) {
        *problem = "no subcommand";
        return false;
    }
    return true;
}

// A decimal number within [lowest, highest], the whole word.
bool ParseNumber(const std::string& word, long long lowest, long long highest, long long* value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < lowest || parsed > highest) {
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseLong(const std::string& word, LONG* value) {
    long long parsed = 0;
    if (!ParseNumber(word, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(),
                     &parsed)) {
        return false;
    }
    *value = static_cast<LONG>(parsed);
    return true;
}

bool ParseHexBytes(const std::string& hex, std::vector<BYTE>* bytes) {
    if (hex.empty() || hex.size() % 2 != 0) {
        return false;
    }
    for (std::size_t index = 0; index < hex.size(); index += 2) {
        const int value = HexPairValue(hex[index], hex[index + 1]);
        if (value < 0) {
            return false;
        }
        bytes->push_back(static_cast<BYTE>(value));
    }
    return true;
}

void PrintHex(const BYTE* bytes, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        std::printf("%02x", bytes[index]);
    }
    std::printf("\n");
}

// One listed text a line: control characters (a name deciphered under a wrong key is noise)
// are shown as \xNN so that they neither break lines nor steer the terminal.
void PrintListedTexts(const BYTE* list) {
    for (const char* text = reinterpret_cast<const char*>(list); *text != '\0';
         text += std::strlen(text) + 1) {
        for (const char* at = text; *at != '\0'; ++at) {
            const unsigned char c = static_cast<unsigned char>(*at);
            if (c < 0x20 || c == 0x7F) {
                std::printf("\\x%02x", c);
            } else {
                std::putchar(c);
            }
        }
        std::putchar('\n');
    }
}

class CProfileCommandRunner {
public:
    explicit CProfileCommandRunner(const CProfileCommand& command) : m_command(command) {}

    CEncryptedProfile& Profile() { return m_profile; }

    int Run() {
        const std::string& name = m_command.m_name;
        const std::size_t operands = m_command.m_operands.size();
        if (m_command.m_size && name != "get-bytes") {
            return UsageError("--size goes with get-bytes only");
        }
        if (name == "set" || name == "set-int" || name == "set-bytes") {
            return operands == 4 ? RunSet() : UsageError(name + " takes FILE SECTION KEY VALUE");
        }
        if (name == "get" || name == "get-bytes") {
            return operands == 3 ? RunGet() : UsageError(name + " takes FILE SECTION KEY");
        }
        if (name == "get-int") {
            return operands == 3 || operands == 4
                       ? RunGetInt()
                       : UsageError("get-int takes FILE SECTION KEY [DEFAULT]");
        }
        if (name == "sections") {
            return operands == 1 ? RunSections() : UsageError("sections takes FILE");
        }
        if (name == "list") {
            return operands == 2 ? RunList() : UsageError("list takes FILE SECTION");
        }
        return UsageError("unknown subcommand " + name);
    }

private:
    const char* Operand(std::size_t index) const { return m_command.m_operands[index].c_str(); }
    const char* File() const { return Operand(0); }
    const char* Section() const { return Operand(1); }
    const char* Key() const { return Operand(2); }

    std::string EntryName() const {
        return "entry '" + std::string(Key()) + "' in section '" + Section() + "' of " + File();
    }

    int RunSet() {
        const std::string& name = m_command.m_name;
        const std::string value = Operand(3);
        if (FindAnsiText(Key(), kSuffixMark) != nullptr) {
            // The listing would take the key name to end there.
            return UsageError("KEY must not contain _TFI_, which marks the end of a key name");
        }
        LONG written = 0;
        if (name == "set") {
            written = m_profile.WriteString(Section(), Key(), value.c_str(), File());
        } else if (name == "set-int") {
            LONG number = 0;
            if (!ParseLong(value, &number)) {
                return UsageError("NUMBER must be a decimal 32-bit integer, not '" + value + "'");
            }
            written = m_profile.WriteInt(Section(), Key(), number, File());
        } else {
            std::vector<BYTE> bytes;
            if (!ParseHexBytes(value, &bytes)) {
                return UsageError("HEX must be pairs of hex digits, at least one pair");
            }
            if (bytes.size() > kMaxWritableByteCount) {
                return UsageError("HEX holds more bytes than one entry takes");
            }
            written = m_profile.WriteStruct(Section(), Key(), bytes.data(),
                                            static_cast<DWORD>(bytes.size()), File());
        }
        return written != 0 ? 0 : OperationFailed("cannot write the " + EntryName());
    }

    int RunGet() {
        if (m_command.m_size) {
            long long size = 0;
            if (!ParseNumber(*m_command.m_size, 1, kMaxWritableByteCount, &size)) {
                return UsageError("--size takes a byte count from 1 to " +
                                  std::to_string(kMaxWritableByteCount));
            }
            std::vector<BYTE> bytes(static_cast<std::size_t>(size));
            if (!m_profile.ReadStructOfSize(Section(), Key(), bytes.data(),
                                            static_cast<DWORD>(size), File())) {
                return OperationFailed("no readable " + EntryName() + " with exactly " +
                                       std::to_string(size) + " bytes (another size, or " +
                                       kWrongKeyHint + ")");
            }
            PrintHex(bytes.data(), bytes.size());
            return 0;
        }
        BYTE* buffer = nullptr;
        DWORD count = 0;
        if (!m_profile.ReadStruct(Section(), Key(), &buffer, File(), &count)) {
            return OperationFailed("no readable " + EntryName() + " (" + kWrongKeyHint + ")");
        }
        const CByteArrayOwner owner(buffer);
        if (m_command.m_name == "get-bytes") {
            PrintHex(buffer, count);
        } else {
            // The text ends at its first zero byte, and always within the bytes read.
            std::fwrite(buffer, 1, strnlen(reinterpret_cast<const char*>(buffer), count), stdout);
            std::putchar('\n');
        }
        return 0;
    }

    int RunGetInt() {
        LONG defaultValue = 0;
        if (m_command.m_operands.size() == 4 && !ParseLong(Operand(3), &defaultValue)) {
            return UsageError("DEFAULT must be a decimal 32-bit integer");
        }
        const LONG value = m_profile.ReadInt(Section(), Key(), defaultValue, File());
        // The default comes back for a missing entry; a second read with another default tells
        // a missing entry from one that holds the default.
        const LONG otherDefault = defaultValue == 0 ? 1 : 0;
        const bool found = value != defaultValue ||
                           m_profile.ReadInt(Section(), Key(), otherDefault, File()) == value;
        std::printf("%ld\n", static_cast<long>(value));
        return found ? 0
                     : OperationFailed("no readable integer " + EntryName() + " (" + kWrongKeyHint +
                                       "); printed the default");
    }

    int RunSections() {
        BYTE* list = nullptr;
        const LONG result = m_profile.ReadSectionNames(&list, File());
        const CByteArrayOwner owner(list);
        if (result != 1) {
            return OperationFailed(std::string("cannot list the sections of ") + File() +
                                   ": a section name there is not an enciphered name");
        }
        if (*list == 0) {
            return OperationFailed(std::string("no sections in ") + File());
        }
        PrintListedTexts(list);
        return 0;
    }

    int RunList() {
        BYTE* list = nullptr;
        const LONG result = m_profile.ReadSection(Section(), File(), &list, nullptr);
        const CByteArrayOwner owner(list);
        if (result < 0) {
            return OperationFailed("cannot list section '" + std::string(Section()) + "' of " +
                                   File() +
                                   ": a key name there is not an enciphered name, or an entry "
                                   "is beyond what a listing shows");
        }
        if (result == 0) {
            return OperationFailed("no readable entries in section '" + std::string(Section()) +
                                   "' of " + File() + " (" + kWrongKeyHint + ")");
        }
        PrintListedTexts(list);
        return 0;
    }

    const CProfileCommand& m_command;
    CEncryptedProfile m_profile;
};

} // namespace

int RunProfileCommand(const CommandArgs& args) {
    CProfileCommand command;
    std::string problem;
    if (!ParseCommand(args, &command, &problem)) {
        return UsageError(problem);
    }
    CProfileCommandRunner runner(command);
    if (!KeyProfileHolder(runner.Profile().m_cipherHolder, command.m_keyFile, &problem)) {
        return UsageError(problem);
    }
    return runner.Run();
}

} // namespace qaxutils
