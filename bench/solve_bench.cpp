// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "analysis/solver.h"

namespace {

// One full solve of the worked example: 500 mm ring, 12 bars of 19 mm.
void BM_SolveWorkedExample(benchmark::State& state)
{
    silinder::Penampang p;
    p.h = 500;
    p.d1 = 50;
    p.t = 100;
    p.nbar = 12;
    p.dbar = 19;
    p.fy = 400;
    p.fc = 30;
    for (auto _ : state) {
        silinder::Penampang q = p;
        benchmark::DoNotOptimize(silinder::HitungMn(q));
        benchmark::DoNotOptimize(q.Mn);
    }
}
BENCHMARK(BM_SolveWorkedExample);

}  // namespace
