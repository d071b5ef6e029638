#include "profile/profile_key_file.h"

#include "platform/first_line_read.h"

#include <algorithm>

namespace qaxutils {

namespace {
CKeyTextRead Failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

CKeyTextRead TakeKeyLine(std::string text, const std::string& origin) {
    text.resize(std::min(text.find('\n'), text.size()));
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
    return {std::move(text), {}};
}

CKeyTextRead ReadKeyFile(const std::string& path, std::chrono::milliseconds wait) {
    const std::string origin = "the key file " + path;
    CFirstLineRead read = ReadFirstLine(path, kMaxKeyLineBytes, wait);
    if (!read.m_line) {
        return Failure("cannot read " + origin + " (" + read.m_failure + ")");
    }
    return TakeKeyLine(std::move(*read.m_line), origin);
}

} // namespace qaxutils
