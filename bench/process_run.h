// Whole processes run from the benchmarks: the tool and the floor programs beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {

struct CProcessRun {
    bool m_succeeded = false;
    long long m_peakBytes = 0;
};

// Runs the program with the profile key in its environment, the bench's editor as its VISUAL
// (whatever editor the caller has) and its output in the given file; with a peak file, through
// the peak_resident program, which writes its peak resident size there.
CProcessRun RunProgram(std::vector<std::string> arguments, const std::string& output,
                       const std::string& peakFile = "");

// The two programs in alternating rounds, their output thrown away.
void RunProgramsPaired(benchmark::State& state, const std::vector<std::string>& own,
                       const std::vector<std::string>& floor);

// A program run on the measured profile and the same program on a resting one (an entry or a
// few, read with the same setup), so that the process's image (the binary, its libraries, its
// start) drops out of what the run on the profile adds.
struct CPeakProgram {
    std::vector<std::string> m_onProfile;
    std::vector<std::string> m_atRest;
    // The counters' names start with it: "" for ours, "baseline_" for the floor.
    std::string m_counterPrefix;
};

// Runs the programs a few times in turn and sets, for each, its smallest peak resident size
// (PREFIXpeak_bytes) and what that adds to its smallest peak at rest (PREFIXpeak_growth_bytes),
// and the profile's size (file_bytes). False, with the benchmark ended in an error, when a run
// fails.
bool MeasurePeakGrowth(benchmark::State& state, const std::vector<CPeakProgram>& programs,
                       const std::string& profile);

} // namespace qaxutils
