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

// Runs the program with the profile key in its environment and its output in the given file;
// with a peak file, through the peak_resident program, which writes its peak resident size there.
CProcessRun RunProgram(std::vector<std::string> arguments, const std::string& output,
                       const std::string& peakFile = "");

// The two programs in alternating rounds, their output thrown away.
void RunProgramsPaired(benchmark::State& state, const std::vector<std::string>& own,
                       const std::vector<std::string>& floor);

// The smallest peak resident size of each program over a few runs of all of them in turn; none
// when a run fails.
std::optional<std::vector<long long>>
MeasureSmallestPeaks(const std::vector<std::vector<std::string>>& programs,
                     const std::string& peakFile);

} // namespace qaxutils
