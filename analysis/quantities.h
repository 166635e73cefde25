// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "analysis/prestress.h"
#include "analysis/result.h"

namespace silinder {

// One quantity of a section's result, declared once: the key its CSV column
// and JSON field are written under, the symbol and unit the text report and
// the sheet show it with, its decimals there, what it means, and how it is
// read from the result. The CSV and JSON writers, the text report and the
// sheet's tables read these; each front end keeps only its order.
//
// The texts are ASCII as the text report prints them; the sheet sets them in
// its own type (phi as φ, eps_ as ε, sigma_ as σ, mm2 as mm²).
struct Quantity {
    std::string_view key;     // the CSV column and JSON key
    std::string_view symbol;  // as the report and the sheet name it
    std::string_view unit;    // as the report and the sheet show it
    double per = 1;           // the result holds it in units of 1/per of `unit` (Cc: N, shown in kN)
    int decimals = 0;         // shown on the report and the sheet
    std::string_view meaning;
    std::string_view nominal = {};  // the meaning under the nominal convention, where it differs
    std::string_view sheet = {};    // the sheet's wording, where it words it otherwise
    double (*read)(const SectionResult&) = nullptr;

    // The value in `unit`: what the report and the sheet show.
    double shown(const SectionResult& r) const { return read(r) / per; }
    // The meaning for a result under its convention, as the report gives it.
    std::string_view meaningFor(const SectionResult& r) const;
    // The sheet's words for it.
    std::string_view sheetMeaningFor(const SectionResult& r) const;
};

namespace quantity {

// Of the section at its axial load.
inline constexpr Quantity kMn{.key = "Mn",
                              .symbol = "Mn",
                              .unit = "kN-m",
                              .decimals = 2,
                              .meaning = "nominal moment about the centre at phi Pn = Pu",
                              .nominal = "nominal moment about the centre at N",
                              .read = [](const SectionResult& r) { return r.Mn; }};
inline constexpr Quantity kC{.key = "c",
                             .symbol = "c",
                             .unit = "mm",
                             .decimals = 3,
                             .meaning = "neutral-axis depth",
                             .read = [](const SectionResult& r) { return r.state.c; }};
inline constexpr Quantity kA{.key = "a",
                             .symbol = "a",
                             .unit = "mm",
                             .decimals = 3,
                             .meaning = "stress-block depth",
                             .sheet = "stress-block depth, beta1 c",
                             .read = [](const SectionResult& r) { return r.state.a; }};
inline constexpr Quantity kCc{.key = "Cc",
                              .symbol = "Cc",
                              .unit = "kN",
                              .per = 1000,
                              .decimals = 3,
                              .meaning = "concrete compression",
                              .read = [](const SectionResult& r) { return r.state.Cc; }};
inline constexpr Quantity kY0{.key = "y0",
                              .symbol = "y0",
                              .unit = "mm",
                              .decimals = 3,
                              .meaning = "depth of Cc below the compression face",
                              .read = [](const SectionResult& r) { return r.state.yc; }};
inline constexpr Quantity kEpsT{.key = "eps_t",
                                .symbol = "eps_t",
                                .unit = "",
                                .decimals = 6,
                                .meaning = "strain of the farthest bar, tension positive",
                                .read = [](const SectionResult& r) { return r.state.epsT; }};
inline constexpr Quantity kPn{.key = "Pn",
                              .symbol = "Pn",
                              .unit = "kN",
                              .decimals = 1,
                              .meaning = "nominal axial force where phi Pn = Pu",
                              .nominal = "nominal axial force, N",
                              .read = [](const SectionResult& r) { return r.Pn; }};
inline constexpr Quantity kPhi{.key = "phi",
                               .symbol = "phi",
                               .unit = "",
                               .decimals = 3,
                               .meaning = "strength reduction factor there",
                               .read = [](const SectionResult& r) { return r.reduction.phi; }};
inline constexpr Quantity kPhiMn{.key = "phiMn",
                                 .symbol = "phiMn",
                                 .unit = "kN-m",
                                 .decimals = 2,
                                 .meaning = "design moment at phi Pn = Pu",
                                 .read = [](const SectionResult& r) { return r.phiMn; }};
inline constexpr Quantity kPhiPn{.key = "phiPn",
                                 .symbol = "phiPn",
                                 .unit = "kN",
                                 .decimals = 1,
                                 .meaning = "design axial strength there, = Pu",
                                 .sheet = "= Pu, the design axial strength there",
                                 .read = [](const SectionResult& r) { return r.phiPn; }};
inline constexpr Quantity kPnMax{.key = "Pn_max",
                                 .symbol = "Pn,max",
                                 .unit = "kN",
                                 .decimals = 1,
                                 .meaning = "axial cap",
                                 .read = [](const SectionResult& r) { return r.PnMax; }};
inline constexpr Quantity kPhiPnMax{.key = "phiPn_max",
                                    .symbol = "phiPn,max",
                                    .unit = "kN",
                                    .decimals = 1,
                                    .meaning = "design axial cap",
                                    .read = [](const SectionResult& r) { return r.phiPnMax; }};
// Under a code; a prestressed pile's is less its PC bars' share (the
// convention's clause names the rule: the report and the sheet add it).
inline constexpr Quantity kP0{.key = "P0",
                              .symbol = "P0",
                              .unit = "kN",
                              .decimals = 1,
                              .meaning = "pure compression, 0.85 fc (Ag - Ast) + fy Ast",
                              .nominal = "pure compression",
                              .read = [](const SectionResult& r) { return r.P0; }};
inline constexpr Quantity kPt{.key = "Pt",
                              .symbol = "Pt",
                              .unit = "kN",
                              .decimals = 1,
                              .meaning = "pure tension",
                              .read = [](const SectionResult& r) { return r.Ptension; }};

// In the weakest direction.
inline constexpr Quantity kMnMin{.key = "Mn_min",
                                 .symbol = "Mn,min",
                                 .unit = "kN-m",
                                 .decimals = 2,
                                 .meaning = "in the weakest direction",
                                 .read = [](const SectionResult& r) { return r.MnMin; }};
inline constexpr Quantity kPhiMnMin{.key = "phiMn_min",
                                    .symbol = "phiMn,min",
                                    .unit = "kN-m",
                                    .decimals = 2,
                                    .meaning = "in the weakest direction",
                                    .read = [](const SectionResult& r) { return r.phiMnMin; }};
inline constexpr Quantity kRotationMin{.key = "rotation_min",
                                       .symbol = "rotation",
                                       .unit = "deg",
                                       .decimals = 3,
                                       .meaning = "of the weakest direction",
                                       .read = [](const SectionResult& r) { return r.rotationMin; }};

// A spun pile's prestress and its moments at N; nothing without PC bars.
template <double PrestressResult::*member>
constexpr double (*prestressed)(const SectionResult&) =
    [](const SectionResult& r) { return r.prestress ? (*r.prestress).*member : kNoValue; };
inline constexpr Quantity kPcArea{.key = "area",
                                  .symbol = "area",
                                  .unit = "mm2",
                                  .decimals = 1,
                                  .meaning = "of one PC bar",
                                  .read = prestressed<&PrestressResult::area>};
inline constexpr Quantity kAps{.key = "Aps",
                               .symbol = "Aps",
                               .unit = "mm2",
                               .decimals = 1,
                               .meaning = "PC bars",
                               .read = prestressed<&PrestressResult::Aps>};
inline constexpr Quantity kPcRadius{.key = "radius",
                                    .symbol = "radius",
                                    .unit = "mm",
                                    .decimals = 1,
                                    .meaning = "of the PC bars' circle",
                                    .read = prestressed<&PrestressResult::radius>};
inline constexpr Quantity kEc{.key = "Ec",
                              .symbol = "Ec",
                              .unit = "MPa",
                              .meaning = "the concrete's modulus",
                              .read = prestressed<&PrestressResult::Ec>};
inline constexpr Quantity kNp{.key = "np",
                              .symbol = "np",
                              .unit = "",
                              .decimals = 3,
                              .meaning = "modular ratio Ep/Ec of the transformed section",
                              .sheet = "modular ratio of the transformed section",
                              .read = prestressed<&PrestressResult::np>};
inline constexpr Quantity kAtr{.key = "Atr",
                               .symbol = "Atr",
                               .unit = "mm2",
                               .meaning = "transformed area",
                               .read = prestressed<&PrestressResult::Atr>};
inline constexpr Quantity kItr{.key = "Itr",
                               .symbol = "Itr",
                               .unit = "e6 mm4",
                               .per = 1e6,
                               .decimals = 1,
                               .meaning = "transformed second moment",
                               .read = prestressed<&PrestressResult::Itr>};
inline constexpr Quantity kZtr{
    .key = "Ztr", .symbol = "Ztr", .unit = "mm3", .meaning = "Itr/(h/2)", .read = prestressed<&PrestressResult::Ztr>};
inline constexpr Quantity kFse{.key = "fse",
                               .symbol = "fse",
                               .unit = "MPa",
                               .decimals = 1,
                               .meaning = "PC bars' effective stress",
                               .read = prestressed<&PrestressResult::fse>};
inline constexpr Quantity kSigmaCe{.key = "sigma_ce",
                                   .symbol = "sigma_ce",
                                   .unit = "MPa",
                                   .decimals = 3,
                                   .meaning = "concrete's effective prestress",
                                   .sheet = "effective prestress in the concrete",
                                   .read = prestressed<&PrestressResult::sigmaCe>};
inline constexpr Quantity kEpsPe{.key = "eps_pe",
                                 .symbol = "eps_pe",
                                 .unit = "",
                                 .decimals = 6,
                                 .meaning = "PC bars' pre-strain fse/Ep",
                                 .read = prestressed<&PrestressResult::epsPe>};
inline constexpr Quantity kEpsCe{.key = "eps_ce",
                                 .symbol = "eps_ce",
                                 .unit = "",
                                 .decimals = 6,
                                 .meaning = "the concrete's strain sigma_ce/Ec, regained at decompression",
                                 .read = prestressed<&PrestressResult::epsCe>};
// Its source follows: RuptureSource.
inline constexpr Quantity kFr{.key = "fr",
                              .symbol = "fr",
                              .unit = "MPa",
                              .decimals = 2,
                              .meaning = "modulus of rupture",
                              .read = prestressed<&PrestressResult::fr>};
inline constexpr Quantity kMcr{.key = "Mcr",
                               .symbol = "Mcr",
                               .unit = "kN-m",
                               .decimals = 2,
                               .meaning = "cracking moment at N, (fr + sigma_ce + N/Atr) Ztr",
                               .sheet = "cracking moment at N: (fr + sigma_ce + N/Atr) Ztr",
                               .read = prestressed<&PrestressResult::Mcr>};
inline constexpr Quantity kMdec{.key = "Mdec",
                                .symbol = "Mdec",
                                .unit = "kN-m",
                                .decimals = 2,
                                .meaning = "decompression moment at N, (sigma_ce + N/Atr) Ztr",
                                .sheet = "decompression moment at N",
                                .read = prestressed<&PrestressResult::Mdec>};
inline constexpr Quantity kMnOverMcr{
    .key = "Mn_over_Mcr",
    .symbol = "Mn/Mcr",
    .unit = "",
    .decimals = 3,
    .meaning = "breaking over cracking moment",
    .read = [](const SectionResult& r) { return r.prestress ? r.Mn / r.prestress->Mcr : kNoValue; }};
inline constexpr Quantity kNallow{.key = "N_allow",
                                  .symbol = "N_allow",
                                  .unit = "kN",
                                  .decimals = 1,
                                  .meaning = kPileRules.allowable,
                                  .read = prestressed<&PrestressResult::Nallow>};

}  // namespace quantity

// A spun pile's prestress as JSON gives it, key by key.
std::span<const Quantity* const> PrestressQuantities();

// One quantity of a load case's check, declared once as a Quantity is: the
// case table's column and JSON key, its symbol and unit, the decimals the
// text report, the sheet and the workspace show, and how it is read.
struct CaseQuantity {
    std::string_view key;
    std::string_view symbol;
    std::string_view unit;
    int decimals = 0;
    double (*read)(const CaseResult&) = nullptr;
};

namespace quantity {

inline constexpr CaseQuantity kCasePu{"Pu", "Pu", "kN", 1, [](const CaseResult& c) { return c.Pu; }};
inline constexpr CaseQuantity kCaseMux{"Mux", "Mux", "kN-m", 1, [](const CaseResult& c) { return c.Mux; }};
inline constexpr CaseQuantity kCaseMuy{"Muy", "Muy", "kN-m", 1, [](const CaseResult& c) { return c.Muy; }};
inline constexpr CaseQuantity kCaseMu{"Mu", "Mu", "kN-m", 1, [](const CaseResult& c) { return c.Mu; }};
inline constexpr CaseQuantity kCaseDirection{"direction", "direction", "deg", 1,
                                             [](const CaseResult& c) { return c.direction; }};
// A slender member's; nothing where slenderness was not checked.
inline constexpr CaseQuantity kCaseKluR{
    "klu_r", "k lu/r", "", 1, [](const CaseResult& c) { return c.slender.checked ? c.slender.kluR : kNoValue; }};
inline constexpr CaseQuantity kCaseDelta{
    "delta", "delta", "", 3, [](const CaseResult& c) { return c.slender.checked ? c.slender.delta : kNoValue; }};
// The magnifier the case's moment takes, as the reports show it: 1 where
// slenderness was not checked or is neglected (the case table leaves delta
// empty where it was not checked).
inline constexpr CaseQuantity kCaseMagnifier{"delta", "delta", "", kCaseDelta.decimals,
                                             [](const CaseResult& c) { return c.slender.delta; }};
inline constexpr CaseQuantity kCaseMc{"Mc", "Mc", "kN-m", 1, [](const CaseResult& c) { return c.Mc; }};
inline constexpr CaseQuantity kCasePhiPnMax{"phiPn_max", "phiPn,max", "kN", 1,
                                            [](const CaseResult& c) { return c.phiPnMax; }};
inline constexpr CaseQuantity kCasePhiPnt{"phiPnt", "phiPnt", "kN", 1, [](const CaseResult& c) { return c.phiPnt; }};
inline constexpr CaseQuantity kCaseMn{"Mn", "Mn", "kN-m", 2, [](const CaseResult& c) { return c.Mn; }};
inline constexpr CaseQuantity kCasePhi{"phi", "phi", "", 3, [](const CaseResult& c) { return c.reduction.phi; }};
inline constexpr CaseQuantity kCasePhiMn{"phiMn", "phiMn", "kN-m", 1, [](const CaseResult& c) { return c.phiMn; }};
inline constexpr CaseQuantity kCaseRatio{"ratio", "ratio", "", 3, [](const CaseResult& c) { return c.ratio; }};
inline constexpr CaseQuantity kCaseRayRatio{"ray_ratio", "ray ratio", "", 3,
                                            [](const CaseResult& c) { return c.rayRatio; }};

}  // namespace quantity

// A case's quantities in the case table's and JSON's order.
std::span<const CaseQuantity* const> CaseQuantities();

}  // namespace silinder
