// SPDX-License-Identifier: MIT
// SNI 2847:2019, which follows ACI 318-14 clause by clause.
#include "analysis/convention.h"

namespace silinder {
namespace {

// ACI 318-14's numbers, which SNI 2847:2019 keeps: the slenderness limits
// in 6.2.5, the radius of gyration in 6.2.5.1, the 1.4 limit in 6.2.6.
constexpr Clauses kClauses{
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

}  // namespace

extern const Convention kSni2847_2019;
constinit const Convention kSni2847_2019{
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
    .clause = kClauses,
};

}  // namespace silinder
