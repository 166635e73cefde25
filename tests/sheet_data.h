// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>

#include "analysis/design.h"
#include "analysis/detailing.h"
#include "analysis/load_cases.h"
#include "analysis/solver.h"
#include "report/sheet.h"

namespace silinder::test {

// What a sheet of `in` shows, computed as silinder-cli computes it: by the
// window's solver for a window section, by the design engine otherwise; its
// load cases checked, each in its own direction.
inline SheetData SheetOf(std::string title, std::string source, const DesignInput& in, bool windowSection,
                         std::optional<double> Mu = std::nullopt, std::span<const LoadCase> cases = {})
{
    SectionResult result;
    if (windowSection) {
        Penampang p = WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc});
        result = WindowResult(p, HitungMn(p));
        result.warnings = DetailingWarnings(in);
        result.properties = Properties(in);
    } else {
        result = Design(in);
    }
    if (!cases.empty()) {
        result.cases = CheckCases(result.input, cases, Direction::given);
        result.governing = GoverningCase(result.cases);
    }
    // As every front end makes a sheet of it.
    SheetData d = silinder::SheetOf(std::move(title), std::move(source), {}, DrawableOf(result));
    if (Mu)
        d.demand = Demand{"demand", in.N, *Mu};
    return d;
}

}  // namespace silinder::test
