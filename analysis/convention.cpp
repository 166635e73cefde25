// SPDX-License-Identifier: MIT
#include "analysis/convention.h"

#include <algorithm>

namespace silinder {

// The codes, each in its file in analysis/codes/, and the list of them.
extern const Convention kAci318_19;
extern const Convention kSni2847_2019;

namespace {

constinit const Convention* const kConventions[] = {&kSilinderConvention, &kAci318_19, &kSni2847_2019};

}  // namespace

std::span<const Convention* const> Conventions() { return kConventions; }

std::string ConventionNames()
{
    std::string out;
    for (const Convention* c : kConventions) {
        out += out.empty() ? "" : ", ";
        out += c->name;
    }
    return out;
}

const Convention* FindConvention(std::string_view name)
{
    for (const Convention* c : kConventions) {
        if (c->name == name)
            return c;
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
