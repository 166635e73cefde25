// SPDX-License-Identifier: MIT
#include "cli/hinge.h"

#include <cmath>
#include <utility>

#include "analysis/hinge_text.h"
#include "analysis/number_text.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// The quantities of one step, as the CSV columns and the JSON keys name them.
struct StepQuantity {
    // This one table drives the CSV header, the CSV rows and the JSON steps, so a quantity added
    // here appears in all three in the same place.
    std::string_view name;
    double (*value)(const CurvatureStep&);
};
// phi and M must stay the first two: the rows of the idealised curve write just that pair and
// leave the rest of the columns empty. Both are scaled here: a phi of 0.00002 per mm is written as
// 0.02 per m, and an M of 250e6 N·mm as 250 kN·m.
constexpr StepQuantity kStepQuantities[] = {
    {"phi", [](const CurvatureStep& s) { return s.phi * 1000; }},  // 1/m
    {"M", [](const CurvatureStep& s) { return s.M / 1e6; }},       // kN·m
    {"c", [](const CurvatureStep& s) { return s.c; }},
    {"eps_face", [](const CurvatureStep& s) { return s.epsFace; }},
    {"eps_confined", [](const CurvatureStep& s) { return s.epsConfined; }},
    {"eps_inside", [](const CurvatureStep& s) { return s.epsInside; }},
    {"eps_bar_t", [](const CurvatureStep& s) { return s.epsBarT; }},
    {"eps_bar_c", [](const CurvatureStep& s) { return s.epsBarC; }},
};

void csvNumber(std::string& out, double v)
{
    // The comma goes out even where the number does not, so a value that is not finite leaves an
    // empty cell and the later columns stay in place.
    out += ',';
    if (std::isfinite(v))
        AppendShortest(out, v);
}

void jsonStep(std::string& out, const CurvatureStep& s)
{
    out += '{';
    for (const StepQuantity& q : kStepQuantities) {
        AppendJsonKey(out, q.name);
        AppendJsonNumber(out, q.value(s));
        out += ',';
    }
    // The last comma becomes the closing brace, which relies on the table having at least one
    // quantity.
    out.back() = '}';
}

// The key points: first yield, the nominal moment, the ultimate, each
// with the limit reached there.
void appendCsv(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r)
{
    // Writes one row. With a step, its quantities fill the columns and phi and M are ignored; with
    // a null step, phi and M are used and the rest stay empty.
    const auto row = [&](std::string_view point, const CurvatureStep* s, double phi, double M, std::string_view limit) {
        AppendCsvField(out, section);
        out += ',';
        AppendCsvField(out, loadCase);
        out += ',';
        AppendCsvField(out, point);
        if (s) {
            for (const StepQuantity& q : kStepQuantities)
                csvNumber(out, q.value(*s));
        } else {
            csvNumber(out, phi * 1000);
            csvNumber(out, M / 1e6);
            // Of the 8 quantities 2 are written above, so 6 commas stand for the others and
            // `limit` still falls under its heading.
            out.append(std::size(kStepQuantities) - 2, ',');
        }
        out += ',';
        AppendCsvField(out, limit);
        out += '\n';
    };
    // Points of the curve are named by their index from 0 and have no limit; the named points
    // follow them.
    for (std::size_t i = 0; i < r.curve.size(); ++i)
        row(std::to_string(i), &r.curve[i], 0, 0, {});
    for (int k = 0; k < 3; ++k) {
        const auto [name, p] = HingeKeyPoint(r, k);
        row(name, &p->step, 0, 0, p->limit);
    }
    // The idealised curve's corner and its plateau's end.
    row("yield", nullptr, r.phiY, r.nominal.step.M, {});
    row("plastic", nullptr, r.ultimate.step.phi, r.Mp, {});
}

void appendJson(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r)
{
    const Confinement& c = r.confinement;
    const HingeMaterials& m = r.materials;
    out += '{';
    AppendJsonKey(out, "section");
    AppendJsonString(out, section);
    out += ',';
    AppendJsonKey(out, "case");
    // A hinge at the section's own N has no case name and is written as null, not as an empty
    // string.
    if (loadCase.empty())
        out += "null";
    else
        AppendJsonString(out, loadCase);
    out += ',';
    // AppendJsonNumbers leaves a comma after its last number, so a key can follow directly; where
    // an object ends instead, that comma is overwritten.
    AppendJsonNumbers(out, {{"N", r.N}, {"fce", m.fc}, {"fye", m.fy}, {"fyhe", m.fyh}, {"fue", m.fu}});
    AppendJsonKey(out, "confinement");
    // The choice is used as an index, so the names must keep the order of the enum.
    AppendJsonString(out, kConfinementChoices[static_cast<std::size_t>(c.choice)]);
    out += ",\"confined\":";
    out += c.confined ? "true," : "false,";
    AppendJsonNumbers(
        out,
        {{"ds", c.ds}, {"rho_s", c.rhoS}, {"ke", c.ke}, {"fl", c.fl}, {"fcc", c.fcc}, {"ecc", c.ecc}, {"ecu", c.ecu}});
    AppendJsonKey(out, "curve");
    out += '[';
    for (std::size_t i = 0; i < r.curve.size(); ++i) {
        if (i > 0)
            out += ',';
        jsonStep(out, r.curve[i]);
    }
    out += "],";
    for (int k = 0; k < 3; ++k) {
        const auto [name, p] = HingeKeyPoint(r, k);
        AppendJsonKey(out, name);
        jsonStep(out, p->step);
        // Takes back the brace jsonStep has just written, so that the limit joins the same object,
        // which is then closed again.
        out.pop_back();
        out += ",\"limit\":";
        AppendJsonString(out, p->limit);
        out += "},";
    }
    // The same scaling as in the step table, done here by hand as these values belong to no single
    // step.
    AppendJsonNumbers(
        out, {{"phi_y", r.phiY * 1000}, {"Mn", r.nominal.step.M / 1e6}, {"Mp", r.Mp / 1e6}, {"mu_phi", r.muPhi}});
    AppendJsonKey(out, "member");
    // Without a positive Lc there is no member to speak of, and the key stays with null so that
    // readers find the same keys in each object.
    if (r.Lc > 0) {
        out += '{';
        AppendJsonNumbers(out, {{"Lc", r.Lc},
                                {"Lsp", r.Lsp},
                                {"Lp", r.Lp},
                                {"delta_y", r.deltaY},
                                {"delta_u", r.deltaU},
                                {"mu_delta", r.muDelta},
                                {"drift", r.drift},
                                {"Mo", r.Mo},
                                {"Vo", r.Vo}});
        out.back() = '}';
    } else {
        out += "null";
    }
    out += ",\"shear\":";
    if (const auto& v = r.shear) {
        out += '{';
        AppendJsonNumbers(out, {{"bw", v->bw},
                                {"d", v->d},
                                {"Av_s", v->AvOverS},
                                {"fyt", v->fyt},
                                {"Vc", v->Vc},
                                {"Vs", v->Vs},
                                {"phi", v->phi},
                                {"phiVn", v->phiVn}});
        // Written as text with its own comma, because the checks follow in the same object.
        out += v->VcNeglected ? "\"Vc_neglected\":true," : "\"Vc_neglected\":false,";
        AppendJsonKey(out, "checks");
        AppendChecksJson(out, v->checks);
        out += '}';
    } else {
        out += "null";
    }
    // The newline ends the object, so several hinges in one output stand one after another.
    out += "}\n";
}

}  // namespace

std::optional<std::string> HingeFailure(const MomentCurvatureResult& r)
{
    // Without a shear result there is nothing to fail, so the answer is the same as when all
    // checks hold.
    if (r.shear) {
        for (const Check& c : r.shear->checks) {
            if (!c.ok())
                return c.text();
        }
    }
    return std::nullopt;
}

std::string HingeCsvHeader()
{
    // Names must come in the order appendCsv fills them: the three text columns, the table's
    // quantities, then the limit.
    std::string out = "section,case,point";
    for (const StepQuantity& q : kStepQuantities) {
        out += ',';
        out += q.name;
    }
    return out + ",limit\n";
}

void AppendHinge(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r,
                 HingeFormat format)
{
    switch (format) {
    // Rows alone; the header comes from HingeCsvHeader, so that many hinges can share one.
    case HingeFormat::csv:
        return appendCsv(out, section, loadCase, r);
    case HingeFormat::json:
        return appendJson(out, section, loadCase, r);
    case HingeFormat::report:
        out += HingeReport(section, loadCase, r);
        return;
    }
}

std::vector<HingeLoad> HingeLoads(std::span<const LoadCase> cases, double N)
{
    std::vector<HingeLoad> out;
    // Cases with the same Pu are kept apart, each giving a hinge under its own name; the moments
    // play no part.
    for (const LoadCase& c : cases)
        out.push_back({c.name, c.Pu});
    // Makes sure of at least one load, so a section without cases is still analysed.
    if (out.empty())
        out.push_back({{}, N});
    return out;
}

}  // namespace silinder::cli
