// SPDX-License-Identifier: MIT
// The hinge's moment–curvature on any section, hoops and axial load: it ends
// with a clear reason, or with a curve whose every step is a finite number in
// equilibrium, rising in curvature to a named limit, and key points and a
// member that are finite numbers.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "analysis/moment_curvature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // h, d1, t, nbar, dbar, fy, fc, N, dtie, s_tie, nbar2, dbar2, d2, dtie2, s_tie2, L; then a byte of choices.
    std::array<double, 16> v = {1800, 70, 300, 40, 29, 420, 30, 5000, 16, 90, 0, 0, 0, 0, 0, 9000};
    std::memcpy(v.data(), data, size < sizeof v ? size : sizeof v);
    silinder::DesignInput in;
    in.h = v[0], in.d1 = v[1], in.t = v[2], in.nbar = v[3], in.dbar = v[4], in.fy = v[5], in.fc = v[6];
    in.dtie = v[8], in.sTie = v[9], in.nbar2 = v[10], in.dbar2 = v[11], in.d2 = v[12], in.dtie2 = v[13];
    in.sTie2 = v[14], in.L = v[15], in.crossties = 4;
    const std::uint8_t choice = size > sizeof v ? data[sizeof v] : 0;
    in.confinement = choice % 3;
    in.ties = choice & 4 ? silinder::Ties::spiral : silinder::Ties::tied;
    in.ecuBy = (choice >> 3) & 1;
    in.expected = (choice >> 4) & 1;
    in.fixity = (choice >> 5) & 1;
    // Rings beyond 100 km (some 5e12 mm found by this target) end with their
    // reason after seconds of rounding-bound searches under the sanitizers,
    // past the fuzzer's time-out: a unit test holds that case.
    if (!(std::fabs(in.h) <= 1e8))
        return 0;
    // Bars that yield at under 10 MPa (0.00044 MPa found by this target) reach
    // no limit in the march's 10 000 steps, each at most the curvature of
    // first yield: the run ends with that reason in about a second, but under
    // the sanitizers past the fuzzer's time-out. A unit test holds that case.
    if (in.fy > 0 && in.fy < 10)
        return 0;
    const silinder::MomentCurvatureResult r = silinder::MomentCurvature(in, v[7], 40);
    if (r.error) {
        if (r.error->empty())
            std::abort();
        return 0;
    }
    if (r.curve.size() != 41 || r.ultimate.limit.empty())
        std::abort();
    double phi = -1;
    for (const silinder::CurvatureStep& s : r.curve) {
        if (!std::isfinite(s.phi) || !std::isfinite(s.M) || !std::isfinite(s.epsFace) || !(s.phi >= phi))
            std::abort();
        if (!(std::fabs(s.residual) <= 1e-6 * std::max(s.largest, 1.0)))
            std::abort();
        phi = s.phi;
    }
    for (const double x : {r.firstYield.step.M, r.nominal.step.M, r.ultimate.step.M, r.Mp}) {
        if (!std::isfinite(x))
            std::abort();
    }
    if (r.Lc > 0 && !(std::isfinite(r.deltaU) && std::isfinite(r.Vo)))
        std::abort();
    return 0;
}
