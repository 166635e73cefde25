// SPDX-License-Identifier: MIT
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/check.h"
#include "analysis/material.h"

namespace silinder {

// The clauses a convention's rules come from, named in its checks and warnings.
struct Clauses {
    std::string_view code;     // "ACI 318-19"
    std::string_view beta1;    // the depth of the stress block
    std::string_view phi;      // the strength reduction factor
    std::string_view P0;       // pure compression
    std::string_view PnMax;    // the axial cap
    std::string_view tension;  // the axial tension strength
    std::string_view fyMax;    // the yield strength the code lets design use
    std::string_view fyP0;     // the yield strength in P0
    std::string_view fcMin;    // the least concrete strength
    std::string_view minBars;  // the least number of longitudinal bars
    std::string_view rho;      // the limits of the reinforcement ratio
    std::string_view spacing;  // the clear spacing of longitudinal bars
    std::string_view cover;    // the concrete cover
    // Slender members in a frame braced against sidesway, by moment magnification.
    std::string_view strength;     // phi Mn >= Mu: the design strength of a section
    std::string_view neglect;      // when slenderness may be neglected, k lu / r
    std::string_view gyration;     // the radius of gyration
    std::string_view secondOrder;  // the limit of 1.4 on second-order moments
    std::string_view Ec;           // the concrete's modulus
    std::string_view stiffness;    // (EI)eff
    std::string_view buckling;     // Pc
    std::string_view magnifier;    // delta
    std::string_view Cm;           // Cm
    std::string_view M2min;        // the least end moment
    // Prestressed sections (a spun pile's PC bars).
    std::string_view P0Prestressed;     // P0 less (fse − 0.003 Ep) Apd
    std::string_view epsTyPrestressed;  // εty = 0.002 for prestressed reinforcement
    std::string_view rupture;           // fr = 0.62 λ √fc
};

// Transverse reinforcement, which sets φ for compression and the axial cap.
enum class Ties { tied, spiral };

enum class StrainClass { none, tensionControlled, transition, compressionControlled };

struct Reduction {
    StrainClass strainClass = StrainClass::none;
    double phi = std::numeric_limits<double>::quiet_NaN();  // none where the convention has none
};

// How a design code turns the strain-compatibility analysis into design
// strength. Each code is one record of its numbers and clauses, and its
// rules are the record's own functions, each written once; the engine reads
// them and never asks which code it is.
struct Convention {
    std::string_view name;     // as given with --convention
    std::string_view clauses;  // what it follows, for reports and --help

    Beta1Rule beta1 = kWindowBeta1;

    // The bar carries fs − 0.85·fc where it displaces concrete of the stress
    // block: not at all, for the part of the bar inside the block (which keeps
    // the axial force continuous in c), or for the whole bar once its centre
    // is inside, as hand calculations do.
    enum class Displaced { kept, share, wholeBar };
    Displaced displaced = Displaced::kept;

    // Strength reduction; none for a nominal-only convention, whose N is the
    // nominal axial force Pn. Under a code N is the factored load Pu.
    bool hasPhi = false;
    // Tension-controlled from εt ≥ tcYieldFactor·εty + tcStrain.
    double tcYieldFactor = 1;
    double tcStrain = 0.003;
    double phiTension = 0.90;
    double phiTied = 0.65;
    double phiSpiral = 0.75;
    double capTied = 0.80;  // φPn,max = cap·φ·P0
    double capSpiral = 0.85;

    // Limits of the materials, MPa: the yield strength design may use (a
    // larger fy is used as this, with a warning), the yield strength in P0,
    // and the least concrete strength. Infinite or 0 where there is none.
    double fyMax = std::numeric_limits<double>::infinity();
    double fyMaxP0 = std::numeric_limits<double>::infinity();
    double fcMin = 0;
    // The least number of longitudinal bars, within ties and within a spiral.
    int minBarsTied = 1;
    int minBarsSpiral = 1;
    // The reinforcement ratio Ast/Ag, and the clear spacing of longitudinal
    // bars, at least max(spacingBars·dbar, spacingMin mm).
    double rhoMin = 0.01;
    double rhoMax = 0.08;
    double spacingBars = 1.5;
    double spacingMin = 40;
    // Non-sway slenderness: whether it is checked, the limit on k·lu/r of
    // slenderLimit + slenderSlope·M1/M2 up to slenderMax, the least end
    // moment Pu·(m2Base + m2Depth·h) in mm, and the limit on second-order moments.
    bool slenderness = false;
    double slenderLimit = 34;
    double slenderSlope = 12;
    double slenderMax = 40;
    double m2Base = 15;
    double m2Depth = 0.03;
    double secondOrderMax = 1.4;

    Clauses clause;

    // Whether N is the factored load Pu, every design value read where
    // φ·Pn = Pu; otherwise N is the nominal Pn and the strengths are nominal.
    bool factored() const { return hasPhi; }
    // The check of a moment against the section's strength (10.5.1.1).
    std::string_view strengthCheck() const { return hasPhi ? "Mc <= phiMn" : "Mc <= Mn"; }
    // The yield strength the design values use (Table 20.2.2.4(a)), and the
    // one P0 uses (22.4.2.1); the input's under the window's rules.
    double designFy(double fy) const;
    double fyInP0(double fy) const;
    // φ for compression-controlled sections, and the factor of the axial
    // cap φPn,max = cap·φ·P0 (Table 22.4.2.1), for the transverse reinforcement.
    double phiCompression(Ties ties) const { return ties == Ties::spiral ? phiSpiral : phiTied; }
    double capFactor(Ties ties) const { return ties == Ties::spiral ? capSpiral : capTied; }
    // The strain εt of the farthest bar from which a section is tension-controlled.
    double tensionControlledStrain(double epsTy) const { return tcYieldFactor * epsTy + tcStrain; }
    // φ in the transition, linear in εt from φc at εty to φt at the
    // tension-controlled limit (Table 21.2.2), and its slope dφ/dεt.
    double transitionPhi(Ties ties, double epsT, double epsTy) const;
    double phiSlope(Ties ties, double epsTy) const;
    // φ and the class for the strain εt of the bar farthest from the
    // compression face (tension positive) and the yield strain εty.
    Reduction reduction(Ties ties, double epsT, double epsTy) const;
    // The design axial cap φPn,max of the code's pure compression P0, and
    // the design tension strength φ·Pnt of the pure tension Pt (negative),
    // both from newtons to kN; NaN where the strengths are nominal.
    double designAxialCap(double P0, Ties ties) const;
    double designTension(double Pt) const;
    // The checks of the axial range at N, kN, against the code's P0 and the
    // pure tension Pt, newtons: under a code Pu ≤ φPn,max (Table 22.4.2.1)
    // and in tension −Pu ≤ φ·Pnt (22.4.3.1); nominal, N within P0 and Pt.
    std::vector<Check> axialChecks(double N, double P0, double Pt, Ties ties) const;
};

// The window's rules: β1 from 30 MPa, displaced concrete not deducted, nominal only.
extern const Convention kSilinderConvention;

// Every convention, the window's first.
std::span<const Convention* const> Conventions();

// Their names, comma-separated: "silinder, aci318-19, sni2847-2019".
std::string ConventionNames();

// The convention of that name; nothing for a name that is not one.
const Convention* FindConvention(std::string_view name);

std::optional<Ties> ParseTies(std::string_view name);
std::string_view TiesName(Ties ties);

std::string_view StrainClassName(StrainClass c);

}  // namespace silinder
