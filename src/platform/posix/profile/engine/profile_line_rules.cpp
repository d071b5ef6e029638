// POSIX: the checks of names and values before a private-profile write.
#include "platform/posix/profile/engine/profile_line_rules.h"

#include "platform/posix/profile/engine/profile_text.h"

#include <cstring>

namespace qaxutils::profile_engine {

namespace {

// One vectorised search a character: the whole profile's lines pass through here in a whole write.
bool HoldsNoneOf(std::string_view text, std::string_view characters) {
    for (const char c : characters) {
        if (std::memchr(text.data(), c, text.size()) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsWritableText(std::string_view text) {
    return HoldsNoneOf(text, std::string_view("\r\n\0", 3));
}

bool IsWritableKeyName(std::string_view key) {
    return HoldsNoneOf(key, std::string_view("\r\n=\0", 4));
}

bool StartsLikeKey(std::string_view key) {
    const std::string_view trimmed = TrimBlanks(key);
    return trimmed.empty() || (trimmed.front() != ';' && trimmed.front() != '[');
}

} // namespace qaxutils::profile_engine
