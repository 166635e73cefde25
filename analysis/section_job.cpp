// SPDX-License-Identifier: MIT
#include "analysis/section_job.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/detailing.h"
#include "analysis/number_text.h"
#include "analysis/solver.h"

namespace silinder {

namespace {

// The window's result for a section its solver took, with what the engine
// adds: each path returns the one record, so that it is made in the
// caller's place and never moved.
SectionResult windowSection(Penampang& p, const GivenDesign& design, bool weakest, const Solution& s)
{
    SectionResult r = WindowResult(p, s, DesignInputOf(p, design.values));
    const bool wholeCount = std::floor(p.nbar) == p.nbar && p.nbar >= 1;
    if (!r.ok || !wholeCount)
        return r;
    // Bars no section can hold are no section, though the window's rules
    // compute them; an input the engine refuses for another reason keeps the
    // window's result, and its cases say why they cannot be checked.
    const DesignInput& in = r.input;
    const SectionProperties props = Properties(in);
    if (auto why = ImpossibleBars(in, props); why && CheckDesignInput(in) == why) {
        // Nothing of the window's result but its input.
        DesignInput kept = std::move(r.input);
        r = SectionResult{};
        r.input = std::move(kept);
        r.error = *why;
        return r;
    }
    r.warnings = DetailingWarnings(in, props);
    r.properties = props;
    if (weakest) {
        const Weakest w = WeakestDirection(in);
        if (w.ok) {
            r.MnMin = w.Mn;
            r.rotationMin = w.rotation;
        }
        r.weakestSolves = w.solves;
    }
    return r;
}

}  // namespace

SectionResult ComputeSection(Penampang& p, const GivenDesign& design, bool weakest)
{
    if (design.forEngine())
        return Design(DesignInputOf(p, design.values));
    const Solution s = HitungMn(p);
    // What the window's solver refuses, the engine may compute (more than 20 bars, say).
    if (s.status == Solution::Status::rejected)
        return Design(DesignInputOf(p, design.values));
    return windowSection(p, design, weakest, s);
}

void CheckEachCase(const SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio,
                   const std::function<void(CaseResult&&)>& each)
{
    // Not computed, or refused by the engine: each case says why, never lost.
    const std::optional<std::string> refused = r.ok ? CheckDesignInput(r.input) : std::optional<std::string>(r.error);
    std::optional<CaseChecker> checker;
    if (!refused)
        checker.emplace(r.input);
    for (const LoadCase& lc : cases) {
        if (refused)
            each(std::move(UncheckedCases(std::span(&lc, 1), *refused).front()));
        else
            each(checker->check(lc, direction, rayRatio));
    }
}

namespace {

// The verdict of a computed section's cases, its governing case checked:
// where that one fails, its failures are the section's error.
void settleCases(SectionResult& r, Direction direction)
{
    if (!r.ok)
        return;
    r.casesWeakest = direction == Direction::weakest;
    const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
    if (!g.passes() && r.error.empty())
        r.error = "case " + g.name + ": " + (g.ok() ? g.failures() : g.error);
}

}  // namespace

void CheckSectionCases(SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio)
{
    if (cases.empty())
        return;
    std::vector<CaseResult> checked;
    checked.reserve(cases.size());
    CheckEachCase(r, cases, direction, rayRatio, [&](CaseResult&& c) { checked.push_back(std::move(c)); });
    r.cases = std::move(checked);
    r.governing = GoverningCase(r.cases);
    settleCases(r, direction);
}

void CheckSectionCasesFolded(SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio,
                             const std::function<void(const CaseResult&)>& each)
{
    if (cases.empty())
        return;
    // The governing case as GoverningCase chooses it: the first of the highest rank.
    CaseResult best;
    std::size_t at = 0, place = 0;
    CheckEachCase(r, cases, direction, rayRatio, [&](CaseResult&& c) {
        each(c);
        if (at == 0 || GovernsOver(c, best)) {
            best = std::move(c);
            place = at;
        }
        ++at;
    });
    r.cases.assign(1, std::move(best));
    r.governing = 0;
    r.foldedCases = cases.size();
    r.foldedGoverning = place;
    settleCases(r, direction);
}

SectionResult RunCheck(Penampang& p, const GivenDesign& design, std::span<const LoadCase> cases, const CheckRun& run)
{
    SectionResult r = ComputeSection(p, design, run.weakest);
    CheckSectionCases(r, cases, run.direction, run.rayRatio);
    return r;
}

std::string DesignMessage(const DesignOutcome& o)
{
    if (!o.error.empty())
        return o.error;
    if (o.found)
        return {};
    std::string s = o.why;
    if (o.nearest) {
        s += "; nearest " + ArrangementText(o.nearest->a, true) + ", ratio " + FixedText(o.nearest->ratio, 3);
        if (!o.nearest->bound.empty())
            s += ": " + o.nearest->bound;
    }
    return s;
}

DesignRun RunDesign(const DesignInput& section, std::span<const LoadCase> cases, const DesignSpace& space,
                    Direction direction, bool chosen)
{
    DesignRun run;
    run.outcome = SearchDesign(section, cases, space);
    const DesignOutcome& o = run.outcome;
    SectionResult& r = run.result;
    if (!chosen)
        return run;
    if (!o.found) {
        r.input = section;
        r.cases = UncheckedCases(cases, "no design: " + DesignMessage(o));
        r.governing = GoverningCase(r.cases);
        return run;
    }
    r = Design(WithArrangement(section, o.chosen.front().a), {.weakest = true});
    if (!r.ok)
        return run;
    r.cases = CheckCases(r.input, cases, direction);
    r.governing = GoverningCase(r.cases);
    r.casesWeakest = direction == Direction::weakest;
    DesignSummary summary;
    summary.space = SpaceText(section, space);
    summary.given = GivenBarsText(section);
    summary.arrangements = o.arrangements;
    summary.checked = o.checked;
    const bool walls = std::any_of(o.chosen.begin(), o.chosen.end(),
                                   [&](const Candidate& c) { return c.a.t != o.chosen.front().a.t; });
    for (const Candidate& c : o.chosen)
        summary.choices.push_back({ArrangementText(c.a, walls), c.a.Ast, c.a.rho, c.ratio, c.governing, c.passes});
    r.design = std::move(summary);
    return run;
}

DiagramRun RunDiagram(const DesignInput& in)
{
    DiagramRun run;
    run.error = CheckDesignInput(in);
    if (!run.error)
        run.diagram = InteractionDiagram(in);
    return run;
}

Drawable DrawableOf(const SectionResult& r)
{
    Drawable d;
    d.result = AtGoverningCase(r);
    d.diagram = InteractionDiagram(r.input);
    return d;
}

}  // namespace silinder
