#include "profile_file_lines.h"

#include "platform/win32.h"
#include "profile/buffers/growing_buffer.h"

#include <algorithm>
#include <string_view>

namespace qaxutils {

namespace {
bool EqualIgnoringAsciiCase(std::string_view first, std::string_view second) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

template <class Fill>
std::vector<std::string> ReadList(Fill&& fill) {
    std::vector<std::string> texts;
    ForEachListedText(ReadIntoGrowingBuffer(2, fill), [&](const char* text, std::size_t length) {
        texts.emplace_back(text, length);
    });
    return texts;
}
} // namespace

std::vector<std::string> ListFileSectionNames(const std::string& file) {
    return ReadList([&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
    });
}

std::vector<std::string> ListFileSectionLines(const std::string& section, const std::string& file) {
    std::vector<std::string> lines;
    ForEachFileSectionLine(section, file, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void ForEachFileSectionLine(const std::string& section, const std::string& file,
                            const std::function<void(std::string_view)>& visit) {
    const CGrownBuffer listed = ReadIntoGrowingBuffer(2, [&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionA(section.c_str(), buffer, size, file.c_str());
    });
    ForEachListedText(listed, [&](const char* text, std::size_t length) {
        visit(std::string_view(text, length));
    });
}

std::string_view NamePartOfLine(std::string_view line) {
    return line.substr(0, line.find('='));
}

bool SectionHasKey(const std::string& section, const std::string& key, const std::string& file) {
    for (const std::string& line : ListFileSectionLines(section, file)) {
        if (EqualIgnoringAsciiCase(NamePartOfLine(line), key)) {
            return true;
        }
    }
    return false;
}

bool RemoveFileKeys(const std::string& section, const std::vector<std::string>& keys,
                    const std::string& file) {
    for (const std::string& key : keys) {
        if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str())) {
            return false;
        }
    }
    return !ListFileSectionLines(section, file).empty() || RemoveFileSection(section, file);
}

bool RemoveFileSection(const std::string& section, const std::string& file) {
    return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) != 0;
}

} // namespace qaxutils
