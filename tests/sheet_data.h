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
    SheetData d;
    d.title = std::move(title);
    d.source = std::move(source);
    if (Mu)
        d.demand = Demand{"demand", in.N, *Mu};
    if (windowSection) {
        Penampang p = WithInputs({in.h, in.d1, in.t, in.nbar, in.dbar, in.fy, in.fc});
        d.result = WindowResult(p, HitungMn(p));
        d.result.warnings = DetailingWarnings(in);
        d.result.properties = Properties(in);
    } else {
        d.result = Design(in);
    }
    if (!cases.empty()) {
        d.result.cases = CheckCases(d.result.input, cases, Direction::given);
        d.result.governing = GoverningCase(d.result.cases);
    }
    d.diagram = InteractionDiagram(in);
    return d;
}

}  // namespace silinder::test
