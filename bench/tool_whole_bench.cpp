// qaxutil's whole-profile commands (export in its three forms, rekey, import --replace, edit),
// each a whole process, beside the floor under it run as a program of its own in alternating
// rounds: the same file deciphered entry by entry with Nettle and printed in the export's ini
// form; for rekey that deciphering, then every entry enciphered under the new key and the file
// written once; for edit the form handed to the same editor and read back, then enciphered and
// written once; for import --replace the same entries enciphered and written once. Profiles of
// sections of 100 entries (texts, integers and bytes), on a real file system as the import
// benchmark has them. Also what export and edit add to their peak resident size, beside the
// file's size.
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

// The floor prints the very bytes of the ini form (checked byte for byte); the other forms are
// timed against the same floor.
void ExportIni(benchmark::State& state) {
    const std::string& file = Fixture(static_cast<int>(state.range(0))).m_profile;
    const std::string ours = file + ".exported";
    const std::string floors = file + ".floor-exported";
    if (!RunProgram({QAXUTILS_BENCH_TOOL, "profile", "export", file}, ours).m_succeeded ||
        !RunProgram(FloorExport(file), floors).m_succeeded ||
        ReadFileText(ours) != ReadFileText(floors)) {
        state.SkipWithError("the floor prints other lines than the export");
        return;
    }
    Export(state, {});
}
void ExportJson(benchmark::State& state) {
    Export(state, {"--format", "json"});
}
void ExportTextconv(benchmark::State& state) {
    Export(state, {"--textconv"});
}

// A key file of the key's text, for this user alone: one that others may read is warned of at
// every run.
std::string WriteKeyFile(const std::string& name, const char* keyText) {
    const std::string path = WriteFile(name, std::string(keyText) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    return path;
}

// Rekeys a copy of the profile to the new key and back in turn: both key files name their key,
// so that every round does the same work.
void Rekey(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::string copy = WholeFolder().File("rekeyed.ini");
    std::filesystem::copy_file(fixture.m_profile, copy,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string keys[2] = {WriteKeyFile("old.key", kBenchKeyText),
                                 WriteKeyFile("new.key", kNewKeyText)};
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

// The profile at rest of the memory rows: an entry of each kind.
constexpr int kRestingEntries = 3;

std::string CopiedProfile(const std::string& profile, const std::string& name) {
    const std::string copy = WholeFolder().File(name);
    std::filesystem::copy_file(profile, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

std::vector<std::string> ToolEdit(const std::string& file) {
    return {QAXUTILS_BENCH_TOOL, "profile", "edit", file};
}

// The floor under an edit: every entry deciphered into the ini form, the same editor run on it,
// then the form enciphered and written once.
std::vector<std::string> FloorEdit(const CWholeFixture& fixture) {
    return {QAXUTILS_BENCH_WHOLE_FLOOR,
            "edit",
            fixture.m_profile,
            kBenchKeyText,
            fixture.m_form,
            WholeFolder().File("edit-floor.ini"),
            QAXUTILS_BENCH_EDITOR};
}

// Edits a copy of the profile with the bench's editor (VISUAL), which changes one integer back
// and forth, so that every edit writes back.
void Edit(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::string copy = CopiedProfile(fixture.m_profile, "edited.ini");
    const std::string before = ReadFileText(copy);
    if (!RunProgram(ToolEdit(copy), "/dev/null").m_succeeded || ReadFileText(copy) == before) {
        state.SkipWithError("the edit wrote nothing back");
        return;
    }
    RunProgramsPaired(state, ToolEdit(copy), FloorEdit(fixture));
}

// What edit and its floor add to their peak resident size at rest.
void EditPeak(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::string copy = CopiedProfile(fixture.m_profile, "edit-peak.ini");
    const CWholeFixture& resting = Fixture(kRestingEntries);
    MeasurePeakGrowth(
        state,
        {{ToolEdit(copy), ToolEdit(CopiedProfile(resting.m_profile, "edit-rest.ini")), ""},
         {FloorEdit(fixture), FloorEdit(resting), "baseline_"}},
        copy);
}

// What export and its floor add to their peak resident size at rest, the smallest of a few runs
// each.
void ExportPeak(benchmark::State& state) {
    const std::string& file = Fixture(static_cast<int>(state.range(0))).m_profile;
    const std::string& resting = Fixture(kRestingEntries).m_profile;
    const auto ours = [](const std::string& profile) {
        return std::vector<std::string>{QAXUTILS_BENCH_TOOL, "profile", "export", profile};
    };
    MeasurePeakGrowth(
        state,
        {{ours(file), ours(resting), ""}, {FloorExport(file), FloorExport(resting), "baseline_"}},
        file);
}

// What rekey and its floor add to their peak resident size at rest: a rekey to the same key,
// which does all the work of another and leaves the profile as it was for the next run.
void RekeyPeak(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const CWholeFixture& resting = Fixture(kRestingEntries);
    const std::string key = WriteKeyFile("peak.key", kBenchKeyText);
    const auto ours = [&](const std::string& profile) {
        return std::vector<std::string>{
            QAXUTILS_BENCH_TOOL, "profile", "--key-file", key, "rekey", profile,
            "--new-key-file",    key};
    };
    const auto floor = [](const CWholeFixture& of) {
        return std::vector<std::string>{QAXUTILS_BENCH_WHOLE_FLOOR,
                                        "rekey",
                                        of.m_profile,
                                        kBenchKeyText,
                                        kBenchKeyText,
                                        of.m_form,
                                        WholeFolder().File("rekey-peak-floor.ini")};
    };
    const std::string copy = CopiedProfile(fixture.m_profile, "rekey-peak.ini");
    MeasurePeakGrowth(state,
                      {{ours(copy), ours(CopiedProfile(resting.m_profile, "rekey-rest.ini")), ""},
                       {floor(fixture), floor(resting), "baseline_"}},
                      copy);
}

// What import --replace and its floor add to their peak resident size at rest.
void ImportReplacePeak(benchmark::State& state) {
    const CWholeFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const CWholeFixture& resting = Fixture(kRestingEntries);
    const auto ours = [](const std::string& profile, const CWholeFixture& of) {
        return std::vector<std::string>{
            QAXUTILS_BENCH_TOOL, "profile", "import", "--replace", profile, "--from", of.m_form};
    };
    const auto floor = [](const CWholeFixture& of) {
        return std::vector<std::string>{QAXUTILS_BENCH_WHOLE_FLOOR, "import", of.m_form,
                                        kBenchKeyText,
                                        WholeFolder().File("replace-peak-floor.ini")};
    };
    const std::string copy = CopiedProfile(fixture.m_profile, "replace-peak.ini");
    MeasurePeakGrowth(state,
                      {{ours(copy, fixture),
                        ours(CopiedProfile(resting.m_profile, "replace-rest.ini"), resting), ""},
                       {floor(fixture), floor(resting), "baseline_"}},
                      copy);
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
BENCHMARK(qaxutils::Edit)
    ->Name("tool/Edit")
    ->Apply(qaxutils::WholeSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ExportPeak)->Name("memory/Export")->Apply(qaxutils::WholeSizes)->Iterations(1);
BENCHMARK(qaxutils::EditPeak)->Name("memory/Edit")->Apply(qaxutils::WholeSizes)->Iterations(1);
BENCHMARK(qaxutils::RekeyPeak)->Name("memory/Rekey")->Apply(qaxutils::WholeSizes)->Iterations(1);
BENCHMARK(qaxutils::ImportReplacePeak)
    ->Name("memory/ImportReplace")
    ->Apply(qaxutils::WholeSizes)
    ->Iterations(1);
