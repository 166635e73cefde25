// SPDX-License-Identifier: MIT
#include "analysis/narrowing.h"

#include <bit>
#include <cstdint>

#include "analysis/solver.h"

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

}  // namespace silinder
