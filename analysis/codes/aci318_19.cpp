// SPDX-License-Identifier: MIT
// ACI 318-19: its numbers, clauses and limits.
#include "analysis/convention.h"

namespace silinder {
namespace {

constexpr Clauses kClauses{
    .code = "ACI 318-19",
    .beta1 = "Table 22.2.2.4.3",
    .phi = "Table 21.2.2",
    .P0 = "22.4.2.2",
    .PnMax = "Table 22.4.2.1",
    .tension = "22.4.3.1",
    .fyMax = "Table 20.2.2.4(a)",
    .fyP0 = "22.4.2.1",
    .fcMin = "Table 19.2.1.1",
    .minBars = "10.7.3.1",
    .rho = "10.6.1.1",
    .spacing = "25.2.3",
    .cover = "20.6.1.3.1",
    .strength = "10.5.1.1",
    .neglect = "6.2.5.1(b)",
    .gyration = "6.2.5.2",
    .secondOrder = "6.2.5.3",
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

extern const Convention kAci318_19;
constinit const Convention kAci318_19{
    .name = "aci318-19",
    .clauses = "ACI 318-19: N is the factored load Pu, and every design value is read where phi Pn = Pu; "
               "Table 22.2.2.4.3 (beta1 0.85 to 28 MPa, 0.65 from 55 MPa), 22.2.2.4.1 (0.85 fc'), 20.2.2.2 "
               "(Es), Table 21.2.2 (phi, tension-controlled from ety + 0.003), 22.4.2.2 (P0, with fy at most "
               "550 MPa by 22.4.2.1), Table 22.4.2.1 (phi Pn,max), 22.4.3.1 (tension), Table 20.2.2.4(a) (fy "
               "at most 690 MPa)",
    // β1 = 0.65 for fc' ≥ 55 MPa.
    .beta1 = {.fcMax = 28, .fcMin = 55, .minFromFcMin = true},
    .displaced = Convention::Displaced::share,
    .hasPhi = true,
    // Grade 100 for flexure and axial force outside special seismic systems; 80 ksi in Po.
    .fyMax = 690,
    .fyMaxP0 = 550,
    .fcMin = 17,
    .minBarsTied = 4,
    .minBarsSpiral = 6,
    .slenderness = true,
    .clause = kClauses,
};

}  // namespace silinder
