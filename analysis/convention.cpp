// SPDX-License-Identifier: MIT
#include "analysis/convention.h"

namespace silinder {

const Convention kSilinderConvention{
    .name = "silinder",
    .clauses = "the window's rules: beta1 from 30 MPa, displaced concrete not deducted, nominal strength only",
};

namespace {

const Convention kConventions[] = {
    kSilinderConvention,
    {
        .name = "aci318-19",
        .clauses = "ACI 318-19: 22.2.2.4.3 (beta1), 22.4.2.2 (P0), 22.4.2.1 (Pn,max), 21.2.2 (phi, "
                   "tension-controlled from ety + 0.003), 22.2.2.4.1 (0.85 fc'), 20.2.2.1 (Es)",
        .beta1 = {.fcMax = 28, .fcMin = 56, .minFromFcMin = true},
        .displaced = Convention::Displaced::share,
        .hasPhi = true,
    },
    {
        .name = "sni2847-2019",
        .clauses = "SNI 2847:2019 (after ACI 318-14): 22.2.2.4.3 (beta1), 22.4.2.2 (P0), 22.4.2.1 (Pn,max), "
                   "21.2.2 (phi, tension-controlled from et = 0.005)",
        .beta1 = {.fcMax = 28, .fcMin = 56, .minFromFcMin = true},
        .displaced = Convention::Displaced::share,
        .hasPhi = true,
        .tcYieldFactor = 0,
        .tcStrain = 0.005,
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

double PhiCompression(const Convention& conv, Ties ties)
{
    return ties == Ties::spiral ? conv.phiSpiral : conv.phiTied;
}

double AxialCapFactor(const Convention& conv, Ties ties)
{
    return ties == Ties::spiral ? conv.capSpiral : conv.capTied;
}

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

Reduction ReductionFor(const Convention& conv, Ties ties, double epsT, double epsTy)
{
    if (!conv.hasPhi)
        return {};
    const double phiC = PhiCompression(conv, ties);
    const double limit = conv.tcYieldFactor * epsTy + conv.tcStrain;
    if (epsT >= limit)
        return {StrainClass::tensionControlled, conv.phiTension};
    if (epsT <= epsTy)
        return {StrainClass::compressionControlled, phiC};
    return {StrainClass::transition, phiC + (conv.phiTension - phiC) * (epsT - epsTy) / (limit - epsTy)};
}

}  // namespace silinder
