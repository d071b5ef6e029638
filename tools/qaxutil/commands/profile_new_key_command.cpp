// qaxutil profile new-key: a fresh 256-bit key text in a new file that only its owner may read.
#include "commands.h"
#include "file_operand.h"
#include "new_key_file.h"
#include "text/hex_digits.h"

#include <string>

namespace qaxutils {

namespace {

constexpr std::size_t kKeyBytes = 32;

// The key's bytes and text are wiped when they go: they are the secret.
struct CKeyText {
    unsigned char m_bytes[kKeyBytes] = {};
    char m_text[2 * kKeyBytes + 1] = {};
    CKeyText() = default;
    CKeyText(const CKeyText&) = delete;
    CKeyText& operator=(const CKeyText&) = delete;
    ~CKeyText() {
        WipeSecret(m_bytes, sizeof m_bytes);
        WipeSecret(m_text, sizeof m_text);
    }
};

// Empty when the key is in place, else why not.
std::string WriteNewKeyFile(const std::string& path) {
    CKeyText key;
    std::string problem = TakeRandomBytes(key.m_bytes, kKeyBytes);
    if (!problem.empty()) {
        return problem;
    }
    for (std::size_t index = 0; index < kKeyBytes; ++index) {
        key.m_text[2 * index] = kLowerHexDigits[key.m_bytes[index] >> 4];
        key.m_text[2 * index + 1] = kLowerHexDigits[key.m_bytes[index] & 15];
    }
    key.m_text[2 * kKeyBytes] = '\n';
    return CreateKeyFile(path, std::string_view(key.m_text, sizeof key.m_text));
}

} // namespace

std::string DescribeExistingKeyFile(const std::string& path) {
    return path + " exists already: a key file is never overwritten, since what it keyed cannot "
                  "be read without it";
}

void AddProfileNewKeyCommand(const CProfileGroup& group) {
    CLI::App* command = group.m_app->add_subcommand(
        "new-key", "write a fresh 256-bit key text from the system's random source to a new "
                   "file that only its owner may read; never overwrites");
    auto path = std::make_shared<std::string>();
    AddFileOperand(*command, "PATH", *path, "the key file to make");
    // Takes no key: it makes one.
    SetCommandAction(*command, group.m_chosen, [path] {
        const std::string problem = WriteNewKeyFile(*path);
        if (!problem.empty()) {
            Fail(problem);
        }
    });
}

} // namespace qaxutils
