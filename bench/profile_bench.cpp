// The encrypted profile's operations on profiles of 10 to 300,000 entries, each beside a baseline
// timed in the same run: the physical floor where there is one (a listing done with Nettle alone;
// the bare write, flush and rename of the same new bytes), else the platform call it rests on,
// made on a plain entry of a plain profile of the same shape; and a listing beside Python's
// configparser on the plain twin. Every benchmark also reports how many times the platform parsed
// a file per call of the operation: reads of an unchanged file must be served from its cache.
#include "bench_folder.h"
#include "object/byte_array.h"
#include "paired_run.h"
#include "platform/control/profile_control.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "profile_fixture.h"
#include "raw_profile_listing.h"
#include "support/file_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

using bench::RunPaired;

// The entries that single reads and writes reach: in the middle of the section.
int TextEntryIndex(int entryCount) {
    return entryCount / 2 - (entryCount / 2) % 2;
}

int IntegerEntryIndex(int entryCount) {
    return TextEntryIndex(entryCount) + 1;
}

int EntryCount(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// Counts the parses made during the operation's calls, all but the first: that one is untimed
// and may parse the file into the cache.
template <typename Call>
class CParseCountingCall {
public:
    explicit CParseCountingCall(Call call) : m_call(std::move(call)) {}

    bool operator()() {
        if (m_calls++ == 0) {
            return m_call();
        }
        const std::uint64_t before = qaxutils::control::ProfileParseCount();
        const bool done = m_call();
        m_parses += qaxutils::control::ProfileParseCount() - before;
        return done;
    }

    double ParsesPerCountedCall() const {
        return m_calls > 1 ? static_cast<double>(m_parses) / static_cast<double>(m_calls - 1) : 0;
    }

private:
    Call m_call;
    std::uint64_t m_parses = 0;
    std::uint64_t m_calls = 0;
};

template <typename Own, typename Baseline>
void RunProfilePair(benchmark::State& state, Own own, Baseline baseline) {
    CParseCountingCall counted(std::move(own));
    RunPaired(state, std::ref(counted), baseline);
    state.counters["parses_per_call"] = counted.ParsesPerCountedCall();
}

// What one check of a file's identity costs on this machine: a stat() of its path. A read must
// make one, so that no other process's write stays hidden.
double StatSeconds(const std::string& file) {
    constexpr int kStats = 2000;
    struct stat status {};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStats; ++i) {
        ::stat(file.c_str(), &status);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kStats;
}

void ReadStruct(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = TextEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    std::vector<char> plain(EntryText(index).size() + 2);
    RunProfilePair(
        state,
        [&] {
            BYTE* buffer = nullptr;
            DWORD byteCount = 0;
            const LONG read =
                profile.ReadStruct(kEntrySection, key.c_str(), &buffer, file.c_str(), &byteCount);
            FreeByteArray(buffer);
            return read == 1;
        },
        [&] {
            return GetPrivateProfileStructA(kEntrySection, key.c_str(), plain.data(),
                                            static_cast<UINT>(plain.size()),
                                            plainFile.c_str()) != FALSE;
        });
    state.counters["stat_seconds"] = StatSeconds(file);
}

void ReadInt(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const int index = IntegerEntryIndex(EntryCount(state));
    const std::string key = EntryKeyName(index);
    RunProfilePair(
        state,
        [&] { return profile.ReadInt(kEntrySection, key.c_str(), -1, file.c_str()) == index; },
        [&] {
            return GetPrivateProfileIntA(kEntrySection, key.c_str(), -1, plainFile.c_str()) ==
                   static_cast<UINT>(index);
        });
}

// The bare replace of a file by the given bytes: write, flush, rename, flush the folder (kept
// open: the floor pays no more than those four steps).
bool ReplaceBare(const std::string& file, const std::string& bytes) {
    static const int folder =
        ::open(BenchFolder().Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string temporary = file + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    return fd >= 0 && ::close(fd) == 0 && written &&
           std::rename(temporary.c_str(), file.c_str()) == 0 && folder >= 0 && ::fsync(folder) == 0;
}

// Writes alternate between two values of one length, so that every call changes the file and
// its shape stays the same. The baseline replaces a file by the very bytes that each write
// leaves.
void WriteString(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string bareFile = file + ".bare";
    const std::string key = EntryKeyName(TextEntryIndex(EntryCount(state)));
    const std::string texts[] = {EntryText(1), EntryText(2)};
    std::string newBytes[2];
    for (int turn : {0, 1}) {
        if (profile.WriteString(kEntrySection, key.c_str(), texts[turn].c_str(), file.c_str()) ==
            0) {
            state.SkipWithError("the write failed");
            return;
        }
        newBytes[turn] = ReadFileText(file);
    }
    int turn = 1;
    int bareTurn = 1;
    RunProfilePair(
        state,
        [&] {
            return profile.WriteString(kEntrySection, key.c_str(), texts[turn ^= 1].c_str(),
                                       file.c_str()) != 0;
        },
        [&] { return ReplaceBare(bareFile, newBytes[bareTurn ^= 1]); });
}

// A profile grown from nothing to entryCount entries one WriteString at a time, each write
// beside the replace of a file by the very bytes that it left. The figures are those of the last
// tenth of the writes; the counters give the ratio (own time over the floor's) of every tenth,
// the first and the worst of them.
void WriteStringGrowing(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int entryCount = EntryCount(state);
    const std::string file = BenchFolder().File("growing.ini");
    const std::string bareFile = file + ".bare";
    constexpr int kTenths = 10;
    std::array<double, kTenths> own{};
    std::array<double, kTenths> floor{};
    for (auto _ : state) {
        std::remove(file.c_str());
        std::fill(own.begin(), own.end(), 0.0);
        std::fill(floor.begin(), floor.end(), 0.0);
        CKeyedProfile profile;
        for (int index = 0; index < entryCount; ++index) {
            const std::string key = EntryKeyName(index);
            const std::string text = EntryText(index);
            const auto start = Clock::now();
            const bool written =
                profile.WriteString(kEntrySection, key.c_str(), text.c_str(), file.c_str()) != 0;
            const auto end = Clock::now();
            const std::string bytes = ReadFileText(file);
            const auto bareStart = Clock::now();
            const bool replaced = ReplaceBare(bareFile, bytes);
            const auto bareEnd = Clock::now();
            if (!written || !replaced) {
                state.SkipWithError("the write failed");
                return;
            }
            const auto tenth = static_cast<std::size_t>(index * kTenths / entryCount);
            own[tenth] += std::chrono::duration<double>(end - start).count();
            floor[tenth] += std::chrono::duration<double>(bareEnd - bareStart).count();
        }
        state.SetIterationTime(own.back());
    }
    double worst = 0;
    for (std::size_t tenth = 0; tenth < own.size(); ++tenth) {
        worst = std::max(worst, own[tenth] / floor[tenth]);
    }
    state.counters["baseline_seconds"] = floor.back();
    state.counters["calls_per_iteration"] = entryCount / kTenths;
    state.counters["first_tenth_ratio"] = own.front() / floor.front();
    state.counters["worst_tenth_ratio"] = worst;
}

void WriteInt(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string file = WritableSectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string plainFile = WritableSectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string key = EntryKeyName(IntegerEntryIndex(EntryCount(state)));
    LONG value = 0;
    LONG plainValue = 0;
    RunProfilePair(
        state,
        [&] { return profile.WriteInt(kEntrySection, key.c_str(), value ^= 1, file.c_str()) != 0; },
        [&] {
            plainValue ^= 1;
            return WritePrivateProfileStructA(kEntrySection, key.c_str(), &plainValue,
                                              sizeof plainValue, plainFile.c_str()) != FALSE;
        });
}

// The plain listings get a buffer that holds the whole list, as a caller who knows the file
// would size it.
std::vector<char> WholeListBuffer(const std::string& file) {
    return std::vector<char>(std::filesystem::file_size(file) + 2);
}

bool IsWholeList(DWORD length, const std::vector<char>& buffer) {
    return length > 0 && length + 2 < buffer.size();
}

// The list that ReadSection hands out, up to and with its closing zero byte.
std::string ListedSection(CEncryptedProfile& profile, const std::string& file) {
    BYTE* list = nullptr;
    LONG count = 0;
    const LONG length = profile.ReadSection(kEntrySection, file.c_str(), &list, &count);
    std::string listed = length > 0 ? std::string(reinterpret_cast<const char*>(list),
                                                  static_cast<std::size_t>(length) + 1)
                                    : "";
    FreeByteArray(list);
    return listed;
}

// Beside the floor: the same file listed with Nettle alone, giving the same list.
void ReadSection(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const CRawProfileLister raw(kBenchKeyText);
    if (ListedSection(profile, file) != raw.ListSection(file, kEntrySection)) {
        state.SkipWithError("the floor lists something else");
        return;
    }
    RunProfilePair(
        state,
        [&] {
            BYTE* list = nullptr;
            LONG count = 0;
            const LONG length = profile.ReadSection(kEntrySection, file.c_str(), &list, &count);
            FreeByteArray(list);
            return length > 0;
        },
        [&] {
            const std::string listed = raw.ListSection(file, kEntrySection);
            benchmark::DoNotOptimize(listed.data());
            return listed.size() > 1;
        });
}

// A peer: Python's configparser listing the section of the plain twin, timed by the script
// itself (seconds per listing, the median of its rounds) in the same run.
void ReadSectionConfigparser(benchmark::State& state) {
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, EntryCount(state));
    const std::string command = std::string("python3 ") + QAXUTILS_BENCH_SOURCE_DIR +
                                "/configparser_peer.py '" + plainFile + "' " + kEntrySection;
    for (auto _ : state) {
        FILE* peer = ::popen(command.c_str(), "r");
        double seconds = -1;
        const bool read = peer != nullptr && std::fscanf(peer, "%lf", &seconds) == 1;
        if (peer == nullptr || ::pclose(peer) != 0 || !read || seconds <= 0) {
            state.SkipWithError("the configparser peer failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void ReadSectionNames(benchmark::State& state) {
    CKeyedProfile profile;
    const std::string& file = SectionNamesProfile(ProfileEncoding::Enciphered, EntryCount(state));
    const std::string& plainFile = SectionNamesProfile(ProfileEncoding::Plain, EntryCount(state));
    std::vector<char> plain = WholeListBuffer(plainFile);
    RunProfilePair(
        state,
        [&] {
            BYTE* list = nullptr;
            const LONG read = profile.ReadSectionNames(&list, file.c_str());
            FreeByteArray(list);
            return read == 1;
        },
        [&] {
            return IsWholeList(GetPrivateProfileSectionNamesA(plain.data(),
                                                              static_cast<DWORD>(plain.size()),
                                                              plainFile.c_str()),
                               plain);
        });
}

void EntryCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();
}

// The sizes of the scaling table: a cliff or a power above linear shows between them.
void ScalingCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->UseManualTime();
}

} // namespace

BENCHMARK(ReadStruct)->Name("profile/ReadStruct")->Apply(ScalingCounts);
BENCHMARK(ReadInt)->Name("profile/ReadInt")->Apply(EntryCounts);
BENCHMARK(WriteString)->Name("profile/WriteString")->Apply(ScalingCounts);
BENCHMARK(WriteStringGrowing)
    ->Name("profile/WriteStringGrowing")
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(WriteInt)->Name("profile/WriteInt")->Apply(EntryCounts);
BENCHMARK(ReadSection)->Name("profile/ReadSection")->Apply(ScalingCounts);
BENCHMARK(ReadSectionConfigparser)
    ->Name("peer/ReadSectionConfigparser")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(ReadSectionNames)->Name("profile/ReadSectionNames")->Apply(EntryCounts);

} // namespace qaxutils
