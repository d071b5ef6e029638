// The ini and json forms of a profile give back exactly the entries they were made from, for
// names and values of any bytes the format can hold, and name the line of what they refuse.
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "text_escapes.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

std::string AllBytesFrom(int first) {
    std::string bytes;
    for (int value = first; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

CProfileContent TrickyContent() {
    const std::string everyTextByte = AllBytesFrom(1);
    CProfileContent content;
    content.m_sections.push_back({"Uninstall",
                                  {{"Caption", EEntryKind::Text, "Remove now?", 0, 0},
                                   {"Caption", EEntryKind::Integer, {}, -2147483647 - 1, 0},
                                   {"", EEntryKind::Text, "", 0, 0},
                                   {" blank edges ", EEntryKind::Text, "  ", 0, 0},
                                   {"Every byte", EEntryKind::Bytes, AllBytesFrom(0), 0, 0},
                                   {"Every text byte", EEntryKind::Text, everyTextByte, 0, 0}}});
    for (const std::string& name :
         {std::string("[x]"), std::string("a=b"), std::string("#c"), std::string(";d"),
          std::string("q\"uote\\"), std::string("\xc3\xa9t\xc3\xa9"), std::string("\xff\xfe"),
          std::string("tab\tand\nline"), everyTextByte}) {
        content.m_sections.push_back({name, {{name, EEntryKind::Integer, {}, 2147483647, 0}}});
    }
    return content;
}

TEST(ProfileForms, BothFormsGiveBackEveryEntryExactly) {
    const CProfileContent content = TrickyContent();
    const CProfileContent fromIni = ParseIniProfile(FormatIniProfile(content));
    EXPECT_EQ(fromIni, content) << FormatIniProfile(fromIni);
    const CProfileContent fromJson = ParseJsonProfile(FormatJsonProfile(content));
    EXPECT_EQ(fromJson, content) << FormatJsonProfile(fromJson);
}

// The json writer is nlohmann's dump, but for DEL and the C1 characters, which it leaves as they
// stand and the tool writes as \u00XX so that no text steers the terminal.
TEST(ProfileForms, JsonTextsAreWrittenAsTheLibraryDumpsThemButForTerminalControls) {
    for (char32_t code = 1; code < 0x100; ++code) {
        const std::string character = code < 0x80
                                          ? std::string(1, static_cast<char>(code))
                                          : std::string{static_cast<char>(0xC0 | (code >> 6)),
                                                        static_cast<char>(0x80 | (code & 0x3F))};
        for (const std::string& text :
             {character, "plain " + character, character + " plain", "a" + character + "b"}) {
            std::string expected = nlohmann::json(text).dump();
            if (code == 0x7F || (code >= 0x80 && code <= 0x9F)) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
                expected.replace(expected.find(character), character.size(), escape);
            }
            std::string written;
            AppendJsonString(text, &written);
            EXPECT_EQ(written, expected) << "U+" << std::hex << static_cast<unsigned>(code);
        }
    }
    const nlohmann::ordered_json value = {
        {"name", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \"q\" \\"},
        {"entries", nlohmann::ordered_json::array({{{"value", -2147483647 - 1}}, {{"n", 7}}})},
        {"empty", nlohmann::ordered_json::array()},
        {"none", nlohmann::ordered_json::object()}};
    EXPECT_EQ(FormatJsonText(value), value.dump(2) + "\n");
}

TEST(ProfileForms, RefusalsNameTheirLine) {
    const struct {
        const char* m_text;
        const char* m_message;
    } cases[] = {
        {"[S]\ntext A = \"open", "line 2: the quoted text has no closing \""},
        {"[S]\ntext A = \"\\x4\"", "line 2: \\x takes two hex digits"},
        {"[S]\ntext A = unquoted", "line 2: a text is written in double quotes"},
        {"[S]\ninteger A = 1 2", "line 2: an integer is"},
        {"[S]\ninteger A = +", "line 2: an integer is"},
        {"[S]\nbytes A = 0 1", "line 2: bytes are pairs"},
        {"[S]\ntext A = \"a\" tail", "line 2: unexpected text after the value"},
        {"[S]\ntext \"A\" \"a\"", "line 2: expected = after the key name"},
        {"\n\n[S] x", "line 3: a section header is [NAME] alone on its line"},
        {"[S]\ntext a b\\c = \"\"", "line 2: the name \"a b\\\\c\" must be written in quotes"},
        {"[\"\"]\ntext A = \"a\"", "line 2: text entry \"A\" of section \"\": a section name"},
        {"[S]\ninteger I = 1\n[S]\ninteger I = 2", "line 4: integer entry \"I\""},
        // The first repeat in file order is named, and a refused entry before it comes first.
        {"[S]\ntext B = \"\"\ntext A = \"\"\ntext B = \"\"\ntext A = \"\"",
         "line 4: text entry \"B\" of section \"S\": the struct"},
        {"[S]\ntext A = \"\"\nbytes A = 00", "line 3: bytes entry \"A\""},
        {"[S]\ntext A = \"\"\ninteger x_TFI_y = 1\ntext A = \"\"", "line 3: integer entry"},
    };
    for (const auto& refused : cases) {
        try {
            ParseIniProfile(refused.m_text);
            ADD_FAILURE() << refused.m_text << " was taken";
        } catch (const CCommandFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find(refused.m_message), std::string::npos)
                << refused.m_text << " gave: " << failure.what();
        }
    }
}

} // namespace
} // namespace qaxutils
