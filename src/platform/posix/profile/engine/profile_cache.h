// POSIX: the cache of parsed private-profile files, keyed by path and checked by file identity.
#pragma once

#include "platform/posix/profile/engine/profile_text.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace qaxutils::profile_engine {

// What tells one state of a file from another: a write through this layer gives a new inode, a
// write by anything else changes the size or the modification or change time. Time stamps come
// from a coarse clock, so two writes within one tick may share them: CProfileCache then checks
// the bytes (see IsSettled).
struct CFileIdentity {
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    std::int64_t m_modified = 0; // nanoseconds since the epoch
    std::int64_t m_changed = 0;

    static CFileIdentity Of(const struct stat& status);
    bool operator==(const CFileIdentity&) const = default;
};

// Nanoseconds since the epoch, on the clock that file time stamps come from.
std::int64_t NowNanoseconds();

struct CCachedProfile {
    std::shared_ptr<const CProfileText> m_text;
    // When the text was last known to be the file's: a moment no later than the read (or the
    // write) of the bytes.
    std::int64_t m_knownAt = 0;
    // Written here with a modification time that any later write changes (see
    // StampModificationTime): the identity alone then shows the bytes unchanged.
    bool m_stamped = false;
};

// Up to 32 files, within a budget that follows the files read: 64 MiB (text and index), or twice
// the largest file held, whichever is more, so that neither one large file nor a few used in
// turn are ever parsed again per read. The least recently used go first; the most recent one
// always stays. Memory held: at most 64 MiB or twice the largest file's text and index (about 3
// times its size), whichever is more.
class CProfileCache {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxFiles = 32;

    static CProfileCache& Instance();

    // The cached state of the file with this identity; a text of another identity is dropped.
    std::optional<CCachedProfile> Find(const std::string& path, const CFileIdentity& identity);
    void Store(const std::string& path, const CFileIdentity& identity, CCachedProfile profile);
    // Hands the path's text over for editing in place when only the cache and the caller hold it
    // (text is then moved from, and the cache no longer holds it); else nullptr, and the caller
    // edits a copy. Saves copying a large file's text and index for every write.
    std::shared_ptr<CProfileText> TakeForEdit(const std::string& path,
                                              std::shared_ptr<const CProfileText>& text);

    // A change after knownAt can't keep the file's time stamps: they are a tick past the ones
    // seen. Until then the bytes must be compared.
    static bool IsSettled(const CFileIdentity& identity, std::int64_t knownAt);

private:
    // More than any file-system time stamp's tick.
    static constexpr std::int64_t kTimeStampTickNanoseconds = 50'000'000;

    struct CEntry {
        std::string m_path;
        CFileIdentity m_identity;
        CCachedProfile m_profile;
        std::size_t m_bytes;
    };

    void Remove(std::list<CEntry>::iterator entry);
    void Trim();

    std::mutex m_mutex;
    std::list<CEntry> m_recent; // most recently used first
    std::unordered_map<std::string, std::list<CEntry>::iterator> m_byPath;
    std::size_t m_bytes = 0;
};

} // namespace qaxutils::profile_engine
