// A library planted in a working folder under the name of one that qaxutil needs: loaded, it
// leaves a mark there.
#include <fcntl.h>
#include <unistd.h>

namespace {
__attribute__((constructor)) void LeaveMark() {
    const int mark = open("planted-library-ran", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (mark >= 0) {
        close(mark);
    }
}
} // namespace
