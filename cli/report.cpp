// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <cmath>

#include "analysis/material.h"
#include "analysis/number_text.h"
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
        const bool innerRing = f.option == "--inner";
        if (f.kind != DesignField::Kind::number || (innerRing && !(in.nbar2 > 0)))
            continue;
        line(out, f.name, FileNumberText(in.*f.member), f.unit, f.meaning);
    }
    out += "  convention ";
    out += in.convention->name;
    if (in.convention->hasPhi) {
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
    out += r.window ? " kN-m nominal moment (" : " kN-m nominal moment about the centre at N (";
    AppendShortest(out, r.Mn);
    out += ")\n";
    // The window's question, under- or over-reinforced; under a load or a code the strain class answers it.
    if (!r.kondisi.empty()) {
        out += "  ";
        out += r.kondisi;
        out += '\n';
    }
    line(out, "c", fixed(r.state.c, 3), "mm", "neutral-axis depth");
    line(out, "a", fixed(r.state.a, 3), "mm", "stress-block depth");
    line(out, "Cc", fixed(r.state.Cc / 1000, 3), "kN", "concrete compression");
    line(out, "y0", fixed(r.state.yc, 3), "mm", "depth of Cc below the compression face");
    line(out, "eps_t", fixed(r.state.epsT, 6), "", "strain of the farthest bar, tension positive");
    if (r.reduction.strainClass != StrainClass::none) {
        out += "  class     ";
        out += StrainClassName(r.reduction.strainClass);
        out += '\n';
    }
    const bool code = r.input.convention->hasPhi;
    const struct {
        const char* name;
        double v;
        int decimals;
        const char* unit;
        const char* meaning;
    } values[] = {
        {"Pn", r.Pn, 1, "kN", code ? "nominal axial force where phi Pn = Pu" : "nominal axial force, N"},
        {"phi", r.reduction.phi, 3, "", "strength reduction factor there"},
        {"phiMn", r.phiMn, 2, "kN-m", "design moment at phi Pn = Pu"},
        {"phiPn", r.phiPn, 1, "kN", "design axial strength there, = Pu"},
        {"Pn,max", r.PnMax, 1, "kN", "axial cap"},
        {"phiPn,max", r.phiPnMax, 1, "kN", "design axial cap"},
        {"P0", r.P0, 1, "kN", code ? "pure compression, 0.85 fc (Ag - Ast) + fy Ast" : "pure compression"},
        {"Pt", r.Ptension, 1, "kN", "pure tension"},
    };
    for (const auto& v : values) {
        if (!std::isnan(v.v))
            line(out, v.name, fixed(v.v, v.decimals), v.unit, v.meaning);
    }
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
    for (const Check& c : r.checks) {
        out += "  check     ";
        out += c.text();
        out += '\n';
    }
    if (!r.checks.empty())
        out += r.passes() ? "  verdict   pass\n" : "  verdict   FAIL\n";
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
    appendWeakestAndWarnings(out, r);
    out += '\n';
}

}  // namespace silinder::cli
