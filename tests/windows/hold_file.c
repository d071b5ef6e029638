/* Another program with a file open, as an editor or a reader keeps it: reads and writes shared,
   deletion and renaming not (with a third argument "reads": reads alone shared). Holds it until
   the file named by its second argument exists, for at most a minute; "held" on standard output
   says that the file is open. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const DWORD share = argc > 3 && strcmp(argv[3], "reads") == 0
                            ? FILE_SHARE_READ
                            : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, share, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    puts("held");
    fflush(stdout);
    for (int waited = 0; waited < 60000 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES;
         waited += 50) {
        Sleep(50);
    }
    CloseHandle(file);
    return 0;
}
