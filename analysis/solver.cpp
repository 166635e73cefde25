// SPDX-License-Identifier: MIT
#include "analysis/solver.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "analysis/blok_desak.h"
#include "analysis/material.h"
#include "analysis/tulangan.h"

namespace silinder {
namespace {

constexpr double kTolerance = 0.0001;   // force balance, N
constexpr double kNmmPerkNm = 1000000;

// Shortest text that reads back as v; the analysis has no locale.
std::string angka(double v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

struct Gaya {
    double sumF = 0;   // sum of the axial forces, N, tension positive
    double skala = 0;  // Cc + Σ|Fs|, the size of the forces that sumF balances
    // The collapse condition is that of the last layer; none without layers.
    const char* kondisi = nullptr;
};

// One trial at neutral-axis depth c: the concrete block, the layer forces, the
// moment about the compression face in N-mm, and the force residual.
Gaya hitungPercobaan(Penampang& p, double beta1, double c)
{
    const double a = beta1 * c;
    HitungBlokDesak(a, p.h, p.t, p.fc, p.Cc, p.y0);

    const double fy = p.fy;
    const double epsYield = fy / kEs;
    const double n_layer = p.n_layer;
    Gaya g;
    g.sumF = -p.Cc;
    g.skala = p.Cc;
    double Mn = (-p.Cc) * p.y0;
    for (int i = 1; i <= n_layer; ++i) {
        const double di = p.di[i];
        const double eps = std::fabs(Regangan(di, c));
        // Below the axis the bars pull; at or above it they push, and the
        // concrete they displace is not deducted.
        const double Fs = fSteel(eps, fy) * (di > c ? p.As[i] : -p.As[i]);
        p.Fs[i] = Fs;
        g.kondisi = eps >= epsYield ? kUnderReinforced : kOverReinforced;
        g.sumF = g.sumF + Fs;
        g.skala += std::fabs(Fs);
        Mn = Mn + Fs * di;
    }
    p.Mn = Mn;
    return g;
}

}  // namespace

std::optional<std::string> PeriksaInput(const Penampang& p)
{
    const std::pair<const char*, double> inputs[] = {
        {"h", p.h},       {"d1", p.d1}, {"t", p.t},  {"nbar", p.nbar},
        {"dbar", p.dbar}, {"fy", p.fy}, {"fc", p.fc},
    };
    for (const auto& [name, value] : inputs) {
        if (!std::isfinite(value))
            return std::string(name) + " is " + angka(value) + ": every input must be a finite number";
    }
    if (p.h <= 0)
        return "h is " + angka(p.h) + ": the outer diameter must be greater than 0";
    if (p.t <= 0)
        return "t is " + angka(p.t) + ": the wall thickness must be greater than 0";
    if (p.t > p.h / 2)
        return "t is " + angka(p.t) + ": the wall thickness must not exceed h/2 = " + angka(p.h / 2);
    if (p.nbar == 0)
        return std::string("nbar is 0: the section needs at least one bar");
    if (HitungPola(p.nbar).n_layer >= Penampang::kMaxLayer + 1)
        return "nbar is " + angka(p.nbar) + ": at most 20 bars (10 layers) can be analysed";
    if (p.fc < 0)
        return "fc is " + angka(p.fc) + ": the concrete strength must not be negative";
    if (p.fy < 0)
        return "fy is " + angka(p.fy) + ": the steel yield strength must not be negative";
    return std::nullopt;
}

namespace {

// What is known of the force residual from trials already computed. The
// residual falls as c grows: the block deepens and every bar's strain drops.
// So a trial whose residual is clearly positive, at cL, tells that every c at
// or below cL is too; likewise below zero at cR and every c above it. "Clearly"
// is a margin far above both the tolerance and any rounding of the sum, so a
// bisection trial outside (cL, cR) has a known sign and cannot end the solve:
// it need not be computed. The trials inside are computed as always, and the
// solve takes the same trials to the same bits.
class Kurung {
public:
    Kurung(Penampang& p, double beta1)
        : p_(p)
        , beta1_(beta1)
        , cR_(p.h)
    {
        // The largest forces the section can develop.
        double steel = 0;
        for (int i = 1; i <= p.n_layer; ++i) {
            steel += p.As[i];
            if (p.di[i] > 0)
                tarik_ += p.fy * p.As[i];
            // A bar above the compression face would strain the other way.
            if (!(p.di[i] >= 0))
                usable_ = false;
        }
        const double skala = 0.85 * p.fc * p.h * p.h + p.fy * steel;
        margin_ = kTolerance + 1e-12 * skala;
        // Only where every area, force, moment and strain stays well inside the
        // range of normal doubles does the computed residual keep its order.
        usable_ = usable_ && p.h > 1e-100 && p.h < 1e100 && skala < 1e200;
    }

    bool usable() const { return usable_; }

    // Known sign of the residual at c: +1, −1, or 0 when it must be computed.
    int sign(double c) const
    {
        if (c <= cL_)
            return 1;
        if (c >= cR_)
            return -1;
        return 0;
    }

    void learn(double c, double sumF)
    {
        if (!std::isfinite(sumF))
            return;
        if (sumF >= margin_ && c > cL_)
            cL_ = c;
        else if (sumF <= -margin_ && c < cR_)
            cR_ = c;
    }

    // Narrows (cL, cR) around the root with a few trials by regula falsi
    // (Illinois), so that most bisection trials fall outside it.
    void narrow()
    {
        constexpr int kMaxEvaluations = 16;
        constexpr double kClose = 3000;
        int evaluations = 0;
        const auto eval = [&](double c) {
            const double f = hitungPercobaan(p_, beta1_, c).sumF;
            ++evaluations;
            learn(c, f);
            return f;
        };

        // Rough ends to start from. As c falls to zero every bar below the face
        // yields in tension and the block vanishes, so the residual there is the
        // bars' yield force; at c = h about the whole ring and the bars push.
        // Neither end is a computed trial, so nothing is learnt from them.
        const double hole = p_.h - 2 * p_.t;
        const double fullBlock = 0.85 * p_.fc * (kPi / 4) * (p_.h * p_.h - hole * hole);
        double lo = 0, hi = p_.h, fLo = tarik_, fHi = -(fullBlock + tarik_);
        bool haveLo = tarik_ > 0, haveHi = haveLo && fHi < 0;
        // Otherwise, the first bisection steps until the root is bracketed.
        while (!(haveLo && haveHi) && evaluations < kMaxEvaluations) {
            const double c = (lo + hi) / 2;
            if (c == lo || c == hi)
                return;
            const double f = eval(c);
            if (std::fabs(f) < margin_)
                return;  // already at the root
            if (f > 0)
                lo = c, fLo = f, haveLo = true;
            else
                hi = c, fHi = f, haveHi = true;
        }

        // fLo and fHi are weighted down by Illinois; the slope near the root is
        // taken from the last two trials.
        double lastC = std::numeric_limits<double>::quiet_NaN(), lastF = 0;
        int side = 0;
        while (haveLo && haveHi && evaluations < kMaxEvaluations) {
            double c = lo + fLo * (hi - lo) / (fLo - fHi);
            if (!(c > lo && c < hi))
                c = (lo + hi) / 2;
            if (c == lo || c == hi)
                return;
            const double f = eval(c);
            if (std::fabs(f) < kClose * margin_) {
                // Close enough for a straight line through the last two trials
                // to place the root.
                const double slope = (lastF - f) / (c - lastC);
                probeBisection(c + f / slope, slope, eval);
                return;
            }
            lastC = c, lastF = f;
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

private:
    // The root is near `root`, where the residual falls by `slope` N per mm.
    // Follows the bisection ahead, with the signs that the root predicts, to
    // the last trial on each side that lies clearly outside the band of the
    // root, and computes those two: every trial before them is then known,
    // and those after them are the few that decide the solve.
    template <typename Eval>
    void probeBisection(double root, double slope, Eval& eval)
    {
        if (!(slope > 0) || !std::isfinite(slope))
            return;
        constexpr double kProbeMargin = 1.1;
        double lo = 0, hi = p_.h;
        double below = -1, above = -1;
        for (int k = 0; k < kMaxTrials; ++k) {
            const double c = (lo + hi) / 2;
            // Stop where the trials enter the band, or can only stay in it.
            if (c == lo || c == hi || slope * std::fabs(c - root) < kProbeMargin * margin_ ||
                slope * (hi - lo) < kProbeMargin * margin_)
                break;
            if (c < root)
                below = lo = c;
            else
                above = hi = c;
        }
        for (const double c : {below, above}) {
            if (c > 0 && sign(c) == 0)
                eval(c);
        }
    }

    Penampang& p_;
    double beta1_;
    double cL_ = 0;
    double cR_;
    double margin_ = 0;
    double tarik_ = 0;  // yield force of every bar below the compression face, N
    bool usable_ = true;
};

}  // namespace

Solusi HitungMn(Penampang& p, Pencarian cara)
{
    Solusi hasil;
    if (auto salah = PeriksaInput(p)) {
        hasil.error = std::move(*salah);
        return hasil;
    }

    p.kondisi.clear();
    p.Cc = p.y0 = p.Mn = 0;
    // The layers do not depend on c, nor β1 on anything but fc.
    HitungLayerTulangan(p);
    const double beta1 = Beta1(p.fc);

    Kurung kurung(p, beta1);
    const bool skip = cara == Pencarian::kurung && kurung.usable();
    if (skip)
        kurung.narrow();

    // The neutral axis lies somewhere in the depth of the section.
    double cMax = p.h;
    double cMin = 0;
    Gaya g;
    bool computed = false;  // the last trial's forces are in p
    bool seimbang = false;
    while (hasil.trials < kMaxTrials) {
        const double c = (cMax + cMin) / 2;
        // Adjacent brackets: every further trial would repeat this c.
        if (c == cMin || c == cMax)
            break;
        ++hasil.trials;
        hasil.c = c;
        const int known = skip ? kurung.sign(c) : 0;
        computed = known == 0;
        double sumF = known;
        if (computed) {
            g = hitungPercobaan(p, beta1, c);
            sumF = g.sumF;
            kurung.learn(c, sumF);
        }
        // More compression than tension: the axis must rise.
        if (sumF < 0)
            cMax = c;
        else
            cMin = c;
        if (computed && std::fabs(sumF) < kTolerance) {
            seimbang = true;
            break;
        }
    }
    if (!computed && hasil.trials > 0)
        g = hitungPercobaan(p, beta1, hasil.c);
    p.Mn = p.Mn / kNmmPerkNm;
    if (g.kondisi)
        p.kondisi = g.kondisi;

    // Large sections cannot meet an absolute tolerance in newtons; at adjacent
    // brackets a residual that is tiny against the forces is balance all the same.
    if (!seimbang && hasil.trials > 0)
        seimbang = std::fabs(g.sumF) <= 1e-9 * g.skala;
    if (seimbang && !std::isfinite(p.Mn))
        seimbang = false;
    if (!seimbang) {
        hasil.status = Solusi::Status::no_equilibrium;
        hasil.error = "no equilibrium found: the axial forces do not balance for any neutral-axis depth"
                      " (residual " + angka(g.sumF) + " N at c = " + angka(hasil.c) + " mm)";
        return hasil;
    }
    hasil.status = Solusi::Status::ok;
    return hasil;
}

}  // namespace silinder
