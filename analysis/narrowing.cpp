// SPDX-License-Identifier: MIT
#include "analysis/narrowing.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "analysis/blok_desak.h"
#include "analysis/material.h"

namespace silinder {

double FalsePosition(double lo, double fLo, double hi, double fHi)
{
    const double c = lo + fLo * (hi - lo) / (fLo - fHi);
    if (!(c > lo && c < hi))
        return (lo + hi) / 2;
    return c;
}

int SignificantBits(double x)
{
    constexpr std::uint64_t kImplicit = std::uint64_t{1} << 52;
    const std::uint64_t mantissa = (std::bit_cast<std::uint64_t>(x) & (kImplicit - 1)) | kImplicit;
    return 53 - std::countr_zero(mantissa);
}

bool SkipTrials(Bisection& b, double below, double above, int hBits)
{
    // Positions in the bracket in fixed point, 62 binary places; the trials
    // within it lie at the positions with fewer than 62 trailing zeros.
    constexpr int kPlaces = 62;
    constexpr double kScale = 0x1p62;
    constexpr std::uint64_t kEnd = std::uint64_t{1} << kPlaces;
    const double width = b.hi - b.lo;
    if (!(below < above) || !(width > 0))
        return false;
    const double tBelow = (below - b.lo) / width * kScale;
    const double tAbove = (above - b.lo) / width * kScale;
    if (!(tBelow < kScale) || !(tAbove > 0))
        return false;
    // The positions strictly between the bounds, as far as the rounding of
    // tBelow and tAbove shows them; the check at the end settles the rest.
    const std::uint64_t first = tBelow < 0 ? 1 : static_cast<std::uint64_t>(tBelow) + 1;
    const std::uint64_t last = tAbove >= kScale ? kEnd - 1 : static_cast<std::uint64_t>(std::ceil(tAbove)) - 1;
    if (first > last)
        return false;
    // Bisection reaches the coarsest position first: among these, the one
    // with the most trailing zeros.
    const int top = std::bit_width(first ^ last) - 1;
    const std::uint64_t next = first == last ? first : last >> top << top;
    const int zeros = std::countr_zero(next);
    const int skipped = kPlaces - 1 - zeros;
    if (b.trials + skipped + 1 + hBits > 53)
        return false;

    // Exact products and sums, by the bit count above.
    const std::uint64_t half = std::uint64_t{1} << zeros;
    const double lo = b.lo + width * (static_cast<double>(next - half) / kScale);
    const double hi = b.lo + width * (static_cast<double>(next + half) / kScale);
    const double c = (lo + hi) / 2;
    // Every trial that moved lo lies at or below it, every one that moved hi
    // at or above it; the next trial is the first whose sign is unknown.
    if (!((lo == b.lo || lo <= below) && (hi == b.hi || hi >= above) && below < c && c < above))
        return false;
    if (skipped > 0) {
        // The later of the two ends is the one one level coarser than the next trial.
        const bool loIsLater = ((next - half) >> (zeros + 1) & 1) == 1;
        b.last = loIsLater ? lo : hi;
    }
    b = {lo, hi, b.last, b.trials + skipped};
    return true;
}

Probes BisectionProbes(double h, double root, double slope, double margin)
{
    // A little over the margin, so that rounding in the estimate of the root
    // cannot put a probe inside the band.
    constexpr double kProbeMargin = 1.1;
    Probes probes;
    if (!(slope > 0) || !std::isfinite(slope))
        return probes;
    const double band = kProbeMargin * margin / slope;  // half its width, mm
    Bisection path{0, h, 0, 0};
    if (SkipTrials(path, root - band, root + band, SignificantBits(h))) {
        if (path.lo > 0)
            probes.below = path.lo;
        if (path.hi < h)
            probes.above = path.hi;
        return probes;
    }
    double lo = 0, hi = h;
    for (int k = 0; k < kMaxTrials; ++k) {
        const double c = (lo + hi) / 2;
        // Stop where the trials enter the band, or can only stay in it.
        if (c == lo || c == hi || std::fabs(c - root) < band || hi - lo < band)
            break;
        if (c < root)
            probes.below = lo = c;
        else
            probes.above = hi = c;
    }
    return probes;
}

Bounds SectionBounds(const Penampang& p)
{
    Bounds b;
    double steel = 0;
    for (int i = 1; i <= p.n_layer; ++i) {
        steel += p.As[i];
        if (p.di[i] > 0)
            b.tension += p.fy * p.As[i];
        if (!(p.di[i] >= 0))
            b.ordered = false;
    }
    b.scale = kBlockIntensity * p.fc * p.h * p.h + p.fy * steel;
    b.ordered = b.ordered && p.h > 1e-100 && p.h < 1e100 && b.scale < 1e200;
    return b;
}

namespace {

// The residual's first two derivatives at c: how fast it falls, N per mm,
// and how that changes, from the block widening at its edge and the elastic
// bars' strains. They only place the narrowing's trials, so they need not be
// exact at a yield or at the hole's edge.
struct Slopes {
    double fall;  // −dF/dc
    double bend;  // d²F/dc²
};

Slopes residualSlopes(const Penampang& p, double beta1, double c)
{
    const double a = beta1 * c;
    const double r = p.h / 2;
    const double rHole = r - p.t;
    const double y = r - a;  // the block's edge from the centre
    double width = 0, widening = 0;
    if (std::fabs(y) < r) {
        const double half = std::sqrt(r * r - y * y);
        width += 2 * half;
        widening += 2 * y / half;
    }
    if (std::fabs(y) < rHole) {
        const double half = std::sqrt(rHole * rHole - y * y);
        width -= 2 * half;
        widening -= 2 * y / half;
    }
    // Elastic bars: Fs = As·Es·εcu·(di − c)/c, falling by As·Es·εcu·di/c².
    const double yieldDistance = p.fy / (kEs * kEpsCu) * c;  // |di − c| where a bar yields
    double elastic = 0;                                      // Σ As·di of the elastic bars
    const int layers = LayerCount(p);
    for (int i = 1; i <= layers; ++i) {
        if (std::fabs(p.di[i] - c) < yieldDistance)
            elastic += p.As[i] * p.di[i];
    }
    const double block = kBlockIntensity * p.fc * beta1;
    const double bars = kEs * kEpsCu * elastic / (c * c);
    return {block * width + bars, -block * beta1 * widening + 2 * bars / c};
}

// Halley's step toward the root from a residual f with these slopes; its
// error cubes from step to step. Newton's where the bend makes no sense.
double halleyStep(double f, const Slopes& d)
{
    const double step = 2 * f * d.fall / (2 * d.fall * d.fall - f * d.bend);
    return std::isfinite(step) ? step : f / d.fall;
}

// The residual with the block from BlockAreaModel: within some 2e-6 of the
// trial's, for a fraction of its cost.
double residualModel(const Penampang& p, double beta1, double c)
{
    const double area = BlockAreaModel(beta1 * c, p.h, p.t);
    double sumF = -kBlockIntensity * p.fc * area;
    const double epsYield = p.fy / kEs;
    const double perDepth = kEpsCu / c;
    const int layers = LayerCount(p);
    for (int i = 1; i <= layers; ++i) {
        const double di = p.di[i];
        const double eps = std::fabs(di - c) * perDepth;
        const double stress = eps < epsYield ? eps * kEs : p.fy;
        sumF += (di > c ? p.As[i] : -p.As[i]) * stress;
    }
    return sumF;
}

// The root of residualModel by Halley's steps inside the bracket (lo, hi):
// where the narrowing's first trial goes.
double modelRoot(const Penampang& p, double beta1, double lo, double fLo, double hi, double fHi)
{
    constexpr int kSteps = 12;
    double c = FalsePosition(lo, fLo, hi, fHi);
    for (int k = 0; k < kSteps; ++k) {
        const double g = residualModel(p, beta1, c);
        if (g > 0)
            lo = c, fLo = g;
        else
            hi = c, fHi = g;
        double next = c + halleyStep(g, residualSlopes(p, beta1, c));
        if (!(next > lo && next < hi))
            next = FalsePosition(lo, fLo, hi, fHi);
        // Halley's error cubes: after a step this short it is already far
        // below the model's own.
        if (std::fabs(next - c) < 1e-2 * c)
            return next;
        c = next;
    }
    return c;
}

}  // namespace

void Narrow(const Penampang& p, double beta1, const Bounds& bounds, const KnownSigns& known, ResidualFn residual)
{
    const double margin = known.margin();
    constexpr int kMaxEvaluations = 16;  // beyond this the narrowing costs more than it saves
    constexpr double kClose = 3000;      // margins within which the residual is close to a straight line
    constexpr double kMiss = 0.1;        // margins a step may miss the root by, for the probes to be right
    int evaluations = 0;
    const auto eval = [&](double c) {
        ++evaluations;
        return residual(c);
    };

    // Rough ends to start from. As c falls to zero every bar below the face
    // yields in tension and the block vanishes, so the residual there is the
    // bars' yield force; at c = h about the whole ring and the bars push.
    // Neither end is a computed trial, so nothing is learnt from them.
    const double hole = p.h - 2 * p.t;
    const double fullBlock = kBlockIntensity * p.fc * (kPi / 4) * (p.h * p.h - hole * hole);
    double lo = 0, hi = p.h, fLo = bounds.tension, fHi = -(fullBlock + bounds.tension);
    bool haveLo = bounds.tension > 0, haveHi = haveLo && fHi < 0;
    // Otherwise, the first bisection steps until the root is bracketed.
    while (!(haveLo && haveHi) && evaluations < kMaxEvaluations) {
        const double c = (lo + hi) / 2;
        if (c == lo || c == hi)
            return;
        const double f = eval(c);
        if (std::fabs(f) < margin)
            return;  // already at the root
        if (f > 0)
            lo = c, fLo = f, haveLo = true;
        else
            hi = c, fHi = f, haveHi = true;
    }

    // fLo and fHi are weighted down by Illinois. The model's root goes first,
    // then Halley's step from each trial, where they stay inside the bracket.
    double lastStep = 0;
    double next = haveLo && haveHi ? modelRoot(p, beta1, lo, fLo, hi, fHi) : std::numeric_limits<double>::quiet_NaN();
    int side = 0;
    while (haveLo && haveHi && evaluations < kMaxEvaluations) {
        double c = FalsePosition(lo, fLo, hi, fHi);
        if (next > lo && next < hi)
            c = next;
        if (c == lo || c == hi)
            return;
        const double f = eval(c);
        const Slopes d = residualSlopes(p, beta1, c);
        const double step = halleyStep(f, d);
        // What the step will miss the root by, in newtons, from how much
        // shorter it is than the last; for the first step, a hundred times
        // its length against c stands in for that.
        const double ratio = lastStep != 0 && std::isfinite(lastStep) ? step / lastStep : 100 * std::fabs(step / c);
        const double miss = std::fabs(f * ratio * ratio * ratio);
        if (std::fabs(f) < kClose * margin || miss < kMiss * margin) {
            // Close enough to place the root.
            const Probes probes = BisectionProbes(p.h, c + step, d.fall, margin);
            for (const double probe : {probes.below, probes.above}) {
                if (probe > 0 && known.sign(probe) == 0)
                    eval(probe);
            }
            return;
        }
        lastStep = step;
        next = c + step;
        if (f > 0) {
            lo = c, fLo = f;
            if (side == 1)
                fHi /= 2;
            side = 1;
        } else {
            hi = c, fHi = f;
            if (side == -1)
                fLo /= 2;
            side = -1;
        }
    }
}

}  // namespace silinder
