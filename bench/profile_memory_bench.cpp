// Peak resident size for listing a profile of 10,000 and of 100,000 entries, against the file's
// size. Each listing runs
// in a fresh process (this program started again with kListingPeakOption), so that nothing else
// that the benchmarks keep in memory counts towards its peak.
#include "object/byte_array.h"
#include "platform/win32.h"
#include "profile/encrypted_profile.h"
#include "profile_fixture.h"
#include "support/process_memory.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace qaxutils {

namespace {

constexpr char kListingPeakOption[] = "--listing-peak";

// The process's peak resident size so far, in bytes.
long long PeakResidentBytes() {
    return PeakResidentKilobytes().value_or(-1) * 1024;
}

bool ListEnciphered(const char* file) {
    CEncryptedProfile profile;
    if (profile.m_cipherHolder.SetKeyFromText(kBenchKeyText, 128) < 0) {
        return false;
    }
    BYTE* list = nullptr;
    LONG count = 0;
    const LONG length = profile.ReadSection(kEntrySection, file, &list, &count);
    FreeByteArray(list);
    return length > 0;
}

bool ListPlain(const char* file) {
    std::vector<char> buffer(std::filesystem::file_size(file) + 2);
    const DWORD length = GetPrivateProfileSectionA(kEntrySection, buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), file);
    return length > 0 && length + 2 < buffer.size();
}

// Starts this program again to list the file and returns the growth of its peak resident size,
// or -1 when that fails.
long long MeasureListingInChild(ProfileEncoding encoding, const std::string& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option = kListingPeakOption;
    std::string kind = encoding == ProfileEncoding::Enciphered ? "enciphered" : "plain";
    std::string path = file;
    char* arguments[] = {self.data(), option.data(), kind.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0) {
        output.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    long long growth = -1;
    return std::sscanf(output.c_str(), "%lld", &growth) == 1 ? growth : -1;
}

// The listing of the enciphered profile beside that of its plain twin, each in a process of
// its own; the counters give the growth of their peak resident sizes and the files' sizes.
void ListingPeak(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const std::string& file = SectionProfile(ProfileEncoding::Enciphered, entries);
    const std::string& plainFile = SectionProfile(ProfileEncoding::Plain, entries);
    long long growth = -1;
    long long plainGrowth = -1;
    for (auto _ : state) {
        growth = MeasureListingInChild(ProfileEncoding::Enciphered, file);
        plainGrowth = MeasureListingInChild(ProfileEncoding::Plain, plainFile);
    }
    if (growth < 0 || plainGrowth < 0) {
        state.SkipWithError("the listing process failed");
        return;
    }
    state.counters["peak_growth_bytes"] = static_cast<double>(growth);
    state.counters["baseline_peak_growth_bytes"] = static_cast<double>(plainGrowth);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["baseline_file_bytes"] =
        static_cast<double>(std::filesystem::file_size(plainFile));
}

} // namespace

BENCHMARK(ListingPeak)->Name("memory/ReadSection")->Arg(10000)->Arg(100000)->Iterations(1);

} // namespace qaxutils

int main(int argc, char** argv) {
    using namespace qaxutils;
    if (argc == 4 && std::strcmp(argv[1], kListingPeakOption) == 0) {
        const long long before = PeakResidentBytes();
        const bool listed =
            std::strcmp(argv[2], "enciphered") == 0 ? ListEnciphered(argv[3]) : ListPlain(argv[3]);
        if (!listed) {
            return 1;
        }
        std::printf("%lld\n", PeakResidentBytes() - before);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
