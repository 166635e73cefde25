// SPDX-License-Identifier: MIT
#include "ui/workspace_job.h"

#include "analysis/design.h"
#include "analysis/load_cases.h"
#include "analysis/moment_curvature.h"
#include "analysis/section_job.h"
#include "store/field_text.h"

namespace silinder {
Identity IdentityOf(const Project& project)
{
    Identity id;
    // The table pairs each key with a pointer to member, so a text listed there is copied here
    // without naming it.
    for (const auto& [key, member] : kIdentityFields)
        id.*member = OneLine(project.identity.*member);
    return id;
}

Evaluation Evaluate(const Project& project, const std::string& title)
{
    Evaluation e;
    ProjectInputs in = InputsOf(project);
    e.faults = std::move(in.faults);
    if (!e.faults.empty())
        return e;
    // As silinder-cli computes a file it draws a sheet of.
    e.result = RunCheck(in.p, in.design, in.cases, {.weakest = true});
    // The sheet is built before the hinge is analysed, because the curve is then moved into this
    // same sheet; building it later would overwrite the curve.
    e.sheet = SheetOf(title, {}, IdentityOf(project), DrawableOf(e.result));
    if (e.result.ok && in.design.values.hinge()) {
        const DesignInput section = DesignInputOf(in.p, in.design.values);
        double N = section.N;
        // A negative index means no governing case, and must be ruled out before the cast, which
        // would turn -1 into a huge subscript.
        if (e.result.governing >= 0) {
            const CaseResult& g = e.result.cases[static_cast<std::size_t>(e.result.governing)];
            N = g.Pu;
            e.hingeCase = g.name;
        }
        MomentCurvatureResult hinge = MomentCurvature(section, N);
        if (hinge.error)
            e.hingeError = *hinge.error;
        else
            e.sheet.result.hinge = std::move(hinge);
    }
    return e;
}

}  // namespace silinder
