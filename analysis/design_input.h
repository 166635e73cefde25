// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // A lower least Ast/Ag, for a member designed with a reduced effective
    // area (ACI 318-19 10.3.1.2); 0: the code's.
    double rhoMin = 0;

    // A slender member braced against sidesway: its unbraced length (0 for a
    // short one), the effective length factor, the sustained share of the
    // axial load, how (EI)eff is taken, and whether loads act between supports.
    double lu = 0;  // mm
    double k = 1;
    double betaDns = 0.6;
    enum class Stiffness { a, b, c };
    Stiffness ei = Stiffness::a;
    bool transverse = false;

    // A pretensioned spun pile: prestressing bars (PC bars) on one circle,
    // their steel, and the prestress as the concrete's effective stress, the
    // bars' effective stress, or their jacking stress less a share lost.
    double pcN = 0;                        // 0: not prestressed
    double pcDiameter = 0;                 // nominal, mm
    double pcArea = 0;                     // nominal area of one, mm²; 0: from the table of sizes
    double pcPcd = 0;                      // diameter of their circle, mm; 0: h − t, the middle of the wall
    double fpu = 1420, fpy = 1275;         // MPa
    double Ep = 200000;                    // MPa
    double sigmaCe = 0, fse = 0, fpj = 0;  // MPa; one of them
    double loss = 0;                       // of fpj
    double fr = 0;                         // modulus of rupture, MPa; 0: the code's
    double nRatio = 0;                     // Ep/Ec for the transformed section; 0: Ep/Ec with Ec = 4700 √fc
    enum class PileClass { none, A, B, C };
    PileClass pcClass = PileClass::none;

    // The plastic hinge of a seismic pier, for its moment–curvature: the
    // outer hoops or spiral (dtie, ties) at their pitch, an inner layer,
    // crossties, how the wall is confined, the bars' hardening, the member.
    double sTie = 0;       // pitch of the outer hoops or spiral, mm; 0: none
    double fyh = 0;        // their yield strength, MPa; 0: fy
    double dtie2 = 0;      // the inner layer's bar diameter, mm; 0: none
    double sTie2 = 0;      // its pitch, mm
    double crossties = 0;  // through the wall, per metre of the outer hoops' circumference
    int confinement = 0;   // of kConfinementChoices
    double insideLimit = 0.005;
    int ecuBy = 0;     // of kUltimateChoices: the confined concrete's ultimate strain
    int expected = 0;  // of kExpectedChoices
    double fu = 0;     // the bars' tensile strength, MPa; 0: 1.25 fy
    double esh = 0.015, esu = 0.12, esuR = 0.09;
    double L = 0;    // the member's length, mm; 0: the section alone
    int fixity = 0;  // of kFixityChoices
    double lambdaMo = 1.2;

    bool prestressed() const { return pcN > 0; }
    // Whether any input of the plastic hinge is given.
    bool hinge() const { return sTie > 0 || L > 0; }
};

// The choices of the `confinement`, `expected` and `fixity` fields.
inline constexpr std::array<std::string_view, 3> kConfinementChoices{"outer", "two-layers", "none"};
inline constexpr std::array<std::string_view, 2> kExpectedChoices{"expected", "given"};
inline constexpr std::array<std::string_view, 2> kFixityChoices{"cantilever", "fixed"};
inline constexpr std::array<std::string_view, 2> kUltimateChoices{"closed-form", "energy"};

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
    enum class Kind { number, convention, ties, stiffness, flag, pileClass, choice };
    std::string_view name;
    std::string_view option;
    std::string_view unit;  // empty for a count or a name
    std::string_view meaning;
    Kind kind = Kind::number;
    double DesignInput::*member = nullptr;  // for a number
    bool detailing = false;                 // it changes only the detailing checks, not the analysis
    std::string_view alias = {};            // another name its CSV column may have
    // The inputs a report shows only where they apply.
    enum class Group { general, slender, prestress, hinge };
    Group group = Group::general;
    // For a choice: its names, the member holding the one chosen by its place.
    std::span<const std::string_view> choices = {};
    int DesignInput::*choice = nullptr;
};

// clang-format off
inline constexpr std::array<DesignField, 45> kDesignFields{{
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
    {"rho_min", "--rho-min", "", "a lower least rho Ast/Ag, for a member designed with a reduced effective area "
     "(10.3.1.2), such as 0.005 (0: the code's)", DesignField::Kind::number, &DesignInput::rhoMin, true},
    {"lu", "--lu", "mm", "unbraced length of a slender member braced against sidesway (0: not slender)",
     DesignField::Kind::number, &DesignInput::lu, true, {}, DesignField::Group::slender},
    {"k", "--k", "", "its effective length factor", DesignField::Kind::number, &DesignInput::k, true, {}, DesignField::Group::slender},
    {"beta_dns", "--beta-dns", "", "the sustained share of the factored axial load", DesignField::Kind::number,
     &DesignInput::betaDns, true, {}, DesignField::Group::slender},
    {"ei", "--ei", "", "(EI)eff by 6.6.4.4.4 (a) 0.4 Ec Ig, (b) 0.2 Ec Ig + Es Ise, or (c) Ec I, over 1 + beta_dns",
     DesignField::Kind::stiffness, nullptr, true, {}, DesignField::Group::slender},
    {"transverse", "--transverse", "", "loads between the supports: Cm = 1 (yes or no)", DesignField::Kind::flag,
     nullptr, true, {}, DesignField::Group::slender},
    {"pc_n", "--pc", "", "prestressing (PC) bars of a spun pile, on one circle", DesignField::Kind::number,
     &DesignInput::pcN, false, {}, DesignField::Group::prestress},
    {"pc_d", "--pc", "mm", "their nominal diameter", DesignField::Kind::number, &DesignInput::pcDiameter, false, {}, DesignField::Group::prestress},
    {"pc_area", "--pc", "mm2", "the nominal area of one (0: from the table of PC bar sizes)",
     DesignField::Kind::number, &DesignInput::pcArea, false, {}, DesignField::Group::prestress},
    {"pc_pcd", "--pcd", "mm", "diameter of their circle (0: h - t, the middle of the wall)",
     DesignField::Kind::number, &DesignInput::pcPcd, false, {}, DesignField::Group::prestress},
    {"fpu", "--fpu", "MPa", "tensile strength of the PC bars", DesignField::Kind::number, &DesignInput::fpu, false, {}, DesignField::Group::prestress},
    {"fpy", "--fpy", "MPa", "their yield strength, at which they are taken plastic", DesignField::Kind::number,
     &DesignInput::fpy, false, {}, DesignField::Group::prestress},
    {"Ep", "--Ep", "MPa", "their modulus of elasticity", DesignField::Kind::number, &DesignInput::Ep, false, {}, DesignField::Group::prestress},
    {"sigma_ce", "--sigma-ce", "MPa", "effective prestress in the concrete", DesignField::Kind::number,
     &DesignInput::sigmaCe, false, {}, DesignField::Group::prestress},
    {"fse", "--fse", "MPa", "or the PC bars' effective stress", DesignField::Kind::number, &DesignInput::fse, false, {}, DesignField::Group::prestress},
    {"fpj", "--fpj", "MPa", "or their jacking stress, less loss", DesignField::Kind::number, &DesignInput::fpj, false, {}, DesignField::Group::prestress},
    {"loss", "--loss", "", "the share of fpj lost to elastic shortening, creep, shrinkage and relaxation, given whole",
     DesignField::Kind::number, &DesignInput::loss, false, {}, DesignField::Group::prestress},
    {"fr", "--fr", "MPa", "modulus of rupture for the cracking moment (0: 0.62 sqrt(fc))", DesignField::Kind::number,
     &DesignInput::fr, true, {}, DesignField::Group::prestress},
    {"n_ratio", "--n-ratio", "", "modular ratio of the transformed section (0: Ep/Ec, Ec = 4700 sqrt(fc))",
     DesignField::Kind::number, &DesignInput::nRatio, true, {}, DesignField::Group::prestress},
    {"pc_class", "--pc-class", "", "the pile's class A, B or C, for the breaking-to-cracking ratio of JIS A 5335",
     DesignField::Kind::pileClass, nullptr, true, {}, DesignField::Group::prestress},
    {"s_tie", "--s-tie", "mm", "pitch of the outer hoops or spiral (dtie), confining the hinge's wall (0: none)",
     DesignField::Kind::number, &DesignInput::sTie, true, {}, DesignField::Group::hinge},
    {"fyh", "--fyh", "MPa", "their yield strength (0: fy)", DesignField::Kind::number, &DesignInput::fyh, true, {}, DesignField::Group::hinge},
    {"dtie2", "--dtie2", "mm", "diameter of an inner layer of hoops, inside the inner ring (0: none)",
     DesignField::Kind::number, &DesignInput::dtie2, true, {}, DesignField::Group::hinge},
    {"s_tie2", "--s-tie2", "mm", "its pitch", DesignField::Kind::number, &DesignInput::sTie2, true, {}, DesignField::Group::hinge},
    {"crossties", "--crossties", "", "crossties tying the two layers through the wall, per metre of the outer hoops' "
     "circumference", DesignField::Kind::number, &DesignInput::crossties, true, {}, DesignField::Group::hinge},
    {"confinement", "--confinement", "", "how the hollow wall is confined: outer (one layer near the outer face, the "
     "wall confined as a solid core and the inside face limited to inside_limit), two-layers (tied by crossties, the "
     "ratio over the wall's volume) or none", DesignField::Kind::choice, nullptr, true, {}, DesignField::Group::hinge,
     kConfinementChoices, &DesignInput::confinement},
    {"inside_limit", "--inside-limit", "", "the strain at which the unconfined inside face crushes, under outer",
     DesignField::Kind::number, &DesignInput::insideLimit, true, {}, DesignField::Group::hinge},
    {"ecu_by", "--ecu-by", "", "the confined concrete's ultimate strain: closed-form (0.004 + 1.4 rho_s fyh esu / "
     "f'cc) or energy (Mander's full energy balance)", DesignField::Kind::choice, nullptr, true, {}, DesignField::Group::hinge,
     kUltimateChoices, &DesignInput::ecuBy},
    {"expected", "--expected", "", "the hinge's materials: expected (f'ce = 1.3 fc, fye = 1.1 fy, AASHTO Seismic "
     "Guide Specifications 8.4) or given", DesignField::Kind::choice, nullptr, true, {}, DesignField::Group::hinge, kExpectedChoices,
     &DesignInput::expected},
    {"fu", "--fu", "MPa", "the bars' tensile strength (0: 1.25 fy)", DesignField::Kind::number, &DesignInput::fu, true,
     {}, DesignField::Group::hinge},
    {"esh", "--esh", "", "the bars' strain where hardening begins", DesignField::Kind::number, &DesignInput::esh, true,
     {}, DesignField::Group::hinge},
    {"esu", "--esu", "", "their strain at fu", DesignField::Kind::number, &DesignInput::esu, true, {}, DesignField::Group::hinge},
    {"esu_r", "--esu-r", "", "the reduced ultimate strain that ends the curve", DesignField::Kind::number,
     &DesignInput::esuR, true, {}, DesignField::Group::hinge},
    {"L", "--L", "mm", "the member's length, for its displacements and overstrength shear (0: the section alone)",
     DesignField::Kind::number, &DesignInput::L, true, {}, DesignField::Group::hinge},
    {"fixity", "--fixity", "", "cantilever, or fixed at both ends (the shear span L/2)", DesignField::Kind::choice,
     nullptr, true, {}, DesignField::Group::hinge, kFixityChoices, &DesignInput::fixity},
    {"lambda_mo", "--lambda-mo", "", "the overstrength factor on Mp (1.2 for ASTM A706 bars, AASHTO Seismic Guide "
     "Specifications 8.5)", DesignField::Kind::number, &DesignInput::lambdaMo, true, {}, DesignField::Group::hinge},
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

// "A", "B", "C", or "none".
std::string_view PileClassName(DesignInput::PileClass c);

// The names a field of names takes, as every reader of them takes them
// (without regard to case); empty for a number.
std::vector<std::string_view> DesignFieldChoices(const DesignField& field);

// A field's value as text, for reports and JSON: the number, or the name.
std::string DesignFieldText(const DesignInput& in, const DesignField& field);
// The same with a number as a file in the default.txt form writes it
// (200000, not 2e+05): an input as the report and the sheet list it.
std::string DesignFieldInputText(const DesignInput& in, const DesignField& field);

// Whether a field applies to the section, so that a report lists it: a
// slender member's inputs where lu is given, a spun pile's where it has PC
// bars, the hinge's where it is asked for, the inner ring's where it has
// bars. The convention and the ties, which a report words on their own
// line, are not among them.
bool FieldApplies(const DesignField& field, const DesignInput& in);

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
