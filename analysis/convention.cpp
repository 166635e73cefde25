// SPDX-License-Identifier: MIT
#include "analysis/convention.h"

#include <algorithm>

namespace silinder {

const Convention kSilinderConvention{
    .name = "silinder",
    .clauses = "the window's rules: beta1 from 30 MPa, displaced concrete not deducted, nominal strength only; N "
               "is the nominal axial force Pn",
    .clause = {},  // the window's rules name no code
};

namespace {

// ACI 318-19, and SNI 2847:2019, which follows ACI 318-14 clause by clause.
constexpr Clauses kAci318_19{
    .code = "ACI 318-19",
    .beta1 = "Table 22.2.2.4.3",
    .phi = "Table 21.2.2",
    .P0 = "22.4.2.2",
    .PnMax = "Table 22.4.2.1",
    .tension = "22.4.3.1",
    .fyMax = "Table 20.2.2.4(a)",
    .fyP0 = "22.4.2.1",
    .fcMin = "Table 19.2.1.1",
    .minBars = "10.7.3.1",
    .rho = "10.6.1.1",
    .spacing = "25.2.3",
    .cover = "20.6.1.3.1",
    .strength = "10.5.1.1",
    .neglect = "6.2.5.1(b)",
    .gyration = "6.2.5.2",
    .secondOrder = "6.2.5.3",
    .Ec = "19.2.2.1(b)",
    .stiffness = "6.6.4.4.4",
    .buckling = "6.6.4.4.2",
    .magnifier = "6.6.4.5.2",
    .Cm = "6.6.4.5.3",
    .M2min = "6.6.4.5.4",
    .P0Prestressed = "22.4.2.3",
    .epsTyPrestressed = "21.2.2.2",
    .rupture = "19.2.3.1",
};
// ACI 318-14's numbers, which SNI 2847:2019 keeps: the slenderness limits
// in 6.2.5, the radius of gyration in 6.2.5.1, the 1.4 limit in 6.2.6.
constexpr Clauses kSni2847_2019{
    .code = "SNI 2847:2019",
    .beta1 = "Tabel 22.2.2.4.3",
    .phi = "Tabel 21.2.2",
    .P0 = "22.4.2.2",
    .PnMax = "Tabel 22.4.2.1",
    .tension = "22.4.3.1",
    .fyMax = "Tabel 20.2.2.4a",
    .fyP0 = "Tabel 20.2.2.4a",
    .fcMin = "Tabel 19.2.1.1",
    .minBars = "10.7.3.1",
    .rho = "10.6.1.1",
    .spacing = "25.2.3",
    .cover = "20.6.1.3.1",
    .strength = "10.5.1.1",
    .neglect = "6.2.5(b)",
    .gyration = "6.2.5.1",
    .secondOrder = "6.2.6",
    .Ec = "19.2.2.1(b)",
    .stiffness = "6.6.4.4.4",
    .buckling = "6.6.4.4.2",
    .magnifier = "6.6.4.5.2",
    .Cm = "6.6.4.5.3",
    .M2min = "6.6.4.5.4",
    .P0Prestressed = "22.4.2.3",
    .epsTyPrestressed = "21.2.2.2",
    .rupture = "19.2.3.1",
};

const Convention kConventions[] = {
    kSilinderConvention,
    {
        .name = "aci318-19",
        .clauses = "ACI 318-19: N is the factored load Pu, and every design value is read where phi Pn = Pu; "
                   "Table 22.2.2.4.3 (beta1 0.85 to 28 MPa, 0.65 from 55 MPa), 22.2.2.4.1 (0.85 fc'), 20.2.2.2 "
                   "(Es), Table 21.2.2 (phi, tension-controlled from ety + 0.003), 22.4.2.2 (P0, with fy at most "
                   "550 MPa by 22.4.2.1), Table 22.4.2.1 (phi Pn,max), 22.4.3.1 (tension), Table 20.2.2.4(a) (fy "
                   "at most 690 MPa)",
        // β1 = 0.65 for fc' ≥ 55 MPa.
        .beta1 = {.fcMax = 28, .fcMin = 55, .minFromFcMin = true},
        .displaced = Convention::Displaced::share,
        .hasPhi = true,
        // Grade 100 for flexure and axial force outside special seismic systems; 80 ksi in Po.
        .fyMax = 690,
        .fyMaxP0 = 550,
        .fcMin = 17,
        .minBarsTied = 4,
        .minBarsSpiral = 6,
        .slenderness = true,
        .clause = kAci318_19,
    },
    {
        .name = "sni2847-2019",
        .clauses = "SNI 2847:2019 (after ACI 318-14): N is the factored load Pu, and every design value is read "
                   "where phi Pn = Pu; Tabel 22.2.2.4.3 (beta1), Tabel 21.2.2 (phi, tension-controlled from et = "
                   "0.005), 22.4.2.2 (P0), Tabel 22.4.2.1 (phi Pn,max), 22.4.3.1 (tension), Tabel 20.2.2.4a (fy at "
                   "most 550 MPa in design, P0 included)",
        .beta1 = {.fcMax = 28, .fcMin = 55, .minFromFcMin = true},
        .displaced = Convention::Displaced::share,
        .hasPhi = true,
        .tcYieldFactor = 0,
        .tcStrain = 0.005,
        // ACI 318-14's limit for flexure and axial force outside special seismic systems; it holds in P0 too.
        .fyMax = 550,
        .fyMaxP0 = 550,
        .fcMin = 17,
        .minBarsTied = 4,
        .minBarsSpiral = 6,
        .slenderness = true,
        .clause = kSni2847_2019,
    },
};

}  // namespace

std::span<const Convention> Conventions() { return kConventions; }

std::string ConventionNames()
{
    std::string out;
    for (const Convention& c : kConventions) {
        out += out.empty() ? "" : ", ";
        out += c.name;
    }
    return out;
}

const Convention* FindConvention(std::string_view name)
{
    for (const Convention& c : kConventions) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

std::optional<Ties> ParseTies(std::string_view name)
{
    if (name == "tied")
        return Ties::tied;
    if (name == "spiral")
        return Ties::spiral;
    return std::nullopt;
}

std::string_view TiesName(Ties ties) { return ties == Ties::spiral ? "spiral" : "tied"; }

std::string_view StrainClassName(StrainClass c)
{
    switch (c) {
    case StrainClass::tensionControlled:
        return "tension-controlled";
    case StrainClass::transition:
        return "transition";
    case StrainClass::compressionControlled:
        return "compression-controlled";
    default:
        return "";
    }
}

double Convention::designFy(double fy) const { return hasPhi ? std::min(fy, fyMax) : fy; }

double Convention::fyInP0(double fy) const { return hasPhi ? std::min(designFy(fy), fyMaxP0) : fy; }

double Convention::transitionPhi(Ties ties, double epsT, double epsTy) const
{
    const double phiC = phiCompression(ties);
    const double limit = tensionControlledStrain(epsTy);
    // Linear in εt; rounding keeps it within the limits.
    const double phi = phiC + (phiTension - phiC) * (epsT - epsTy) / (limit - epsTy);
    return std::clamp(phi, phiC, phiTension);
}

double Convention::phiSlope(Ties ties, double epsTy) const
{
    return (phiTension - phiCompression(ties)) / (tensionControlledStrain(epsTy) - epsTy);
}

Reduction Convention::reduction(Ties ties, double epsT, double epsTy) const
{
    if (!hasPhi)
        return {};
    if (epsT >= tensionControlledStrain(epsTy))
        return {StrainClass::tensionControlled, phiTension};
    if (epsT <= epsTy)
        return {StrainClass::compressionControlled, phiCompression(ties)};
    return {StrainClass::transition, transitionPhi(ties, epsT, epsTy)};
}

double Convention::designAxialCap(double P0, Ties ties) const
{
    return hasPhi ? capFactor(ties) * phiCompression(ties) * (P0 / 1000) : std::numeric_limits<double>::quiet_NaN();
}

double Convention::designTension(double Pt) const
{
    return hasPhi ? phiTension * -Pt / 1000 : std::numeric_limits<double>::quiet_NaN();
}

std::vector<Check> Convention::axialChecks(double N, double P0, double Pt, Ties ties) const
{
    std::vector<Check> out;
    if (hasPhi) {
        out.push_back({"Pu <= phiPn,max", N, designAxialCap(P0, ties), "kN", clause.code, clause.PnMax});
        if (N < 0)
            out.push_back({"-Pu <= phiPnt", -N, designTension(Pt), "kN", clause.code, clause.tension});
    } else {
        out.push_back({"N <= P0", N, P0 / 1000, "kN", {}, {}});
        if (N < 0)
            out.push_back({"-N <= -Pt", -N, -Pt / 1000, "kN", {}, {}});
    }
    return out;
}

}  // namespace silinder
