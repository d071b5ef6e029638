/* A started program that writes its arguments, its own name first, one a line, into argv.txt in
   its working folder: complete or not at all. Built for both systems. */
#include <stdio.h>

int main(int argc, char** argv) {
    FILE* file = fopen("argv.part", "wb");
    if (!file) {
        return 1;
    }
    int written = 1;
    for (int i = 0; i < argc; ++i) {
        written = fprintf(file, "%s\n", argv[i]) >= 0 && written;
    }
    written = fclose(file) == 0 && written;
    return written && rename("argv.part", "argv.txt") == 0 ? 0 : 1;
}
