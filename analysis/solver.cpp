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

Solusi HitungMn(Penampang& p)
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

    // The neutral axis lies somewhere in the depth of the section.
    double cMax = p.h;
    double cMin = 0;
    Gaya g;
    bool seimbang = false;
    while (hasil.trials < kMaxTrials) {
        const double c = (cMax + cMin) / 2;
        // Adjacent brackets: every further trial would repeat this c.
        if (c == cMin || c == cMax)
            break;
        g = hitungPercobaan(p, beta1, c);
        ++hasil.trials;
        hasil.c = c;
        // More compression than tension: the axis must rise.
        if (g.sumF < 0)
            cMax = c;
        else
            cMin = c;
        if (std::fabs(g.sumF) < kTolerance) {
            seimbang = true;
            break;
        }
    }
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
