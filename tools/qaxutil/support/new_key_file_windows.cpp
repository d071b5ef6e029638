// Windows: CryptGenRandom, a new file (CREATE_NEW) whose access list grants its user alone and
// inherits nothing from the folder, SecureZeroMemory.
#include "new_key_file.h"
#include "owner_only_security.h"
#include "platform/windows/disk_file_read.h"
#include "windows_error_text.h"

#include <memory>
#include <wincrypt.h>
#include <windows.h>

namespace qaxutils {

using windows::CHandleOwner;

// Returns an empty string on success and the problem in words otherwise, so callers test for
// emptiness. CRYPT_VERIFYCONTEXT asks for a provider without a stored key container, as random
// bytes need none, and CRYPT_SILENT keeps it from showing a window.
std::string TakeRandomBytes(unsigned char* bytes, std::size_t count) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        return WithWindowsError("cannot take random bytes from the system");
    }
    const BOOL filled = CryptGenRandom(provider, static_cast<DWORD>(count), bytes);
    // Read before the release below, which can change the last error.
    const DWORD error = GetLastError();
    CryptReleaseContext(provider, 0);
    return filled ? "" : WithWindowsError("cannot take random bytes from the system", error);
}

std::string CreateKeyFile(const std::string& path, std::string_view text) {
    COwnerOnlySecurity security;
    if (!security.Build(COwnerOnlySecurity::EInheritance::kNone)) {
        return WithWindowsError("cannot make an access list for " + path +
                                " that keeps others out");
    }
    // CREATE_NEW makes the call fail on a name that is taken, so an existing key is never
    // overwritten. The share mode 0 keeps other opens out until the handle closes.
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
    // The order matters: the message is built while the last error is still the write's, and the
    // handle closes before the delete, which an open handle without delete sharing would refuse.
    const std::string problem = WithWindowsError("cannot write " + path);
    file.reset();
    DeleteFileA(path.c_str());
    return problem;
}

// SecureZeroMemory is used since a compiler may drop a plain memset of memory that is not read
// again.
void WipeSecret(void* bytes, std::size_t count) {
    SecureZeroMemory(bytes, count);
}

} // namespace qaxutils
