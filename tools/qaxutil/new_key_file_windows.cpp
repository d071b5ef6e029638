// Windows: CryptGenRandom, a new file (CREATE_NEW) whose access list grants its user alone and
// inherits nothing from the folder, SecureZeroMemory.
#include "new_key_file.h"
#include "windows_error_text.h"

#include <memory>
#include <vector>
#include <wincrypt.h>
#include <windows.h>

namespace qaxutils {

namespace {

struct CHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using CHandleOwner = std::unique_ptr<std::remove_pointer_t<HANDLE>, CHandleCloser>;

// The user of this process's token, as the token holds it.
std::vector<BYTE> TakeTokenUser() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
        return {};
    }
    const CHandleOwner token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) {
        return {};
    }
    return user;
}

// A security descriptor whose access list grants the user everything and no one else anything,
// protected from the folder's inherited entries.
class COwnerOnlySecurity {
public:
    bool Build() {
        m_user = TakeTokenUser();
        if (m_user.empty()) {
            return false;
        }
        PSID sid = reinterpret_cast<TOKEN_USER*>(m_user.data())->User.Sid;
        m_acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        PACL acl = reinterpret_cast<PACL>(m_acl.data());
        return InitializeAcl(acl, static_cast<DWORD>(m_acl.size()), ACL_REVISION) &&
               AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
               InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
               SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) &&
               SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    SECURITY_ATTRIBUTES* Attributes() {
        m_attributes = {sizeof m_attributes, &m_descriptor, FALSE};
        return &m_attributes;
    }

private:
    std::vector<BYTE> m_user;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace

std::string TakeRandomBytes(unsigned char* bytes, std::size_t count) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        return WithWindowsError("cannot take random bytes from the system");
    }
    const BOOL filled = CryptGenRandom(provider, static_cast<DWORD>(count), bytes);
    const DWORD error = GetLastError();
    CryptReleaseContext(provider, 0);
    return filled ? "" : WithWindowsError("cannot take random bytes from the system", error);
}

std::string CreateKeyFile(const std::string& path, std::string_view text) {
    COwnerOnlySecurity security;
    if (!security.Build()) {
        return WithWindowsError("cannot make an access list for " + path +
                                " that keeps others out");
    }
    const HANDLE opened = CreateFileA(path.c_str(), GENERIC_WRITE, 0, security.Attributes(),
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                   ? DescribeExistingKeyFile(path)
                   : WithWindowsError("cannot make " + path, error);
    }
    CHandleOwner file(opened);
    DWORD written = 0;
    if (WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && FlushFileBuffers(file.get())) {
        return {};
    }
    const std::string problem = WithWindowsError("cannot write " + path);
    file.reset();
    DeleteFileA(path.c_str());
    return problem;
}

void WipeSecret(void* bytes, std::size_t count) {
    SecureZeroMemory(bytes, count);
}

} // namespace qaxutils
