// POSIX: what the layer has handed out and not yet got back, counted for the control's census.
#pragma once

#include <atomic>

namespace qaxutils::posix {

struct CSystemCounters {
    std::atomic<int> m_openHandles{0};
    std::atomic<int> m_liveSids{0};
    std::atomic<int> m_localBlocks{0};
    std::atomic<int> m_sessionBuffers{0};
    std::atomic<int> m_libraryLoads{0};
};
CSystemCounters& Counters() noexcept;

} // namespace qaxutils::posix
