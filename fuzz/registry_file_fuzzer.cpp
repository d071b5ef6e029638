// .reg files of any bytes: parsing never fails other than by its report, a tree finds every
// ancestor of its keys under lower-case names, and every value reads back through the registry
// operations by the Windows buffer rules.
#include "fuzz_check.h"
#include "platform/control/control.h"
#include "platform/posix/kernel/ascii_case.h"
#include "platform/posix/registry/registry_file.h"
#include "platform/win32.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qaxutils {

using qaxutils::posix::CRegistryTree;
using qaxutils::posix::LowerAscii;
using qaxutils::posix::ParseRegistryFile;

namespace {

// Maps the part of the path before its first backslash, or the whole path when there is none, to
// its predefined handle. The names compare in lower case only, as CheckTree requires of the paths;
// any other root gives null.
HKEY RootKey(const std::string& path) {
    const std::string root = path.substr(0, path.find('\\'));
    if (root == "hkey_local_machine") {
        return HKEY_LOCAL_MACHINE;
    }
    if (root == "hkey_current_user") {
        return HKEY_CURRENT_USER;
    }
    if (root == "hkey_classes_root") {
        return HKEY_CLASSES_ROOT;
    }
    return root == "hkey_users" ? HKEY_USERS : nullptr;
}

// Reads the value up to three times: without a buffer for its size, with one byte too few, and
// with the exact size.
void CheckValueReads(HKEY key, const std::string& name, const std::vector<BYTE>& expected) {
    DWORD size = 0;
    DWORD type = 0;
    FUZZ_CHECK(RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) ==
               ERROR_SUCCESS);
    FUZZ_CHECK(size == expected.size());
    // The eight extra bytes keep the guard byte after the value readable even when the value is
    // empty.
    std::vector<BYTE> buffer(expected.size() + 8, 0x5A);
    // An empty value has no shorter size to try: size() - 1 would wrap around.
    if (!expected.empty()) {
        size = static_cast<DWORD>(expected.size() - 1);
        FUZZ_CHECK(RegQueryValueExA(key, name.c_str(), nullptr, &type, buffer.data(), &size) ==
                   ERROR_MORE_DATA);
        FUZZ_CHECK(size == expected.size());
        // For a 4-byte value the call was told 3, so buffer[3] must still hold the fill.
        FUZZ_CHECK(buffer[expected.size() - 1] == 0x5A);
    }
    size = static_cast<DWORD>(expected.size());
    FUZZ_CHECK(RegQueryValueExA(key, name.c_str(), nullptr, &type, buffer.data(), &size) ==
               ERROR_SUCCESS);
    FUZZ_CHECK(std::equal(expected.begin(), expected.end(), buffer.begin()));
    FUZZ_CHECK(buffer[expected.size()] == 0x5A);
}

void CheckTree(const CRegistryTree& tree) {
    // Caps the keys opened per input; the checks on the tree itself still run for every key.
    constexpr std::size_t kKeysRead = 16;
    std::size_t keysRead = 0;
    for (const auto& [path, key] : tree.m_keys) {
        FUZZ_CHECK(tree.Find(path) == &key);
        FUZZ_CHECK(LowerAscii(path) == path);
        const std::size_t parent = path.rfind('\\');
        // The direct parent is enough: "a\b\c" needs "a\b", which needs "a" on its own turn.
        FUZZ_CHECK(parent == std::string::npos || tree.Find(path.substr(0, parent)) != nullptr);
        // The count comes last in the condition, so keys skipped for another reason do not use it
        // up.
        const HKEY root = RootKey(path);
        // A path with a zero byte cannot be asked for.
        if (root == nullptr || parent == std::string::npos || path.find('\0') != path.npos ||
            keysRead++ >= kKeysRead) {
            continue;
        }
        HKEY opened = nullptr;
        FUZZ_CHECK(RegOpenKeyExA(root, path.substr(path.find('\\') + 1).c_str(), 0, KEY_READ,
                                 &opened) == ERROR_SUCCESS);
        for (const auto& [name, value] : key.m_values) {
            // A name with a zero byte is passed over below, as c_str() would ask for a shorter
            // name.
            FUZZ_CHECK(LowerAscii(name) == name);
            if (name.find('\0') == std::string::npos) {
                CheckValueReads(opened, name, value.m_data);
            }
        }
        FUZZ_CHECK(RegCloseKey(opened) == ERROR_SUCCESS);
    }
}

} // namespace

} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseRegistryFile(bytes);
    FUZZ_CHECK(parsed.m_tree.has_value() == parsed.m_error.empty());
    FUZZ_CHECK(parsed.m_tree || parsed.m_error.starts_with("line "));
    // This must come before CheckTree, which compares the parsed tree with what the registry calls
    // return.
    FUZZ_CHECK(qaxutils::control::LoadRegistryText(bytes) == parsed.m_tree.has_value());
    if (parsed.m_tree) {
        CheckTree(*parsed.m_tree);
    }
    return 0;
}
