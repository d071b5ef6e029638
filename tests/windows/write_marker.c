/* A stand-in uninstaller: records the command line it was started with in the file named by its
   first argument, complete or not at all. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    char partial[MAX_PATH + 8];
    snprintf(partial, sizeof partial, "%s.part", argv[1]);
    FILE* file = fopen(partial, "wb");
    if (!file) {
        return 1;
    }
    const char* commandLine = GetCommandLineA();
    int written = fwrite(commandLine, 1, strlen(commandLine), file) == strlen(commandLine);
    written = fclose(file) == 0 && written;
    return written && MoveFileExA(partial, argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
