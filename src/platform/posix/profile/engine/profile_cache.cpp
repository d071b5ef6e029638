// POSIX: a bounded, thread-safe cache of parsed private-profile files.
#include "platform/posix/profile/engine/profile_cache.h"

#include "platform/module_lifetime.h"

namespace qaxutils::profile_engine {

CFileIdentity CFileIdentity::Of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

CProfileCache& CProfileCache::Instance() {
    static qaxutils::CModuleLifetime<CProfileCache> cache;
    return cache.Object();
}

std::shared_ptr<const CProfileText> CProfileCache::Find(const std::string& path,
                                                        const CFileIdentity& identity) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byPath.find(path);
    if (found == m_byPath.end()) {
        return nullptr;
    }
    if (!(found->second->m_identity == identity)) {
        Remove(found->second);
        return nullptr;
    }
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return found->second->m_text;
}

void CProfileCache::Store(const std::string& path, const CFileIdentity& identity,
                          std::shared_ptr<const CProfileText> text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byPath.find(path);
    if (found != m_byPath.end()) {
        Remove(found->second);
    }
    const std::size_t bytes = text->MemoryBytes();
    if (bytes > kMaxBytes) {
        return;
    }
    while (!m_recent.empty() && (m_bytes + bytes > kMaxBytes || m_recent.size() >= kMaxFiles)) {
        Remove(std::prev(m_recent.end()));
    }
    m_recent.push_front({path, identity, std::move(text)});
    m_byPath.emplace(path, m_recent.begin());
    m_bytes += bytes;
}

void CProfileCache::Remove(std::list<CEntry>::iterator entry) {
    m_bytes -= entry->m_text->MemoryBytes();
    m_byPath.erase(entry->m_path);
    m_recent.erase(entry);
}

} // namespace qaxutils::profile_engine
