// POSIX implementation of advapi32 OpenProcessToken and GetTokenInformation: a token is a
// snapshot of the process's groups, taken when it is opened.
#include "platform/posix/kernel/kernel_objects.h"
#include "platform/posix/system/real_system.h"
#include "platform/posix/system/sid_layout.h"
#include "platform/posix/system/system_facts.h"

#include <cstddef>
#include <cstring>

namespace qaxutils::posix {
namespace {
// Turns the process's groups into a token object and writes them out in the TOKEN_GROUPS layout.
// Opening copies the groups set in the facts, or parses the real ones when none are set, and
// stores them with the requested access. A query finds the object by its handle, checks the access
// and reports the size needed before it writes anything. Later changes to the facts do not reach
// an open token's groups, but the query failure switch is read at query time.
class CToken final : public CKernelObject {
public:
    CToken(DWORD access, std::vector<CSidAndAttributes> groups)
        : m_access(access), m_groups(std::move(groups)) {}

    DWORD m_access;
    std::vector<CSidAndAttributes> m_groups;
};

// As on Windows: the list header and its entries, then the SIDs the entries point to.
DWORD TokenGroupsSize(const std::vector<CSidAndAttributes>& groups) {
    // The size starts at the offset of Groups because TOKEN_GROUPS itself already declares an
    // entry, which sizeof would count twice.
    std::size_t size = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
    for (const CSidAndAttributes& group : groups) {
        size += group.m_sid.size();
    }
    return static_cast<DWORD>(size);
}

void WriteTokenGroups(const std::vector<CSidAndAttributes>& groups, BYTE* buffer) {
    const auto count = static_cast<DWORD>(groups.size());
    std::memcpy(buffer, &count, sizeof(count));
    BYTE* entry = buffer + offsetof(TOKEN_GROUPS, Groups);
    // Two cursors advance together: entry through the array, sid through the bytes right behind
    // it. The written pointers lead into this same buffer, so a copy of it elsewhere would still
    // point here. The layout must stay in step with TokenGroupsSize.
    BYTE* sid = entry + groups.size() * sizeof(SID_AND_ATTRIBUTES);
    for (const CSidAndAttributes& group : groups) {
        const SID_AND_ATTRIBUTES written = {sid, group.m_attributes};
        std::memcpy(entry, &written, sizeof(written));
        std::memcpy(sid, group.m_sid.data(), group.m_sid.size());
        entry += sizeof(written);
        sid += group.m_sid.size();
    }
}
} // namespace
} // namespace qaxutils::posix

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
    using namespace qaxutils::posix;
    if (process != CurrentProcessPseudoHandle() || token == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::optional<std::vector<CSidAndAttributes>> groups;
    {
        // The lock is released before the real groups are looked up and parsed.
        const CLockedSystemFacts facts;
        if (facts->m_tokenOpenFails) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        groups = facts->m_tokenGroups;
    }
    *token = InsertKernelObject(std::make_shared<CToken>(
        desiredAccess, groups ? std::move(*groups) : ParseTokenGroups(ReadProcessTokenGroups())));
    return TRUE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                         DWORD length, PDWORD returnLength) {
    using namespace qaxutils::posix;
    // A handle to another kind of object casts to null. The shared pointer keeps the token alive
    // until this call returns.
    const auto object = std::dynamic_pointer_cast<CToken>(FindKernelObject(token));
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((object->m_access & TOKEN_QUERY) == 0 || CLockedSystemFacts()->m_tokenQueryFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (informationClass != TokenGroups || returnLength == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The size is set even when the buffer is null or too small, so a caller can ask first and
    // allocate afterwards.
    const DWORD needed = TokenGroupsSize(object->m_groups);
    *returnLength = needed;
    if (information == nullptr || length < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    WriteTokenGroups(object->m_groups, static_cast<BYTE*>(information));
    return TRUE;
}
