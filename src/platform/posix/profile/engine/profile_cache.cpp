// POSIX: a bounded, thread-safe cache of parsed private-profile files.
#include "platform/posix/profile/engine/profile_cache.h"

#include "platform/module_lifetime.h"

#include <algorithm>
#include <ctime>

namespace qaxutils::profile_engine {

namespace {

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

CFileIdentity CFileIdentity::Of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
            Nanoseconds(status.st_ctim)};
}

std::int64_t NowNanoseconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool CProfileCache::IsSettled(const CFileIdentity& identity, std::int64_t knownAt) {
    return knownAt - std::max(identity.m_modified, identity.m_changed) >= kTimeStampTickNanoseconds;
}

CProfileCache& CProfileCache::Instance() {
    static qaxutils::CModuleLifetime<CProfileCache> cache;
    return cache.Object();
}

std::optional<CCachedProfile> CProfileCache::Find(const std::string& path,
                                                  const CFileIdentity& identity) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byPath.find(path);
    if (found == m_byPath.end()) {
        return std::nullopt;
    }
    if (!(found->second->m_identity == identity)) {
        Remove(found->second);
        return std::nullopt;
    }
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    CCachedProfile profile = m_recent.front().m_profile;
    Trim();
    return profile;
}

void CProfileCache::Store(const std::string& path, const CFileIdentity& identity,
                          CCachedProfile profile) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byPath.find(path);
    if (found != m_byPath.end()) {
        Remove(found->second);
    }
    const std::size_t bytes = profile.m_text->MemoryBytes();
    m_recent.push_front({path, identity, std::move(profile), bytes});
    m_byPath.emplace(path, m_recent.begin());
    m_bytes += bytes;
    Trim();
}

std::shared_ptr<CProfileText>
CProfileCache::TakeForEdit(const std::string& path, std::shared_ptr<const CProfileText>& text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byPath.find(path);
    // Under the lock no one can take a new reference from the cache; two references are then
    // the cache's and the caller's, and no other thread or scope can be reading the text. Texts
    // are made non-const (see LoadProfile), so editing the one handed over is sound.
    if (found == m_byPath.end() || found->second->m_profile.m_text != text ||
        text.use_count() != 2) {
        return nullptr;
    }
    Remove(found->second);
    return std::const_pointer_cast<CProfileText>(std::move(text));
}

void CProfileCache::Trim() {
    // The budget follows the files read: a few large ones used in turn all stay.
    std::size_t largest = 0;
    for (const CEntry& entry : m_recent) {
        largest = std::max(largest, entry.m_bytes);
    }
    const std::size_t budget = std::max(kMaxBytes, 2 * largest);
    while (m_recent.size() > 1 && (m_recent.size() > kMaxFiles || m_bytes > budget)) {
        Remove(std::prev(m_recent.end()));
    }
}

void CProfileCache::Remove(std::list<CEntry>::iterator entry) {
    m_bytes -= entry->m_bytes;
    m_byPath.erase(entry->m_path);
    m_recent.erase(entry);
}

} // namespace qaxutils::profile_engine
