// Edits of a parsed profile text move its tables and index along: the result is what parsing the
// new text gives, byte for byte and name for name.
#include "support/odd_profile_texts.h"
#include "support/profile_text_layout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using qaxutils::profile_engine::CProfileText;
using namespace std::string_view_literals;

using CEdit = std::function<bool(CProfileText&)>;

CEdit Set(std::string section, std::string key, std::string value) {
    return [=](CProfileText& text) { return text.SetValue(section, key, value); };
}
CEdit RemoveKey(std::string section, std::string key) {
    return [=](CProfileText& text) { return text.RemoveKey(section, key); };
}
CEdit RemoveSection(std::string section) {
    return [=](CProfileText& text) { return text.RemoveSection(section); };
}

TEST(ProfileTextEdit, EveryEditGivesWhatParsingTheNewTextGives) {
    const std::vector<CEdit> kEdits = {
        Set("A", "k", "changed"),  Set("a", "K", "1"),        Set("A", "new", "v"),
        Set("B", "new", "v"),      Set("C", "k", "v"),        Set("New", "key", "v"),
        Set(" A ", " k ", "  sp"), Set("A", "", "empty key"), RemoveKey("A", "k"),
        RemoveKey("a", "K"),       RemoveKey("B", "x"),       RemoveKey("C", "z"),
        RemoveKey("A", "missing"), RemoveSection("A"),        RemoveSection("b"),
        RemoveSection("C"),        RemoveSection("missing"),
    };
    for (const std::string_view text : kOddProfileTexts) {
        // Each edit alone, and all of them in a row on one text.
        CProfileText chained{std::string(text)};
        for (std::size_t i = 0; i < kEdits.size(); ++i) {
            CProfileText edited{std::string(text)};
            kEdits[i](edited);
            EXPECT_TRUE(SameProfileLayout(edited, CProfileText(edited.Text())))
                << "text " << testing::PrintToString(std::string(text)) << ", edit " << i;
            kEdits[i](chained);
            kEdits[(i + 5) % kEdits.size()](chained);
            EXPECT_TRUE(SameProfileLayout(chained, CProfileText(chained.Text())))
                << "text " << testing::PrintToString(std::string(text)) << ", chain to " << i;
        }
    }
}

// The zero bytes stay where they were, after every line, whatever the edit.
TEST(ProfileTextEdit, TrailingZeroBytesStayLast) {
    struct SCase {
        CEdit m_edit;
        std::string_view m_after;
    };
    const SCase kCases[] = {
        {Set("N", "n", "1"), "[A]\r\nk=1\r\n[N]\r\nn=1\r\n\0\0"sv},
        {Set("A", "j", "2"), "[A]\r\nk=1\r\nj=2\r\n\0\0"sv},
        {Set("A", "k", "3"), "[A]\r\nk=3\r\n\0\0"sv},
        {RemoveKey("A", "k"), "[A]\r\n\0\0"sv},
        {RemoveSection("A"), "\0\0"sv},
    };
    for (const SCase& test : kCases) {
        CProfileText text{std::string("[A]\r\nk=1\r\n\0\0"sv)};
        EXPECT_TRUE(test.m_edit(text));
        EXPECT_EQ(text.Text(), test.m_after);
    }
    CProfileText unended{std::string("[A]\r\nk=1\0"sv)};
    EXPECT_EQ(unended.FindValue("A", "k"), "1");
    EXPECT_TRUE(Set("N", "n", "1")(unended));
    EXPECT_EQ(unended.Text(), "[A]\r\nk=1\r\n[N]\r\nn=1\r\n\0"sv);
}

TEST(ProfileTextEdit, RemovingAKeyBringsItsNextLineInTheSectionToLight) {
    CProfileText text{std::string("[A]\r\nk=1\r\nK=2\r\n[B]\r\nk=3\r\n")};
    ASSERT_TRUE(text.RemoveKey("A", "k"));
    EXPECT_EQ(text.FindValue("A", "k"), "2");
    ASSERT_TRUE(text.RemoveKey("A", "k"));
    EXPECT_FALSE(text.FindValue("A", "k"));
    EXPECT_EQ(text.FindValue("B", "k"), "3");
    EXPECT_FALSE(text.RemoveKey("A", "k"));
}

} // namespace

} // namespace qaxutils
