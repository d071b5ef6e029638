// The ini and json forms of a profile give back exactly the entries they were made from, for
// names and values of any bytes the format can hold, and name the line of what they refuse.
#include "profile_ini_form.h"
#include "profile_json_form.h"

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
