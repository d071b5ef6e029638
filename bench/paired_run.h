// Timing an operation beside its baseline in the same benchmark, so that the ratio of the two
// holds on a machine whose load changes while the benchmarks run.
#pragma once

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

namespace qaxutils {

namespace bench {

// Each iteration is one round of calls of the operation and one of its baseline, their order
// swapped every time and timed apart: a change in the machine's load then falls on both alike,
// as it would not on two benchmarks run one after the other. A round lasts about 100 us (at
// least one call), so that reading the clock stays out of the figures of short calls.
//
// The iteration's (manual) time is the operation's round; the "baseline_seconds" counter is the
// baseline's, and "calls_per_iteration" says how many calls both cover. Both calls return false
// on failure, which ends the benchmark with an error. The benchmark needs UseManualTime().
template <typename Own, typename Baseline>
void RunPaired(benchmark::State& state, Own own, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    // An untimed call each: the files sit in caches and the round's length can be chosen.
    const auto warmStart = Clock::now();
    const bool warmed = own();
    const double oneCall = std::chrono::duration<double>(Clock::now() - warmStart).count();
    if (!warmed || !baseline()) {
        state.SkipWithError("the call failed");
        return;
    }
    const int calls = static_cast<int>(std::clamp(100e-6 / std::max(oneCall, 1e-9), 1.0, 65536.0));
    bool failed = false;
    const auto timeRound = [&](auto& call) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i) {
            failed |= !call();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double baselineSeconds = 0;
    bool ownFirst = true;
    for (auto _ : state) {
        double ownRound = 0;
        if (ownFirst) {
            ownRound = timeRound(own);
            baselineSeconds += timeRound(baseline);
        } else {
            baselineSeconds += timeRound(baseline);
            ownRound = timeRound(own);
        }
        ownFirst = !ownFirst;
        state.SetIterationTime(ownRound);
        if (failed) {
            state.SkipWithError("the call failed");
            return;
        }
    }
    state.counters["baseline_seconds"] =
        benchmark::Counter(baselineSeconds, benchmark::Counter::kAvgIterations);
    state.counters["calls_per_iteration"] = calls;
}

} // namespace bench

} // namespace qaxutils
