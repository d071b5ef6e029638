// POSIX implementation of kernel32 GetCurrentProcess and CloseHandle over the layer's handle
// table.
#include "platform/module_lifetime.h"
#include "platform/posix/kernel/kernel_objects.h"
#include "platform/posix/kernel/resource_counters.h"

#include <map>
#include <mutex>

namespace qaxutils::posix {
namespace {
// Handle values are multiples of 4 from 4, as Windows hands them out; never reused.
constexpr ULONG_PTR kHandleStep = 4;

struct CHandleTable {
    std::mutex m_mutex;
    ULONG_PTR m_lastValue = 0;
    std::map<HANDLE, std::shared_ptr<CKernelObject>> m_objects;
};

CHandleTable& Table() {
    static CModuleLifetime<CHandleTable> table;
    return table.Object();
}
} // namespace

HANDLE InsertKernelObject(std::shared_ptr<CKernelObject> object) {
    CHandleTable& table = Table();
    const std::scoped_lock lock(table.m_mutex);
    table.m_lastValue += kHandleStep;
    const auto handle = reinterpret_cast<HANDLE>(table.m_lastValue);
    table.m_objects.emplace(handle, std::move(object));
    ++Counters().m_openHandles;
    return handle;
}

std::shared_ptr<CKernelObject> FindKernelObject(HANDLE handle) {
    CHandleTable& table = Table();
    const std::scoped_lock lock(table.m_mutex);
    const auto found = table.m_objects.find(handle);
    return found == table.m_objects.end() ? nullptr : found->second;
}

} // namespace qaxutils::posix

HANDLE GetCurrentProcess() {
    return qaxutils::posix::CurrentProcessPseudoHandle();
}

BOOL CloseHandle(HANDLE handle) {
    using namespace qaxutils::posix;
    // Closing the pseudo handle is allowed and does nothing.
    if (handle == CurrentProcessPseudoHandle()) {
        return TRUE;
    }
    std::shared_ptr<CKernelObject> object;
    {
        CHandleTable& table = Table();
        const std::scoped_lock lock(table.m_mutex);
        const auto found = table.m_objects.find(handle);
        if (found == table.m_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(found->second);
        table.m_objects.erase(found);
    }
    --Counters().m_openHandles;
    return TRUE;
}
