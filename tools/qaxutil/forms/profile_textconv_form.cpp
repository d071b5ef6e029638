#include "profile_textconv_form.h"

#include "profile_ini_form.h"

#include <string>
#include <unordered_set>

namespace qaxutils {

namespace {
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the line is a section header; its name then in *name.
bool ReadHeader(std::string_view line, std::string_view* name) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') {
        return false;
    }
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    *name = TrimBlanks(trimmed.substr(1, close - 1));
    return true;
}
} // namespace

std::string FormatTextconvProfile(const CWholeProfile& read, std::string_view fileText) {
    std::string text = FormatIniProfile(read.m_content);
    std::string others;
    std::string_view section;
    std::string key;
    const auto isIn = [&key, &section](const std::unordered_set<std::string>& keys,
                                       std::string_view name) {
        NameEntryLine(key, section, name);
        return keys.contains(key);
    };
    for (std::size_t start = 0; start < fileText.size();) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) {
            end = fileText.size();
        }
        std::string_view line = fileText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string_view header;
        if (ReadHeader(line, &header)) {
            section = header;
            // A header of entries read is shown by them.
            if (isIn(read.m_entrySections, "")) {
                continue;
            }
        } else if (const std::size_t equals = line.find('=');
                   equals != std::string_view::npos &&
                   isIn(read.m_entryLines, TrimBlanks(line.substr(0, equals)))) {
            continue;
        }
        others += "#| ";
        others += line;
        others += '\n';
    }
    if (!others.empty()) {
        text += "\n# Lines that are not entries readable under the key, as the file holds them:\n" +
                others;
    }
    return text;
}

} // namespace qaxutils
