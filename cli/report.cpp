// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <cmath>

#include "analysis/material.h"
#include "analysis/number_text.h"
#include "cli/columns.h"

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

}  // namespace

namespace {

void appendWeakest(std::string& out, double MnMin, double rotation)
{
    if (!std::isfinite(MnMin))
        return;
    out += "  weakest direction: Mn_min ";
    AppendFixed(out, MnMin, 2);
    out += " kN-m with the bars turned ";
    AppendFixed(out, rotation, 3);
    out += " degrees\n";
}

void appendWarnings(std::string& out, const std::vector<Warning>& warnings)
{
    for (const Warning& w : warnings) {
        out += "  warning (";
        out += w.rule;
        out += "): ";
        out += w.message;
        out += '\n';
    }
}

// One line "  name   value unit meaning", the value right-aligned.
void line(std::string& out, std::string_view name, double v, int decimals, std::string_view unit,
          std::string_view meaning)
{
    out += "  ";
    out += name;
    out.append(name.size() < 10 ? 10 - name.size() : 1, ' ');
    column(out, 12, [&](std::string& c) {
        if (std::isfinite(v))
            AppendFixed(c, v, decimals);
        else
            c += "-";
    });
    out += ' ';
    out += unit;
    out.append(unit.size() < 6 ? 6 - unit.size() : 1, ' ');
    out += meaning;
    out += '\n';
}

}  // namespace

void AppendReport(std::string& out, std::string_view title, const Penampang& p, const Solution& s, const DesignRow& d)
{
    out += title;
    out += '\n';
    for (const Input& in : kInputs) {
        out += "  ";
        out += in.name;
        out.append(6 - in.name.size(), ' ');
        column(out, 16, [&](std::string& c) { c += FileNumberText(p.*in.member); });
        out += ' ';
        out += in.unit;
        out.append(5 - in.unit.size(), ' ');
        out += in.meaning;
        out += '\n';
    }
    if (!s.ok()) {
        out += "  error: ";
        out += s.error;
        out += "\n\n";
        return;
    }

    out += "  Mn    ";
    column(out, 16, [&](std::string& c) { c += MomentText(p.Mn); });
    out += " kN-m nominal moment (";
    AppendShortest(out, p.Mn);
    out += ")\n  ";
    out += p.kondisi.empty() ? "no bar layer: no collapse condition" : p.kondisi;
    out += '\n';
    const auto result = [&](const char* name, double v, int decimals, const char* unit, const char* meaning) {
        out += "  ";
        out += name;
        out.append(6 - std::string_view(name).size(), ' ');
        column(out, 16, [&](std::string& c) { AppendFixed(c, v, decimals); });
        out += ' ';
        out += unit;
        out.append(5 - std::string_view(unit).size(), ' ');
        out += meaning;
        out += '\n';
    };
    result("c", s.c, 3, "mm", "neutral-axis depth");
    result("Cc", p.Cc / 1000, 3, "kN", "concrete compression");
    result("y0", p.y0, 3, "mm", "depth of Cc below the compression face");
    out += "  trials";
    column(out, 16, [&](std::string& c) { c += std::to_string(s.trials); });
    out += "      bisection trials\n";

    out += "  layer     di (mm)    As (mm2)      strain  stress (MPa)     Fs (kN)   (tension positive)\n";
    for (int i = 1; i <= p.n_layer; ++i) {
        const double strain = Strain(p.di[i], s.c);
        const double stress = std::copysign(fSteel(std::fabs(strain), p.fy), strain);
        column(out, 7, [&](std::string& c) { c += std::to_string(i); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, p.di[i], 2); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, p.As[i], 1); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, strain, 6); });
        column(out, 14, [&](std::string& c) { AppendFixed(c, stress, 1); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, p.Fs[i] / 1000, 2); });
        out += '\n';
    }
    appendWeakest(out, d.MnMin, d.rotationMin);
    appendWarnings(out, d.warnings);
    out += '\n';
}

void AppendDesignReport(std::string& out, std::string_view title, const DesignInput& in, const DesignResult& r)
{
    out += title;
    out += '\n';
    line(out, "h", in.h, 1, "mm", "outer diameter");
    line(out, "t", in.t, 1, "mm", in.t >= in.h / 2 ? "wall thickness (solid section)" : "wall thickness");
    line(out, "fc", in.fc, 1, "MPa", "concrete strength");
    line(out, "fy", in.fy, 1, "MPa", "steel yield strength");
    line(out, "nbar", in.nbar, 0, "", "bars of the outer ring");
    line(out, "dbar", in.dbar, 1, "mm", "their diameter");
    line(out, "d1", in.d1, 1, "mm", "outer face to their centres");
    if (in.nbar2 > 0) {
        line(out, "nbar2", in.nbar2, 0, "", "bars of the inner ring");
        line(out, "dbar2", in.dbar2, 1, "mm", "their diameter");
        line(out, "d2", in.d2, 1, "mm", "inner face to their centres");
    }
    line(out, "rotation", in.rotation, 3, "deg", "of the bar patterns from the window's layout");
    line(out, "N", in.N, 1, "kN", "axial load, compression positive");
    out += "  convention ";
    out += in.convention->name;
    if (in.convention->hasPhi) {
        out += ", ";
        out += TiesName(in.ties);
    }
    out += ": ";
    out += in.convention->clauses;
    out += '\n';
    if (!r.ok) {
        out += "  error: ";
        out += r.error;
        out += "\n\n";
        return;
    }
    line(out, "Mn", r.Mn, 2, "kN-m", "nominal moment about the centre at N");
    out += "  ";
    out += r.kondisi;
    out += '\n';
    line(out, "c", r.state.c, 3, "mm", "neutral-axis depth");
    line(out, "a", r.state.a, 3, "mm", "stress-block depth");
    line(out, "Cc", r.state.Cc / 1000, 3, "kN", "concrete compression");
    line(out, "yc", r.state.yc, 3, "mm", "depth of Cc below the compression face");
    line(out, "eps_t", r.state.epsT, 6, "", "strain of the farthest bar, tension positive");
    if (in.convention->hasPhi) {
        out += "  class     ";
        out += StrainClassName(r.reduction.strainClass);
        out += '\n';
        line(out, "phi", r.reduction.phi, 3, "", "strength reduction factor");
        line(out, "phiMn", r.phiMn, 2, "kN-m", "design moment");
        line(out, "phiPn", r.phiPn, 1, "kN", "design axial strength at N");
        line(out, "Pn,max", r.PnMax, 1, "kN", "axial cap");
        line(out, "phiPn,max", r.phiPnMax, 1, "kN", "design axial cap");
    }
    line(out, "P0", r.P0, 1, "kN", "pure compression");
    line(out, "Pt", r.Ptension, 1, "kN", "pure tension");
    appendWeakest(out, r.MnMin, r.rotationMin);
    appendWarnings(out, r.warnings);
    out += "  depth (mm)  bars    As (mm2)      strain  stress (MPa)     Fs (kN)   (tension positive)\n";
    for (const BarGroup& g : r.groups) {
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.depth, 2); });
        column(out, 6, [&](std::string& c) { c += std::to_string(g.bars); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.area, 1); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.strain, 6); });
        column(out, 14, [&](std::string& c) { AppendFixed(c, g.stress, 1); });
        column(out, 12, [&](std::string& c) { AppendFixed(c, g.force / 1000, 2); });
        out += '\n';
    }
    out += '\n';
}

}  // namespace silinder::cli
