// The product-suite search over the REG_MULTI_SZ value "ProductSuite" of the product options key.
#include "platforminfo/product_suite.h"

#include "platforminfo/resource_owners.h"

namespace qaxutils {
namespace {
constexpr LPCSTR kProductOptionsKey = "System\\CurrentControlSet\\Control\\ProductOptions";
constexpr LPCSTR kProductSuiteValue = "ProductSuite";
// Zero bytes past the data read, so that even a list stored without its terminators ends.
constexpr DWORD kTerminatorBytes = 2;
} // namespace

bool IsProductSuiteListed(LPCSTR suite) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kProductOptionsKey, &key) != ERROR_SUCCESS) {
        return false;
    }
    const CRegistryKeyOwner keyOwner(key);
    DWORD size = 0;
    if (RegQueryValueExA(key, kProductSuiteValue, nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0) {
        return false;
    }
    const CLocalBlockOwner block(LocalAlloc(LPTR, SIZE_T{size} + kTerminatorBytes));
    if (block == nullptr) {
        return false;
    }
    DWORD type = REG_NONE;
    auto* data = static_cast<LPSTR>(block.get());
    if (RegQueryValueExA(key, kProductSuiteValue, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                         &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return false;
    }
    // The strings from the first up to the empty one that ends the list, within the data read.
    for (DWORD offset = 0; offset < size && data[offset] != '\0';) {
        if (lstrcmpA(data + offset, suite) == 0) {
            return true;
        }
        offset += static_cast<DWORD>(lstrlenA(data + offset)) + 1;
    }
    return false;
}

} // namespace qaxutils
