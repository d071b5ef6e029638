#include "profile/key/profile_key_file.h"

#include "platform/first_line_read.h"
#include "text/hex_digits.h"

#include <algorithm>

namespace qaxutils {

namespace {
CKeyTextRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsHexDigit(char c) {
    return HexDigitValue(c) >= 0;
}
} // namespace

CKeyTextRead TakeKeyLine(std::string text, const std::string& origin) {
    const std::size_t lineEnd = std::min(text.find('\n'), text.size());
    if (lineEnd > kMaxKeyLineBytes) {
        return Failure("the first line of " + origin + " is longer than " +
                       std::to_string(kMaxKeyLineBytes) + " bytes");
    }
    text.resize(lineEnd);
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    if (text.empty()) {
        return Failure("the first line of " + origin + " is empty");
    }
    // A blank is never part of a key text; the usual cause is an editor's or an echo's.
    if (IsBlank(text.back())) {
        return Failure("the first line of " + origin +
                       " ends in a blank (space or tab), which no key text holds: remove it");
    }
    if (IsBlank(text.front())) {
        return Failure("the first line of " + origin +
                       " starts with a blank (space or tab), which no key text holds: remove it");
    }
    // Nothing else either: a byte past the digits (a NUL, say) would end the key text early.
    if (text.size() < kShortestKeyText || text.size() > kLongestKeyText ||
        !std::all_of(text.begin(), text.end(), IsHexDigit)) {
        return Failure("the first line of " + origin + " is not a key text (" +
                       std::to_string(kShortestKeyText) + " to " + std::to_string(kLongestKeyText) +
                       " hexadecimal digits)");
    }
    return {std::move(text), {}};
}

CKeyTextRead TakeReadKeyLine(CFirstLineRead read, const std::string& origin) {
    if (!read.m_line) {
        return Failure("cannot read " + origin + " (" + read.m_failure + ")");
    }
    return TakeKeyLine(std::move(*read.m_line), origin);
}

CKeyTextRead ReadKeyFile(const std::string& path, std::chrono::milliseconds wait) {
    return TakeReadKeyLine(ReadFirstLine(path, kMaxKeyLineBytes, wait), "the key file " + path);
}

} // namespace qaxutils
