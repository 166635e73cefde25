// SPDX-License-Identifier: MIT
// The analysis on any seven doubles: it ends within its trial cap with a finite
// moment or a clear reason, and the narrowed search gives the plain bisection's bits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "analysis/solver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double v[7] = {500, 60, 120, 12, 19, 400, 30};
    std::memcpy(v, data, size < sizeof v ? size : sizeof v);
    silinder::Penampang p;
    p.h = v[0], p.d1 = v[1], p.t = v[2], p.nbar = v[3], p.dbar = v[4], p.fy = v[5], p.fc = v[6];
    silinder::Penampang plain = p;

    const silinder::Solusi s = silinder::HitungMn(p);
    if (s.trials > silinder::kMaxTrials)
        std::abort();
    if (s.ok() != s.error.empty())
        std::abort();
    if (s.ok() && !std::isfinite(p.Mn))
        std::abort();

    const silinder::Solusi t = silinder::HitungMn(plain, silinder::Pencarian::langsung);
    if (s.status != t.status || s.trials != t.trials || std::memcmp(&s.c, &t.c, sizeof s.c) != 0 ||
        std::memcmp(&p.Mn, &plain.Mn, sizeof p.Mn) != 0 || p.kondisi != plain.kondisi)
        std::abort();
    return 0;
}
