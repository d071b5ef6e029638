// qaxutil profile new-key: a fresh 256-bit key text in a new file that only its owner may read.
#include "commands.h"
#include "file_operand.h"
#include "posix_file_io.h"
#include "profile_command_support.h"
#include "text/hex_digits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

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
        explicit_bzero(m_bytes, sizeof m_bytes);
        explicit_bzero(m_text, sizeof m_text);
    }
};

// Empty when the key is in place, else why not; a file it could not fill is removed.
std::string WriteNewKeyFile(const std::string& path) {
    CKeyText key;
    for (std::size_t filled = 0; filled < kKeyBytes;) {
        const ssize_t got = getrandom(key.m_bytes + filled, kKeyBytes - filled, 0);
        if (got < 0 && errno != EINTR) {
            return WithErrno("cannot take random bytes from the system");
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    for (std::size_t index = 0; index < kKeyBytes; ++index) {
        key.m_text[2 * index] = kLowerHexDigits[key.m_bytes[index] >> 4];
        key.m_text[2 * index + 1] = kLowerHexDigits[key.m_bytes[index] & 15];
    }
    key.m_text[2 * kKeyBytes] = '\n';
    // O_EXCL: a key file already there may be the only key to its profiles.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno == EEXIST ? path + " exists already: a key file is never overwritten, since "
                                        "what it keyed cannot be read without it"
                               : WithErrno("cannot make " + path);
    }
    // The umask may only take rights away; the mode is exactly 0600 either way.
    bool done = fchmod(descriptor, 0600) == 0;
    std::string problem = done ? "" : WithErrno("cannot set the mode of " + path);
    if (done && !WriteAll(descriptor, std::string_view(key.m_text, sizeof key.m_text))) {
        problem = WithErrno("cannot write " + path);
        done = false;
    }
    if (done && fsync(descriptor) != 0) {
        problem = WithErrno("cannot write " + path);
        done = false;
    }
    if (close(descriptor) != 0 && done) {
        problem = WithErrno("cannot write " + path);
        done = false;
    }
    if (!done) {
        unlink(path.c_str());
    }
    return problem;
}

} // namespace

void AddProfileNewKeyCommand(const CProfileGroup& group) {
    CLI::App* command = group.m_app->add_subcommand(
        "new-key", "write a fresh 256-bit key text from the system's random source to a new "
                   "file of mode 0600; never overwrites");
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
