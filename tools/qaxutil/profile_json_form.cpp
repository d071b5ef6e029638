/*
 * Turns a profile's content into JSON and back. Writing nests from the whole document through its
 * sections to single entries, and text that is not valid UTF-8 goes under a field whose name ends
 * in _hex. Reading runs three stages, each needing the one before: the JSON syntax, the shape
 * walked by the reader, and the check of the finished content. The first stage that fails sets the
 * error text and ends the reading.
 */
#include "profile_json_form.h"

#include "text_escapes.h"

#include <algorithm>
#include <limits>

namespace qaxutils {

namespace {
using json = nlohmann::ordered_json;

// A JSON string must be UTF-8, and dump() throws on one that is not. A key of the single byte 0xFF
// is therefore stored as "key_hex" with its two digits, and no plain "key" is written.
void PutText(json& object, const std::string& field, std::string_view text) {
    if (IsValidUtf8(text)) {
        object[field] = text;
    } else {
        object[field + "_hex"] = FormatHexBytes(text);
    }
}

// Reading with the place of a problem kept for its message.
class CJsonReader {
public:
    // Puts the current place before the message and returns false, so a caller can report and
    // leave in one statement. A missing array in the second section reads: section 2: "entries" is
    // an array.
    bool Fail(const std::string& what) {
        m_error = m_where + what;
        return false;
    }
    bool Text(const json& object, const std::string& field, std::string* text) {
        const auto plain = object.find(field);
        const auto hex = object.find(field + "_hex");
        // The two sides are equal when both fields are missing or both are present. Either way
        // there is no single text to take.
        if ((plain == object.end()) == (hex == object.end())) {
            return Fail("needs exactly one of \"" + field + "\" and \"" + field + "_hex\"");
        }
        if (plain != object.end()) {
            if (!plain->is_string()) {
                return Fail("\"" + field + "\" is a string");
            }
            *text = plain->get<std::string>();
            return true;
        }
        if (!hex->is_string() || !ParseHexBytes(hex->get<std::string>(), text)) {
            return Fail("\"" + field + "_hex\" is a string of hex digit pairs");
        }
        return true;
    }
    bool Entry(const json& item, CProfileEntry* entry) {
        if (!item.is_object()) {
            return Fail("an entry is an object");
        }
        if (!Text(item, "key", &entry->m_key)) {
            return false;
        }
        const auto kind = item.find("kind");
        if (kind == item.end() || !kind->is_string() ||
            !ParseEntryKind(kind->get<std::string>(), &entry->m_kind)) {
            return Fail("\"kind\" is \"text\", \"integer\" or \"bytes\"");
        }
        // Handled before the lookup of "value" below, because a text entry may carry "value_hex"
        // instead and would fail there as missing.
        if (entry->m_kind == EEntryKind::Text) {
            return Text(item, "value", &entry->m_bytes);
        }
        const auto value = item.find("value");
        if (value == item.end()) {
            return Fail("\"value\" is missing");
        }
        if (entry->m_kind == EEntryKind::Integer) {
            // The type is tested before the number is taken: 5.0 or "5" is refused here, not
            // rounded or converted.
            if (!value->is_number_integer() ||
                value->get<long long>() < std::numeric_limits<LONG>::min() ||
                value->get<long long>() > std::numeric_limits<LONG>::max()) {
                return Fail("an integer's \"value\" is a whole number from -2147483648 to "
                            "2147483647");
            }
            entry->m_integer = static_cast<LONG>(value->get<long long>());
            return true;
        }
        if (!value->is_string() || !ParseHexBytes(value->get<std::string>(), &entry->m_bytes)) {
            return Fail("a bytes entry's \"value\" is a string of hex digit pairs");
        }
        return true;
    }
    bool Content(const json& document, CProfileContent* content) {
        // A document that is not an object takes end() too, so it shares the message for a missing
        // "sections".
        const auto sections = document.is_object() ? document.find("sections") : document.end();
        if (sections == document.end() || !sections->is_array()) {
            return Fail("the document is an object with an array \"sections\"");
        }
        for (std::size_t s = 0; s < sections->size(); ++s) {
            const json& item = (*sections)[s];
            // Places count from 1. The section goes by its number until its name has been read;
            // its entries then go by that quoted name.
            m_where = "section " + std::to_string(s + 1) + ": ";
            CProfileSection section;
            if (!item.is_object()) {
                return Fail("a section is an object");
            }
            if (!Text(item, "name", &section.m_name)) {
                return false;
            }
            const auto entries = item.find("entries");
            if (entries == item.end() || !entries->is_array()) {
                return Fail("\"entries\" is an array");
            }
            for (std::size_t e = 0; e < entries->size(); ++e) {
                m_where = "section " + QuoteText(section.m_name) + ", entry " +
                          std::to_string(e + 1) + ": ";
                CProfileEntry entry;
                if (!Entry((*entries)[e], &entry)) {
                    return false;
                }
                section.m_entries.push_back(std::move(entry));
            }
            // Appended only once all its entries have read. After a failure the content still
            // holds the sections before the bad one, so a caller must not use it when the result
            // is false.
            content->m_sections.push_back(std::move(section));
        }
        return true;
    }

    std::string m_where;
    std::string m_error;
};
} // namespace

json FormatJsonEntry(const CProfileEntry& entry) {
    json object = json::object();
    PutText(object, "key", entry.m_key);
    object["kind"] = NameEntryKind(entry.m_kind);
    switch (entry.m_kind) {
    case EEntryKind::Text:
        PutText(object, "value", entry.m_bytes);
        break;
    case EEntryKind::Integer:
        object["value"] = entry.m_integer;
        break;
    case EEntryKind::Bytes:
        object["value"] = FormatHexBytes(entry.m_bytes);
        break;
    }
    return object;
}

json FormatJsonSectionEntry(const std::string& section, const CProfileEntry& entry) {
    json object = json::object();
    PutText(object, "section", section);
    // The ordered object keeps the order of insertion, so "section" comes first, then the entry's
    // key, kind and value.
    object.update(FormatJsonEntry(entry));
    return object;
}

json FormatJsonSectionName(const std::string& name) {
    json object = json::object();
    PutText(object, "name", name);
    return object;
}

json FormatJsonSection(const CProfileSection& section) {
    json object = FormatJsonSectionName(section.m_name);
    object["entries"] = json::array();
    for (const CProfileEntry& entry : section.m_entries) {
        object["entries"].push_back(FormatJsonEntry(entry));
    }
    return object;
}

std::string FormatJsonProfile(const CProfileContent& content) {
    // The inner pair makes this an object with one member, so a profile without sections still
    // gives an empty "sections" array, which the reader accepts.
    json document = {{"sections", json::array()}};
    for (const CProfileSection& section : content.m_sections) {
        document["sections"].push_back(FormatJsonSection(section));
    }
    return document.dump(2) + "\n";
}

bool ParseJsonProfile(std::string_view text, CProfileContent* content, std::string* error) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& problem) {
        const std::size_t at = std::min<std::size_t>(problem.byte, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        *error = "line " + std::to_string(line) + ": not json: " + problem.what();
        return false;
    }
    CJsonReader reader;
    if (!reader.Content(document, content)) {
        *error = reader.m_error;
        return false;
    }
    return CheckProfileContent(*content, error);
}

} // namespace qaxutils
