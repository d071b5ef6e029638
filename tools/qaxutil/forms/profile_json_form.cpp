#include "profile_json_form.h"

#include "text_escapes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace qaxutils {

namespace {
using json = nlohmann::ordered_json;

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
    bool Fail(const std::string& what) {
        m_error = m_where + what;
        return false;
    }
    bool Text(const json& object, const std::string& field, std::string* text) {
        const auto plain = object.find(field);
        const auto hex = object.find(field + "_hex");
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
        if (entry->m_kind == EEntryKind::Text) {
            return Text(item, "value", &entry->m_bytes);
        }
        // Only a text may stand in hex; beside "value" it would be one value too many.
        if (item.contains("value_hex")) {
            return Fail(std::string("an entry of the kind ") + NameEntryKind(entry->m_kind) +
                        " has \"value\" and never \"value_hex\"");
        }
        const auto value = item.find("value");
        if (value == item.end()) {
            return Fail("\"value\" is missing");
        }
        if (entry->m_kind == EEntryKind::Integer) {
            // A number above the signed range is unsigned to the parser: compared as such, never
            // wrapped into the range.
            const bool inRange =
                value->is_number_unsigned()
                    ? value->get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<LONG>::max())
                    : value->is_number_integer() &&
                          value->get<long long>() >= std::numeric_limits<LONG>::min() &&
                          value->get<long long>() <= std::numeric_limits<LONG>::max();
            if (!inRange) {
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
        const auto sections = document.is_object() ? document.find("sections") : document.end();
        if (sections == document.end() || !sections->is_array()) {
            return Fail("the document is an object with an array \"sections\"");
        }
        for (std::size_t s = 0; s < sections->size(); ++s) {
            const json& item = (*sections)[s];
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
            content->m_sections.push_back(std::move(section));
        }
        return true;
    }

    std::string m_where;
    std::string m_error;
};

// Where the parser is, as a JSON pointer (/sections/0/entries/1/value), for the problems that it
// reports without a place; and a member given twice in one object, which it would take
// last-wins, refused.
class CJsonPlace {
public:
    void Step(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            EnterElement();
            m_frames.push_back(CFrame{event == json::parse_event_t::object_start, {}, {}, 0});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            m_frames.pop_back();
            break;
        case json::parse_event_t::key: {
            CFrame& frame = m_frames.back();
            frame.m_at = parsed.get<std::string>();
            if (!frame.m_keys.insert(frame.m_at).second) {
                Fail("not json as imported: the member " + QuoteText(frame.m_at) +
                     " is given twice at " + Pointer());
            }
            break;
        }
        case json::parse_event_t::value:
            EnterElement();
            break;
        }
    }

    // The place of the value read last.
    std::string Pointer() const { return Quote(FormatPointer(m_frames.size())); }

    // The place of a value that failed before the parser reported it: in an array, the element
    // after the last one reported.
    std::string PointerOfUnreportedValue() const {
        if (m_frames.empty() || m_frames.back().m_object) {
            return Pointer();
        }
        return Quote(FormatPointer(m_frames.size() - 1) + "/" +
                     std::to_string(m_frames.back().m_count));
    }

private:
    struct CFrame {
        bool m_object;
        std::set<std::string> m_keys;
        std::string m_at; // the member's name, or the element's index
        std::size_t m_count;
    };

    static std::string Quote(const std::string& pointer) {
        return QuoteText(pointer.empty() ? "/" : pointer);
    }

    std::string FormatPointer(std::size_t depth) const {
        std::string pointer;
        for (std::size_t level = 0; level < depth; ++level) {
            pointer += '/';
            for (const char c : m_frames[level].m_at) {
                pointer += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            }
        }
        return pointer;
    }

    void EnterElement() {
        if (!m_frames.empty() && !m_frames.back().m_object) {
            m_frames.back().m_at = std::to_string(m_frames.back().m_count++);
        }
    }

    std::vector<CFrame> m_frames;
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
    object.update(FormatJsonEntry(entry));
    return object;
}

json FormatJsonSectionName(const std::string& name) {
    json object = json::object();
    PutText(object, "name", name);
    return object;
}

namespace {
// The layout of nlohmann's dump(2), written piece by piece into one buffer: a whole profile never
// stands as one json tree, whose nodes cost many times its text and whose destruction allocates
// (so that memory running out there would end the process).
class CJsonTextWriter {
public:
    explicit CJsonTextWriter(std::string& out) : m_out(out) {}

    void Indent(std::size_t depth) { m_out.append(2 * depth, ' '); }

    void Value(std::size_t depth, const json& value) {
        switch (value.type()) {
        case json::value_t::string:
            AppendJsonString(value.get_ref<const std::string&>(), &m_out);
            break;
        case json::value_t::number_integer:
            Integer(value.get<std::int64_t>());
            break;
        case json::value_t::object:
        case json::value_t::array:
            Container(depth, value);
            break;
        default:
            m_out += value.dump();
            break;
        }
    }

    // A field with a text value, or its hex form when the text is not UTF-8; then "," unless
    // last, and the line's end.
    void TextField(std::size_t depth, std::string_view field, std::string_view text, bool last) {
        if (IsValidUtf8(text)) {
            Key(depth, field);
            AppendJsonString(text, &m_out);
        } else {
            Key(depth, std::string(field) + "_hex");
            HexString(text);
        }
        EndField(last);
    }

    void Entry(std::size_t depth, const CProfileEntry& entry, bool last) {
        Indent(depth);
        m_out += "{\n";
        TextField(depth + 1, "key", entry.m_key, false);
        Key(depth + 1, "kind");
        AppendJsonString(NameEntryKind(entry.m_kind), &m_out);
        EndField(false);
        switch (entry.m_kind) {
        case EEntryKind::Text:
            TextField(depth + 1, "value", entry.m_bytes, true);
            break;
        case EEntryKind::Integer:
            Key(depth + 1, "value");
            Integer(entry.m_integer);
            EndField(true);
            break;
        case EEntryKind::Bytes:
            Key(depth + 1, "value");
            HexString(entry.m_bytes);
            EndField(true);
            break;
        }
        Indent(depth);
        m_out += last ? "}\n" : "},\n";
    }

    // The section's object, its opening brace where the caller stands.
    void Section(std::size_t depth, const CProfileSection& section) {
        m_out += "{\n";
        TextField(depth + 1, "name", section.m_name, false);
        Key(depth + 1, "entries");
        if (section.m_entries.empty()) {
            m_out += "[]\n";
        } else {
            m_out += "[\n";
            for (std::size_t at = 0; at < section.m_entries.size(); ++at) {
                Entry(depth + 2, section.m_entries[at], at + 1 == section.m_entries.size());
            }
            Indent(depth + 1);
            m_out += "]\n";
        }
        Indent(depth);
        m_out += '}';
    }

private:
    void Key(std::size_t depth, std::string_view field) {
        Indent(depth);
        AppendJsonString(field, &m_out);
        m_out += ": ";
    }
    void EndField(bool last) { m_out += last ? "\n" : ",\n"; }

    void HexString(std::string_view bytes) {
        m_out += '"';
        AppendHexBytes(bytes, &m_out);
        m_out += '"';
    }
    void Integer(std::int64_t value) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
        m_out.append(digits, end.ptr);
    }

    // An object or an array, its members one a line; an empty one as {} or [].
    void Container(std::size_t depth, const json& value) {
        const bool object = value.is_object();
        if (value.empty()) {
            m_out += object ? "{}" : "[]";
            return;
        }
        m_out += object ? "{\n" : "[\n";
        std::size_t left = value.size();
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (object) {
                Key(depth + 1, member.key());
            } else {
                Indent(depth + 1);
            }
            Value(depth + 1, member.value());
            EndField(--left == 0);
        }
        Indent(depth);
        m_out += object ? '}' : ']';
    }

    std::string& m_out;
};
} // namespace

std::string FormatJsonSection(const CProfileSection& section) {
    std::string text;
    CJsonTextWriter(text).Section(0, section);
    return text + "\n";
}

void AppendJsonProfileSection(const CProfileSection& section, bool first, std::string* text) {
    *text += first ? "{\n  \"sections\": [\n" : ",\n";
    CJsonTextWriter writer(*text);
    writer.Indent(2);
    writer.Section(2, section);
}

std::string_view JsonProfileEnd(bool anySection) {
    return anySection ? "\n  ]\n}\n" : "{\n  \"sections\": []\n}\n";
}

std::string FormatJsonProfile(const CProfileContent& content) {
    std::string text;
    for (const CProfileSection& section : content.m_sections) {
        AppendJsonProfileSection(section, &section == &content.m_sections.front(), &text);
    }
    return text.append(JsonProfileEnd(!content.m_sections.empty()));
}

std::string FormatJsonText(const json& value) {
    std::string text;
    CJsonTextWriter(text).Value(0, value);
    return text + "\n";
}

CProfileContent ParseJsonProfile(std::string_view text) {
    CJsonPlace place;
    json document;
    try {
        document = json::parse(text.begin(), text.end(),
                               [&place](int, json::parse_event_t event, json& parsed) {
                                   place.Step(event, parsed);
                                   return true;
                               });
    } catch (const json::parse_error& problem) {
        const std::size_t at = std::min<std::size_t>(problem.byte, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        Fail("line " + std::to_string(line) + ": not json: " + problem.what());
    } catch (const json::out_of_range& problem) {
        // A number beyond what a double holds (1e999): the parser says so without a place.
        Fail("not json as imported: a number out of range at " + place.PointerOfUnreportedValue() +
             " (" + problem.what() + ")");
    }
    CJsonReader reader;
    CProfileContent content;
    if (!reader.Content(document, &content)) {
        Fail(reader.m_error);
    }
    CheckProfileContent(content);
    return content;
}

} // namespace qaxutils
