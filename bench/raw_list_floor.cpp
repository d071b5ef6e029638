// The floor under `qaxutil profile list FILE SECTION`, as a program of its own: the section
// listed with Nettle alone (see CRawProfileLister) and printed as the tool prints it, one
// key=value line each, control characters as \xNN. Arguments: FILE SECTION KEYTEXT.
#include "raw_profile_listing.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string list = CRawProfileLister(argv[3]).ListSection(argv[1], argv[2]);
    std::string out;
    out.reserve(list.size());
    for (const char* text = list.c_str(); *text != '\0'; text += std::strlen(text) + 1) {
        for (const char* at = text; *at != '\0'; ++at) {
            const auto c = static_cast<unsigned char>(*at);
            if (c < 0x20 || c == 0x7F) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out.append(escaped);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        out.push_back('\n');
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}
