// Runs a program and writes its peak resident size in bytes to a file: PEAKFILE PROGRAM ARGS...
// A program started straight from a large process inherits that process's pages until it
// replaces its image, and its resource use counts them as its own peak; started from this small
// one, what it counts beyond its own peak is this program's few pages.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
        return 1;
    }
    FILE* peak = std::fopen(argv[1], "w");
    const bool written =
        peak != nullptr &&
        std::fprintf(peak, "%lld\n", static_cast<long long>(usage.ru_maxrss) * 1024) > 0;
    const bool closed = peak != nullptr && std::fclose(peak) == 0;
    return written && closed && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
