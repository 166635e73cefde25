// SPDX-License-Identifier: MIT
#include "analysis/solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/blok_desak.h"
#include "analysis/input_rules.h"
#include "analysis/material.h"
#include "analysis/narrowing.h"
#include "analysis/number_text.h"
#include "analysis/tulangan.h"

namespace silinder {
namespace {

constexpr double kNmmPerkNm = 1000000;

// The forces of one trial. Trials leave the record alone; it is written once,
// from the final trial.
struct Trial {
    double sumF = 0;           // sum of the axial forces, N, tension positive
    double scale = 0;          // Cc + Σ|Fs|, the size of the forces that sumF balances
    double moment = 0;         // about the compression face, N-mm
    double Cc = 0;             // N
    double y0 = 0;             // mm
    Penampang::LayerTable Fs;  // slots 1 to n_layer
    // The collapse condition is that of the last layer; none without layers.
    const char* kondisi = nullptr;
};

// One trial at neutral-axis depth c, on the layer tables already in p. The
// caller's Trial is filled in place: trials are the hot loop of the solve.
void computeTrial(const Penampang& p, double beta1, double c, Trial& t)
{
    const double a = beta1 * c;
    HitungBlokDesak(a, p.h, p.t, p.fc, t.Cc, t.y0);

    const double fy = p.fy;
    const double epsYield = fy / kEs;
    const int layers = LayerCount(p);
    // Sums in locals: the compiler cannot tell that t.Fs is not p's tables.
    double sumF = -t.Cc;
    double scale = t.Cc;
    const char* kondisi = nullptr;
    double Mn = (-t.Cc) * t.y0;
    for (int i = 1; i <= layers; ++i) {
        const double di = p.di[i];
        const double eps = std::fabs(Strain(di, c));
        // Below the axis the bars pull; at or above it they push, and the
        // concrete they displace is not deducted.
        const double Fs = fSteel(eps, fy) * (di > c ? p.As[i] : -p.As[i]);
        t.Fs[i] = Fs;
        kondisi = eps >= epsYield ? kUnderReinforced : kOverReinforced;
        sumF = sumF + Fs;
        scale += std::fabs(Fs);
        Mn = Mn + Fs * di;
    }
    t.sumF = sumF;
    t.scale = scale;
    t.kondisi = kondisi;
    t.moment = Mn;
}

void storeTrial(Penampang& p, const Trial& t)
{
    p.Cc = t.Cc;
    p.y0 = t.y0;
    for (int i = 1; i <= p.n_layer; ++i)
        p.Fs[i] = t.Fs[i];
    p.Mn = t.moment / kNmmPerkNm;
    if (t.kondisi)
        p.kondisi = t.kondisi;
}

}  // namespace

std::optional<std::string> CheckInputs(const Penampang& p)
{
    for (const Input& in : kInputs) {
        if (auto error = CheckFinite(in.name, p.*in.member))
            return error;
    }
    if (auto error = CheckRing(p.h, p.t))
        return error;
    if (!(p.nbar >= 1))
        return "nbar is " + ShortestText(p.nbar) + ": the section needs at least one bar";
    const BarPattern pattern = MakeBarPattern(p.nbar);
    if (!(pattern.n_layer >= 1))
        return "nbar is " + ShortestText(p.nbar) + ": the layout places no bar for it (whole counts place every bar)";
    if (pattern.n_layer >= Penampang::kMaxLayer + 1)
        return "nbar is " + ShortestText(p.nbar) + ": at most 20 bars (10 layers) can be analysed";
    if (auto error = CheckStrengths(p.fc, p.fy))
        return error;
    return CheckForces(p.h, p.fc, p.fy, p.nbar, p.dbar, 0, 0);
}

Solution HitungMn(Penampang& p, Search search)
{
    Solution result;
    if (auto error = CheckInputs(p)) {
        result.error = std::move(*error);
        return result;
    }

    p.kondisi.clear();
    p.Cc = p.y0 = p.Mn = 0;
    // The layers do not depend on c, nor β1 on anything but fc.
    HitungLayerTulangan(p);
    const double beta1 = Beta1(p.fc);

    const Bounds bounds = SectionBounds(p);
    KnownSigns known(p.h, SignMargin(bounds.scale));
    const bool skip = search == Search::narrowed && bounds.ordered;
    Trial last;
    if (skip) {
        auto residual = [&](double c) {
            computeTrial(p, beta1, c, last);
            known.learn(c, last.sumF);
            return last.sumF;
        };
        Narrow(p, beta1, bounds, known, residual);
    }

    // The neutral axis lies somewhere in the depth of the section.
    double cMax = p.h;
    double cMin = 0;
    last.sumF = 0;
    bool computed = false;  // `last` is the trial at result.c
    bool balanced = false;
    const int hBits = SignificantBits(p.h);
    while (result.trials < kMaxTrials) {
        if (skip) {
            // The run of known trials ahead, in one step where it can be.
            Bisection b{cMin, cMax, result.c, result.trials};
            if (SkipTrials(b, known.positiveUpTo(), known.negativeFrom(), hBits) && b.trials > result.trials) {
                cMin = b.lo;
                cMax = b.hi;
                result.c = b.last;
                result.trials = b.trials;
                computed = false;
            }
        }
        const double c = (cMax + cMin) / 2;
        // Adjacent brackets: every further trial would repeat this c.
        if (c == cMin || c == cMax)
            break;
        ++result.trials;
        result.c = c;
        const int sign = skip ? known.sign(c) : 0;
        computed = sign == 0;
        double sumF = sign;
        if (computed) {
            computeTrial(p, beta1, c, last);
            sumF = last.sumF;
            known.learn(c, sumF);
        }
        // More compression than tension: the axis must rise.
        if (sumF < 0)
            cMax = c;
        else
            cMin = c;
        if (computed && std::fabs(sumF) < kTolerance) {
            balanced = true;
            break;
        }
    }
    if (result.trials > 0) {
        if (!computed)
            computeTrial(p, beta1, result.c, last);
        storeTrial(p, last);
    }

    // Large sections cannot meet an absolute tolerance in newtons; at adjacent
    // brackets a residual that is tiny against the forces is balance all the same.
    if (!balanced && result.trials > 0)
        balanced = std::fabs(last.sumF) <= 1e-9 * last.scale;
    if (balanced && !std::isfinite(p.Mn))
        balanced = false;
    if (!balanced) {
        result.status = Solution::Status::no_equilibrium;
        result.error = "no equilibrium found: the axial forces do not balance for any neutral-axis depth"
                       " (residual " +
                       ShortestText(last.sumF) + " N at c = " + ShortestText(result.c) + " mm)";
        return result;
    }
    result.status = Solution::Status::ok;
    return result;
}

}  // namespace silinder
