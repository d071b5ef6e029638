#include "module/class_table.h"

#include "object/creatable.h"
#include "uninstall/uninstall_helper.h"

namespace qaxutils {

constinit const CClassTableRow g_classTable[] = {
    {&CUninstallHelper::kClassId, u"QAXTREN.CLSID_CUninstallHelper.1",
     &CreateObject<CUninstallHelper>},
    {nullptr, nullptr, nullptr},
};

} // namespace qaxutils
