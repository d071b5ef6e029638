// Windows: the access list built from the process token's user.
#include "owner_only_security.h"

#include "platform/windows/disk_file_read.h"

#include <memory>
#include <type_traits>

namespace qaxutils {

namespace {

// The user of this process's token, as the token holds it.
std::vector<BYTE> TakeTokenUser() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
        return {};
    }
    const windows::CHandleOwner token(opened);
    DWORD size = 0;
    // This call has no buffer and is expected to fail; it only reports the size needed. If it
    // fails for another reason, size stays 0 and the test below catches it.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) {
        return {};
    }
    return user;
}

} // namespace

// The descriptor keeps a pointer into m_acl and copies nothing from it, so the object must outlive
// each use of Attributes(), and a copy of a built object would still point at the first one's
// list.
bool COwnerOnlySecurity::Build(EInheritance inheritance) {
    m_user = TakeTokenUser();
    if (m_user.empty()) {
        return false;
    }
    PSID sid = reinterpret_cast<TOKEN_USER*>(m_user.data())->User.Sid;
    // Room for one entry. ACCESS_ALLOWED_ACE already counts the first 4 bytes of the SID, so this
    // is 4 more than needed: a SID of 28 bytes gives 8 + 12 + 28 = 48, where 44 would do.
    m_acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    PACL acl = reinterpret_cast<PACL>(m_acl.data());
    const DWORD passedOn = inheritance == EInheritance::kPassedOn
                               ? static_cast<DWORD>(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)
                               : 0;
    // The chain stops at the first call that fails, which leaves its last error for the caller.
    return InitializeAcl(acl, static_cast<DWORD>(m_acl.size()), ACL_REVISION) &&
           AddAccessAllowedAceEx(acl, ACL_REVISION, passedOn, FILE_ALL_ACCESS, sid) &&
           InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) &&
           SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

SECURITY_ATTRIBUTES* COwnerOnlySecurity::Attributes() {
    m_attributes = {sizeof m_attributes, &m_descriptor, FALSE};
    return &m_attributes;
}

} // namespace qaxutils
