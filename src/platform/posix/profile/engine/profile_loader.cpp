// POSIX: reading private-profile files through the parse cache.
#include "platform/posix/profile/engine/profile_loader.h"

#include "platform/posix/kernel/file_descriptor.h"
#include "platform/posix/kernel/regular_file_read.h"
#include "platform/posix/profile/engine/profile_cache.h"
#include "platform/posix/profile/engine/profile_file_form.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace qaxutils::profile_engine {

namespace {

std::shared_ptr<const CProfileText> EmptyProfile() {
    static const auto empty = std::make_shared<const CProfileText>(std::string());
    return empty;
}

// Reads from the given offset until the buffer is full or the file ends: the count read, or -1
// with errno set.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got =
            ::pread(fd, buffer + filled, size - filled, offset + static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

// Whether the file holds exactly these bytes, read through a small buffer that stays in the
// processor's cache rather than into a second copy of a file of many megabytes.
bool HoldsExactly(int fd, std::string_view text) {
    constexpr std::size_t kChunkBytes = 1 << 16;
    const auto chunk = std::make_unique_for_overwrite<char[]>(kChunkBytes);
    for (std::size_t at = 0;; at += kChunkBytes) {
        const ssize_t got = ReadAt(fd, chunk.get(), kChunkBytes, static_cast<off_t>(at));
        if (got < 0) {
            return false;
        }
        const auto count = static_cast<std::size_t>(got);
        if (count > text.size() - std::min(at, text.size()) ||
            std::memcmp(chunk.get(), text.data() + at, count) != 0) {
            return false;
        }
        if (count < kChunkBytes) {
            return at + count == text.size();
        }
    }
}

// Whether the file at the path is still the one of this identity and holds exactly these bytes.
bool StillHolds(const std::string& path, const CFileIdentity& identity, std::string_view text) {
    posix::CFileDescriptor file;
    struct stat status {};
    return posix::OpenRegularFile(path, file, status) == 0 &&
           CFileIdentity::Of(status) == identity && HoldsExactly(file.Get(), text);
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
    if (cached && (cached->m_stamped || CProfileCache::IsSettled(identity, cached->m_knownAt))) {
        return cached->m_text;
    }
    // Taken before the bytes are read: what they show is the file's state at this moment or later.
    const std::int64_t knownAt = NowNanoseconds();
    if (cached && cached->m_text->Form() == ProfileFileForm::Narrow &&
        StillHolds(path, identity, cached->m_text->Text())) {
        cache.Store(path, identity, {cached->m_text, knownAt});
        return cached->m_text;
    }
    posix::CRegularFileRead read = posix::ReadRegularFile(path, kMaxProfileBytes);
    if ((error = read.m_error) != 0) {
        return error == ENOENT ? EmptyProfile() : nullptr;
    }
    // A file that changed size under us is parsed as read but not cached under its old identity.
    const bool whole = read.m_bytes.size() == static_cast<std::size_t>(read.m_status.st_size);
    const CFileIdentity opened = CFileIdentity::Of(read.m_status);
    CDecodedProfile decoded = DecodeProfileFile(std::move(read.m_bytes));
    if (decoded.m_text.size() > kMaxProfileBytes) {
        error = EFBIG;
        return nullptr;
    }
    if (cached && whole && opened == identity && decoded.m_form == cached->m_text->Form() &&
        decoded.m_text == cached->m_text->Text()) {
        cache.Store(path, identity, {cached->m_text, knownAt});
        return cached->m_text;
    }
    // Not const: a write transaction may take it over from the cache (see TakeForEdit).
    std::shared_ptr<const CProfileText> parsed =
        std::make_shared<CProfileText>(std::move(decoded.m_text), decoded.m_form);
    if (whole) {
        cache.Store(path, opened, {parsed, knownAt});
    }
    return parsed;
}

void RememberWrittenProfile(const std::string& path, const struct stat& written,
                            std::shared_ptr<const CProfileText> text, std::int64_t knownAt,
                            bool stamped) {
    CProfileCache::Instance().Store(path, CFileIdentity::Of(written),
                                    {std::move(text), knownAt, stamped});
}

} // namespace qaxutils::profile_engine
