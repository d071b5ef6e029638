/* A program that the tool starts in the Windows tests, as a key command or an editor, doing what
   its arguments say:
     print FILE          write the file to standard output
     exit CODE           exit with CODE
     sleep MS            wait MS milliseconds
     print-and-leave FILE MARKER
                         print the file, then start a child that holds the output open and
                         writes MARKER after 3 s unless it is ended first; exit at once
     copy FROM TO        put the bytes of FROM in TO (an editor that saves FROM's text)
     serve-pipe NAME FILE MS
                         make the named pipe NAME, say "serving", and once a reader connects
                         write the file to it after MS milliseconds */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int print_file(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) {
        return 1;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        fwrite(buffer, 1, got, stdout);
    }
    fclose(file);
    return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    /* The file's bytes as they are, as a key command prints its key. */
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc >= 3 && strcmp(argv[1], "print") == 0) {
        return print_file(argv[2]);
    }
    if (argc >= 3 && strcmp(argv[1], "exit") == 0) {
        return atoi(argv[2]);
    }
    if (argc >= 3 && strcmp(argv[1], "sleep") == 0) {
        Sleep((DWORD)atoi(argv[2]));
        return 0;
    }
    if (argc >= 4 && strcmp(argv[1], "print-and-leave") == 0) {
        if (print_file(argv[2]) != 0) {
            return 1;
        }
        char self[MAX_PATH];
        char line[3 * MAX_PATH];
        GetModuleFileNameA(NULL, self, sizeof self);
        snprintf(line, sizeof line, "\"%s\" mark-later \"%s\"", self, argv[3]);
        STARTUPINFOA startup = {sizeof startup};
        PROCESS_INFORMATION started;
        /* The child inherits the output, which then stays open after this program ends. */
        return CreateProcessA(self, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &started) ? 0
                                                                                               : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "mark-later") == 0) {
        Sleep(3000);
        FILE* marker = fopen(argv[2], "wb");
        return marker && fclose(marker) == 0 ? 0 : 1;
    }
    if (argc >= 5 && strcmp(argv[1], "serve-pipe") == 0) {
        HANDLE pipe = CreateNamedPipeA(argv[2], PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                       4096, 4096, 0, NULL);
        if (pipe == INVALID_HANDLE_VALUE) {
            return 1;
        }
        puts("serving");
        fflush(stdout);
        if (!ConnectNamedPipe(pipe, NULL) && GetLastError() != ERROR_PIPE_CONNECTED) {
            return 1;
        }
        Sleep((DWORD)atoi(argv[4]));
        FILE* file = fopen(argv[3], "rb");
        char buffer[4096];
        const size_t got = file ? fread(buffer, 1, sizeof buffer, file) : 0;
        DWORD written = 0;
        WriteFile(pipe, buffer, (DWORD)got, &written, NULL);
        FlushFileBuffers(pipe);
        CloseHandle(pipe);
        return 0;
    }
    if (argc >= 4 && strcmp(argv[1], "copy") == 0) {
        return CopyFileA(argv[2], argv[3], FALSE) ? 0 : 1;
    }
    return 2;
}
