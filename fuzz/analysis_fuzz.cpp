// SPDX-License-Identifier: MIT
// The analysis on any seven doubles: it ends within its trial cap with a finite
// moment or a clear reason, and the narrowed search gives the plain bisection's
// bits. The design engine on the same doubles and five more: a result that
// passes its checks is a finite number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "analysis/design.h"
#include "analysis/solver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<double, silinder::kInputCount> v = {500, 60, 120, 12, 19, 400, 30};
    std::memcpy(v.data(), data, size < sizeof v ? size : sizeof v);
    silinder::Penampang p = silinder::WithInputs(v);
    silinder::Penampang plain = p;

    const silinder::Solution s = silinder::HitungMn(p);
    if (s.trials > silinder::kMaxTrials)
        std::abort();
    if (s.ok() != s.error.empty())
        std::abort();
    if (s.ok() && !std::isfinite(p.Mn))
        std::abort();

    const silinder::Solution t = silinder::HitungMn(plain, silinder::Search::plain);
    if (s.status != t.status || s.trials != t.trials || std::memcmp(&s.c, &t.c, sizeof s.c) != 0 ||
        std::memcmp(&p.Mn, &plain.Mn, sizeof p.Mn) != 0 || p.kondisi != plain.kondisi)
        std::abort();

    // h, d1, t, nbar, dbar, fy, fc, then N, rotation, nbar2, dbar2, d2 and a byte for the convention and ties.
    std::array<double, 5> more = {0, 0, 0, 0, 0};
    if (size > sizeof v)
        std::memcpy(more.data(), data + sizeof v, std::min(size - sizeof v, sizeof more));
    silinder::DesignInput in;
    for (std::size_t i = 0; i < silinder::kInputCount; ++i)
        in.*silinder::kSectionMembers[i] = v[i];
    in.N = more[0], in.rotation = more[1], in.nbar2 = more[2], in.dbar2 = more[3], in.d2 = more[4];
    const std::uint8_t choice = size > sizeof v + sizeof more ? data[sizeof v + sizeof more] : 0;
    in.convention = silinder::Conventions()[choice % silinder::Conventions().size()];
    in.ties = choice & 8 ? silinder::Ties::spiral : silinder::Ties::tied;
    const silinder::SectionResult r = silinder::Design(in, {.weakest = (choice & 16) != 0});
    if (r.passes() != r.error.empty())
        std::abort();
    if (r.passes() && (!std::isfinite(r.Mn) || (in.convention->factored() && !std::isfinite(r.phiMn))))
        std::abort();
    return 0;
}
