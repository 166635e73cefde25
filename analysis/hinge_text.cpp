// SPDX-License-Identifier: MIT
#include "analysis/hinge_text.h"

#include <cmath>

#include "analysis/number_text.h"

namespace silinder {

std::pair<std::string_view, const CurvaturePoint*> HingeKeyPoint(const MomentCurvatureResult& r, int k)
{
    switch (k) {
    case 0:
        return {"first_yield", &r.firstYield};
    case 1:
        return {"nominal", &r.nominal};
    default:
        return {"ultimate", &r.ultimate};
    }
}

namespace {

std::string fixed(double v, int decimals) { return std::isfinite(v) ? FixedText(v, decimals) : "-"; }

}  // namespace

std::string HingeReport(std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r)
{
    std::string out;
    const Confinement& c = r.confinement;
    const HingeMaterials& m = r.materials;
    out += std::string(section) + (loadCase.empty() ? std::string() : ", case " + std::string(loadCase)) +
           ": moment-curvature at N = " + fixed(r.N, 1) + " kN\n";
    out += "  materials     f'c " + fixed(m.fc, 1) + " MPa, fy " + fixed(m.fy, 1) + " MPa, fu " + fixed(m.fu, 1) +
           " MPa, fyh " + fixed(m.fyh, 1) + " MPa\n";
    out += "  confinement   " + std::string(kConfinementChoices[static_cast<std::size_t>(c.choice)]);
    if (c.confined)
        out += ": ds " + fixed(c.ds, 0) + " mm, rho_s " + fixed(c.rhoS, 5) + ", ke " + fixed(c.ke, 3) + ", fl " +
               fixed(c.fl, 2) + " MPa, f'cc " + fixed(c.fcc, 1) + " MPa, eps_cc " + fixed(c.ecc, 4) + ", eps_cu " +
               fixed(c.ecu, 4);
    else
        out += ": the wall unconfined";
    out += '\n';
    for (int k = 0; k < 3; ++k) {
        const auto [name, p] = HingeKeyPoint(r, k);
        std::string head = "  " + std::string(name);
        head.resize(16, ' ');
        out += head + "phi " + fixed(p->step.phi * 1000, 5) + " 1/m, M " + fixed(p->step.M / 1e6, 1) + " kN-m, c " +
               fixed(p->step.c, 1) + " mm (" + p->limit + ")\n";
    }
    out += "  idealised     phi_y " + fixed(r.phiY * 1000, 5) + " 1/m (phi'y Mn/M'y), Mp " + fixed(r.Mp / 1e6, 1) +
           " kN-m (equal areas), mu_phi " + fixed(r.muPhi, 2) + "\n";
    if (r.Lc > 0) {
        out += "  member        Lc " + fixed(r.Lc, 0) + " mm, Lsp " + fixed(r.Lsp, 1) + " mm, Lp " + fixed(r.Lp, 1) +
               " mm, delta_y " + fixed(r.deltaY, 1) + " mm, delta_u " + fixed(r.deltaU, 1) + " mm, mu_delta " +
               fixed(r.muDelta, 2) + ", drift " + fixed(100 * r.drift, 2) + " %\n";
        out += "  overstrength  Mo " + fixed(r.Mo, 1) + " kN-m, Vo " + fixed(r.Vo, 1) + " kN\n";
    }
    if (const auto& v = r.shear) {
        out += "  shear         bw " + fixed(v->bw, 0) + " mm, d " + fixed(v->d, 0) + " mm, Av/s " +
               fixed(v->AvOverS, 3) + " mm2/mm, fyt " + fixed(v->fyt, 0) + " MPa, Vc " + fixed(v->Vc, 1) + " kN" +
               (v->VcNeglected ? " (Pu < Ag f'c/20, 18.7.6.2.1)" : "") + ", Vs " + fixed(v->Vs, 1) + " kN, phiVn " +
               fixed(v->phiVn, 1) + " kN\n";
        for (const Check& c : v->checks)
            out += std::string(c.ok() ? "  check         " : "  CHECK FAILS   ") + c.text() + "\n";
    }
    return out;
}

}  // namespace silinder
