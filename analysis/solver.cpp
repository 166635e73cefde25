// SPDX-License-Identifier: MIT
#include "analysis/solver.h"

#include <charconv>
#include <cmath>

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
    Kurung(const Penampang& p, double beta1)
        : p_(p)
        , beta1_(beta1)
        , cR_(p.h)
    {
        // The largest forces the section can develop.
        double steel = 0;
        for (int i = 1; i <= p.n_layer; ++i) {
            steel += p.As[i];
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
    void narrow(Penampang& p)
    {
        constexpr int kMaxEvaluations = 16;
        int evaluations = 0;
        const auto eval = [&](double c) {
            const double f = hitungPercobaan(p, beta1_, c).sumF;
            ++evaluations;
            learn(c, f);
            return f;
        };

        // The first bisection steps, until the root is bracketed.
        double lo = 0, hi = p_.h, fLo = 0, fHi = 0;
        bool haveLo = false, haveHi = false;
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

        // fLo and fHi are weighted down by Illinois; the slope takes the true values.
        double trueLo = fLo, trueHi = fHi;
        int side = 0;
        while (haveLo && haveHi && evaluations < kMaxEvaluations) {
            double c = lo + fLo * (hi - lo) / (fLo - fHi);
            if (!(c > lo && c < hi))
                c = (lo + hi) / 2;
            if (c == lo || c == hi)
                return;
            const double f = eval(c);
            if (std::fabs(f) < margin_) {
                // In the band around the root: step just out of it on each side.
                const double step = 1.25 * margin_ * (hi - lo) / (trueLo - trueHi);
                if (std::isfinite(step) && step > 0) {
                    if (c - step > lo)
                        eval(c - step);
                    if (c + step < hi)
                        eval(c + step);
                }
                return;
            }
            if (f > 0) {
                lo = c, fLo = trueLo = f;
                if (side == 1)
                    fHi /= 2;
                side = 1;
            } else {
                hi = c, fHi = trueHi = f;
                if (side == -1)
                    fLo /= 2;
                side = -1;
            }
        }
    }

private:
    const Penampang& p_;
    double beta1_;
    double cL_ = 0;
    double cR_;
    double margin_ = 0;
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
        kurung.narrow(p);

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
