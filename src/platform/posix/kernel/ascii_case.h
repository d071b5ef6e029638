// POSIX: the case folding of names that the system compares without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace qaxutils::posix {

// ASCII letters lowered; every other byte, those of multibyte characters included, as it is.
inline std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

} // namespace qaxutils::posix
