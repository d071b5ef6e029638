#include "scratch_folder.h"

int MakeScratchFolder(char* folder) {
    char temp[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, temp) || !GetTempFileNameA(temp, "qax", 0, folder)) {
        return 0;
    }
    /* The unique name was made as a file; it becomes the folder. */
    return DeleteFileA(folder) && CreateDirectoryA(folder, NULL);
}
