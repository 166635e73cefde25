// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <cmath>

#include "analysis/material.h"
#include "analysis/number_text.h"
#include "analysis/prestress.h"
#include "analysis/quantities.h"
#include "analysis/solver.h"

namespace silinder::cli {
namespace {

// Right-aligns whatever `write` appends in a column `width` wide.
template <typename Write>
void column(std::string& out, std::size_t width, Write write)
{
    std::string cell;
    write(cell);
    if (cell.size() < width)
        out.append(width - cell.size(), ' ');
    out += cell;
}

// One line "  name   value unit  meaning", the values right-aligned at one column.
void line(std::string& out, std::string_view name, const std::string& value, std::string_view unit,
          std::string_view meaning)
{
    out += "  ";
    out += name;
    const std::size_t field = name.size() < 6 ? 6 : name.size() + 1;
    out.append(field - name.size(), ' ');
    column(out, 22 - field, [&](std::string& c) { c += value; });
    out += ' ';
    out += unit;
    out.append(unit.size() < 5 ? 5 - unit.size() : 1, ' ');
    out += meaning;
    out += '\n';
}

// A result with a fixed number of decimals; "-" where it is not finite.
std::string fixed(double v, int decimals) { return std::isfinite(v) ? FixedText(v, decimals) : "-"; }

void appendInputs(std::string& out, const DesignInput& in)
{
    for (std::size_t i = 0; i < kInputCount; ++i)
        line(out, kInputs[i].name, FileNumberText(in.*kSectionMembers[i]), kInputs[i].unit, kInputs[i].meaning);
    for (const DesignField& f : kDesignFields) {
        // The convention and the ties have their own line below.
        if (!FieldApplies(f, in))
            continue;
        line(out, f.name, DesignFieldInputText(in, f), f.unit, f.meaning);
    }
    out += "  convention ";
    out += in.convention->name;
    if (in.convention->factored()) {
        out += ", ";
        out += TiesName(in.ties);
    }
    out += ": ";
    out += in.convention->clauses;
    out += '\n';
}

void appendResults(std::string& out, const SectionResult& r)
{
    out += "  Mn    ";
    column(out, 16, [&](std::string& c) { c += MomentText(r.Mn); });
    out += ' ';
    out += quantity::kMn.unit;
    out += ' ';
    // The window's own moment is about the compression face, at N = 0.
    out += r.window ? std::string_view("nominal moment") : quantity::kMn.meaningFor(r);
    out += " (";
    AppendShortest(out, r.Mn);
    out += ")\n";
    // The window's question, under- or over-reinforced; under a load or a code the strain class answers it.
    if (!r.kondisi.empty()) {
        out += "  ";
        out += r.kondisi;
        out += '\n';
    }
    using namespace quantity;
    const auto show = [&](const Quantity& q) {
        line(out, q.symbol, fixed(q.shown(r), q.decimals), q.unit, q.meaningFor(r));
    };
    for (const Quantity* q : {&kC, &kA, &kCc, &kY0, &kEpsT})
        show(*q);
    if (r.reduction.strainClass != StrainClass::none) {
        out += "  class     ";
        out += StrainClassName(r.reduction.strainClass);
        out += '\n';
    }
    for (const Quantity* q : {&kPn, &kPhi, &kPhiMn, &kPhiPn, &kPnMax, &kPhiPnMax}) {
        if (!std::isnan(q->read(r)))
            show(*q);
    }
    // A prestressed pile's P0 is less its PC bars' share, by the code's clause.
    if (!std::isnan(r.P0)) {
        if (r.input.convention->factored() && r.prestress)
            line(out, kP0.symbol, fixed(kP0.shown(r), kP0.decimals), kP0.unit,
                 "pure compression less the PC bars' (fse - 0.003 Ep) Aps (" +
                     std::string(r.input.convention->clause.P0Prestressed) + ")");
        else
            show(kP0);
    }
    if (!std::isnan(r.Ptension))
        show(kPt);
    if (r.window) {
        out += "  trials";
        column(out, 16, [&](std::string& c) { c += std::to_string(r.window->trials); });
        out += "      bisection trials\n";
    }
}

void appendWeakestAndWarnings(std::string& out, const SectionResult& r)
{
    if (std::isfinite(r.phiMnMin)) {
        out += "  weakest direction: phiMn_min ";
        AppendFixed(out, r.phiMnMin, 2);
        out += " kN-m (Mn ";
        AppendFixed(out, r.MnMin, 2);
        out += ") with the bars turned ";
        AppendFixed(out, r.rotationMin, 3);
        out += " degrees\n";
    } else if (std::isfinite(r.MnMin)) {
        out += "  weakest direction: Mn_min ";
        AppendFixed(out, r.MnMin, 2);
        out += " kN-m with the bars turned ";
        AppendFixed(out, r.rotationMin, 3);
        out += " degrees\n";
    }
    for (const Warning& w : r.warnings) {
        out += "  warning (";
        out += w.rule;
        out += "): ";
        out += w.message;
        out += '\n';
    }
}

// A spun pile's prestress and its moments: transformed properties, the
// effective prestress and the strains it leaves, Mdec, Mcr, the allowable load.
void appendPrestress(std::string& out, const SectionResult& r)
{
    if (!r.prestress)
        return;
    const PrestressResult& p = *r.prestress;
    using namespace quantity;
    const auto show = [&](const Quantity& q, std::string_view more = {}) {
        line(out, q.symbol, fixed(q.shown(r), q.decimals), q.unit, std::string(q.meaningFor(r)) + std::string(more));
    };
    show(kAps, ", " + fixed(r.input.pcN, 0) + " of " + fixed(p.area, 1) + " mm2 on a circle of " +
                   fixed(2 * p.radius, 0) + " mm");
    show(kNp);
    if (r.input.convention->factored())
        line(out, "eps_ty", "0.002", "",
             "of the PC bars, for the strain class and phi (" + std::string(r.input.convention->clause.code) + " " +
                 std::string(r.input.convention->clause.epsTyPrestressed) + ")");
    for (const Quantity* q : {&kAtr, &kItr, &kFse, &kSigmaCe, &kEpsPe, &kEpsCe})
        show(*q);
    show(kFr, ": " + RuptureSource(r.input));
    for (const Quantity* q : {&kMdec, &kMcr, &kMnOverMcr, &kNallow})
        show(*q);
}

// The bar layers of the window's solver, or the engine's bars by depth.
void appendBars(std::string& out, const SectionResult& r)
{
    const auto row = [&](double strain, double stress, double force) {
        column(out, 12, [&](std::string& c) { AppendFixed(c, strain, 6); });
        column(out, 14, [&](std::string& c) { AppendFixed(c, stress, 1); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, force / 1000, 2); });
        out += '\n';
    };
    if (r.window) {
        const WindowSolve& w = *r.window;
        out += "  layer     di (mm)    As (mm2)      strain  stress (MPa)     Fs (kN)   (tension positive)\n";
        for (int i = 1; i <= w.n_layer; ++i) {
            const double strain = Strain(w.di[i], r.state.c);
            column(out, 7, [&](std::string& c) { c += std::to_string(i); });
            column(out, 12, [&](std::string& c) { AppendFixed(c, w.di[i], 2); });
            column(out, 12, [&](std::string& c) { AppendFixed(c, w.As[i], 1); });
            row(strain, std::copysign(fSteel(std::fabs(strain), r.input.fy), strain), w.Fs[i]);
        }
        return;
    }
    out += "  depth (mm)  bars    As (mm2)      strain  stress (MPa)     Fs (kN)   (tension positive)\n";
    for (const BarGroup& g : r.groups) {
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.depth, 2); });
        column(out, 6, [&](std::string& c) { c += std::to_string(g.bars); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.area, 1); });
        row(g.strain, g.stress, g.force);
    }
}

}  // namespace

// Every check as its inequality with both numbers, then the verdict.
void appendChecks(std::string& out, const SectionResult& r)
{
    for (const auto& [label, checks] : {std::pair{"  check     ", &r.checks}, {"  detailing ", &r.detailing}}) {
        for (const Check& c : *checks) {
            out += label;
            out += c.text();
            out += '\n';
        }
    }
    if (r.checks.empty() && r.detailing.empty() && r.cases.empty())
        return;
    out += r.passes() ? "  verdict   pass" : "  verdict   FAIL";
    if (r.governing >= 0)
        out += ", governing case " + r.cases[static_cast<std::size_t>(r.governing)].name;
    out += '\n';
}

// The load cases as a table: demand, magnification, capacity at Pu in the
// case's direction, ratio and verdict, the governing case marked.
void appendCases(std::string& out, const SectionResult& r)
{
    if (r.cases.empty())
        return;
    const bool code = r.input.convention->factored();
    out += "  load cases (kN, kN-m; the capacity ";
    out += code ? "phiMn at phi Pn = Pu" : "Mn at N";
    out += r.casesWeakest ? ", against the weakest direction at each Pu)\n" : ", in each case's direction)\n";
    out += "  case                 Pu       Mux       Muy        Mu  dir (deg)   delta        Mc  capacity   ratio\n";
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        const CaseResult& c = r.cases[i];
        out += static_cast<int>(i) == r.governing ? "* " : "  ";
        std::string name = c.name.substr(0, 14);
        name.append(name.size() < 14 ? 14 - name.size() : 0, ' ');
        out += name;
        if (!c.ok()) {
            out += "  error: " + c.error + '\n';
            continue;
        }
        using namespace quantity;
        static constexpr std::pair<const CaseQuantity*, std::size_t> kCells[] = {
            {&kCasePu, 9},        {&kCaseMux, 10}, {&kCaseMuy, 10},   {&kCaseMu, 10},  {&kCaseDirection, 11},
            {&kCaseMagnifier, 8}, {&kCaseMc, 10},  {&kCasePhiMn, 10}, {&kCaseRatio, 8}};
        for (const auto& [k, width] : kCells) {
            const double v = k->read(c);
            const int decimals = k->decimals;
            column(out, width, [&](std::string& t) { t += fixed(v, decimals); });
        }
        out += c.passes() ? "  pass\n" : "  FAIL: " + c.failures() + '\n';
    }
    const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
    out += "  governing case " + g.name + ": ratio " + fixed(g.ratio, 3) + (g.passes() ? ", pass\n" : ", FAIL\n");
    // A slender member's magnification, step by step with its clauses.
    const Clauses& clause = r.input.convention->clause;
    const auto cite = [&](std::string_view what) { return " (" + std::string(what) + ")"; };
    for (const CaseResult& c : r.cases) {
        const Slenderness& s = c.slender;
        if (!s.checked)
            continue;
        out += "  case " + c.name + " (" + std::string(clause.code) + "): k lu/r = " + fixed(s.kluR, 1) +
               (s.neglected ? " <= " : " > ") + fixed(s.limit, 1) + cite(clause.neglect) + ", r = " + fixed(s.r, 1) +
               " mm" + cite(clause.gyration);
        if (s.neglected) {
            out += ": slenderness neglected\n";
            continue;
        }
        static constexpr std::string_view kStiffness[] = {"(a)", "(b)", "(c)"};
        out += "\n    Ec = " + fixed(s.Ec, 0) + " MPa" + cite(clause.Ec) + ", (EI)eff " +
               std::string(kStiffness[static_cast<int>(r.input.ei)]) + " = " + fixed(s.EIeff / 1e9, 0) + " kN-m2" +
               cite(clause.stiffness) + ", Pc = " + fixed(s.Pc, 1) + " kN" + cite(clause.buckling) +
               "\n    Cm = " + fixed(s.Cm, 3) + cite(clause.Cm) + ", M2 = " + fixed(s.M2, 1) + " kN-m, at least " +
               fixed(s.M2min, 1) + cite(clause.M2min) +
               ", delta = " + (s.buckles ? std::string("none, Pu >= 0.75 Pc") : fixed(s.delta, 3)) +
               cite(clause.magnifier) + "\n";
    }
}

void AppendReport(std::string& out, std::string_view title, const SectionResult& r)
{
    out += title;
    out += '\n';
    appendInputs(out, r.input);
    if (!r.ok) {
        out += "  error: ";
        out += r.error;
        out += "\n\n";
        return;
    }
    appendChecks(out, r);
    if (!std::isfinite(r.Mn)) {
        appendWeakestAndWarnings(out, r);
        out += '\n';
        return;
    }
    appendResults(out, r);
    appendBars(out, r);
    appendPrestress(out, r);
    appendCases(out, r);
    appendWeakestAndWarnings(out, r);
    out += '\n';
}

}  // namespace silinder::cli
