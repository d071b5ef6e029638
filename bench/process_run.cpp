/*
 * Starts programs as child processes with a controlled environment, waits for each and reports
 * success and, on request, peak resident size. RunProgram does the spawning. The paired run hands
 * two such calls to bench::RunPaired, while the peak measurement repeats them in rounds, keeps the
 * smallest figures and turns them into benchmark counters. A failed child travels up as a false
 * flag or an empty optional, not as an exception.
 */
#include "process_run.h"

#include "paired_run.h"
#include "profile_fixture.h"
#include "support/file_text.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qaxutils {

CProcessRun RunProgram(std::vector<std::string> arguments, const std::string& output,
                       const std::string& peakFile) {
    // The wrapper becomes argv[0] and the peak file its first argument, with the original command
    // following unchanged.
    if (!peakFile.empty()) {
        arguments.insert(arguments.begin(), {QAXUTILS_BENCH_PEAK_RESIDENT, peakFile});
    }
    std::vector<std::string> environment = {std::string("QAXUTILS_PROFILE_KEY=") + kBenchKeyText,
                                            std::string("VISUAL=") + QAXUTILS_BENCH_EDITOR};
    // Inherited settings with these prefixes are dropped, so the two set above cannot appear
    // twice.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view setting(*variable);
        if (!setting.starts_with("QAXUTILS_") && !setting.starts_with("VISUAL=")) {
            environment.emplace_back(*variable);
        }
    }
    // These pointers borrow the strings' own storage, so neither string vector may change until
    // the spawn has returned.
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
    // posix_spawn does not search PATH, so the first argument must be a usable path. It returns an
    // error number, zero meaning that there is a child to wait for.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    CProcessRun run;
    int status = 0;
    if (spawned == 0 && ::waitpid(child, &status, 0) == child) {
        run.m_succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (run.m_succeeded && !peakFile.empty()) {
        // atoll gives 0 for text without a number, so an empty peak file turns the run into a
        // failure.
        run.m_peakBytes = std::atoll(ReadFileText(peakFile).c_str());
        run.m_succeeded = run.m_peakBytes > 0;
    }
    return run;
}

void RunProgramsPaired(benchmark::State& state, const std::vector<std::string>& own,
                       const std::vector<std::string>& floor) {
    bench::RunPaired(
        state, [&] { return RunProgram(own, "/dev/null").m_succeeded; },
        [&] { return RunProgram(floor, "/dev/null").m_succeeded; });
}

namespace {

// The smallest peak resident size of each program over a few runs of all of them in turn; none
// when a run fails.
std::optional<std::vector<long long>>
MeasureSmallestPeaks(const std::vector<std::vector<std::string>>& programs,
                     const std::string& peakFile) {
    std::vector<long long> peaks(programs.size(), 0);
    for (int run = 0; run < 3; ++run) {
        for (std::size_t index = 0; index < programs.size(); ++index) {
            const CProcessRun measured = RunProgram(programs[index], "/dev/null", peakFile);
            if (!measured.m_succeeded) {
                return std::nullopt;
            }
            // The first round must assign, since the initial 0 would win every minimum. Peaks of
            // 900, 870 and 880 leave 870.
            peaks[index] =
                run == 0 ? measured.m_peakBytes : std::min(peaks[index], measured.m_peakBytes);
        }
    }
    return peaks;
}

} // namespace

bool MeasurePeakGrowth(benchmark::State& state, const std::vector<CPeakProgram>& programs,
                       const std::string& profile) {
    // Program i takes slots 2i (on the profile) and 2i + 1 (at rest), the layout that the counters
    // below rely on.
    std::vector<std::vector<std::string>> runs;
    for (const CPeakProgram& program : programs) {
        runs.push_back(program.m_onProfile);
        runs.push_back(program.m_atRest);
    }
    std::vector<long long> peaks;
    for (auto _ : state) {
        const std::optional<std::vector<long long>> measured =
            MeasureSmallestPeaks(runs, profile + ".peak");
        if (!measured) {
            state.SkipWithError("a measured process failed");
            return false;
        }
        // Each iteration replaces the last one's figures, so the counters show the final
        // iteration.
        peaks = *measured;
    }
    for (std::size_t index = 0; index < programs.size(); ++index) {
        const long long peak = peaks[2 * index];
        const std::string& prefix = programs[index].m_counterPrefix;
        state.counters[prefix + "peak_bytes"] = static_cast<double>(peak);
        state.counters[prefix + "peak_growth_bytes"] =
            static_cast<double>(peak - peaks[2 * index + 1]);
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(profile));
    return true;
}

} // namespace qaxutils
