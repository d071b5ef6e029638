// Parsing .reg files beside a plain scan of the same bytes (one pass finding their line ends):
// files of n keys each deleted again, whose time per key must not grow with n, and one key of
// 32,000 path parts, whose heap peak must stay within a small multiple of the file's size.
#include "heap_peak.h"
#include "paired_run.h"
#include "platform/posix/registry/registry_file.h"

#include <cstring>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

constexpr int kDeepKeyParts = 32000;

// n keys with a value each, then a deletion of every one of them, in the order written.
std::string KeysThenDeletions(int keyCount) {
    std::string text = "REGEDIT4\r\n";
    for (int i = 0; i < keyCount; ++i) {
        text += "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product" + std::to_string(i) +
                "]\r\n\"UninstallString\"=\"remove.sh\"\r\n";
    }
    for (int i = 0; i < keyCount; ++i) {
        text += "[-HKEY_LOCAL_MACHINE\\Software\\Vendor\\Product" + std::to_string(i) + "]\r\n";
    }
    return text;
}

// One key below 32,000 one-letter parts, so that every part is a key of its own.
std::string DeepKey() {
    std::string text = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE";
    for (int i = 0; i < kDeepKeyParts; ++i) {
        text += "\\k";
    }
    return text + "]\r\n\"v\"=\"x\"\r\n";
}

// A file of the same size whose bytes are one value, not keys: what holding the text costs.
std::string OneValueOfSize(std::size_t size) {
    const std::string start = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\k]\r\n\"v\"=\"";
    return start + std::string(size - start.size() - 3, 'x') + "\"\r\n";
}

const std::string& CachedFile(int keyCount) {
    static std::map<int, std::string> files;
    auto found = files.find(keyCount);
    if (found == files.end()) {
        found = files.emplace(keyCount, KeysThenDeletions(keyCount)).first;
    }
    return found->second;
}

bool Parses(const std::string& text) {
    return posix::ParseRegistryFile(text).m_tree.has_value();
}

bool ScanLines(const std::string& text) {
    std::size_t lines = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(
              std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++lines;
    }
    benchmark::DoNotOptimize(lines);
    return lines > 0;
}

void ParseKeysThenDeletions(benchmark::State& state) {
    const std::string& text = CachedFile(static_cast<int>(state.range(0)));
    bench::RunPaired(
        state, [&] { return Parses(text); }, [&] { return ScanLines(text); });
    state.counters["keys"] = static_cast<double>(state.range(0));
}

// Heap peaks, not times: the deep key beside a file of the same size that holds one value.
void DeepKeyHeapPeak(benchmark::State& state) {
    const std::string deep = DeepKey();
    const std::string flat = OneValueOfSize(deep.size());
    std::size_t own = 0;
    std::size_t baseline = 0;
    bool parsed = true;
    for (auto _ : state) {
        own = bench::HeapPeakGrowth([&] { parsed &= Parses(deep); });
        baseline = bench::HeapPeakGrowth([&] { parsed &= Parses(flat); });
    }
    if (!parsed) {
        state.SkipWithError("the file did not parse");
        return;
    }
    state.counters["peak_growth_bytes"] = static_cast<double>(own);
    state.counters["baseline_peak_growth_bytes"] = static_cast<double>(baseline);
    state.counters["file_bytes"] = static_cast<double>(deep.size());
}

BENCHMARK(ParseKeysThenDeletions)
    ->Name("registry/ParseKeysThenDeletions")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->UseManualTime();
BENCHMARK(DeepKeyHeapPeak)->Name("memory/ParseRegistryDeepKey")->Arg(kDeepKeyParts)->Iterations(1);

} // namespace
} // namespace qaxutils

BENCHMARK_MAIN();
