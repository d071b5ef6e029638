#include "profile_test_support.h"
#include "support/child_process.h"
#include "support/process_memory.h"

#include <string>
#include <sys/resource.h>

namespace qaxutils {
namespace {

using ReadingTest = ProfileTest;

const Bytes kRemoveNow = {'R', 'e', 'm', 'o', 'v', 'e', ' ', 'n', 'o', 'w', '?', 0, 0};

TEST_F(ReadingTest, StringValueReadsBackWithItsTwoZeroBytes) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("Uninstall", "Caption"), kRemoveNow);

    // Without the optional count the buffer still comes out.
    BYTE* buffer = nullptr;
    ASSERT_EQ(m_profile.ReadStruct("Uninstall", "Caption", &buffer, m_file.c_str()), 1);
    const CByteArrayOwner owner(buffer);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "Remove now?");
}

TEST_F(ReadingTest, ReadStructOfSizeNeedsTheStoredCountExactly) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    for (DWORD expected : {11u, 12u, 14u, 16u}) {
        Bytes destination(20, 0xCD);
        EXPECT_EQ(m_profile.ReadStructOfSize("Uninstall", "Caption", destination.data(), expected,
                                             m_file.c_str()),
                  0)
            << expected;
        EXPECT_EQ(destination, Bytes(20, 0xCD)) << expected;
    }
    Bytes destination(20, 0xCD);
    ASSERT_EQ(
        m_profile.ReadStructOfSize("Uninstall", "Caption", destination.data(), 13, m_file.c_str()),
        1);
    Bytes expected = kRemoveNow;
    expected.resize(20, 0xCD); // nothing past the 13 bytes is touched
    EXPECT_EQ(destination, expected);
}

TEST_F(ReadingTest, SizeKeyEditedByHand) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    // Within the one stored block the bytes are the block's own; past it the read fails.
    EditValue("Uninstall", "Caption_TFI_SIZE", "15");
    Bytes fifteen = kRemoveNow;
    fifteen.resize(15, 0);
    EXPECT_EQ(ReadBytes("Uninstall", "Caption"), fifteen);
    Bytes destination(15, 0xCD);
    EXPECT_EQ(
        m_profile.ReadStructOfSize("Uninstall", "Caption", destination.data(), 15, m_file.c_str()),
        1);
    EXPECT_EQ(destination, fifteen);

    EditValue("Uninstall", "Caption_TFI_SIZE", "17");
    EXPECT_EQ(ReadBytes("Uninstall", "Caption"), Bytes());
}

TEST_F(ReadingTest, SizeKeysNoLengthCanComeFromAreRefusedBeforeAnyAllocation) {
    ASSERT_NE(m_profile.WriteString("Uninstall", "Caption", "Remove now?", m_file.c_str()), 0);
    // -1 is the missing mark; the others would exceed the format's counts, wrap the block
    // length round to a short block, or claim more than one cipher call deciphers; 0 is no
    // entry the writers make.
    // The struct key holds an empty block, which a wrapped length of 0 would read.
    EditValue("Uninstall", "Caption_TFI_STRUCT", "00");
    const long long peakBefore = PeakResidentKilobytes().value_or(0);
    for (const char* stored : {"-1", "4294967295", "4294967290", "4294967281", "2147483648",
                               "2147483647", "268435441", "0", "", "x13"}) {
        EditValue("Uninstall", "Caption_TFI_SIZE", stored);
        BYTE untouched[1] = {};
        BYTE* buffer = untouched;
        DWORD count = 77;
        EXPECT_EQ(m_profile.ReadStruct("Uninstall", "Caption", &buffer, m_file.c_str(), &count), 0)
            << stored;
        EXPECT_EQ(buffer, untouched) << stored;
        EXPECT_EQ(count, 77u) << stored;
        BYTE destination[16] = {};
        const DWORD expected = static_cast<DWORD>(std::strtoul(stored, nullptr, 10));
        if (expected != 0 && expected <= sizeof destination) {
            continue;
        }
        EXPECT_EQ(m_profile.ReadStructOfSize("Uninstall", "Caption", destination, expected,
                                             m_file.c_str()),
                  0)
            << stored;
    }
    // A block sized by such a count would have raised the peak by hundreds of megabytes.
    EXPECT_LT(PeakResidentKilobytes().value_or(0) - peakBefore, 64 * 1024);
}

TEST_F(ReadingTest, SizeKeysFarBeyondTheirBlockCostWhatTheFileHolds) {
    // The largest count the writers accept beside a one-block entry, as a hand edit leaves it:
    // the stored block is found too short without allocating for the count.
    constexpr DWORD kClaimed = 268435440;
    ASSERT_NE(m_profile.WriteString("S", "Caption", "Remove now?", m_file.c_str()), 0);
    for (int i = 0; i < 3; ++i) {
        const std::string key = "Claim" + std::to_string(i);
        ASSERT_NE(m_profile.WriteString("S", key.c_str(), "x", m_file.c_str()), 0);
        EditValue("S", key + "_TFI_SIZE", std::to_string(kClaimed).c_str());
    }
    struct CObserved {
        bool m_limited;
        LONG m_listed;
        LONG m_read;
        LONG m_readOfSize;
        long long m_peakGrowthKilobytes;
    };
    // In a child under an address-space limit 96 MiB above what it holds: 256 MiB cannot be had.
    const CObserved observed = RunInChildProcess<CObserved>([&] {
        const rlimit limit{AddressSpaceBytes() + (96u << 20), RLIM_INFINITY};
        CObserved result{setrlimit(RLIMIT_AS, &limit) == 0, 0, 0, 0, 0};
        const long long peakBefore = PeakResidentKilobytes().value_or(0);
        BYTE* list = nullptr;
        result.m_listed = m_profile.ReadSection("S", m_file.c_str(), &list, nullptr);
        FreeByteArray(list);
        BYTE* buffer = nullptr;
        result.m_read = m_profile.ReadStruct("S", "Claim0", &buffer, m_file.c_str());
        FreeByteArray(buffer);
        BYTE destination[16] = {};
        result.m_readOfSize =
            m_profile.ReadStructOfSize("S", "Claim1", destination, kClaimed, m_file.c_str());
        result.m_peakGrowthKilobytes = PeakResidentKilobytes().value_or(0) - peakBefore;
        return result;
    });
    EXPECT_TRUE(observed.m_limited);
    // Only "Caption=Remove now?" and its terminator: the three claims are passed over.
    EXPECT_EQ(observed.m_listed, 20);
    EXPECT_EQ(observed.m_read, 0);
    EXPECT_EQ(observed.m_readOfSize, 0);
    EXPECT_LT(observed.m_peakGrowthKilobytes, 16 * 1024);
}

TEST_F(ReadingTest, SizeKeyWithoutStructKeyHandsOutNothing) {
    EditValue("Uninstall", "Caption_TFI_SIZE", "13");
    BYTE* buffer = nullptr;
    EXPECT_EQ(m_profile.ReadStruct("Uninstall", "Caption", &buffer, m_file.c_str()), 0);
    EXPECT_EQ(buffer, nullptr);
    BYTE destination[13] = {};
    EXPECT_EQ(m_profile.ReadStructOfSize("Uninstall", "Caption", destination, 13, m_file.c_str()),
              0);
}

TEST_F(ReadingTest, IntegersReadBackWhateverTheDefault) {
    for (LONG value : {-5, -1, 0, 1, 2147483647, -2147483647 - 1}) {
        ASSERT_NE(m_profile.WriteInt("S", "Count", value, m_file.c_str()), 0) << value;
        for (LONG defaultValue : {0, -1, 99}) {
            EXPECT_EQ(m_profile.ReadInt("S", "Count", defaultValue, m_file.c_str()), value)
                << value << " with default " << defaultValue;
        }
    }
}

TEST_F(ReadingTest, CrossTypeReadsFindNothing) {
    ASSERT_NE(m_profile.WriteInt("S", "Count", 7, m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", "Count"), Bytes());
    EXPECT_EQ(m_profile.ReadInt("S", "Caption", -9, m_file.c_str()), -9);
}

TEST_F(ReadingTest, AnIntegerAndAStructUnderOneKeyNameLiveSideBySide) {
    ASSERT_NE(m_profile.WriteString("S", "Both", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Both", 3, m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", "Both"), BytesOf(std::string("text\0\0", 6)));
    EXPECT_EQ(m_profile.ReadInt("S", "Both", 0, m_file.c_str()), 3);
}

TEST_F(ReadingTest, DamagedBlocksReadAsMissing) {
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Count", 7, m_file.c_str()), 0);
    // A wrong check value, and a block of another length with a right one.
    const std::string wrongSum = StructEncoding(Bytes(16, 0)).substr(0, 32) + "01";
    for (const std::string& value : {wrongSum, StructEncoding(Bytes(32, 0))}) {
        EditValue("S", "Caption_TFI_STRUCT", value.c_str());
        EditValue("S", "Count_TFI_INT", value.c_str());
        EXPECT_EQ(ReadBytes("S", "Caption"), Bytes()) << value;
        EXPECT_EQ(m_profile.ReadInt("S", "Count", -3, m_file.c_str()), -3) << value;
    }
}

TEST_F(ReadingTest, WrongKeyLooksLikeAMissingEntry) {
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Count", 7, m_file.c_str()), 0);
    CEncryptedProfile other;
    ASSERT_EQ(other.m_cipherHolder.SetKeyFromText(kOtherKeyText, 128), S_OK);
    EXPECT_EQ(ReadBytes(other, "S", "Caption"), Bytes());
    BYTE destination[6] = {};
    EXPECT_EQ(other.ReadStructOfSize("S", "Caption", destination, 6, m_file.c_str()), 0);
    EXPECT_EQ(other.ReadInt("S", "Count", -3, m_file.c_str()), -3);
}

// Names are kept enciphered between calls: a profile keyed anew must not use those of its old
// key, for reads or for writes.
TEST_F(ReadingTest, KeyedAnewTheProfileUsesOnlyItsNewKeysNames) {
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Count", 7, m_file.c_str()), 0);
    ASSERT_EQ(ReadBytes("S", "Caption"), BytesOf(std::string("text\0\0", 6)));
    m_profile.m_cipherHolder.ReleaseEngine();
    ASSERT_EQ(m_profile.m_cipherHolder.SetKeyFromText(kOtherKeyText, 128), S_OK);
    EXPECT_EQ(ReadBytes("S", "Caption"), Bytes());
    EXPECT_EQ(m_profile.ReadInt("S", "Count", -3, m_file.c_str()), -3);

    ASSERT_NE(m_profile.WriteInt("S", "Count", 9, m_file.c_str()), 0);
    CEncryptedProfile other;
    ASSERT_EQ(other.m_cipherHolder.SetKeyFromText(kOtherKeyText, 128), S_OK);
    EXPECT_EQ(other.ReadInt("S", "Count", -3, m_file.c_str()), 9);
    CEncryptedProfile first;
    ASSERT_EQ(first.m_cipherHolder.SetKeyFromText(kTestKeyText, 128), S_OK);
    EXPECT_EQ(first.ReadInt("S", "Count", -3, m_file.c_str()), 7);
}

TEST_F(ReadingTest, MissingFileAndArguments) {
    ASSERT_NE(m_profile.WriteString("S", "Caption", "text", m_file.c_str()), 0);
    ASSERT_NE(m_profile.WriteInt("S", "Count", 7, m_file.c_str()), 0);
    const std::string missing = m_folder.File("missing.ini");
    const char* file = m_file.c_str();
    BYTE* buffer = nullptr;
    BYTE destination[6] = {};
    const struct {
        const char* m_section;
        const char* m_key;
        const char* m_file;
    } kCases[] = {
        {"S", "Caption", missing.c_str()},
        {nullptr, "Caption", file},
        {"S", nullptr, file},
        {"", "Caption", file},
        {"S", "Caption", nullptr},
    };
    for (const auto& c : kCases) {
        const std::string label = std::string(c.m_section ? c.m_section : "(null)") + "/" +
                                  (c.m_key ? c.m_key : "(null)") + "/" +
                                  (c.m_file ? c.m_file : "(null)");
        EXPECT_EQ(m_profile.ReadStruct(c.m_section, c.m_key, &buffer, c.m_file), 0) << label;
        EXPECT_EQ(buffer, nullptr) << label;
        EXPECT_EQ(m_profile.ReadStructOfSize(c.m_section, c.m_key, destination, 6, c.m_file), 0)
            << label;
    }
    EXPECT_EQ(m_profile.ReadStruct("S", "Caption", nullptr, file), 0);
    EXPECT_EQ(m_profile.ReadStructOfSize("S", "Caption", nullptr, 6, file), 0);
    EXPECT_EQ(m_profile.ReadStructOfSize("S", "Caption", destination, 0, file), 0);

    EXPECT_EQ(m_profile.ReadInt("S", "Count", -3, missing.c_str()), -3);
    EXPECT_EQ(m_profile.ReadInt(nullptr, "Count", -3, file), -3);
    EXPECT_EQ(m_profile.ReadInt("S", nullptr, -3, file), -3);
    EXPECT_EQ(m_profile.ReadInt("", "Count", -3, file), -3);
    EXPECT_EQ(m_profile.ReadInt("S", "Count", -3, file), 7);
}

TEST(UnkeyedProfileTest, EveryReadFailsWithItsFailureResult) {
    CTempDir folder;
    const std::string file = folder.File("profile.ini");
    CEncryptedProfile keyed;
    ASSERT_EQ(keyed.m_cipherHolder.SetKeyFromText(kTestKeyText, 128), S_OK);
    ASSERT_NE(keyed.WriteString("S", "Caption", "text", file.c_str()), 0);
    ASSERT_NE(keyed.WriteInt("S", "Count", 7, file.c_str()), 0);

    CEncryptedProfile unkeyed;
    BYTE* buffer = nullptr;
    BYTE destination[6] = {};
    LONG count = 55;
    EXPECT_EQ(unkeyed.ReadStruct("S", "Caption", &buffer, file.c_str()), 0);
    EXPECT_EQ(unkeyed.ReadStructOfSize("S", "Caption", destination, 6, file.c_str()), 0);
    EXPECT_EQ(unkeyed.ReadInt("S", "Count", -3, file.c_str()), -3);
    EXPECT_EQ(unkeyed.ReadSectionNames(&buffer, file.c_str()), 0);
    const CByteArrayOwner names(buffer);
    buffer = nullptr;
    EXPECT_EQ(unkeyed.ReadSection("S", file.c_str(), &buffer, &count), -1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(count, 55);
}

TEST_F(ReadingTest, KeyNamesLongerThanTheirAreaFailAndNeverAlias) {
    // 510 bytes + "_TFI_STRUCT" + terminator fill the 522-byte area exactly.
    const std::string longest(510, 'k');
    ASSERT_NE(m_profile.WriteString("S", longest.c_str(), "fits", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", longest.c_str()), BytesOf(std::string("fits\0\0", 6)));

    // Two names that agree on their first 510 bytes must not meet in one entry.
    const std::string tooLong = longest + "x";
    EXPECT_EQ(m_profile.WriteString("S", tooLong.c_str(), "cut", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", tooLong.c_str()), Bytes());
    EXPECT_EQ(ReadBytes("S", longest.c_str()), BytesOf(std::string("fits\0\0", 6)));

    // Integer entries have the shorter suffix: 513 bytes fit.
    const std::string intLongest(513, 'i');
    ASSERT_NE(m_profile.WriteInt("S", intLongest.c_str(), 5, m_file.c_str()), 0);
    EXPECT_EQ(m_profile.ReadInt("S", intLongest.c_str(), 0, m_file.c_str()), 5);
    const std::string intTooLong = intLongest + "i";
    EXPECT_EQ(m_profile.WriteInt("S", intTooLong.c_str(), 6, m_file.c_str()), 0);
    EXPECT_EQ(m_profile.ReadInt("S", intTooLong.c_str(), -1, m_file.c_str()), -1);
}

TEST_F(ReadingTest, EmptyKeyNameIsStoredUnderTheSuffixAlone) {
    ASSERT_NE(m_profile.WriteString("S", "", "nameless", m_file.c_str()), 0);
    EXPECT_EQ(ReadBytes("S", ""), BytesOf(std::string("nameless\0\0", 10)));
    const std::vector<std::string> lines = ReadFileLines(m_file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find('=')), ExpectedHexName("_TFI_SIZE"));
}

} // namespace

} // namespace qaxutils
