// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "analysis/penampang.h"

namespace silinder {

// What the narrowed search knows of the force residual sumF(c), the pure
// estimates it narrows with, and the narrowing itself.
//
// Only KnownSigns decides which bisection trials are skipped, and it skips
// only trials whose outcome is certain; everything else here (where the
// trials of the narrowing fall, how many there are) affects the speed alone
// and cannot change any result.

// Force balance the solve ends on, N.
inline constexpr double kTolerance = 0.0001;

// The margin by which a computed residual must clear zero before its sign is
// taken as known, for a section whose forces are bounded by `scale`
// (0.85·fc·h² + fy·ΣAs, N).
//
// Why it is safe: the exact residual never rises as c grows (the block deepens
// and every bar's strain falls, for bars at or below the compression face).
// The computed residual differs from the exact one by the rounding of some
// thirty operations on terms no larger than `scale`, well under 1e-14·scale.
// A trial computed at cL with sumF ≥ margin therefore has an exact residual
// above kTolerance + 0.99e-12·scale, and every c ≤ cL has at least that, so its
// computed residual exceeds kTolerance: positive, and too large to end the
// solve. The same holds below −margin for every c ≥ cR. The factor 1e-12 is a
// hundred times the rounding and still far below any residual that matters.
constexpr double SignMargin(double scale) { return kTolerance + 1e-12 * scale; }

// The residual is known positive at and below cL, negative at and above cR.
class KnownSigns {
public:
    KnownSigns(double h, double margin)
        : cR_(h)
        , margin_(margin)
    {
    }

    // +1 or −1 when the residual's sign at c is certain, 0 when it must be computed.
    int sign(double c) const
    {
        if (c <= cL_)
            return 1;
        if (c >= cR_)
            return -1;
        return 0;
    }

    // Takes in a residual computed at c.
    void learn(double c, double sumF)
    {
        if (!std::isfinite(sumF))
            return;
        if (sumF >= margin_ && c > cL_)
            cL_ = c;
        else if (sumF <= -margin_ && c < cR_)
            cR_ = c;
    }

    double margin() const { return margin_; }
    double positiveUpTo() const { return cL_; }
    double negativeFrom() const { return cR_; }

private:
    double cL_ = 0;
    double cR_;
    double margin_;
};

// The state of the bisection from (0, h): `trials` trials run, the last at
// `last`, and the bracket they leave.
struct Bisection {
    double lo, hi;
    double last;
    int trials;
};

// Runs the bisection in `b` over every trial c ≤ below (which moves lo) and
// c ≥ above (which moves hi), in one step rather than one trial at a time,
// up to the first trial strictly between them. It is taken only where every
// trial on the way is an exact double, h·k/2^n with no rounding (n plus the
// significant bits of h at most 53), and the bracket it reaches is checked
// against both bounds; so `b` becomes exactly what the trial-by-trial loop
// would leave. False, with `b` as it was, where that cannot be shown.
bool SkipTrials(Bisection& b, double below, double above, int hBits);

// The significant bits of a normal double's binary mantissa, 1 to 53.
int SignificantBits(double x);

// The false-position estimate of the root between lo, with residual fLo > 0,
// and hi, with fHi < 0; the midpoint where rounding puts it outside (lo, hi).
double FalsePosition(double lo, double fLo, double hi, double fHi);

// The two bisection trials worth computing when the root is near `root` and
// the residual falls by `slope` N per mm there: following the bisection from
// (0, h) as that root predicts, the last trial below the root and the last
// above it that still lie outside the band |c − root|·slope < 1.1·margin. Once
// both are known, every earlier trial is known too, and the later ones are
// the few that decide the solve. A value ≤ 0 means no such trial.
struct Probes {
    double below = -1;
    double above = -1;
};
Probes BisectionProbes(double h, double root, double slope, double margin);

// Bisection over doubles needs about 1100 trials at the very most; this only
// guards against a bracket that does not close.
inline constexpr int kMaxTrials = 2000;

// The largest forces the section can develop, for the margin of known signs.
struct Bounds {
    double scale = 0;    // 0.85·fc·h² + fy·ΣAs, N
    double tension = 0;  // yield force of every bar below the compression face, N
    // The residual falls with c, as the known signs need, for bars at or below
    // the face, and is computed in order only where every area, force, moment
    // and strain stays well inside the range of normal doubles.
    bool ordered = true;
};

Bounds SectionBounds(const Penampang& p);

// The residual sumF(c) of a computed trial, which also teaches the known
// signs; a reference to the caller's callable, without a copy or an allocation.
class ResidualFn {
public:
    template <typename F>
    ResidualFn(F& f)
        : object_(&f)
        , call_([](void* object, double c) { return (*static_cast<F*>(object))(c); })
    {
    }
    double operator()(double c) const { return call_(object_, c); }

private:
    void* object_;
    double (*call_)(void*, double);
};

// Narrows the known signs around the root with a few computed trials, by
// Halley's steps kept inside a false-position (Illinois) bracket, so that most
// bisection trials fall outside it; the first trial is at the root of a model
// of the residual (BlockAreaModel). Where the trials fall affects the speed
// only: `known` decides what the bisection may skip.
void Narrow(const Penampang& p, double beta1, const Bounds& bounds, const KnownSigns& known, ResidualFn residual);

}  // namespace silinder
