#include "profile_textconv_form.h"

#include <string>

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

void WriteTextconvOtherLines(CEntryLineMarks& marks, std::string_view fileText,
                             const std::function<void(std::string_view)>& write) {
    constexpr std::size_t kPieceBytes = 64 * 1024;
    std::string others;
    bool anyOther = false;
    std::string_view section;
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
        const bool isHeader = ReadHeader(line, &header);
        if (isHeader) {
            section = header;
        }
        const std::size_t equals = isHeader ? std::string_view::npos : line.find('=');
        // A header of entries read is shown by them, and so is each of their lines.
        if ((isHeader || equals != std::string_view::npos) &&
            marks.Take(line, section, isHeader ? header : TrimBlanks(line.substr(0, equals)),
                       isHeader)) {
            continue;
        }
        if (!anyOther) {
            others += "\n# Lines that are not entries readable under the key, as the file holds "
                      "them:\n";
            anyOther = true;
        }
        others.append("#| ").append(line).append("\n");
        if (others.size() >= kPieceBytes) {
            write(others);
            others.clear();
        }
    }
    if (!others.empty()) {
        write(others);
    }
}

} // namespace qaxutils
