// The lines of a profile file as the platform lists them, names still enciphered: for the
// commands that must see every line, also those that do not read under the key, and the
// writes that act on lines as they stand.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qaxutils {

// The section names as they stand in the file.
std::vector<std::string> ListFileSectionNames(const std::string& file);

// The section's lines, "name=value" each, as they stand in the file.
std::vector<std::string> ListFileSectionLines(const std::string& section, const std::string& file);

// Visits the same lines without a copy of each: for checks that look at every line of a large
// section once.
void ForEachFileSectionLine(const std::string& section, const std::string& file,
                            const std::function<void(std::string_view)>& visit);

// The enciphered name part of a line: the text before its first "=".
std::string_view NamePartOfLine(std::string_view line);

// Whether the section holds a line for the key, both as they stand in the file; hex digits
// match in either case, as the platform matches names.
bool SectionHasKey(const std::string& section, const std::string& key, const std::string& file);

// Removes the keys, then the section's header when no line is left in it. False when the
// platform refuses a write.
bool RemoveFileKeys(const std::string& section, const std::vector<std::string>& keys,
                    const std::string& file);

// Removes the section with every line in it.
bool RemoveFileSection(const std::string& section, const std::string& file);

} // namespace qaxutils
