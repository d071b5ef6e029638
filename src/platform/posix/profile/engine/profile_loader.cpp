// POSIX: reading private-profile files through the parse cache.
#include "platform/posix/profile/engine/profile_loader.h"

#include "platform/posix/kernel/regular_file_read.h"
#include "platform/posix/profile/engine/profile_cache.h"
#include "platform/posix/profile/engine/profile_file_form.h"

#include <cerrno>
#include <ctime>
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
    posix::CRegularFileRead read = posix::ReadRegularFile(path, kMaxProfileBytes);
    if ((error = read.m_error) != 0) {
        return error == ENOENT ? EmptyProfile() : nullptr;
    }
    status = read.m_status;
    // A file that changed size under us is parsed as read but not cached under its old identity.
    const bool whole = read.m_bytes.size() == static_cast<std::size_t>(status.st_size);
    CDecodedProfile decoded = DecodeProfileFile(std::move(read.m_bytes));
    if (decoded.m_text.size() > kMaxProfileBytes) {
        error = EFBIG;
        return nullptr;
    }
    auto parsed = std::make_shared<const CProfileText>(std::move(decoded.m_text), decoded.m_form);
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
