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
// write by anything else changes the size or the modification time (nanoseconds).
struct CFileIdentity {
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    std::int64_t m_modifiedSeconds = 0;
    std::int64_t m_modifiedNanoseconds = 0;

    static CFileIdentity Of(const struct stat& status);
    bool operator==(const CFileIdentity&) const = default;
};

class CProfileCache {
public:
    static CProfileCache& Instance();

    std::shared_ptr<const CProfileText> Find(const std::string& path,
                                             const CFileIdentity& identity);
    // Texts whose text and index exceed the whole budget are not kept; the least recently used
    // go first.
    void Store(const std::string& path, const CFileIdentity& identity,
               std::shared_ptr<const CProfileText> text);

private:
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxFiles = 32;

    struct CEntry {
        std::string m_path;
        CFileIdentity m_identity;
        std::shared_ptr<const CProfileText> m_text;
    };

    void Remove(std::list<CEntry>::iterator entry);

    std::mutex m_mutex;
    std::list<CEntry> m_recent; // most recently used first
    std::unordered_map<std::string, std::list<CEntry>::iterator> m_byPath;
    std::size_t m_bytes = 0;
};

} // namespace qaxutils::profile_engine
