// SPDX-License-Identifier: MIT
#include "analysis/result.h"

#include "analysis/material.h"
#include "analysis/solver.h"

namespace silinder {

SectionResult WindowResult(const Penampang& p, const Solution& s)
{
    SectionResult r;
    for (std::size_t i = 0; i < kInputCount; ++i)
        r.input.*kSectionMembers[i] = InputValue(p, i);
    if (!s.ok()) {
        r.error = s.error;
        return r;
    }
    r.ok = true;
    r.state.c = s.c;
    r.state.a = Beta1(p.fc) * s.c;
    r.state.Cc = p.Cc;
    r.state.yc = p.y0;
    // The window balances its forces at N = 0 and takes moments about the
    // compression face, not the centre.
    r.state.P = 0;
    r.state.M = SectionResult::kNone;
    const int layers = LayerCount(p);
    r.state.epsT = layers >= 1 ? Strain(p.di[layers], s.c) : SectionResult::kNone;
    r.Mn = p.Mn;
    // The record's text outlives p: it is one of the solver's two.
    r.kondisi = p.kondisi == kUnderReinforced ? kUnderReinforced : p.kondisi == kOverReinforced ? kOverReinforced : "";
    WindowSolve& w = r.window.emplace();
    w.trials = s.trials;
    w.n_layer = p.n_layer;
    w.di = p.di;
    w.As = p.As;
    w.Fs = p.Fs;
    return r;
}

}  // namespace silinder
