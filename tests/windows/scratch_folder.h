/* A new, empty folder of the host's own under the temporary folder: nothing from an earlier run
   can be mistaken for this run's results. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Fills folder (MAX_PATH bytes) with the new folder's full path, without a trailing backslash;
   0 when it cannot be made. */
int MakeScratchFolder(char* folder);
#ifdef __cplusplus
}
#endif
