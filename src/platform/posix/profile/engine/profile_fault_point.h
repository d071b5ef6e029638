// POSIX: where the profile write path asks the installed fault hook what each step should do.
#pragma once

#include "platform/control/profile_control.h"

namespace qaxutils::posix {

void InstallProfileFaultHook(control::ProfileFaultHook hook);

// What the step should do: nothing special unless a test installed a hook.
control::ProfileStepFault CheckProfileStep(control::ProfileFileStep step);

} // namespace qaxutils::posix
