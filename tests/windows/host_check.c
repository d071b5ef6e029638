#include "host_check.h"

#include <stdio.h>

static int g_passed;
static int g_failed;

void CheckThat(int passed, const char* file, int line, const char* format, ...) {
    if (passed) {
        ++g_passed;
        return;
    }
    ++g_failed;
    va_list arguments;
    va_start(arguments, format);
    fprintf(stderr, "%s:%d: failed: ", file, line);
    vfprintf(stderr, format, arguments);
    fputc('\n', stderr);
    va_end(arguments);
}

int ReportChecks(void) {
    printf("%d passed, %d failed\n", g_passed, g_failed);
    fflush(stdout);
    return g_failed ? 1 : 0;
}
