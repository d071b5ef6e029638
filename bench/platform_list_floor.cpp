// The floor that the platform's interface puts under listing a section: the section's lines
// copied out of the parsed file by GetPrivateProfileSectionA, into a buffer that grows as
// CEncryptedProfile::ReadSection grows its own, and nothing deciphered or printed. Arguments:
// FILE SECTION.
#include "platform/win32.h"
#include "profile/buffers/growing_buffer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const qaxutils::CGrownBuffer lines =
        qaxutils::ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) {
            return GetPrivateProfileSectionA(argv[2], buffer, size, argv[1]);
        });
    return lines.m_filled > 0 ? 0 : 1;
}
