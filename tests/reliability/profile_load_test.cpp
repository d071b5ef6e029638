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

// Each writer counts its own key up, as an encrypted integer and as a plain string.
CWriterResult RunWriter(int writer, const std::string& file) {
    CKeyedProfile keyed;
    CWriterResult result{0};
    const std::string key = WriterKey(writer);
    for (int value = 1; value <= kWritesEach; ++value) {
        result.m_failedWrites +=
            keyed.m_profile.WriteInt("Load", key.c_str(), value, file.c_str()) ? 0 : 1;
        result.m_failedWrites +=
            WritePrivateProfileStringA("Plain", key.c_str(), std::to_string(value).c_str(),
                                       file.c_str())
                ? 0
                : 1;
    }
    return result;
}

// Lists the encrypted section over and over; every writer's value may only grow.
CReaderResult RunReader(const std::string& file) {
    CKeyedProfile keyed;
    CReaderResult result{0, 0, 0};
    std::vector<long> seen(kWriters, 0);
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
            if (std::sscanf(pair, "writer%d=%ld", &writer, &value) != 2 || writer < 0 ||
                writer >= kWriters) {
                ++result.m_failedReads;
                continue;
            }
            result.m_valuesGoneBack += value < seen[writer] ? 1 : 0;
            seen[writer] = value;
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

    // Every writer's last value stands, in both forms.
    CKeyedProfile keyed;
    int lostUpdates = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        const std::string key = WriterKey(writer);
        lostUpdates +=
            keyed.m_profile.ReadInt("Load", key.c_str(), 0, file.c_str()) == kWritesEach ? 0 : 1;
        lostUpdates += GetPrivateProfileIntA("Plain", key.c_str(), 0, file.c_str()) ==
                               static_cast<UINT>(kWritesEach)
                           ? 0
                           : 1;
    }
    RecordFigure("load: writer processes", kWriters);
    RecordFigure("load: reader processes", kReaders);
    RecordFigure("load: writes", 2 * kWriters * kWritesEach);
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

// Generation n of a writer's value; its length changes with n, so that a value cut short or
// mixed from two generations shows.
std::string Generation(int n) {
    return "gen" + std::to_string(n) + ":" +
           std::string(static_cast<std::size_t>(5 + n % 40), static_cast<char>('a' + n % 26));
}

bool IsWholeGeneration(const std::string& text) {
    int n = 0;
    return std::sscanf(text.c_str(), "gen%d:", &n) == 1 && n > 0 && text == Generation(n);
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
            whole = whole && IsWholeGeneration(value);

            // An encrypted entry is two keys written one after the other: a kill between them
            // leaves the new count beside the old block.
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
            wrongEntries += IsWholeGeneration(text) && byteCount == text.size() + 2 ? 0 : 1;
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
}

} // namespace

} // namespace qaxutils
