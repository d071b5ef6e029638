#include "module/module_state.h"

namespace qaxutils {

CModuleState g_moduleState;

} // namespace qaxutils
