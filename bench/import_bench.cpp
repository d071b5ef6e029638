// qaxutil profile import of a whole profile beside the floor under it: the same ini form turned
// into the same file (checked byte for byte) with Nettle alone, and written once the way every
// profile replace lands (a new file in the same folder, written, flushed, renamed over the old
// one, the folder flushed). The import parses the ini form, enciphers every name and value and
// writes them all in one replace.
//
// Unlike the other benchmarks this one works on a real file system (TMPDIR, else /tmp): the
// floor includes the physical write of the file, flushes included, not a copy in memory.
#include "import_floor.h"
#include "paired_run.h"
#include "platform/control/profile_control.h"
#include "platform/profile_transaction.h"
#include "platform/win32.h"
#include "profile_fixture.h"
#include "profile_ini_form.h"
#include "profile_whole_commands.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

const CTempDir& DiskFolder() {
    static const CTempDir folder(std::filesystem::temp_directory_path(), "qaxutils-import-");
    return folder;
}

void ImportIni(benchmark::State& state) {
    const int entryCount = static_cast<int>(state.range(0));
    const std::string text = BenchIniForm(entryCount);
    const std::string file = DiskFolder().File("import.ini");
    const std::string copy = DiskFolder().File("import-copy.ini");
    CKeyedProfile profile;
    std::uint64_t imports = 0;
    std::uint64_t replaces = 0;
    control::SetProfileFaultHook([&](control::ProfileFileStep step) {
        replaces += step == control::ProfileFileStep::Rename ? 1 : 0;
        return control::CProfileStepFault{};
    });
    const auto import = [&] {
        std::remove(file.c_str());
        ++imports;
        ImportProfileContent(profile, ParseIniProfile(text), file, {});
        return true;
    };
    const CImportFloor floor(kBenchKeyText);
    const auto writeOnce = [&] {
        const std::string bytes = floor.EncipherForm(text);
        return !bytes.empty() && WriteBytesOnce(bytes, copy);
    };
    if (!import() || !writeOnce() || ReadFileText(file) != ReadFileText(copy)) {
        state.SkipWithError("the floor writes other bytes than the import");
        control::SetProfileFaultHook({});
        return;
    }
    bench::RunPaired(state, import, writeOnce);
    control::SetProfileFaultHook({});
    state.counters["replaces_per_import"] =
        imports != 0 ? static_cast<double>(replaces) / static_cast<double>(imports) : 0;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

// The platform's part of an import alone: the lines of the file the import makes, already
// enciphered, written through the platform's write call one by one in one transaction; beside
// the same floor. What an import through the platform's interface cannot go below.
void PlatformWrites(benchmark::State& state) {
    const std::string text = BenchIniForm(static_cast<int>(state.range(0)));
    const CImportFloor floor(kBenchKeyText);
    const std::string bytes = floor.EncipherForm(text);
    struct CLine {
        std::string m_section;
        std::string m_name;
        std::string m_value;
    };
    std::vector<CLine> lines;
    std::string section;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        at = end + 2;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find('=');
        lines.push_back({section, line.substr(0, equals), line.substr(equals + 1)});
    }
    const std::string file = DiskFolder().File("platform.ini");
    const std::string copy = DiskFolder().File("platform-copy.ini");
    const auto write = [&] {
        std::remove(file.c_str());
        CProfileWriteTransaction transaction(file.c_str());
        for (const CLine& line : lines) {
            if (!WritePrivateProfileStringA(line.m_section.c_str(), line.m_name.c_str(),
                                            line.m_value.c_str(), file.c_str())) {
                return false;
            }
        }
        return transaction.Commit() != FALSE;
    };
    const auto writeOnce = [&] {
        const std::string floorBytes = floor.EncipherForm(text);
        return !floorBytes.empty() && WriteBytesOnce(floorBytes, copy);
    };
    if (!write() || ReadFileText(file) != bytes) {
        state.SkipWithError("the platform's writes give other bytes than the import");
        return;
    }
    bench::RunPaired(state, write, writeOnce);
}

} // namespace
} // namespace qaxutils

BENCHMARK(qaxutils::PlatformWrites)
    ->Name("tool/ImportPlatformWrites")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qaxutils::ImportIni)
    ->Name("tool/ImportIni")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
