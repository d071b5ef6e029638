// POSIX: the checks of names and values before a private-profile write.
#include "platform/posix/profile/engine/profile_line_rules.h"

#include "platform/posix/profile/engine/profile_text.h"

#include <cstdint>
#include <cstring>

namespace qaxutils::profile_engine {

namespace {

// Sixteen characters at a time, without a branch: every line of a whole write passes through
// here, so the work per line stays a few instructions.
template <char... kCharacters>
bool HoldsNoneOf(std::string_view text) {
    using CChunk = char __attribute__((vector_size(16)));
    const auto matches = [](const CChunk& chunk) { return ((chunk == kCharacters) | ...); };
    decltype(matches(CChunk{})) found{};
    std::size_t at = 0;
    for (; at + sizeof(CChunk) <= text.size(); at += sizeof(CChunk)) {
        CChunk chunk;
        std::memcpy(&chunk, text.data() + at, sizeof chunk);
        found |= matches(chunk);
    }
    // The rest, padded with a blank, which is none of the characters looked for.
    CChunk rest;
    std::memset(&rest, ' ', sizeof rest);
    if (at < text.size()) {
        std::memcpy(&rest, text.data() + at, text.size() - at);
    }
    found |= matches(rest);
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

} // namespace

bool IsWritableText(std::string_view text) {
    return HoldsNoneOf<'\r', '\n', '\0'>(text);
}

bool IsWritableKeyName(std::string_view key) {
    return HoldsNoneOf<'\r', '\n', '=', '\0'>(key);
}

bool StartsLikeKey(std::string_view key) {
    const std::string_view trimmed = TrimBlanks(key);
    return trimmed.empty() || (trimmed.front() != ';' && trimmed.front() != '[');
}

} // namespace qaxutils::profile_engine
