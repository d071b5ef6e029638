// The json form of a whole profile, for scripts:
//   {"sections": [{"name": "Uninstall", "entries": [
//       {"key": "Caption", "kind": "text", "value": "Remove now?"},
//       {"key": "Count", "kind": "integer", "value": -5},
//       {"key": "Blob", "kind": "bytes", "value": "00ff10ab"}]}]}
// A name or text that is not well-formed UTF-8 cannot be a json string: it is given as hex
// digits under the field's name with "_hex" appended ("key_hex", "name_hex", "value_hex").
#pragma once

#include "profile_content.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qaxutils {

nlohmann::ordered_json FormatJsonEntry(const CProfileEntry& entry);
// One entry with its section's name first ("section" or "section_hex"), as get gives it.
nlohmann::ordered_json FormatJsonSectionEntry(const std::string& section,
                                              const CProfileEntry& entry);
// The section's object as text, in the layout of FormatJsonProfile, with a final line feed.
std::string FormatJsonSection(const CProfileSection& section);
// The section's name alone, as the sections listing gives it.
nlohmann::ordered_json FormatJsonSectionName(const std::string& name);
std::string FormatJsonProfile(const CProfileContent& content);
// The form in pieces, for a profile written out section by section: each section (the first
// opens the document), then the end.
void AppendJsonProfileSection(const CProfileSection& section, bool first, std::string* text);
std::string_view JsonProfileEnd(bool anySection);
// A json value as the tool prints it: indented by two, and DEL and the C1 control characters,
// which json strings may hold as they stand, escaped as \u00XX like the C0 ones, so that no
// text steers the terminal.
std::string FormatJsonText(const nlohmann::ordered_json& value);

// Raises a CCommandFailure with what and where (a line for syntax, the section and entry
// otherwise) on a problem.
CProfileContent ParseJsonProfile(std::string_view text);

} // namespace qaxutils
