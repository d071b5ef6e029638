// A whole write's lines merged into a text in one pass give what writing them one by one gives,
// byte for byte, and a replace what removing every named section first gives.
#include "platform/posix/profile/engine/profile_line_batch.h"
#include "support/odd_profile_texts.h"
#include "support/profile_text_layout.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

using profile_engine::CProfileLineBatch;
using profile_engine::CProfileText;
using profile_engine::ELineMerge;
using namespace std::string_view_literals;

// Owned strings rather than C strings, so that a row can hold a NUL byte. The removal tables leave
// m_value empty, and RemovedInTurn does not look at it.
struct SLine {
    std::string m_section;
    std::string m_key;
    std::string m_value;
};

// Opens a section only where the name differs from the line before, so neighbouring lines share
// one section, while A, New, A would open A twice. The comparison is exact: "a" after "A" opens
// another. The test for an empty batch makes the first line open its section even if its name
// equals the initial empty string.
CProfileLineBatch BatchOf(const std::vector<SLine>& lines) {
    CProfileLineBatch batch;
    std::string section;
    for (const SLine& line : lines) {
        if (line.m_section != section || batch.Sections().empty()) {
            EXPECT_EQ(batch.BeginSection(line.m_section), 0);
            section = line.m_section;
        }
        EXPECT_EQ(batch.AddLine(line.m_key, line.m_value), 0);
    }
    return batch;
}

// What the platform's writes give, one line after another.
std::optional<std::string> WrittenInTurn(std::string_view text, const std::vector<SLine>& lines,
                                         ELineMerge how) {
    CProfileText written{std::string(text)};
    bool changed = false;
    if (how == ELineMerge::kReplace) {
        // The index moves on only past a nameless section, which a replace keeps. After a removal
        // the next section has taken the same index, so stepping on would skip it.
        for (std::size_t i = 0; i < written.Sections().size();) {
            if (written.Sections()[i].m_nameLength == 0) {
                ++i;
            } else {
                changed |= written.RemoveSection(written.NameOf(written.Sections()[i]));
            }
        }
    }
    for (const SLine& line : lines) {
        changed |= written.SetValue(line.m_section, line.m_key, line.m_value);
    }
    // No text at all, rather than an equal text, stands for "nothing changed". With kReplace and
    // no lines, removing one named section already counts as a change.
    return changed ? std::optional<std::string>(written.Text()) : std::nullopt;
}

TEST(ProfileLineBatch, MergingIsWritingEachLineInTurn) {
    // The batches cover an empty write, names in another case, new sections before and between
    // existing ones, a return to an earlier section, and padded or empty keys.
    const std::vector<std::vector<SLine>> kBatches = {
        {},
        {{"A", "k", "1"}},
        {{"A", "k", "changed"}, {"A", "new", "v"}, {"A", "other", "w"}},
        {{"a", "K", "case"}, {"B", "x", "2"}, {"B", "y", "3"}},
        {{"New", "key", "v"}, {"A", "k", "after new"}, {"Newer", "k", "v"}, {"C", "z", "9"}},
        {{"B", "new", "v"}, {"A", " spaced ", " value "}, {"A", "", "empty key"}},
        {{"C", "k", "v"}, {"D", "k", "v"}},
    };
    for (const std::string_view text : kOddProfileTexts) {
        for (std::size_t i = 0; i < kBatches.size(); ++i) {
            for (const ELineMerge how : {ELineMerge::kMerge, ELineMerge::kReplace}) {
                const std::optional<std::string> merged =
                    MergeLineBatch(CProfileText{std::string(text)}, BatchOf(kBatches[i]), how);
                // Compares optionals, so a merge that hands back the unchanged text where the
                // writes in turn changed nothing fails too.
                EXPECT_EQ(merged, WrittenInTurn(text, kBatches[i], how))
                    << "text " << testing::PrintToString(std::string(text)) << ", batch " << i
                    << (how == ELineMerge::kReplace ? ", replacing" : ", merging");
            }
        }
    }
}

// Each key removed in turn, and a section that lost a line so and holds none left removed.
std::optional<std::string> RemovedInTurn(std::string_view text, const std::vector<SLine>& lines) {
    CProfileText removed{std::string(text)};
    bool changed = false;
    bool sectionLost = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        // Stays set over a run of lines of one section, so a last key that is not found does not
        // hide an earlier removal.
        sectionLost |= removed.RemoveKey(lines[at].m_section, lines[at].m_key);
        const CProfileText::CSection* section = removed.FindSection(lines[at].m_section);
        const bool last = at + 1 == lines.size() || lines[at + 1].m_section != lines[at].m_section;
        // Only a section emptied by this run goes. Removing k from "[A]\r\nk=1\r\n" takes the
        // header along, but on a bare "[A]\r\n" RemoveKey finds nothing and the header stays.
        if (last && sectionLost && section != nullptr && removed.Entries(*section).empty()) {
            removed.RemoveSection(lines[at].m_section);
        }
        changed |= sectionLost;
        // Cleared after the last line of a run, so that one section's loss is not charged to the
        // next.
        sectionLost = sectionLost && !last;
    }
    return changed ? std::optional<std::string>(removed.Text()) : std::nullopt;
}

TEST(ProfileLineBatch, RemovingIsRemovingEachKeyInTurn) {
    // Besides plain hits, the rows name keys in another case, a missing key, a section named New
    // and names padded with blanks.
    const std::vector<std::vector<SLine>> kRemovals = {
        {{"A", "k", ""}},
        {{"a", "K", ""}, {"B", "x", ""}},
        {{"A", "missing", ""}, {"New", "k", ""}},
        {{" A ", " k ", ""}, {"C", "z", ""}},
        {{"B", "k", ""}},
    };
    for (const std::string_view text : kOddProfileTexts) {
        for (std::size_t i = 0; i < kRemovals.size(); ++i) {
            EXPECT_EQ(MergeLineBatch(CProfileText{std::string(text)}, BatchOf(kRemovals[i]),
                                     ELineMerge::kRemove),
                      RemovedInTurn(text, kRemovals[i]))
                << "text " << testing::PrintToString(std::string(text)) << ", removals " << i;
        }
    }
}

TEST(ProfileLineBatch, RefusesWhatNoWriteTakes) {
    CProfileLineBatch batch;
    EXPECT_EQ(batch.AddLine("k", "v"), EINVAL) << "a line before any section";
    // The sv suffix keeps the length, so "a\0b" arrives with its NUL instead of ending at "a".
    for (const std::string_view section : {""sv, "  "sv, "a\r\nb"sv, "a\nb"sv, "a\0b"sv}) {
        EXPECT_EQ(batch.BeginSection(section), EINVAL) << testing::PrintToString(section);
    }
    ASSERT_EQ(batch.BeginSection("S"), 0);
    // The section field is blank because these lines all go to the section S begun above. A key
    // may not hold "=", a line break or NUL, nor start like a comment or, even after a blank, like
    // a header. A value may not hold a line break or NUL.
    const SLine kRefused[] = {
        {"", "a=b", "v"},
        {"", "a\rb", "v"},
        {"", "a\nb", "v"},
        {"", std::string("a\0b", 3), "v"},
        {"", ";k", "v"},
        {"", " [k", "v"},
        {"", "k", "a\r"},
        {"", "k", "a\nb"},
        {"", "k", std::string("\0", 1)},
    };
    for (const SLine& line : kRefused) {
        EXPECT_EQ(batch.AddLine(line.m_key, line.m_value), EINVAL)
            << testing::PrintToString(line.m_key) << "=" << testing::PrintToString(line.m_value);
    }
    // BeginSection("S") has succeeded by now, yet the text is empty: the header appears only with
    // the first line accepted.
    EXPECT_TRUE(batch.Text().empty()) << "a refused line adds nothing, nor its section's header";
    // An "=" is refused in a key but allowed in a value, since the first one on the line ends the
    // key.
    EXPECT_EQ(batch.AddLine("k", "a=b"), 0);
    EXPECT_EQ(batch.Text(), "[S]\r\nk=a=b\r\n");
}

} // namespace
} // namespace qaxutils
