// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/convention.h"
#include "analysis/penampang.h"

namespace silinder {

// A hollow circular pier or pile for design: the window's ring with bars
// placed one by one, an optional inner ring, a rotation of the bar patterns,
// an axial load and a design convention. Lengths in mm, strengths in MPa.
struct DesignInput {
    double h = 0;     // outer diameter
    double t = 0;     // wall thickness; h/2 for a solid section
    double fc = 0;    // concrete strength
    double fy = 0;    // steel yield strength
    double nbar = 0;  // bars of the outer ring, a whole number
    double dbar = 0;
    double d1 = 0;     // outer face to the outer ring's bar centres
    double nbar2 = 0;  // bars of the inner ring; 0 for none
    double dbar2 = 0;
    double d2 = 0;        // inner face (the hole's surface) to the inner ring's bar centres
    double rotation = 0;  // degrees, of both patterns from the window's layout
    // Axial load, kN, compression positive: under a code the factored load
    // Pu; under the window's rules the nominal axial force Pn.
    double N = 0;
    const Convention* convention = &kSilinderConvention;
    Ties ties = Ties::tied;
    double dtie = 0;       // diameter of the ties or spiral, mm; 0 where not given
    double coverMin = 40;  // the least clear cover to the outermost bars, mm

    // A slender member braced against sidesway: its unbraced length (0 for a
    // short one), the effective length factor, the sustained share of the
    // axial load, how (EI)eff is taken, and whether loads act between supports.
    double lu = 0;  // mm
    double k = 1;
    double betaDns = 0.6;
    enum class Stiffness { a, b, c };
    Stiffness ei = Stiffness::a;
    bool transverse = false;
};

// Bars a ring may hold: a 20 m caisson holds some thousands. The fuzz build
// caps it lower, so that every input ends well within the fuzzer's time-out.
#ifdef SILINDER_MAX_BARS
inline constexpr int kMaxRingBars = SILINDER_MAX_BARS;
#else
inline constexpr int kMaxRingBars = 10000;
#endif

// The window's seven inputs in a design input, in kInputs' order.
inline constexpr std::array<double DesignInput::*, kInputCount> kSectionMembers{
    &DesignInput::h,    &DesignInput::d1, &DesignInput::t,  &DesignInput::nbar,
    &DesignInput::dbar, &DesignInput::fy, &DesignInput::fc,
};

// One design input beyond the window's seven, as every reader and writer of
// them sees it: the CSV column and JSON key, the command-line option that
// gives it for every section, its unit and meaning. Fields that share an
// option take its comma-separated values in the table's order.
struct DesignField {
    enum class Kind { number, convention, ties, stiffness, flag };
    std::string_view name;
    std::string_view option;
    std::string_view unit;  // empty for a count or a name
    std::string_view meaning;
    Kind kind = Kind::number;
    double DesignInput::*member = nullptr;  // for a number
    bool detailing = false;                 // it changes only the detailing checks, not the analysis
    std::string_view alias = {};            // another name its CSV column may have
};

// clang-format off
inline constexpr std::array<DesignField, 14> kDesignFields{{
    {"N", "--N", "kN", "axial load, compression positive: the factored load Pu under a code, the nominal Pn under "
     "silinder", DesignField::Kind::number, &DesignInput::N, false, "Pu"},
    {"nbar2", "--inner", "", "bars of the inner ring", DesignField::Kind::number, &DesignInput::nbar2},
    {"dbar2", "--inner", "mm", "their diameter", DesignField::Kind::number, &DesignInput::dbar2},
    {"d2", "--inner", "mm", "inner face to their centres", DesignField::Kind::number, &DesignInput::d2},
    {"rotation", "--rotation", "deg", "both bar patterns turned from the window's layout", DesignField::Kind::number,
     &DesignInput::rotation},
    {"convention", "--convention", "", "the design convention", DesignField::Kind::convention},
    {"ties", "--ties", "", "transverse reinforcement under a code, tied or spiral", DesignField::Kind::ties},
    {"dtie", "--dtie", "mm", "diameter of the ties or spiral, so that clear cover is measured to them (0: to the "
     "longitudinal bars)", DesignField::Kind::number, &DesignInput::dtie, true},
    {"cover_min", "--cover-min", "mm", "the least clear cover, for example 75 cast against earth",
     DesignField::Kind::number, &DesignInput::coverMin, true},
    {"lu", "--lu", "mm", "unbraced length of a slender member braced against sidesway (0: not slender)",
     DesignField::Kind::number, &DesignInput::lu, true},
    {"k", "--k", "", "its effective length factor", DesignField::Kind::number, &DesignInput::k, true},
    {"beta_dns", "--beta-dns", "", "the sustained share of the factored axial load", DesignField::Kind::number,
     &DesignInput::betaDns, true},
    {"ei", "--ei", "", "(EI)eff by 6.6.4.4.4 (a) 0.4 Ec Ig, (b) 0.2 Ec Ig + Es Ise, or (c) Ec I, over 1 + beta_dns",
     DesignField::Kind::stiffness, nullptr, true},
    {"transverse", "--transverse", "", "loads between the supports: Cm = 1 (yes or no)", DesignField::Kind::flag,
     nullptr, true},
}};
// clang-format on
inline constexpr std::size_t kDesignFieldCount = kDesignFields.size();

// Design inputs as they were given: the values, and which fields were.
struct GivenDesign {
    DesignInput values;
    std::bitset<kDesignFieldCount> given;

    // Whether a field was given that the window's solver has no part of: the
    // section then goes to the design engine.
    bool forEngine() const;
    // `over` where it gives a field, this where it does not.
    GivenDesign with(const GivenDesign& over) const;
};

// A field's value as text, for reports and JSON: the number, or the name.
std::string DesignFieldText(const DesignInput& in, const DesignField& field);

// A design input with the window's seven inputs of p and the design fields of `design`.
DesignInput DesignInputOf(const Penampang& p, const DesignInput& design);

// The radii of the two rings' bar centres, mm.
inline double OuterRingRadius(const DesignInput& in) { return in.h / 2 - in.d1; }
inline double InnerRingRadius(const DesignInput& in) { return in.h / 2 - in.t + in.d2; }

// The inputs the engine has no answer for, with a message that names the input and the rule.
std::optional<std::string> CheckDesignInput(const DesignInput& in);

// Inputs whose forces or moments would not be finite numbers, named.
std::optional<std::string> CheckMagnitudes(const DesignInput& in);

}  // namespace silinder
