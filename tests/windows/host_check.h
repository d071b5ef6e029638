/* Checks for the Windows test hosts: each failure prints where and what was observed; the host ends
   with one "N passed, N failed" line and a non-zero exit code when anything failed. */
#pragma once

#include <stdarg.h>

#define CHECK(condition, ...) CheckThat((condition) != 0, __FILE__, __LINE__, __VA_ARGS__)

#ifdef __cplusplus
extern "C" {
#endif
void CheckThat(int passed, const char* file, int line, const char* format, ...);
int ReportChecks(void);
#ifdef __cplusplus
}
#endif
