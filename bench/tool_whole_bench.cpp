// qaxutil's whole-profile commands (export in its three forms, rekey, import --replace), each a
// whole process, beside the floor under it run as a program of its own in alternating rounds:
// the same file deciphered entry by entry with Nettle and printed; for rekey that deciphering,
// then every entry enciphered under the new key and the file written once; for import --replace
// the same entries enciphered and written once. Profiles of sections of 100 entries (texts,
// integers and bytes), on a real file system as the import benchmark has them. Also the peak
// resident size of export beside the file's size.
#include "import_floor.h"
#include "paired_run.h"
#include "process_run.h"
#include "profile_fixture.h"
#include "profile_ini_form.h"
#include "profile_whole_commands.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

constexpr char kNewKeyText[] = "ffeeddccbbaa99887766554433221100";

const CTempDir& WholeFolder() {
    static const CTempDir folder(std::filesystem::temp_directory_path(), "qaxutils-whole-");
    return folder;
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = WholeFolder().File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The ini form of entryCount entries and the profile written from it, made once per size.
struct CWholeFixture {
    std::string m_form;
    std::string m_profile;
};

const CWholeFixture& Fixture(int entryCount) {
    static std::map<int, CWholeFixture> made;
    auto found = made.find(entryCount);
    if (found == made.end()) {
        const std::string form = BenchIniForm(entryCount);
        CWholeFixture fixture{WriteFile("form-" + std::to_string(entryCount) + ".ini", form),
                              WholeFolder().File("profile-" + std::to_string(entryCount) + ".ini")};
        CKeyedProfile profile;
        ImportProfileContent(profile, ParseIniProfile(form), fixture.m_profile, {});
        found = made.emplace(entryCount, fixture).first;
    }
    return found->second;
}

std::vector<std::string> FloorExport(const std::string& file) {
    return {QAXUTILS_BENCH_WHOLE_FLOOR, "export", file, kBenchKeyText};
}

void Export(benchmark::State& state, const std::vector<std::string>& options) {
    const std::string& file = Fixture(static_cast<int>(state.range(0))).m_profile;
    std::vector<std::string> ours = {QAXUTILS_BENCH_TOOL, "profile", "export", file};
    ours.insert(ours.end(), options.begin(), options.end());
    RunProgramsPaired(state, ours, FloorExport(file));
}

void ExportIni(benchmark::State& state) {
    Export(state, {});
}
void ExportJson(benchmark::State& state) {
    Export(state, {"--format", "json"});
}
void ExportTextconv(benchmark::State& state) {
    Export(state, {"--textconv"});
}

// Rekeys a copy of the profile to the new key and back in turn: both key files name their key,
// so that every round does the same work.
void Rekey(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::string copy = WholeFolder().File("rekeyed.ini");
    std::filesystem::copy_file(fixture.m_profile, copy,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string keys[2] = {WriteFile("old.key", std::string(kBenchKeyText) + "\n"),
                                 WriteFile("new.key", std::string(kNewKeyText) + "\n")};
    // A key file that others may read is warned of at every run.
    for (const std::string& key : keys) {
        std::filesystem::permissions(key, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_write);
    }
    int current = 0;
    const auto rekey = [&] {
        const bool done = RunProgram({QAXUTILS_BENCH_TOOL, "profile", "--key-file", keys[current],
                                      "rekey", copy, "--new-key-file", keys[1 - current]},
                                     "/dev/null")
                              .m_succeeded;
        current = 1 - current;
        return done;
    };
    const std::string floorOut = WholeFolder().File("rekey-floor.ini");
    const std::vector<std::string> floor = {QAXUTILS_BENCH_WHOLE_FLOOR,
                                            "rekey",
                                            fixture.m_profile,
                                            kBenchKeyText,
                                            kNewKeyText,
                                            fixture.m_form,
                                            floorOut};
    bench::RunPaired(state, rekey, [&] { return RunProgram(floor, "/dev/null").m_succeeded; });
}

void ImportReplace(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::string copy = WholeFolder().File("replaced.ini");
    std::filesystem::copy_file(fixture.m_profile, copy,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string floorOut = WholeFolder().File("import-floor.ini");
    const std::vector<std::string> ours = {
        QAXUTILS_BENCH_TOOL, "profile", "import", "--replace", copy, "--from", fixture.m_form};
    const std::vector<std::string> floor = {QAXUTILS_BENCH_WHOLE_FLOOR, "import", fixture.m_form,
                                            kBenchKeyText, floorOut};
    if (!RunProgram(ours, "/dev/null").m_succeeded || !RunProgram(floor, "/dev/null").m_succeeded ||
        ReadFileText(copy) != ReadFileText(floorOut)) {
        state.SkipWithError("the floor writes other bytes than the import");
        return;
    }
    RunProgramsPaired(state, ours, floor);
}

// The peak resident size of export and of its floor, the smallest of three runs each.
void ExportPeak(benchmark::State& state) {
    const std::string& file = Fixture(static_cast<int>(state.range(0))).m_profile;
    const std::string peakFile = WholeFolder().File("export.peak");
    std::vector<long long> peaks;
    for (auto _ : state) {
        const std::optional<std::vector<long long>> measured = MeasureSmallestPeaks(
            {{QAXUTILS_BENCH_TOOL, "profile", "export", file}, FloorExport(file)}, peakFile);
        if (!measured) {
            state.SkipWithError("an export process failed");
            return;
        }
        peaks = *measured;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["peak_growth_bytes"] = static_cast<double>(peaks[0]);
    state.counters["baseline_peak_growth_bytes"] = static_cast<double>(peaks[1]);
    state.counters["file_bytes"] = fileBytes;
}

// Sizes of 10,000, 100,000 and 300,000 entries.
void WholeSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10000)->Arg(100000)->Arg(300000);
}

} // namespace
} // namespace qaxutils

BENCHMARK(qaxutils::ExportIni)
    ->Name("tool/Export")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ExportJson)
    ->Name("tool/ExportJson")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ExportTextconv)
    ->Name("tool/ExportTextconv")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::Rekey)
    ->Name("tool/Rekey")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ImportReplace)
    ->Name("tool/ImportReplace")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ExportPeak)->Name("memory/Export")->Apply(qaxutils::WholeSizes)->Iterations(1);
