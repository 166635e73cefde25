// SPDX-License-Identifier: MIT
#include "analysis/prestress.h"

#include <cmath>
#include <numbers>

#include "analysis/design.h"
#include "analysis/material.h"
#include "analysis/number_text.h"

namespace silinder {

std::optional<double> PcBarArea(const DesignInput& in)
{
    if (in.pcArea > 0)
        return in.pcArea;
    for (const PcBarSize& s : kPcBarSizes) {
        if (s.diameter == in.pcDiameter)
            return s.area;
    }
    return std::nullopt;
}

double ClassRatio(DesignInput::PileClass c)
{
    switch (c) {
    case DesignInput::PileClass::A:
        return 1.5;
    case DesignInput::PileClass::B:
        return 1.8;
    case DesignInput::PileClass::C:
        return 2.0;
    default:
        return 0;
    }
}

std::optional<double> JisCrackingMoment(double D, DesignInput::PileClass c)
{
    for (const JisCrackingMoments& row : kJisTable1) {
        if (row.D != D)
            continue;
        switch (c) {
        case DesignInput::PileClass::A:
            return row.A;
        case DesignInput::PileClass::B:
            return row.B;
        case DesignInput::PileClass::C:
            return row.C;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<PrestressResult> PrestressOf(const DesignInput& in, std::string* error)
{
    if (!in.prestressed())
        return std::nullopt;
    const auto fail = [&](std::string why) -> std::optional<PrestressResult> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    const auto area = PcBarArea(in);
    if (!area)
        return fail("pc_d is " + ShortestText(in.pcDiameter) +
                    " mm: its nominal area is not in the table of PC bar sizes (7.4 and 9.2 mm); give pc_area");
    PrestressResult p;
    p.area = *area;
    p.Aps = in.pcN * p.area;
    p.radius = (in.pcPcd > 0 ? in.pcPcd : in.h - in.t) / 2;
    p.barRadius = std::sqrt(p.area / std::numbers::pi);
    p.Ec = ConcreteModulus(in.fc);
    p.np = in.nRatio > 0 ? in.nRatio : in.Ep / p.Ec;
    const double ns = in.nRatio > 0 ? in.nRatio * kEs / in.Ep : kEs / p.Ec;
    const double hole = in.h - 2 * in.t;
    const double Ag = std::numbers::pi / 4 * (in.h * in.h - hole * hole);
    const double Ig = std::numbers::pi / 64 * (in.h * in.h * in.h * in.h - hole * hole * hole * hole);
    const double As =
        in.nbar * std::numbers::pi * in.dbar * in.dbar / 4 + in.nbar2 * std::numbers::pi * in.dbar2 * in.dbar2 / 4;
    const auto ring = DesignSection::RingSecondMoment;
    const double Ise = ring(in.nbar, std::numbers::pi * in.dbar * in.dbar / 4, OuterRingRadius(in), in.rotation) +
                       ring(in.nbar2, std::numbers::pi * in.dbar2 * in.dbar2 / 4, InnerRingRadius(in), in.rotation);
    const double Ips = ring(in.pcN, p.area, p.radius, in.rotation);
    p.Atr = Ag + (p.np - 1) * p.Aps + (ns - 1) * As;
    p.Itr = Ig + (p.np - 1) * Ips + (ns - 1) * Ise;
    p.Ztr = p.Itr / (in.h / 2);
    // The bars' force after losses is held by the concrete, net of the bars,
    // and by the ordinary bars, shortened with it.
    const double held = Ag - p.Aps + (ns - 1) * As;
    if (in.sigmaCe > 0) {
        p.sigmaCe = in.sigmaCe;
        p.fse = in.sigmaCe * held / p.Aps;
    } else if (in.fse > 0) {
        p.fse = in.fse;
        p.sigmaCe = in.fse * p.Aps / held;
    } else if (in.fpj > 0) {
        p.fse = in.fpj * (1 - in.loss);
        p.sigmaCe = p.fse * p.Aps / held;
    }
    p.epsPe = p.fse / in.Ep;
    p.epsCe = p.sigmaCe / p.Ec;
    p.fr = in.fr > 0 ? in.fr : 0.62 * std::sqrt(in.fc);
    const double axial = in.N * 1000 / p.Atr;  // MPa, compression positive
    p.Mcr = (p.fr + p.sigmaCe + axial) * p.Ztr / 1e6;
    p.Mdec = (p.sigmaCe + axial) * p.Ztr / 1e6;
    p.Nallow = (0.33 * in.fc - 0.27 * p.sigmaCe) * Ag / 1000;
    return p;
}

std::string RuptureSource(const DesignInput& in)
{
    if (in.fr > 0)
        return "given";
    std::string source = "0.62 sqrt(fc)";
    if (in.convention && !in.convention->clause.code.empty()) {
        source += " (";
        source += in.convention->clause.code;
        source += ' ';
        source += in.convention->clause.rupture;
        source += ')';
    }
    return source;
}

}  // namespace silinder
