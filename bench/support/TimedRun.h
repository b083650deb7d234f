#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace dm::bench {

// Runs the work once per iteration and keeps the wall time of the last one, for the "ratio"
// line that compares two benchmarks of the same run.
template <typename Work>
void timedRun(benchmark::State& state, Work work, double& seconds) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

}  // namespace dm::bench
