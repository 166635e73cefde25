// SPDX-License-Identifier: MIT
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/material.h"

namespace silinder {

// How a design code turns the strain-compatibility analysis into design
// strength. Each code is one record; the engine reads the record and never
// asks which code it is.
struct Convention {
    std::string_view name;     // as given with --convention
    std::string_view clauses;  // what it follows, for reports

    Beta1Rule beta1 = kWindowBeta1;

    // The bar carries fs − 0.85·fc where it displaces concrete of the stress
    // block: not at all, for the part of the bar inside the block (which keeps
    // the axial force continuous in c), or for the whole bar once its centre
    // is inside, as hand calculations do.
    enum class Displaced { kept, share, wholeBar };
    Displaced displaced = Displaced::kept;

    // Strength reduction; none for a nominal-only convention.
    bool hasPhi = false;
    // Tension-controlled from εt ≥ tcYieldFactor·εty + tcStrain.
    double tcYieldFactor = 1;
    double tcStrain = 0.003;
    double phiTension = 0.90;
    double phiTied = 0.65;
    double phiSpiral = 0.75;
    double capTied = 0.80;  // φPn,max = cap·φ·P0
    double capSpiral = 0.85;
};

// The window's rules: β1 from 30 MPa, displaced concrete not deducted, nominal only.
extern const Convention kSilinderConvention;

// Every convention, the window's first.
std::span<const Convention> Conventions();

// Their names, comma-separated: "silinder, aci318-19, sni2847-2019".
std::string ConventionNames();

// The convention of that name; nothing for a name that is not one.
const Convention* FindConvention(std::string_view name);

// Transverse reinforcement, which sets φ for compression and the axial cap.
enum class Ties { tied, spiral };
std::optional<Ties> ParseTies(std::string_view name);
std::string_view TiesName(Ties ties);

// φ for compression-controlled sections, and the factor of the axial cap
// φPn,max = cap·φ·P0, for the transverse reinforcement.
double PhiCompression(const Convention& conv, Ties ties);
double AxialCapFactor(const Convention& conv, Ties ties);

enum class StrainClass { none, tensionControlled, transition, compressionControlled };
std::string_view StrainClassName(StrainClass c);

struct Reduction {
    StrainClass strainClass = StrainClass::none;
    double phi = std::numeric_limits<double>::quiet_NaN();  // none where the convention has none
};

// φ and the class for the strain εt of the bar farthest from the compression
// face (tension positive) and the yield strain εty.
Reduction ReductionFor(const Convention& conv, Ties ties, double epsT, double epsTy);

}  // namespace silinder
