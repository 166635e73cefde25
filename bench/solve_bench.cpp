// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "analysis/solver.h"

namespace {

// The worked example: 500 mm ring, 100 mm wall, 12 bars of 19 mm, fc 30, fy 400.
silinder::Penampang workedExample()
{
    silinder::Penampang p;
    p.h = 500;
    p.d1 = 50;
    p.t = 100;
    p.nbar = 12;
    p.dbar = 19;
    p.fy = 400;
    p.fc = 30;
    return p;
}

// One full solve.
void BM_SolveWorkedExample(benchmark::State& state)
{
    const silinder::Penampang p = workedExample();
    for (auto _ : state) {
        silinder::Penampang q = p;
        benchmark::DoNotOptimize(silinder::HitungMn(q));
        benchmark::DoNotOptimize(q.Mn);
    }
}
BENCHMARK(BM_SolveWorkedExample);

}  // namespace
