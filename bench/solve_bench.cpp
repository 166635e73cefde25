// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design.h"
#include "analysis/design_search.h"
#include "analysis/moment_curvature.h"
#include "analysis/solver.h"

namespace {

using silinder::Penampang;
using silinder::Search;

// Realistic sections, the same every run: ring diameters 300–1550 mm, walls
// from 15 % of the diameter to solid, 6–20 bars, common steels and concretes.
const std::vector<Penampang>& variedSections()
{
    static const std::vector<Penampang> sections = [] {
        std::mt19937_64 rng(1);
        const auto pick = [&](auto... choices) {
            const double values[] = {static_cast<double>(choices)...};
            return values[std::uniform_int_distribution<std::size_t>(0, sizeof...(choices) - 1)(rng)];
        };
        std::vector<Penampang> out;
        for (int i = 0; i < 1024; ++i) {
            const double h = 300 + 50 * std::uniform_int_distribution<int>(0, 25)(rng);
            const double t = h * pick(0.15, 0.2, 0.25, 0.5);
            const double nbar = std::uniform_int_distribution<int>(6, 20)(rng);
            out.push_back(silinder::WithInputs({h, pick(40, 50, 60, 75), t, nbar, pick(13, 16, 19, 22, 25, 29, 32),
                                                pick(240, 400, 420, 500), pick(20, 25, 30, 35, 40, 50)}));
        }
        return out;
    }();
    return sections;
}

// One full solve of each section in turn.
void BM_SolveVaried(benchmark::State& state, Search search)
{
    const std::vector<Penampang>& sections = variedSections();
    std::size_t i = 0;
    for (auto _ : state) {
        Penampang q = sections[i++ % sections.size()];
        benchmark::DoNotOptimize(silinder::HitungMn(q, search));
        benchmark::DoNotOptimize(q.Mn);
    }
}
BENCHMARK_CAPTURE(BM_SolveVaried, narrowed, Search::narrowed);
BENCHMARK_CAPTURE(BM_SolveVaried, plain, Search::plain);

// The worked example: 500 mm ring, 100 mm wall, 12 bars of 19 mm, fc 30, fy 400.
void BM_SolveWorkedExample(benchmark::State& state, Search search)
{
    const Penampang p = silinder::WithInputs({500, 50, 100, 12, 19, 400, 30});
    for (auto _ : state) {
        Penampang q = p;
        benchmark::DoNotOptimize(silinder::HitungMn(q, search));
        benchmark::DoNotOptimize(q.Mn);
    }
}
BENCHMARK_CAPTURE(BM_SolveWorkedExample, narrowed, Search::narrowed);
BENCHMARK_CAPTURE(BM_SolveWorkedExample, plain, Search::plain);

}  // namespace

// The design engine on a pier of 12 + 8 bars (900 mm, 200 mm wall, fc 35,
// fy 420, ACI 318-19, tied) and on the 500 mm example ring, beside the
// window's solve of that ring: what one design row, one weakest direction and
// one interaction diagram cost.
namespace {

silinder::DesignInput pier(bool inner, std::string_view code)
{
    silinder::DesignInput in;
    in.h = inner ? 900 : 500;
    in.t = inner ? 200 : 120;
    in.d1 = 60;
    in.nbar = 12;
    in.dbar = inner ? 25 : 19;
    in.fy = 420;
    in.fc = 35;
    if (inner) {
        in.nbar2 = 8;
        in.dbar2 = 19;
        in.d2 = 60;
    }
    in.convention = silinder::FindConvention(code);
    // A third of the way up the axial range: a factored load under a code.
    in.N = silinder::DesignSection(in).P0() / 1000 * (in.convention->factored() ? 0.2 : 0.3);
    return in;
}

// The window's solve of the example ring, 500, 60, 120, 12, 19, 420, 35.
void BM_WindowSolveOfTheRing(benchmark::State& state)
{
    const Penampang p = silinder::WithInputs({500, 60, 120, 12, 19, 420, 35});
    for (auto _ : state) {
        Penampang q = p;
        benchmark::DoNotOptimize(silinder::HitungMn(q));
    }
}
BENCHMARK(BM_WindowSolveOfTheRing);

// One design row at its N, no direction search: 12 + 8 bars under ACI 318-19,
// and the example ring under the window's rules.
void BM_DesignRow(benchmark::State& state, bool inner, std::string_view code)
{
    const silinder::DesignInput in = pier(inner, code);
    for (auto _ : state)
        benchmark::DoNotOptimize(silinder::Design(in, {.weakest = false}));
}
BENCHMARK_CAPTURE(BM_DesignRow, pier_12_8_aci, true, "aci318-19");
BENCHMARK_CAPTURE(BM_DesignRow, ring_12_silinder, false, "silinder");
BENCHMARK_CAPTURE(BM_DesignRow, ring_12_aci, false, "aci318-19");

// The weakest direction of one ring and of two.
void BM_WeakestDirection(benchmark::State& state, bool inner, std::string_view code)
{
    const silinder::DesignInput in = pier(inner, code);
    int solves = 0;
    for (auto _ : state) {
        const silinder::Weakest w = silinder::WeakestDirection(in);
        solves = w.solves;
        benchmark::DoNotOptimize(w);
    }
    state.counters["solves"] = solves;
}
BENCHMARK_CAPTURE(BM_WeakestDirection, ring_12_silinder, false, "silinder")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WeakestDirection, ring_12_aci, false, "aci318-19")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WeakestDirection, pier_12_8_aci, true, "aci318-19")->Unit(benchmark::kMicrosecond);

// A load case's two searches along the design curve, on varied piers and
// loads: the design strength at Pu, then the ray ratio through (Mu, Pu)
// started from its depth; the section evaluations each takes.
void BM_CaseSearches(benchmark::State& state)
{
    std::mt19937_64 rng(3);
    struct Ray {
        const silinder::DesignSection* section;
        double Pu, Mu, cap;
    };
    std::vector<silinder::DesignSection> sections;
    std::vector<silinder::DesignInput> inputs;
    for (int i = 0; i < 64; ++i) {
        silinder::DesignInput in;
        in.h = 300 + 50 * static_cast<double>(rng() % 40), in.d1 = 60;
        in.t = rng() % 2 ? in.h / 2 : in.h / 5;
        in.nbar = 6 + static_cast<double>(rng() % 20), in.dbar = 16 + 3 * static_cast<double>(rng() % 5);
        in.fy = 420, in.fc = 25 + 5 * static_cast<double>(rng() % 6);
        in.convention = silinder::FindConvention("aci318-19");
        inputs.push_back(in);
    }
    sections.reserve(inputs.size());
    std::vector<Ray> rays;
    for (const silinder::DesignInput& in : inputs) {
        const silinder::DesignSection& s = sections.emplace_back(in);
        const double cap = in.convention->designAxialCap(s.P0Code(), in.ties) * 1000;
        for (int k = 0; k < 16; ++k) {
            const double Pu = std::uniform_real_distribution<double>(-0.2, 0.9)(rng) * cap;
            const auto p = s.strengthAt(Pu);
            if (p)
                rays.push_back(
                    {&s, Pu, std::uniform_real_distribution<double>(0.3, 1.5)(rng) * silinder::DesignMoment(*p) * 1e6,
                     cap});
        }
    }
    long long strength = 0, ray = 0, cases = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            const long long e0 = r.section->evaluations();
            const auto p = r.section->strengthAt(r.Pu);
            const long long e1 = r.section->evaluations();
            benchmark::DoNotOptimize(r.section->rayRatio(r.Pu, r.Mu, r.cap, p ? p->state.c : -1));
            strength += e1 - e0, ray += r.section->evaluations() - e1, ++cases;
        }
    }
    state.counters["strength evaluations"] = static_cast<double>(strength) / static_cast<double>(cases);
    state.counters["ray evaluations"] = static_cast<double>(ray) / static_cast<double>(cases);
    state.SetItemsProcessed(cases);
}
BENCHMARK(BM_CaseSearches)->Unit(benchmark::kMillisecond);

// One interaction diagram: 64 points along the curve and the named points.
void BM_InteractionDiagram(benchmark::State& state, bool inner, std::string_view code)
{
    const silinder::DesignInput in = pier(inner, code);
    silinder::Diagram d;
    for (auto _ : state) {
        d = silinder::InteractionDiagram(in);
        benchmark::DoNotOptimize(d);
    }
    state.counters["points"] = static_cast<double>(d.curve.size() + d.named.size());
    state.counters["evaluations"] = static_cast<double>(d.evaluations);
}
BENCHMARK_CAPTURE(BM_InteractionDiagram, ring_12_aci, false, "aci318-19")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InteractionDiagram, pier_12_8_aci, true, "aci318-19")->Unit(benchmark::kMicrosecond);

// Design mode: a 2.4 m pier (wall 400 mm, 50 mm clear cover, ACI 318-19)
// under 20 combinations, over ten bar sizes, every count from the minimum to
// the clear-spacing limit, with one ring or with two.
void BM_DesignSearch(benchmark::State& state, int rings, bool mixedSizes)
{
    silinder::DesignInput in;
    in.h = 2400, in.t = 400, in.d1 = 75, in.nbar = 60, in.dbar = 32, in.fy = 420, in.fc = 35;
    in.convention = silinder::FindConvention("aci318-19");
    std::vector<silinder::LoadCase> cases;
    for (int i = 0; i < 20; ++i) {
        const double Pu = -4000 + 2500.0 * i, Mx = 9000 + 700.0 * (i % 7), My = 2500.0 * (i % 3);
        std::string name = std::to_string(i + 1);
        name.insert(name.begin(), 'C');
        cases.push_back({std::move(name), Pu, Mx, My, {}});
    }
    silinder::DesignSpace space;
    space.bars = {16, 19, 22, 25, 29, 32, 36, 40, 43, 50};
    space.cover = 50;
    space.rings = rings;
    space.mixedSizes = mixedSizes;
    silinder::DesignOutcome o;
    for (auto _ : state) {
        o = silinder::SearchDesign(in, cases, space);
        benchmark::DoNotOptimize(o);
    }
    state.counters["arrangements"] = static_cast<double>(o.arrangements);
    state.counters["checked"] = static_cast<double>(o.checked);
    state.counters["found"] = o.found ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_DesignSearch, one_ring, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesignSearch, two_rings, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DesignSearch, two_rings_mixed_sizes, 2, true)->Unit(benchmark::kMillisecond);

// One hinge's curve of 200 steps with its key points: a hollow pier of
// 1800 mm, 40 bars, one layer of hoops, at 0.1 f'ce Ag; and of two layers.
void BM_MomentCurvature(benchmark::State& state, bool twoLayers)
{
    silinder::DesignInput in;
    in.h = 1800, in.t = twoLayers ? 360 : 300, in.d1 = 70, in.nbar = 40, in.dbar = 29, in.fy = 420, in.fc = 30;
    in.dtie = 16, in.sTie = 90, in.L = 9000;
    if (twoLayers) {
        in.nbar2 = 32, in.dbar2 = 22, in.d2 = 70, in.dtie2 = 13, in.sTie2 = 90, in.crossties = 4, in.confinement = 1;
    }
    silinder::MomentCurvatureResult r;
    for (auto _ : state) {
        r = silinder::MomentCurvature(in, 5000);
        benchmark::DoNotOptimize(r);
    }
    state.counters["steps"] = static_cast<double>(r.curve.size());
    state.counters["ok"] = r.error ? 0 : 1;
}
BENCHMARK_CAPTURE(BM_MomentCurvature, one_layer, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MomentCurvature, two_layers, true)->Unit(benchmark::kMillisecond);

}  // namespace
