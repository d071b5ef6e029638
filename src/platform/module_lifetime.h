// State that lives as long as the module and may be used up to the process's last moment.
//
// At process exit Windows ends the other threads before it unloads the module. POSIX exit()
// does not: it destroys the module's static objects while other threads may still be inside
// the module. An object held here is destroyed when the module itself is unloaded (dlclose), and
// left alive when the process ends, where the system reclaims it with the process.
#pragma once

#include <new>
#include <utility>

namespace qaxutils {

#ifdef _WIN32
inline bool IsModuleUnloading() noexcept {
    return true;
}
#else
// True once the module's own unload has begun, false while the process is ending.
bool IsModuleUnloading() noexcept;
// True once the process has begun to end (its static objects are being destroyed), false while
// the module is unloaded: what the Windows loader tells the entry routine by itself.
bool IsProcessEnding() noexcept;
#endif

template <class T>
class CModuleLifetime {
public:
    template <class... Args>
    explicit CModuleLifetime(Args&&... args) {
        new (m_storage) T(std::forward<Args>(args)...);
    }
    CModuleLifetime(const CModuleLifetime&) = delete;
    CModuleLifetime& operator=(const CModuleLifetime&) = delete;
    ~CModuleLifetime() {
        if (IsModuleUnloading()) {
            Object().~T();
        }
    }

    T& Object() noexcept { return *std::launder(reinterpret_cast<T*>(m_storage)); }
    const T& Object() const noexcept {
        return *std::launder(reinterpret_cast<const T*>(m_storage));
    }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

} // namespace qaxutils
