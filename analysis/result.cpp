// SPDX-License-Identifier: MIT
#include "analysis/result.h"

#include <algorithm>

#include "analysis/material.h"
#include "analysis/number_text.h"
#include "analysis/solver.h"

namespace silinder {

// Words checks as inequalities, draws verdicts from them, and turns the window solver's solution
// into a SectionResult. A section's verdict builds on its cases' verdicts, and theirs on their
// checks. An error, or ok being false, overrides the checks, since an empty list passes by itself.
std::string Check::text() const
{
    // Relies on "<=" being in what: "Mu <= phiMn" splits at 3, and op + 2 steps over the sign.
    const std::size_t op = what.find("<=");
    const std::string_view lhs = what.substr(0, op), rhs = what.substr(op + 2);
    std::string out(lhs.substr(0, lhs.find_last_not_of(' ') + 1));
    std::string u;
    if (!unit.empty()) {
        u = ' ';
        u += unit;
    }
    // Past the integers a double holds exactly, fixed digits are noise: 1e+300, not 301 digits.
    const auto number = [&](double v) {
        return std::fabs(v) >= kFixedDigitsEnd && std::isfinite(v) ? ShortestText(v) : FixedText(v, decimals);
    };
    // The sign follows ok(), so a failed check reads as demand > capacity.
    out += " = " + number(demand) + u + (ok() ? " <= " : " > ");
    out += std::string(rhs.substr(rhs.find_first_not_of(' '))) + " = " + number(capacity) + u;
    if (!clause.empty()) {
        out += " (";
        out += code;
        out += ' ';
        out += clause;
        out += ')';
    }
    return out;
}

bool SectionResult::passesEveryCheck() const
{
    const auto holds = [](const Check& c) { return c.ok(); };
    return ok && std::all_of(checks.begin(), checks.end(), holds) &&
           std::all_of(detailing.begin(), detailing.end(), holds) &&
           std::all_of(cases.begin(), cases.end(), [](const CaseResult& c) { return c.passes(); });
}

// Failed checks don't matter here; only a case with an error makes the result incomplete.
bool SectionResult::complete() const
{
    return ok && std::all_of(cases.begin(), cases.end(), [](const CaseResult& c) { return c.ok(); });
}

bool CaseResult::passes() const
{
    return ok() && std::all_of(checks.begin(), checks.end(), [](const Check& c) { return c.ok(); });
}

// Empty when no check failed, even if the case has an error; that reason stays in error.
std::string CaseResult::failures() const
{
    std::string out;
    for (const Check& c : checks) {
        if (!c.ok())
            out += (out.empty() ? "" : "; ") + c.text();
    }
    return out;
}

SectionResult WindowResult(const Penampang& p, const Solution& s) { return WindowResult(p, s, DesignInputOf(p, {})); }

SectionResult WindowResult(const Penampang& p, const Solution& s, DesignInput input)
{
    SectionResult r;
    r.input = std::move(input);
    // A failed solution keeps its input and error but leaves ok false and the state at its
    // defaults.
    if (!s.ok()) {
        r.error = s.error;
        return r;
    }
    r.ok = true;
    r.state.c = s.c;
    r.state.a = Beta1(p.fc) * s.c;
    r.state.Cc = p.Cc;
    r.state.yc = p.y0;
    // The window balances its forces at N = 0 and takes moments about the
    // compression face, not the centre.
    r.state.P = 0;
    r.state.M = SectionResult::kNone;
    const int layers = LayerCount(p);
    // Layer slots start at 1, so without layers there is no strain to read and epsT is NaN.
    r.state.epsT = layers >= 1 ? Strain(p.di[layers], s.c) : SectionResult::kNone;
    r.Mn = p.Mn;
    r.Pn = 0;
    // The record's text outlives p: it is one of the solver's two.
    r.kondisi = p.kondisi == kUnderReinforced ? kUnderReinforced : p.kondisi == kOverReinforced ? kOverReinforced : "";
    // Having window set is what tells readers which solver ran; checks stay empty, so passes()
    // answers with ok alone.
    WindowSolve& w = r.window.emplace();
    w.trials = s.trials;
    w.n_layer = p.n_layer;
    w.di = p.di;
    w.As = p.As;
    w.Fs = p.Fs;
    return r;
}

}  // namespace silinder
