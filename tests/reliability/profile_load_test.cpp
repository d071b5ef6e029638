// Several processes at once on one profile: writers and readers lose no update and read no
// stale or torn state; writers killed at random moments leave a whole file behind.
#include "figures.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace qaxutils {
namespace {

constexpr char kKeyText[] = "00112233445566778899AABBCCDDEEFF";

struct CKeyedProfile {
    CKeyedProfile() { EXPECT_GE(m_profile.m_cipherHolder.SetKeyFromText(kKeyText, 128), 0); }
    CEncryptedProfile m_profile;
};

std::string WriterKey(int writer) {
    return "writer" + std::to_string(writer);
}

// Generation n of a writer's value; its length changes with n, so that a value cut short or
// mixed from two generations shows.
std::string Generation(int n) {
    return "gen" + std::to_string(n) + ":" +
           std::string(static_cast<std::size_t>(5 + n % 40), static_cast<char>('a' + n % 26));
}

// The generation of a whole value, else 0.
int GenerationOf(const std::string& text) {
    int n = 0;
    return std::sscanf(text.c_str(), "gen%d:", &n) == 1 && n > 0 && text == Generation(n) ? n : 0;
}

// Generation n as bytes, zero bytes among them: n in its first four, then a length of its own.
std::vector<BYTE> ByteGeneration(int n) {
    std::vector<BYTE> bytes(4 + static_cast<std::size_t>(n % 37) * 3);
    std::memcpy(bytes.data(), &n, 4);
    for (std::size_t i = 4; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>(i % 3 == 0 ? 0 : n + static_cast<int>(i));
    }
    return bytes;
}

int ByteGenerationOf(const BYTE* bytes, DWORD count) {
    int n = 0;
    if (count < 4) {
        return 0;
    }
    std::memcpy(&n, bytes, 4);
    return n > 0 && ByteGeneration(n) == std::vector<BYTE>(bytes, bytes + count) ? n : 0;
}

constexpr int kWriters = 4;
constexpr int kWritesEach = 30;
constexpr int kReaders = 2;
constexpr int kReadsEach = 120;

struct CWriterResult {
    int m_failedWrites;
};

struct CReaderResult {
    int m_reads;
    int m_failedReads;
    int m_valuesGoneBack; // a writer's value read lower than before: an update lost or undone
};

// Each writer counts its own entries up: an encrypted integer, text and byte block, and a plain
// string.
CWriterResult RunWriter(int writer, const std::string& file) {
    CKeyedProfile keyed;
    CWriterResult result{0};
    const std::string key = WriterKey(writer);
    const std::string textKey = key + "-text";
    const std::string bytesKey = key + "-bytes";
    for (int value = 1; value <= kWritesEach; ++value) {
        const std::vector<BYTE> bytes = ByteGeneration(value);
        const bool written =
            keyed.m_profile.WriteInt("Load", key.c_str(), value, file.c_str()) &&
            keyed.m_profile.WriteString("Load", textKey.c_str(), Generation(value).c_str(),
                                        file.c_str()) &&
            keyed.m_profile.WriteStruct("Bytes", bytesKey.c_str(), bytes.data(),
                                        static_cast<DWORD>(bytes.size()), file.c_str()) &&
            WritePrivateProfileStringA("Plain", key.c_str(), std::to_string(value).c_str(),
                                       file.c_str());
        result.m_failedWrites += written ? 0 : 1;
    }
    return result;
}

// Lists the encrypted section and reads a writer's byte entry, over and over; every writer's
// values may only grow, and every one read must be a whole generation.
CReaderResult RunReader(const std::string& file) {
    CKeyedProfile keyed;
    CReaderResult result{0, 0, 0};
    std::vector<long> seenInts(kWriters, 0);
    std::vector<long> seenTexts(kWriters, 0);
    std::vector<long> seenBytes(kWriters, 0);
    const auto see = [&](std::vector<long>& seen, int writer, long value) {
        result.m_valuesGoneBack += value < seen[static_cast<std::size_t>(writer)] ? 1 : 0;
        seen[static_cast<std::size_t>(writer)] = value;
    };
    for (int read = 0; read < kReadsEach; ++read) {
        BYTE* list = nullptr;
        const LONG length = keyed.m_profile.ReadSection("Load", file.c_str(), &list, nullptr);
        const CByteArrayOwner owner(list);
        ++result.m_reads;
        if (length < 0) {
            ++result.m_failedReads;
            continue;
        }
        for (auto pair = reinterpret_cast<const char*>(list); *pair != '\0';
             pair += std::strlen(pair) + 1) {
            int writer = -1;
            long value = 0;
            char text[128] = {};
            if (std::sscanf(pair, "writer%d-text=%127s", &writer, text) == 2 && writer >= 0 &&
                writer < kWriters && GenerationOf(text) > 0) {
                see(seenTexts, writer, GenerationOf(text));
            } else if (std::sscanf(pair, "writer%d=%ld", &writer, &value) == 2 && writer >= 0 &&
                       writer < kWriters && std::strchr(pair, '-') == nullptr) {
                see(seenInts, writer, value);
            } else {
                ++result.m_failedReads;
            }
        }
        const int writer = read % kWriters;
        const std::string bytesKey = WriterKey(writer) + "-bytes";
        BYTE* bytes = nullptr;
        DWORD count = 0;
        if (keyed.m_profile.ReadStruct("Bytes", bytesKey.c_str(), &bytes, file.c_str(), &count)) {
            const CByteArrayOwner bytesOwner(bytes);
            const int n = ByteGenerationOf(bytes, count);
            result.m_failedReads += n > 0 ? 0 : 1;
            see(seenBytes, writer, n);
        }
    }
    return result;
}

TEST(ProfileLoad, ConcurrentWritersAndReadersLoseNoUpdate) {
    CTempDir folder;
    const std::string file = folder.File("shared.ini");
    std::vector<std::unique_ptr<CChildProcess<CWriterResult>>> writers;
    std::vector<std::unique_ptr<CChildProcess<CReaderResult>>> readers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(std::make_unique<CChildProcess<CWriterResult>>(
            [writer, &file] { return RunWriter(writer, file); }));
    }
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.push_back(
            std::make_unique<CChildProcess<CReaderResult>>([&file] { return RunReader(file); }));
    }
    int failedWrites = 0;
    for (auto& writer : writers) {
        failedWrites += writer->Collect().m_failedWrites;
    }
    CReaderResult reads{0, 0, 0};
    for (auto& reader : readers) {
        const CReaderResult result = reader->Collect();
        reads.m_reads += result.m_reads;
        reads.m_failedReads += result.m_failedReads;
        reads.m_valuesGoneBack += result.m_valuesGoneBack;
    }

    // Every writer's last values stand, in every form.
    CKeyedProfile keyed;
    int lostUpdates = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        const std::string key = WriterKey(writer);
        lostUpdates +=
            keyed.m_profile.ReadInt("Load", key.c_str(), 0, file.c_str()) == kWritesEach ? 0 : 1;
        BYTE* text = nullptr;
        const bool textRead =
            keyed.m_profile.ReadStruct("Load", (key + "-text").c_str(), &text, file.c_str()) != 0;
        const CByteArrayOwner textOwner(text);
        lostUpdates +=
            textRead && GenerationOf(reinterpret_cast<const char*>(text)) == kWritesEach ? 0 : 1;
        BYTE* bytes = nullptr;
        DWORD count = 0;
        const bool bytesRead = keyed.m_profile.ReadStruct("Bytes", (key + "-bytes").c_str(), &bytes,
                                                          file.c_str(), &count) != 0;
        const CByteArrayOwner bytesOwner(bytes);
        lostUpdates += bytesRead && ByteGenerationOf(bytes, count) == kWritesEach ? 0 : 1;
        lostUpdates += GetPrivateProfileIntA("Plain", key.c_str(), 0, file.c_str()) ==
                               static_cast<UINT>(kWritesEach)
                           ? 0
                           : 1;
    }
    RecordFigure("load: writer processes", kWriters);
    RecordFigure("load: reader processes", kReaders);
    RecordFigure("load: writes", 4 * kWriters * kWritesEach);
    RecordFigure("load: section reads", static_cast<unsigned long long>(reads.m_reads));
    RecordFigure("load: failed writes", static_cast<unsigned long long>(failedWrites));
    RecordFigure("load: failed or garbled reads",
                 static_cast<unsigned long long>(reads.m_failedReads));
    RecordFigure("load: values read going back",
                 static_cast<unsigned long long>(reads.m_valuesGoneBack));
    RecordFigure("load: updates lost", static_cast<unsigned long long>(lostUpdates));
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(reads.m_failedReads, 0);
    EXPECT_EQ(reads.m_valuesGoneBack, 0);
    EXPECT_EQ(lostUpdates, 0);
}

constexpr int kKillRounds = 16;
constexpr int kKilledPerRound = 3;

// Writes forever, plain and encrypted, until killed; says once it has written.
[[noreturn]] void WriteUntilKilled(int writer, const std::string& file, int startedPipe) {
    CKeyedProfile keyed;
    const std::string key = WriterKey(writer);
    for (int n = 1;; ++n) {
        const std::string value = Generation(n);
        WritePrivateProfileStringA("Plain", key.c_str(), value.c_str(), file.c_str());
        keyed.m_profile.WriteString("Encrypted", key.c_str(), value.c_str(), file.c_str());
        if (n == 1 && write(startedPipe, "w", 1) != 1) {
            _exit(1);
        }
    }
}

TEST(ProfileLoad, WritersKilledAtRandomMomentsLeaveWholeFiles) {
    CTempDir folder;
    const std::string file = folder.File("killed.ini");
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int killed = 0;
    int damagedFiles = 0;
    int tornEntries = 0;
    int wrongEntries = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        std::vector<pid_t> children;
        for (int writer = 0; writer < kKilledPerRound; ++writer) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(started[0]);
                WriteUntilKilled(writer, file, started[1]);
            }
            children.push_back(child);
        }
        close(started[1]);
        char byte = 0;
        for (int writer = 0; writer < kKilledPerRound; ++writer) {
            ASSERT_EQ(read(started[0], &byte, 1), 1);
        }
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        for (const pid_t child : children) {
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            killed += WIFSIGNALED(status) ? 1 : 0;
        }

        // The file: both sections, every plain value one whole generation.
        bool whole = true;
        char names[256] = {};
        const DWORD namesLength = GetPrivateProfileSectionNamesA(names, sizeof names, file.c_str());
        int sections = 0;
        for (const char* name = names; name < names + namesLength && *name != '\0';
             name += std::strlen(name) + 1) {
            ++sections;
        }
        whole = whole && sections == 2;
        CKeyedProfile keyed;
        for (int writer = 0; writer < kKilledPerRound; ++writer) {
            const std::string key = WriterKey(writer);
            char value[128] = {};
            GetPrivateProfileStringA("Plain", key.c_str(), "", value, sizeof value, file.c_str());
            whole = whole && GenerationOf(value) > 0;

            // An encrypted entry's two keys land in one replace: no kill leaves the new count
            // beside the old block.
            BYTE* bytes = nullptr;
            DWORD byteCount = 0;
            if (!keyed.m_profile.ReadStruct("Encrypted", key.c_str(), &bytes, file.c_str(),
                                            &byteCount)) {
                ++tornEntries;
                continue;
            }
            const CByteArrayOwner owner(bytes);
            const std::string text(reinterpret_cast<const char*>(bytes),
                                   strnlen(reinterpret_cast<const char*>(bytes), byteCount));
            wrongEntries += GenerationOf(text) > 0 && byteCount == text.size() + 2 ? 0 : 1;
        }
        if (!whole) {
            ++damagedFiles;
            ADD_FAILURE() << "damaged after round " << round << ":\n" << ReadFileText(file);
        }
    }
    RecordFigure("killed writers", static_cast<unsigned long long>(killed));
    RecordFigure("killed writers: damaged files", static_cast<unsigned long long>(damagedFiles));
    RecordFigure("killed writers: encrypted entries unreadable",
                 static_cast<unsigned long long>(tornEntries));
    RecordFigure("killed writers: encrypted entries read wrong",
                 static_cast<unsigned long long>(wrongEntries));
    EXPECT_EQ(killed, kKillRounds * kKilledPerRound);
    EXPECT_EQ(damagedFiles, 0);
    EXPECT_EQ(tornEntries, 0);
    EXPECT_EQ(wrongEntries, 0);
}

// The text of an encrypted entry as ReadStruct gives it back, or "<unreadable>".
std::string ReadText(CEncryptedProfile& profile, const std::string& file) {
    BYTE* bytes = nullptr;
    DWORD count = 0;
    if (!profile.ReadStruct("S", "K", &bytes, file.c_str(), &count)) {
        return "<unreadable>";
    }
    const CByteArrayOwner owner(bytes);
    const auto* text = reinterpret_cast<const char*>(bytes);
    const std::size_t length = strnlen(text, count);
    // A whole text entry is its text and two zero bytes.
    return length + 2 == count ? std::string(text, length) : "<torn>";
}

constexpr int kSameEntryRounds = 60;

// Two processes write one encrypted text entry at the same moment: one of the two values stands,
// whole, every time.
TEST(ProfileLoad, TwoWritersOfOneEntryLeaveOneOfTheirValues) {
    CTempDir folder;
    const std::string file = folder.File("same-entry.ini");
    const std::string values[] = {"abc", "abcdefgh"};
    int neither = 0;
    for (int round = 0; round < kSameEntryRounds; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<std::unique_ptr<CChildProcess<int>>> writers;
        for (const std::string& value : values) {
            writers.push_back(std::make_unique<CChildProcess<int>>([&] {
                close(go[1]);
                char byte = 0;
                CKeyedProfile keyed;
                // Both start when the pipe closes.
                const bool started = read(go[0], &byte, 1) == 0;
                return started && keyed.m_profile.WriteString("S", "K", value.c_str(),
                                                              file.c_str()) != 0
                           ? 0
                           : 1;
            }));
        }
        close(go[0]);
        close(go[1]);
        for (auto& writer : writers) {
            EXPECT_EQ(writer->Collect(), 0);
        }
        CKeyedProfile keyed;
        const std::string text = ReadText(keyed.m_profile, file);
        neither += text == values[0] || text == values[1] ? 0 : 1;
    }
    RecordFigure("same entry: rounds of two writers", kSameEntryRounds);
    RecordFigure("same entry: rounds leaving a value nobody wrote",
                 static_cast<unsigned long long>(neither));
    EXPECT_EQ(neither, 0);
}

constexpr int kAlternatingWrites = 200;
constexpr int kReadsBesideWriter = 270;

// A reader beside a writer that changes the entry's length with every write: every read succeeds
// and gives one of the two values, never the size of one beside the block of the other.
TEST(ProfileLoad, ReadsBesideAWriterOfAlternatingLengthsAreWhole) {
    CTempDir folder;
    const std::string file = folder.File("alternating.ini");
    const std::string values[] = {"short", "a value of another length, 35 bytes"};
    {
        CKeyedProfile keyed;
        ASSERT_NE(keyed.m_profile.WriteString("S", "K", values[0].c_str(), file.c_str()), 0);
    }
    CChildProcess<int> writer([&] {
        CKeyedProfile keyed;
        int failed = 0;
        for (int n = 1; n <= kAlternatingWrites; ++n) {
            failed +=
                keyed.m_profile.WriteString("S", "K", values[n % 2].c_str(), file.c_str()) ? 0 : 1;
        }
        return failed;
    });
    CKeyedProfile keyed;
    int failedReads = 0;
    int foreignValues = 0;
    for (int read = 0; read < kReadsBesideWriter; ++read) {
        const std::string text = ReadText(keyed.m_profile, file);
        failedReads += text == "<unreadable>" ? 1 : 0;
        foreignValues += text != "<unreadable>" && text != values[0] && text != values[1] ? 1 : 0;
    }
    EXPECT_EQ(writer.Collect(), 0);
    RecordFigure("alternating lengths: reads", kReadsBesideWriter);
    RecordFigure("alternating lengths: failed reads", static_cast<unsigned long long>(failedReads));
    RecordFigure("alternating lengths: values nobody wrote",
                 static_cast<unsigned long long>(foreignValues));
    EXPECT_EQ(failedReads, 0);
    EXPECT_EQ(foreignValues, 0);
}

} // namespace

} // namespace qaxutils
