// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace silinder {

// A safeguarded Newton iteration for the root of a rising function f on the
// bracket (lo, hi), f(lo) < 0 < f(hi): a Newton step where it stays inside the
// bracket and the bracket shrinks fast enough, false position (Illinois)
// where it does not, and halving every fourth step that fails to halve the
// bracket. `eval(x, slope)` returns f(x) and its slope; `done(f)` ends the search.
template <typename Eval, typename Done>
bool risingRoot(double lo, double fLo, double hi, double fHi, double x, Eval eval, Done done)
{
    if (!(x > lo && x < hi))
        x = lo - fLo * (hi - lo) / (fHi - fLo);
    int side = 0, slow = 0;
    double width = hi - lo;
    for (int i = 0; i < 200; ++i) {
        if (!(x > lo && x < hi))
            x = (lo + hi) / 2;
        if (x <= lo || x >= hi)
            return false;  // adjacent brackets
        double slope = 0;
        const double f = eval(x, slope);
        if (done(f))
            return true;
        if (f < 0) {
            lo = x, fLo = f;
            if (side == -1)
                fHi /= 2;
            side = -1;
        } else {
            hi = x, fHi = f;
            if (side == 1)
                fLo /= 2;
            side = 1;
        }
        slow = hi - lo > width / 2 ? slow + 1 : 0;
        width = hi - lo;
        const double newton = x - f / slope;
        if (slow >= 4) {
            x = (lo + hi) / 2;
            slow = 0;
        } else if (std::isfinite(newton) && newton > lo && newton < hi) {
            x = newton;
        } else {
            x = lo - fLo * (hi - lo) / (fHi - fLo);
        }
    }
    return false;
}

}  // namespace silinder
