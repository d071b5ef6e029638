#include "module/module_state.h"

CModuleState g_moduleState;
