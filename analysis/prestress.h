// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/design_input.h"

namespace silinder {

// PC bar sizes with their nominal areas, which are not π·d²/4: as the
// TEKCON spun pile table lists them for its JIS G 3137 bars (6 bars of
// 7.4 mm, 2.40 cm²; 12 of 9.2 mm, 7.68 cm²). Other sizes take pc_area.
struct PcBarSize {
    double diameter, area;  // mm, mm²
};
inline constexpr PcBarSize kPcBarSizes[] = {{7.4, 40.0}, {9.2, 64.0}};

// The rules of spun piles beyond the design codes, each with its source.
struct PileRules {
    std::string_view allowable;  // the allowable axial load of a prestressed pile
    // Where the breaking-to-cracking ratios of the classes stand: the
    // breaking moment at least 1.5, 1.8, 2.0 times the cracking moment for
    // classes A, B and C (ClassRatio).
    std::string_view classCode, classClause;
    std::string_view classTable;  // the same clause with its table of cracking moments
};
inline constexpr PileRules kPileRules{
    .allowable = "ACI 543R-74, prestressed piles: N = (0.33 fc' - 0.27 fpe) Ag",
    .classCode = "JIS A 5335-1987",
    .classClause = "3.2.1",
    .classTable = "3.2.1, Table 1",
};

// JIS A 5335-1987 Table 1: the cracking bending moment a pile of each
// standard outer diameter and class shall withstand without a crack, and
// k times of which its breaking moment shall be at least (3.2.1), kN·m
// (the table's {kN·m}; tf·m 2.5 to 29.0).
struct JisCrackingMoments {
    double D;        // outer diameter, mm
    double A, B, C;  // kN·m
};
inline constexpr JisCrackingMoments kJisTable1[] = {
    {300, 24.5, 34.3, 39.2},   {350, 34.3, 49.0, 58.8},    {400, 53.9, 73.6, 88.3},
    {450, 73.6, 107.9, 122.6}, {500, 103.0, 147.1, 166.7}, {600, 166.7, 245.2, 284.4},
};

// Table 1's cracking bending moment of a pile of outer diameter D, kN·m;
// nothing for a diameter the table has no row of, or no class.
std::optional<double> JisCrackingMoment(double D, DesignInput::PileClass c);

// The area of one PC bar: the one given, else the table's for its diameter.
std::optional<double> PcBarArea(const DesignInput& in);

// Where the modulus of rupture comes from: "given", or the code's
// "0.62 sqrt(fc) (ACI 318-19 19.2.3.1)" (the formula alone under silinder).
std::string RuptureSource(const DesignInput& in);

// The breaking-to-cracking ratio a class requires; 0 for none.
double ClassRatio(DesignInput::PileClass c);

// The prestressed section at its axial load N (kN, compression positive):
// transformed properties with the modular ratio, the effective prestress
// from whichever input gives it (equilibrium of the bars' force with the
// concrete, net of the bars, and any ordinary bars at their own modular
// ratio), the bars' pre-strain and the concrete's decompression strain, the
// cracking and decompression moments, and the allowable axial load.
// Nothing for a section without PC bars; the error names an input that
// cannot be used.
struct PrestressResult;
std::optional<PrestressResult> PrestressOf(const DesignInput& in, std::string* error = nullptr);

struct PrestressResult {
    double area = 0;       // of one PC bar, mm²
    double Aps = 0;        // all of them, mm²
    double radius = 0;     // of their circle, mm
    double barRadius = 0;  // of a round bar of one PC bar's area, mm
    double Ec = 0;         // MPa
    double np = 0;         // modular ratio of the PC bars
    double Atr = 0;        // transformed area, mm²
    double Itr = 0;        // transformed second moment, mm⁴
    double Ztr = 0;        // Itr/(h/2), mm³
    double fse = 0;        // the bars' effective stress, MPa
    double sigmaCe = 0;    // the concrete's, MPa
    double epsPe = 0;      // fse/Ep
    double epsCe = 0;      // σce/Ec: the concrete's strain, which the bars regain at decompression
    double fr = 0;         // MPa
    double Mcr = 0;        // at N, kN·m: (fr + σce + N/Atr)·Ztr
    double Mdec = 0;       // at N, kN·m: (σce + N/Atr)·Ztr
    double Nallow = 0;     // kN, by kPileRules.allowable
};

}  // namespace silinder
