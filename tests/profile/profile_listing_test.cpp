#include "profile_test_support.h"
#include "support/file_text.h"

#include <algorithm>
#include <cctype>

namespace qaxutils {
namespace {

class ListingTest : public ProfileTest {
protected:
    // ReadSection into texts; the result and the count stored.
    LONG List(const char* section, std::vector<std::string>* texts, LONG* count = nullptr) {
        BYTE* list = nullptr;
        const LONG result = m_profile.ReadSection(section, m_file.c_str(), &list, count);
        const CByteArrayOwner owner(list);
        *texts = list != nullptr ? ListTexts(list) : std::vector<std::string>{};
        return result;
    }

    LONG Names(std::vector<std::string>* texts) {
        BYTE* list = nullptr;
        const LONG result = m_profile.ReadSectionNames(&list, m_file.c_str());
        const CByteArrayOwner owner(list);
        *texts = list != nullptr ? ListTexts(list) : std::vector<std::string>{};
        return result;
    }

    void WriteRawFile(const std::string& text) { WriteFileText(m_file, text); }

    static std::string IntLine(const std::string& key, LONG value) {
        Bytes block(16, 0);
        for (std::size_t i = 0; i < 4; ++i) {
            block[i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
        }
        return ExpectedHexName(key + "_TFI_INT") + "=" +
               StructEncoding(EncipherWithKeyText(kTestKeyText, block)) + "\r\n";
    }
};

TEST_F(ListingTest, ListsStructAndIntegerEntriesButNotSizeKeys) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("Uninstall", "Count", -5, m_file.c_str()), 0);
    std::vector<std::string> texts;
    LONG count = 0;
    // The count is the whole list's length up to its closing zero byte.
    EXPECT_EQ(List("Uninstall", &texts, &count), 29);
    EXPECT_EQ(count, 29);
    EXPECT_EQ(texts, (std::vector<std::string>{"Caption=Remove now?", "Count=-5"}));
    // The count out-parameter may be left out.
    EXPECT_EQ(List("Uninstall", &texts), 29);
}

TEST_F(ListingTest, OneKeyNameWithBothKindsAndTheEmptyKeyName) {
    ASSERT_NE(m_profile.WriteString("S", "Both", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Both", 3, m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteString("S", "", "nameless", m_file.c_str()), 0);
    std::vector<std::string> texts;
    EXPECT_GT(List("S", &texts), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"Both=text", "Both=3", "=nameless"}));
}

TEST_F(ListingTest, SectionNames) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "x", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("A longer section name", "Count", 1, m_file.c_str()), 0);
    std::vector<std::string> texts;
    EXPECT_EQ(Names(&texts), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"Uninstall", "A longer section name"}));
}

TEST_F(ListingTest, MissingFileGivesEmptyLists) {
    std::vector<std::string> texts = {"stale"};
    LONG count = 55;
    EXPECT_EQ(List("S", &texts, &count), 0);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(count, 0);
    texts = {"stale"};
    EXPECT_EQ(Names(&texts), 1);
    EXPECT_TRUE(texts.empty());
}

TEST_F(ListingTest, MissingArguments) {
    ASSERT_NE(m_profile.WriteInt("S", "Count", 1, m_file.c_str()), 0);
    BYTE* list = nullptr;
    LONG count = 55;
    EXPECT_EQ(m_profile.ReadSection(nullptr, m_file.c_str(), &list, &count), -1);
    EXPECT_EQ(m_profile.ReadSection("", m_file.c_str(), &list, &count), -1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(m_profile.ReadSection("S", m_file.c_str(), nullptr, &count), 0);
    EXPECT_EQ(m_profile.ReadSection("S", nullptr, &list, &count), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 55);
    EXPECT_EQ(m_profile.ReadSectionNames(nullptr, m_file.c_str()), 0);
    EXPECT_EQ(m_profile.ReadSectionNames(&list, nullptr), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ListingTest, PlainNamesInTheFileFailTheListingAfterHandingOutWhatCameBefore) {
    // "Settings": 8 characters are 4 digit pairs, not a 16-byte block.
    WriteRawFile("[" + ExpectedHexName("First") + "]\r\n" + IntLine("One", 1) + "Plain=1\r\n" +
                 "[Settings]\r\nx=1\r\n");
    std::vector<std::string> texts;
    EXPECT_EQ(Names(&texts), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"First"});
    EXPECT_EQ(List("First", &texts), -1);
    EXPECT_EQ(texts, std::vector<std::string>{"One=1"});
}

TEST_F(ListingTest, PassesOverLinesThatAreNoReadableEntry) {
    const std::string header = "[" + ExpectedHexName("S") + "]\r\n";
    WriteRawFile(header + "a line without an equals sign\r\n" + ExpectedHexName("NoSuffix") +
                 "=1\r\n" +                                           // no "_TFI_" in the name
                 ExpectedHexName("Lonely_TFI_SIZE") + "=4\r\n" +      // size key alone
                 ExpectedHexName("Lonely_TFI_STRUCT") + "=0011\r\n" + // and a damaged block
                 ExpectedHexName("Bad_TFI_INT") + "=00\r\n" +         // unreadable integer
                 IntLine("Good", 12));
    std::vector<std::string> texts;
    EXPECT_EQ(List("S", &texts), 8);
    EXPECT_EQ(texts, std::vector<std::string>{"Good=12"});
}

// Every value is read through the key name enciphered anew, also where a line's own name deciphers
// to that key name but is not what enciphering it gives (bytes after its zero byte, a block more,
// an upper-case spelling, a size key after its block): such a line lists the entry's value.
TEST_F(ListingTest, LinesOfOtherSpellingsListTheValueUnderTheKeyName) {
    const auto spelling = [](const std::string& name, Bytes tail) {
        Bytes plain = BytesOf(name);
        plain.push_back(0);
        plain.insert(plain.end(), tail.begin(), tail.end());
        return LowerHex(EncipherWithKeyText(kTestKeyText, PadToBlocks(plain)));
    };
    const auto structLine = [](const std::string& name, const std::string& text) {
        Bytes block = PadToBlocks(BytesOf(text + std::string(2, '\0')));
        return name + "=" + StructEncoding(EncipherWithKeyText(kTestKeyText, block)) + "\r\n";
    };
    std::string upper = ExpectedHexName("K_TFI_STRUCT");
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    WriteRawFile(
        "[" + ExpectedHexName("S") + "]\r\n" +
        structLine(ExpectedHexName("K_TFI_STRUCT"), "right") + ExpectedHexName("K_TFI_SIZE") +
        "=7\r\n" + structLine(spelling("K_TFI_STRUCT", {1, 2}), "garbage tail") +
        structLine(spelling("K_TFI_STRUCT", Bytes(20, 0)), "one block more") +
        structLine(upper, "right") + IntLine("N", 5) + spelling("N_TFI_INT", {9}) + "=00\r\n");
    std::vector<std::string> texts;
    EXPECT_GT(List("S", &texts), 0);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"K=right", "K=right", "K=right", "K=right", "N=5", "N=5"}));
}

// A value is taken from its own line only where a read through the name would find that line:
// an earlier line of the same name in another case is what the read finds, for the struct, the
// integer and the size key alike.
TEST_F(ListingTest, AnEarlierLineOfTheNameInAnotherCaseGivesTheValue) {
    const auto upper = [](std::string name) {
        for (char& c : name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return name;
    };
    const auto structLine = [](const std::string& name, const std::string& text) {
        Bytes block = PadToBlocks(BytesOf(text + std::string(2, '\0')));
        return name + "=" + StructEncoding(EncipherWithKeyText(kTestKeyText, block)) + "\r\n";
    };
    const std::string intLine = IntLine("N", 5);
    WriteRawFile("[" + ExpectedHexName("S") + "]\r\n" +
                 structLine(upper(ExpectedHexName("K_TFI_STRUCT")), "first!") +
                 ExpectedHexName("K_TFI_SIZE") + "=8\r\n" +
                 structLine(ExpectedHexName("K_TFI_STRUCT"), "second") + upper(intLine) +
                 IntLine("N", 6) + upper(ExpectedHexName("L_TFI_SIZE")) + "=8\r\n" +
                 ExpectedHexName("L_TFI_SIZE") + "=3\r\n" +
                 structLine(ExpectedHexName("L_TFI_STRUCT"), "whole!"));
    std::vector<std::string> texts;
    EXPECT_GT(List("S", &texts), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"K=first!", "K=first!", "N=5", "N=5", "L=whole!"}));
}

TEST_F(ListingTest, LongKeyNamesAndValuesAreListedWhole) {
    const struct {
        const char* m_name;
        std::string m_key;
        std::string m_value;
    } kCases[] = {
        {"value text of 259 bytes", "K", std::string(259, 'v')},
        {"value text of 260 bytes", "K", std::string(260, 'v')},
        {"value text of 5,000 bytes", "K", std::string(5000, 'v')},
        {"key name of 244 bytes", std::string(244, 'k'), "v"},
        {"key name of 510 bytes, the longest a struct entry takes", std::string(510, 'k'), "v"},
    };
    for (const auto& c : kCases) {
        m_file = m_folder.File("long-" + std::to_string(&c - kCases) + ".ini");
        ASSERT_NE(m_profile.WriteInt("S", "First", 1, m_file.c_str()), 0);
        ASSERT_NE(m_profile.WriteString("S", c.m_key.c_str(), c.m_value.c_str(), m_file.c_str()),
                  0);
        std::vector<std::string> texts;
        const std::string pair = c.m_key + "=" + c.m_value;
        EXPECT_EQ(List("S", &texts), static_cast<LONG>(8 + pair.size() + 1)) << c.m_name;
        EXPECT_EQ(texts, (std::vector<std::string>{"First=1", pair})) << c.m_name;
    }
}

TEST_F(ListingTest, IntegerKeyNamesMayBeThreeBytesLonger) {
    m_file = m_folder.File("int.ini");
    const std::string key(513, 'k');
    ASSERT_NE(m_profile.WriteInt("S", key.c_str(), 4, m_file.c_str()), 0);
    std::vector<std::string> texts;
    EXPECT_EQ(List("S", &texts), static_cast<LONG>(key.size() + 3));
    EXPECT_EQ(texts, std::vector<std::string>{key + "=4"});
}

TEST_F(ListingTest, ListsGrowPastTheirFirstBuffers) {
    // Each section name stands as 32 digits and a zero byte: 33 bytes. 62 names fill 2,046
    // characters, what the platform also returns for a cut list of 2,048 bytes.
    for (int sections : {61, 62, 63, 124, 125, 260}) {
        m_file = m_folder.File("names-" + std::to_string(sections) + ".ini");
        std::string text;
        std::vector<std::string> expected;
        for (int i = 0; i < sections; ++i) {
            expected.push_back("S" + std::to_string(1000 + i));
            text += "[" + ExpectedHexName(expected.back()) + "]\r\n";
        }
        WriteRawFile(text);
        std::vector<std::string> texts;
        EXPECT_EQ(Names(&texts), 1) << sections;
        EXPECT_EQ(texts, expected) << sections;
    }
    // Each integer entry's line is 67 characters and a zero byte.
    for (int entries : {30, 31, 60, 61, 130}) {
        m_file = m_folder.File("entries-" + std::to_string(entries) + ".ini");
        std::string text = "[" + ExpectedHexName("S") + "]\r\n";
        std::vector<std::string> expected;
        for (int i = 0; i < entries; ++i) {
            const std::string key = "K" + std::to_string(100 + i);
            text += IntLine(key, i);
            expected.push_back(key + "=" + std::to_string(i));
        }
        WriteRawFile(text);
        std::vector<std::string> texts;
        EXPECT_GT(List("S", &texts), 0) << entries;
        EXPECT_EQ(texts, expected) << entries;
    }
}

TEST_F(ListingTest, RepeatedStructLinesAreEachListedAlthoughThePairsOutgrowTheLines) {
    // Every repeated struct line is listed through its key name, which finds the first line's
    // value: 40 short lines list 40 pairs of 1,008 bytes, far more than the section's lines.
    const std::string value(1000, 'v');
    ASSERT_NE(m_profile.WriteString("S", "Caption", value.c_str(), m_file.c_str()), 0);
    std::string repeats;
    for (int i = 0; i < 40; ++i) {
        repeats += ExpectedHexName("Caption_TFI_STRUCT") + "=00\r\n";
    }
    WriteRawFile(ReadFileText(m_file) + repeats);
    std::vector<std::string> texts;
    LONG count = 0;
    const std::string pair = "Caption=" + value;
    EXPECT_EQ(List("S", &texts, &count), static_cast<LONG>(41 * (pair.size() + 1)));
    EXPECT_EQ(count, static_cast<LONG>(41 * (pair.size() + 1)));
    ASSERT_EQ(texts.size(), 41u);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), pair), 41);
}

TEST_F(ListingTest, WrongKeyFindsNoSection) {
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    CEncryptedProfile other;
    ASSERT_EQ(other.m_cipherHolder.SetKeyFromText(kOtherKeyText, 128), S_OK);
    BYTE* list = nullptr;
    LONG count = 55;
    EXPECT_EQ(other.ReadSection("S", m_file.c_str(), &list, &count), 0);
    const CByteArrayOwner owner(list);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ListTexts(list).empty());
    EXPECT_EQ(count, 0);
}

} // namespace

} // namespace qaxutils
