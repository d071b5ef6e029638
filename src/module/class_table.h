// The static class table: the classes a client can create, ended by an all-null row.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

using ClassCreator = HRESULT(KELVO_CALL*)(const IID* interfaceId, void** object);

struct CClassTableRow {
    const CLSID* m_classId; // null in the terminator row
    const char16_t* m_name;
    ClassCreator m_creator;
};

// Constant-initialised: complete before the entry routine or any entry point can run.
extern const CClassTableRow g_classTable[];

} // namespace qaxutils
