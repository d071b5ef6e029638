// A whole profile written in one step gives the file that writing each entry through the profile
// gives, and a read that takes the names it has just enciphered as known, checking values
// without deciphering them, finds the same lines unreadable as a read that deciphers everything.
#include "known_hex_names.h"
#include "platform/profile_transaction.h"
#include "platform/win32.h"
#include "profile/values/block_transfer.h"
#include "profile_content_writing.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "whole_profile_reading.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr char kKeyText[] = "00112233445566778899aabbccddeeff";
constexpr char kOtherKeyText[] = "ffeeddccbbaa99887766554433221100";

using EMode = CProfileWholeWrite::EMode;

CProfileContent Content() {
    std::string everyByte;
    for (int value = 0; value < 256; ++value) {
        everyByte += static_cast<char>(value);
    }
    CProfileContent content;
    content.m_sections.push_back({"Uninstall",
                                  {{"Caption", EEntryKind::Text, "Remove now?", 0, 0},
                                   {"Caption", EEntryKind::Integer, {}, -2147483647 - 1, 0},
                                   {"", EEntryKind::Text, "", 0, 0},
                                   {"Zero", EEntryKind::Integer, {}, 0, 0},
                                   {"Sixteen", EEntryKind::Bytes, std::string(16, '\x7f'), 0, 0},
                                   {"Every byte", EEntryKind::Bytes, everyByte, 0, 0}}});
    content.m_sections.push_back({"Empty", {}});
    content.m_sections.push_back({"a=b\n[c]", {{";d", EEntryKind::Text, "e\r\nf", 0, 0}}});
    return content;
}

// What the profile's own writes leave, one entry after another, in one transaction.
void WriteEachEntry(CEncryptedProfile& profile, const CProfileContent& content,
                    const std::string& file, EMode mode) {
    CProfileWriteTransaction transaction(file.c_str());
    if (mode == EMode::kReplace) {
        std::vector<char> names(1 << 16);
        GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()),
                                       file.c_str());
        for (const char* name = names.data(); *name != '\0'; name += std::strlen(name) + 1) {
            ASSERT_TRUE(WritePrivateProfileStringA(name, nullptr, nullptr, file.c_str()));
        }
    }
    for (const CProfileSection& section : content.m_sections) {
        for (const CProfileEntry& entry : section.m_entries) {
            ASSERT_TRUE(WriteProfileEntry(profile, section.m_name, entry, file));
        }
    }
    ASSERT_TRUE(transaction.Commit());
}

class ProfileContentWriting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_profile.m_cipherHolder.SetKeyFromText(kKeyText, 128), S_OK);
        ASSERT_EQ(m_other.m_cipherHolder.SetKeyFromText(kOtherKeyText, 128), S_OK);
    }

    // A profile that holds entries of its own, some of the content's names with other values,
    // a line under another key, a line without "=" and no line break at its end.
    std::string ExistingProfile() {
        CProfileContent before;
        before.m_sections.push_back({"Uninstall",
                                     {{"Caption", EEntryKind::Text, "Old caption", 0, 0},
                                      {"Zero", EEntryKind::Integer, {}, 0, 0},
                                      {"Kept", EEntryKind::Text, "kept", 0, 0}}});
        before.m_sections.push_back({"Other", {{"x", EEntryKind::Integer, {}, 7, 0}}});
        const std::string file = m_folder.File("existing.ini");
        WriteEachEntry(m_profile, before, file, EMode::kMerge);
        WriteEachEntry(m_other, before, file, EMode::kMerge);
        return ReadFileText(file) + "no equals sign";
    }

    CTempDir m_folder;
    CEncryptedProfile m_profile;
    CEncryptedProfile m_other;
};

TEST_F(ProfileContentWriting, AWholeWriteIsEveryEntryWrittenInTurn) {
    const CProfileContent content = Content();
    for (const std::string& start : {std::string(), ExistingProfile()}) {
        for (const EMode mode : {EMode::kMerge, EMode::kReplace}) {
            const std::string inTurn = m_folder.File("in-turn.ini");
            const std::string whole = m_folder.File("whole.ini");
            std::remove(inTurn.c_str());
            std::remove(whole.c_str());
            if (!start.empty()) {
                WriteFileText(inTurn, start);
                WriteFileText(whole, start);
            }
            WriteEachEntry(m_profile, content, inTurn, mode);
            ASSERT_TRUE(WriteProfileContent(m_profile, content, whole, whole, mode));
            EXPECT_EQ(ReadFileText(whole), ReadFileText(inTurn))
                << (start.empty() ? "a new file" : "an existing profile")
                << (mode == EMode::kReplace ? ", replaced" : ", merged");
        }
    }
}

TEST_F(ProfileContentWriting, NamesJustEncipheredAreKnownInEitherCaseAndInAnyOrder) {
    CKnownHexNames known;
    CProfileContentWrite write(m_profile, Content(), "f", m_folder.File("unwritten.ini"),
                               EMode::kReplace, &known);
    CBlockBuffers buffers;
    const auto decode = [&](const std::string& name) {
        const CHexName hex = EncodeHexName(m_profile.m_cipherHolder, name.c_str());
        return std::string(hex.Text());
    };
    const std::string later = decode("Every byte_TFI_STRUCT");
    const std::string first = decode("Uninstall");
    for (const std::string& digits : {later, first, later}) {
        const std::optional<CDecodedNameView> name = known.Find(digits);
        ASSERT_TRUE(name) << digits;
        const CDecodedNameView deciphered =
            DecodeHexNameInto(m_profile.m_cipherHolder, digits.data(), digits.size(),
                              buffers.m_enciphered, buffers.m_plain);
        EXPECT_EQ(std::string(name->m_text, name->m_length),
                  std::string(deciphered.m_text, deciphered.m_length));
        EXPECT_TRUE(name->m_canonical);
    }
    std::string upper = first;
    for (char& digit : upper) {
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    }
    EXPECT_TRUE(known.Find(upper));
    EXPECT_FALSE(known.Find(decode("Never written")));
    EXPECT_FALSE(known.Find(later.substr(0, 32))) << "a name's first block alone";
    EXPECT_FALSE(known.Find("not digits at all"));
}

TEST_F(ProfileContentWriting, AReadOfKnownNamesWithoutValuesFindsTheSameUnreadableLines) {
    const CProfileContent content = Content();
    const std::string file = m_folder.File("damaged.ini");
    WriteFileText(file, ExistingProfile());
    ASSERT_TRUE(WriteProfileContent(m_profile, content, file, file, EMode::kMerge));
    // Damage by hand: a block of another length, a wrong checksum, a size key without its
    // block, a second section of a name in capital digits, a name of another suffix.
    const auto hex = [&](const std::string& name) {
        return std::string(EncodeHexName(m_profile.m_cipherHolder, name.c_str()).Text());
    };
    std::string capital = hex("Uninstall");
    for (char& digit : capital) {
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    }
    const std::string section = hex("Uninstall");
    const struct {
        std::string m_section, m_key, m_value;
    } kDamage[] = {
        {section, hex("Zero_TFI_INT"), "00112233445566778899AABBCCDDEEFF0011"},
        {section, hex("Sixteen_TFI_STRUCT"), std::string(32, '0') + "01"},
        {section, hex("Lonely_TFI_SIZE"), "3"},
        {section, hex("Odd_TFI_OTHER"), "00"},
        {capital, hex("Again_TFI_INT"), std::string(34, '0')},
    };
    for (const auto& damage : kDamage) {
        ASSERT_TRUE(WritePrivateProfileStringA(damage.m_section.c_str(), damage.m_key.c_str(),
                                               damage.m_value.c_str(), file.c_str()));
    }
    CKnownHexNames known;
    CProfileContentWrite(m_profile, content, file, m_folder.File("unwritten.ini"), EMode::kReplace,
                         &known);
    const CWholeProfile deciphered = ReadWholeProfile(m_profile, file);
    const CWholeProfile checked =
        ReadWholeProfile(m_profile, file, {.m_knownNames = &known, .m_withoutValues = true});
    ASSERT_GE(deciphered.m_unreadable.size(), std::size(kDamage));
    ASSERT_EQ(checked.m_unreadable.size(), deciphered.m_unreadable.size());
    for (std::size_t at = 0; at < deciphered.m_unreadable.size(); ++at) {
        EXPECT_EQ(DescribeUnreadableLine(checked.m_unreadable[at]),
                  DescribeUnreadableLine(deciphered.m_unreadable[at]));
    }
    ASSERT_EQ(checked.m_content.m_sections.size(), deciphered.m_content.m_sections.size());
    for (std::size_t at = 0; at < deciphered.m_content.m_sections.size(); ++at) {
        const auto& read = deciphered.m_content.m_sections[at].m_entries;
        const auto& seen = checked.m_content.m_sections[at].m_entries;
        ASSERT_EQ(seen.size(), read.size());
        for (std::size_t entry = 0; entry < read.size(); ++entry) {
            EXPECT_EQ(seen[entry].m_key, read[entry].m_key);
            EXPECT_EQ(seen[entry].IsStruct(), read[entry].IsStruct());
        }
    }
}

} // namespace
} // namespace qaxutils
