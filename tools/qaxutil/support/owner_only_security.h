// Windows: security for what the tool makes to hold a secret (a key file, the edit folder): an
// access list that grants this process's user everything and no one else anything, protected
// from the entries that the folder around it would pass on.
#pragma once

#include <vector>
#include <windows.h>

namespace qaxutils {

class COwnerOnlySecurity {
public:
    // Passed on: files and folders made inside take the same list.
    enum class EInheritance { kNone, kPassedOn };

    // False, with the last error set, when the list cannot be made.
    bool Build(EInheritance inheritance);

    // For CreateFileA and CreateDirectoryA, once built; not inheritable as a handle.
    SECURITY_ATTRIBUTES* Attributes();

private:
    std::vector<BYTE> m_user;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace qaxutils
