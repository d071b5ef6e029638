// qaxutil profile list of a section of 10,000 and 100,000 entries, each a whole process, beside
// the floor under it: a program that lists the same file with Nettle alone and prints the same
// lines (checked byte for byte). Also what each process adds to its peak resident size at rest,
// against the file's size.
#include "paired_run.h"
#include "process_run.h"
#include "profile/names/hex_enciphered_name.h"
#include "profile_fixture.h"
#include "support/file_text.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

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

// The peak resident size of each whole process beyond its peak on a section of one entry, the
// smallest of a few runs; beside the raw floor, and that of the platform's section call alone.
void ProfileListPeak(benchmark::State& state) {
    const std::string& file =
        SectionProfile(ProfileEncoding::Enciphered, static_cast<int>(state.range(0)));
    const std::string& resting = SectionProfile(ProfileEncoding::Enciphered, 1);
    MeasurePeakGrowth(state,
                      {{ToolListing(file), ToolListing(resting), ""},
                       {FloorListing(file), FloorListing(resting), "baseline_"},
                       {PlatformListing(file), PlatformListing(resting), "platform_"}},
                      file);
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
