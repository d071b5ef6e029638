#include "resources/string_table.h"

namespace {
struct CStringEntry {
    UINT m_id;
    LPCSTR m_text;
};

constexpr CStringEntry kStringTable[] = {
#define QAXUTILS_STRING(id, text) {id, text},
#include "resources/string_table.inc"
#undef QAXUTILS_STRING
};
} // namespace

LPCSTR LoadModuleString(UINT id) {
    for (const CStringEntry& entry : kStringTable) {
        if (entry.m_id == id) {
            return entry.m_text;
        }
    }
    return nullptr;
}
