// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/laws.h"
#include "analysis/shear.h"

namespace silinder {

// How the wall of a hollow pier is confined: the `confinement` field's
// choices, in kConfinementChoices' order.
enum class HollowConfinement {
    // One layer of hoops near the outer face: the wall from the hoops to the
    // inside face confined as Mander's solid core would be by the same hoops,
    // and the inside face, which nothing confines, limited to inside_limit.
    // Circular hollow columns with one layer failed by the inside face
    // crushing once the neutral axis passed into the wall (Zahn, Park and
    // Priestley, ACI Structural Journal 87(2), 1990; Hoshikuma and Priestley,
    // UCSD SSRP-2000/13, 2000).
    outerLayer,
    // Two layers of hoops tied through the wall by crossties: the wall between
    // them confined, its transverse ratio taken over the wall's own volume
    // (Mander, Priestley and Park 1988's ratio applied to the wall; the
    // analytical study of Liang and Sritharan, J. Struct. Eng. 145(1), 2019).
    twoLayers,
    // The wall unconfined.
    none,
};

// The wall's concrete as the analysis takes it.
struct Confinement {
    HollowConfinement choice = HollowConfinement::none;
    bool confined = false;                        // the choice holds and the hoops confine something
    double ds = 0;                                // diameter of the outer hoops' centreline, mm
    double rhoS = 0;                              // volumetric ratio of the transverse steel
    double rhoCc = 0;                             // the longitudinal bars over the confined concrete's area
    double ke = 0;                                // confinement effectiveness
    double fl = 0;                                // effective lateral pressure, MPa
    double fcc = 0;                               // confined strength, MPa
    double ecc = 0;                               // its strain at the peak
    double ecu = 0;                               // the confined concrete's ultimate strain
    double confinedOuter = 0, confinedInner = 0;  // radii of the confined wall, mm
    std::vector<ConcreteRegion> regions;
};

// The materials of the hinge: expected strengths where the input asks for them.
struct HingeMaterials {
    double fc = 0, fy = 0, fyh = 0, fu = 0;  // MPa
    HardeningSteel steel;
};

// One curvature of the curve, at the axial load.
struct CurvatureStep {
    double phi = 0;          // curvature, 1/mm
    double M = 0;            // N·mm
    double c = 0;            // neutral-axis depth, mm
    double epsFace = 0;      // strain at the outer compression face, compression positive
    double epsConfined = 0;  // at the extreme confined fibre; NaN where nothing is confined
    double epsInside = 0;    // at the inside face on the compressed side; NaN for a solid section
    double epsBarT = 0;      // the bar farthest in tension, tension positive
    double epsBarC = 0;      // the bar farthest in compression, compression positive
    double residual = 0;     // ΣF − N, N
    double largest = 0;      // the largest force of one fibre or bar, N
};

// A point of the curve found where a strain reaches its limit, with the limit named.
struct CurvaturePoint {
    CurvatureStep step;
    std::string limit;  // "bar at fy/Es", "confined concrete at ecu", …
};

struct MomentCurvatureResult {
    std::optional<std::string> error;
    double N = 0;  // kN, compression positive
    HingeMaterials materials;
    Confinement confinement;
    std::vector<CurvatureStep> curve;  // from 0 to the ultimate curvature
    CurvaturePoint firstYield, nominal, ultimate;
    double phiY = 0;   // idealised yield curvature φ'y·Mn/M'y, 1/mm
    double Mp = 0;     // idealised plastic moment by equal areas, N·mm
    double muPhi = 0;  // φu/φy
    // The member, where a length is given: mm, and kN, kN·m.
    double Lc = 0;  // shear span: L for a cantilever, L/2 fixed at both ends
    double Lsp = 0, Lp = 0;
    double deltaY = 0, deltaU = 0, muDelta = 0, drift = 0;
    double Mo = 0, Vo = 0;               // overstrength moment, kN·m, and the shear it brings, kN
    std::optional<ShearStrength> shear;  // against Vo, where the member is given
};

// The wall's confinement of a section with its materials; the error names
// the input where the choice cannot be made.
std::optional<Confinement> ConfinementOf(const DesignInput& in, const HingeMaterials& m, std::string* error);
HingeMaterials HingeMaterialsOf(const DesignInput& in);

// The confined concrete's ultimate strain by Mander's full energy balance:
// where the energy of the confined concrete and of the longitudinal bars in
// compression (ratio rhoCc of the core) exceeds the unconfined concrete's by
// the hoops' energy to fracture; 0 where it does not by a strain of 0.1.
double EnergyBalanceUltimate(const ManderConcrete& confined, double rhoS, double rhoCc, const HardeningSteel& bars,
                             double fco);

// The moment–curvature curve of the section at the axial load N (kN,
// compression positive, unfactored), `steps` curvatures from 0 to the
// ultimate, with its key points and, where the member's length is given,
// its displacements and overstrength.
MomentCurvatureResult MomentCurvature(const DesignInput& in, double N, int steps = 200);

}  // namespace silinder
