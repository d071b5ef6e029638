// The administrator check over the process token's groups.
#include "platforminfo/administrator_check.h"

#include "platforminfo/resource_owners.h"

namespace qaxutils {
namespace {
// Group lists that need more are not read, and answer no.
constexpr DWORD kTokenGroupsBufferSize = 4096;
} // namespace

bool IsAdministratorUser(const CPlatformRecord& record) {
    if (!IsNTCode(record.m_platformCode)) {
        return true;
    }
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    const CHandleOwner tokenOwner(token);
    alignas(TOKEN_GROUPS) BYTE buffer[kTokenGroupsBufferSize];
    DWORD returned = 0;
    if (!GetTokenInformation(token, TokenGroups, buffer, sizeof(buffer), &returned)) {
        return false;
    }
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators)) {
        return false;
    }
    const CSidOwner administratorsOwner(administrators);
    // Membership is enough: enabled and deny-only groups count alike.
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer);
    const SID_AND_ATTRIBUTES* entries = groups->Groups;
    for (DWORD index = 0; index < groups->GroupCount; ++index) {
        if (EqualSid(entries[index].Sid, administrators)) {
            return true;
        }
    }
    return false;
}

} // namespace qaxutils
