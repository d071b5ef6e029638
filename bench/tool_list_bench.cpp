// qaxutil profile list of a section of 10,000 and 100,000 entries, each a whole process, beside
// the floor under it: a program that lists the same file with Nettle alone and prints the same
// lines (checked byte for byte). Also the peak resident size of both processes against the
// file's size.
#include "paired_run.h"
#include "profile/hex_enciphered_name.h"
#include "profile_fixture.h"
#include "support/file_text.h"

#include <cstdlib>
#include <fcntl.h>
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

struct CProcessRun {
    bool m_succeeded = false;
    long long m_peakBytes = 0;
};

// Runs the program with the profile key in its environment and its output in the given file;
// with a peak file, through the peak_resident program, which writes its peak resident size there.
CProcessRun RunProgram(std::vector<std::string> arguments, const std::string& output,
                       const std::string& peakFile = "") {
    if (!peakFile.empty()) {
        arguments.insert(arguments.begin(), {QAXUTILS_BENCH_PEAK_RESIDENT, peakFile});
    }
    std::vector<std::string> environment = {std::string("QAXUTILS_PROFILE_KEY=") + kBenchKeyText};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).starts_with("QAXUTILS_") == false) {
            environment.emplace_back(*variable);
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    CProcessRun run;
    int status = 0;
    if (spawned == 0 && ::waitpid(child, &status, 0) == child) {
        run.m_succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (run.m_succeeded && !peakFile.empty()) {
        run.m_peakBytes = std::atoll(ReadFileText(peakFile).c_str());
        run.m_succeeded = run.m_peakBytes > 0;
    }
    return run;
}

std::vector<std::string> ToolListing(const std::string& file) {
    return {QAXUTILS_BENCH_TOOL, "profile", "list", file, kEntrySection};
}

std::vector<std::string> FloorListing(const std::string& file) {
    return {QAXUTILS_BENCH_LIST_FLOOR, file, kEntrySection, kBenchKeyText};
}

// The section's lines through the platform call alone (under the section's name as the file
// holds it): what any listing that rests on that call holds.
std::vector<std::string> PlatformListing(const std::string& file) {
    CKeyedProfile profile;
    return {QAXUTILS_BENCH_PLATFORM_LIST_FLOOR, file,
            EncodeHexName(profile.m_cipherHolder, kEntrySection).Text()};
}

// The two programs in alternating rounds, their output thrown away.
void RunProgramsPaired(benchmark::State& state, const std::vector<std::string>& own,
                       const std::vector<std::string>& floor) {
    bench::RunPaired(
        state, [&] { return RunProgram(own, "/dev/null").m_succeeded; },
        [&] { return RunProgram(floor, "/dev/null").m_succeeded; });
}

void ProfileList(benchmark::State& state) {
    const std::string& file =
        SectionProfile(ProfileEncoding::Enciphered, static_cast<int>(state.range(0)));
    const std::string ours = file + ".listed";
    const std::string floors = file + ".floor-listed";
    if (!RunProgram(ToolListing(file), ours).m_succeeded ||
        !RunProgram(FloorListing(file), floors).m_succeeded ||
        ReadFileText(ours) != ReadFileText(floors)) {
        state.SkipWithError("the floor prints other lines than the tool");
        return;
    }
    RunProgramsPaired(state, ToolListing(file), FloorListing(file));
}

// The platform's part of a listing alone, whole process: the file parsed and indexed and the
// section's lines copied out, nothing deciphered; beside the same floor. What a listing through
// the platform's interface cannot go below.
void PlatformSectionList(benchmark::State& state) {
    const std::string& file =
        SectionProfile(ProfileEncoding::Enciphered, static_cast<int>(state.range(0)));
    RunProgramsPaired(state, PlatformListing(file), FloorListing(file));
}

// The peak resident size of each whole process, the smallest of a few runs; beside the raw
// floor, that of the platform's section call alone.
void ProfileListPeak(benchmark::State& state) {
    const std::string& file =
        SectionProfile(ProfileEncoding::Enciphered, static_cast<int>(state.range(0)));
    long long ours = 0;
    long long floor = 0;
    long long platform = 0;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            const CProcessRun own = RunProgram(ToolListing(file), "/dev/null", file + ".peak");
            const CProcessRun raw = RunProgram(FloorListing(file), "/dev/null", file + ".peak");
            const CProcessRun lines =
                RunProgram(PlatformListing(file), "/dev/null", file + ".peak");
            if (!own.m_succeeded || !raw.m_succeeded || !lines.m_succeeded) {
                state.SkipWithError("a listing process failed");
                return;
            }
            ours = run == 0 ? own.m_peakBytes : std::min(ours, own.m_peakBytes);
            floor = run == 0 ? raw.m_peakBytes : std::min(floor, raw.m_peakBytes);
            platform = run == 0 ? lines.m_peakBytes : std::min(platform, lines.m_peakBytes);
        }
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["peak_growth_bytes"] = static_cast<double>(ours);
    state.counters["baseline_peak_growth_bytes"] = static_cast<double>(floor);
    state.counters["file_bytes"] = fileBytes;
    state.counters["baseline_file_bytes"] = fileBytes;
    state.counters["platform_peak_bytes"] = static_cast<double>(platform);
}

} // namespace
} // namespace qaxutils

BENCHMARK(qaxutils::ProfileList)
    ->Name("tool/ProfileList")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::PlatformSectionList)
    ->Name("tool/PlatformSectionList")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ProfileListPeak)
    ->Name("memory/ProfileList")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1);
