// POSIX: reading private-profile files through the parse cache.
#include "platform/posix/profile/engine/profile_loader.h"

#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/profile/engine/profile_cache.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

namespace {

std::shared_ptr<const CProfileText> EmptyProfile() {
    static const auto empty = std::make_shared<const CProfileText>(std::string());
    return empty;
}

// Reads up to the size that fstat gave; 0 or the errno.
int ReadAll(int fd, std::string& text) {
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return 0;
}

} // namespace

std::shared_ptr<const CProfileText> LoadProfile(const std::string& path, int& error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = errno;
        return error == ENOENT ? EmptyProfile() : nullptr;
    }
    CProfileCache& cache = CProfileCache::Instance();
    const CFileIdentity identity = CFileIdentity::Of(status);
    const std::optional<CCachedProfile> cached = cache.Find(path, identity);
    if (cached && CProfileCache::IsSettled(identity, cached->m_knownAt)) {
        return cached->m_text;
    }
    // Taken before the bytes are read: what they show is the file's state at this moment or later.
    const std::int64_t knownAt = NowNanoseconds();
    posix::CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        error = errno;
        return error == ENOENT ? EmptyProfile() : nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    if (static_cast<std::uint64_t>(status.st_size) > kMaxProfileBytes) {
        error = EFBIG;
        return nullptr;
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if ((error = ReadAll(file.Get(), text)) != 0) {
        return nullptr;
    }
    // A file that shrank under us is parsed as read but not cached under its old identity.
    const bool whole = text.size() == static_cast<std::size_t>(status.st_size);
    const CFileIdentity opened = CFileIdentity::Of(status);
    if (cached && whole && opened == identity && text == cached->m_text->Text()) {
        cache.Store(path, identity, {cached->m_text, knownAt});
        return cached->m_text;
    }
    auto parsed = std::make_shared<const CProfileText>(std::move(text));
    if (whole) {
        cache.Store(path, opened, {parsed, knownAt});
    }
    return parsed;
}

void RememberWrittenProfile(const std::string& path, const struct stat& written,
                            std::shared_ptr<const CProfileText> text, std::int64_t knownAt) {
    CProfileCache::Instance().Store(path, CFileIdentity::Of(written), {std::move(text), knownAt});
}

} // namespace qaxutils::profile_engine
