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

// File times come from a coarse clock: a second same-size write within one tick would keep the
// modification time. A file changed that recently is parsed but not cached, as git treats its
// racily clean entries.
constexpr std::int64_t kRacyNanoseconds = 50'000'000;

bool ChangedTooRecently(const struct stat& status) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t age = (now.tv_sec - status.st_mtim.tv_sec) * 1'000'000'000LL +
                             (now.tv_nsec - status.st_mtim.tv_nsec);
    return age < kRacyNanoseconds;
}

std::shared_ptr<const CProfileText> EmptyProfile() {
    static const auto empty = std::make_shared<const CProfileText>(std::string());
    return empty;
}

} // namespace

std::shared_ptr<const CProfileText> LoadProfile(const std::string& path, int& error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = errno;
        return error == ENOENT ? EmptyProfile() : nullptr;
    }
    CProfileCache& cache = CProfileCache::Instance();
    if (auto cached = cache.Find(path, CFileIdentity::Of(status))) {
        return cached;
    }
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
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            return nullptr;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // A file that shrank under us is parsed as read but not cached under its old identity.
    const bool whole = filled == text.size();
    text.resize(filled);
    auto parsed = std::make_shared<const CProfileText>(std::move(text));
    if (whole && !ChangedTooRecently(status)) {
        cache.Store(path, CFileIdentity::Of(status), parsed);
    }
    return parsed;
}

void RememberWrittenProfile(const std::string& path, const struct stat& written,
                            std::shared_ptr<const CProfileText> text) {
    CProfileCache::Instance().Store(path, CFileIdentity::Of(written), std::move(text));
}

} // namespace qaxutils::profile_engine
