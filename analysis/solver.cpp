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

// The layers are 1 to n_layer, which need be neither whole nor positive.
int layerCount(const Penampang& p)
{
    return p.n_layer >= 1 ? static_cast<int>(std::min<double>(p.n_layer, Penampang::kMaxLayer)) : 0;
}

// One trial at neutral-axis depth c, on the layer tables already in p. The
// caller's Trial is filled in place: trials are the hot loop of the solve.
void computeTrial(const Penampang& p, double beta1, double c, Trial& t)
{
    const double a = beta1 * c;
    HitungBlokDesak(a, p.h, p.t, p.fc, t.Cc, t.y0);

    const double fy = p.fy;
    const double epsYield = fy / kEs;
    const int layers = layerCount(p);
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

// The largest forces the section can develop, for the margin of known signs.
struct Bounds {
    double scale = 0;    // 0.85·fc·h² + fy·ΣAs, N
    double tension = 0;  // yield force of every bar below the compression face, N
    // The residual falls with c, as the known signs need, for bars at or below
    // the face, and is computed in order only where every area, force, moment
    // and strain stays well inside the range of normal doubles.
    bool ordered = true;
};

Bounds sectionBounds(const Penampang& p)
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
    const int layers = layerCount(p);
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

// The segment of height x of a circle of diameter D without trigonometry:
// R²·u^1.5·P(u) for u = x/R up to 1, P fitted to within 2e-6 of the area,
// and beyond the centre the disc less the segment below.
double segmentModel(double D, double x)
{
    const double R = D / 2;
    if (!(x > 0) || !(R > 0))
        return 0;
    const double disc = kPi * R * R;
    if (x >= D)
        return disc;
    const bool beyond = x > R;
    const double u = (beyond ? D - x : x) / R;
    const double P =
        1.8856158944866284 + u * (-0.28273814437377187 +
                                  u * (-0.02603914380000105 + u * (-0.002923818399108412 + u * -0.003115742519470172)));
    const double part = R * R * u * std::sqrt(u) * P;
    return beyond ? disc - part : part;
}

// The residual with the block from segmentModel: within some 2e-6 of the
// trial's, for a fraction of its cost.
double residualModel(const Penampang& p, double beta1, double c)
{
    const double a = beta1 * c;
    const double area = segmentModel(p.h, a) - segmentModel(p.h - 2 * p.t, a - p.t);
    double sumF = -kBlockIntensity * p.fc * area;
    const double epsYield = p.fy / kEs;
    const double perDepth = kEpsCu / c;
    const int layers = layerCount(p);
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

// Narrows the known signs around the root with a few computed trials, by
// Halley's steps kept inside a false-position (Illinois) bracket, so that most
// bisection trials fall outside it; the first trial is at the root of a model
// of the residual. `residual` computes a trial and teaches `known` its sign.
// Where the trials fall affects the speed only.
template <typename Residual>
void narrow(const Penampang& p, double beta1, const Bounds& bounds, const KnownSigns& known, Residual residual)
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

}  // namespace

std::optional<std::string> CheckInputs(const Penampang& p)
{
    for (const Input& in : kInputs) {
        if (auto error = CheckFinite(in.name, p.*in.member))
            return error;
    }
    if (auto error = CheckRing(p.h, p.t))
        return error;
    if (p.nbar == 0)
        return std::string("nbar is 0: the section needs at least one bar");
    if (MakeBarPattern(p.nbar).n_layer >= Penampang::kMaxLayer + 1)
        return "nbar is " + ShortestText(p.nbar) + ": at most 20 bars (10 layers) can be analysed";
    return CheckStrengths(p.fc, p.fy);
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

    const Bounds bounds = sectionBounds(p);
    KnownSigns known(p.h, SignMargin(bounds.scale));
    const bool skip = search == Search::narrowed && bounds.ordered;
    Trial last;
    if (skip) {
        narrow(p, beta1, bounds, known, [&](double c) {
            computeTrial(p, beta1, c, last);
            known.learn(c, last.sumF);
            return last.sumF;
        });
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
