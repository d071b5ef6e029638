// Parsing a profile of 65,536 sections whose names were made to share one value of a fixed hash
// (the name index's hash of old), beside a profile of as many ordinary names: a keyed hash gives
// both the same cost.
#include "paired_run.h"
#include "platform/posix/profile/engine/profile_text.h"
#include "support/fnv_colliding_names.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qaxutils {
namespace {

std::string SectionsNamed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text.append("[").append(name).append("]\r\nk=1\r\n");
    }
    return text;
}

void ParseNameFlood(benchmark::State& state) {
    const std::vector<std::string> colliding = FnvCollidingNames(16);
    std::vector<std::string> ordinary;
    for (std::size_t i = 0; i < colliding.size(); ++i) {
        std::string name = std::to_string(i);
        name.insert(0, colliding[i].size() - name.size(), 'n');
        ordinary.push_back(name);
    }
    const std::string flood = SectionsNamed(colliding);
    const std::string plain = SectionsNamed(ordinary);
    bench::RunPaired(
        state,
        [&] {
            const profile_engine::CProfileText text{std::string(flood)};
            return text.FindSection(colliding.back()) != nullptr;
        },
        [&] {
            const profile_engine::CProfileText text{std::string(plain)};
            return text.FindSection(ordinary.back()) != nullptr;
        });
    state.counters["sections"] = static_cast<double>(colliding.size());
}

} // namespace
} // namespace qaxutils

BENCHMARK(qaxutils::ParseNameFlood)->Name("profile/ParseNameFlood")->UseManualTime();
