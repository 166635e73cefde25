// SPDX-License-Identifier: MIT
// The workspace as an engineer waits on it, on the offscreen platform: a
// 2.4 m pier with two rings and 100 load cases from an edit to its results
// shown (and the worker's share alone), the window from its start to its
// first paint, and the memory a project of 1 000 cases takes.
// Run it on one core: taskset -c 0 workspace_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <cstdio>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "store/project_file.h"
#include "ui/workspace.h"
#include "ui/workspace_job.h"

namespace {

// The pier, with `cases` combinations of axial load and biaxial moment
// spread over its diagram.
silinder::Project pier(int cases)
{
    silinder::Project p;
    p.section = {"2400", "90", "400", "48", "32", "420", "35"};
    const auto set = [&](std::string_view name, std::string text) {
        for (std::size_t i = 0; i < silinder::kDesignFieldCount; ++i) {
            if (silinder::kDesignFields[i].name == name)
                p.fields[i] = std::move(text);
        }
    };
    set("nbar2", "32");
    set("dbar2", "25");
    set("d2", "90");
    set("convention", "aci318-19");
    for (int k = 0; k < cases; ++k) {
        const double Pu = -4000 + 30000.0 * k / cases;
        const double Mux = 2000 + 20000.0 * ((k * 37) % cases) / cases;
        const double Muy = -6000 + 12000.0 * ((k * 11) % cases) / cases;
        p.cases.push_back(
            {"C" + std::to_string(k + 1), std::to_string(Pu), std::to_string(Mux), std::to_string(Muy), ""});
    }
    return p;
}

long maxRssKiB()
{
#ifndef _WIN32
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
#else
    return 0;
#endif
}

bool waitForResults(silinder::Workspace& w)
{
    QSignalSpy shown(&w, &silinder::Workspace::resultsShown);
    for (int i = 0; i < 6000 && !w.current(); ++i)
        shown.wait(10);
    return w.current();
}

// What a project of 1 000 cases takes, its results shown: the growth of the
// process's largest resident size (first in the run, before any other has grown it).
void BM_MemoryOf1000Cases(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = maxRssKiB();
        {
            silinder::Workspace w;
            w.startWith(pier(1000));
            w.show();
            if (!waitForResults(w))
                state.SkipWithError("no results");
        }
        state.counters["rss_growth_MiB"] = static_cast<double>(maxRssKiB() - before) / 1024;
        state.counters["rss_MiB"] = static_cast<double>(maxRssKiB()) / 1024;
    }
}
BENCHMARK(BM_MemoryOf1000Cases)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's share: the project read, the section and every case checked,
// the interaction diagram and the sheet's data.
void BM_EvaluatePier(benchmark::State& state)
{
    const silinder::Project p = pier(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        silinder::Evaluation e = silinder::Evaluate(p, "pier");
        benchmark::DoNotOptimize(e);
        if (!e.computed() || e.result.cases.size() != p.cases.size())
            state.SkipWithError("not computed");
    }
}
BENCHMARK(BM_EvaluatePier)->Arg(100)->Unit(benchmark::kMillisecond);

// From an edit typed in a field to its results shown in the window.
void BM_EditToResults(benchmark::State& state)
{
    silinder::Workspace w;
    w.startWith(pier(static_cast<int>(state.range(0))));
    w.show();
    if (!waitForResults(w)) {
        state.SkipWithError("no results");
        return;
    }
    auto* fc = w.findChild<QLineEdit*>(QStringLiteral("fc"));
    int k = 0;
    for (auto _ : state) {
        // 35, 36, 35, 36 …: each edit a new section.
        const QString text = QString::number(35 + (k++ % 2));
        fc->setText(text);
        emit fc->textEdited(text);
        if (!waitForResults(w))
            state.SkipWithError("no results");
    }
}
BENCHMARK(BM_EditToResults)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the window's first paint, with an empty project.
void BM_StartToFirstPaint(benchmark::State& state)
{
    struct FirstPaint : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    };
    for (auto _ : state) {
        FirstPaint seen;
        silinder::Workspace w;
        w.centralWidget()->installEventFilter(&seen);
        w.show();
        for (int i = 0; i < 10000 && !seen.painted; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!seen.painted)
            state.SkipWithError("never painted");
        state.PauseTiming();
        waitForResults(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
