// SPDX-License-Identifier: MIT
#include "cli/hinge.h"

#include <cmath>
#include <utility>

#include "analysis/number_text.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// The quantities of one step, as the CSV columns and the JSON keys name them.
struct StepQuantity {
    std::string_view name;
    double (*value)(const CurvatureStep&);
};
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
    out.back() = '}';
}

// The key points: first yield, the nominal moment, the ultimate, each
// with the limit reached there.
std::pair<std::string_view, const CurvaturePoint*> keyPoint(const MomentCurvatureResult& r, int k)
{
    switch (k) {
    case 0:
        return {"first_yield", &r.firstYield};
    case 1:
        return {"nominal", &r.nominal};
    default:
        return {"ultimate", &r.ultimate};
    }
}

void appendCsv(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r)
{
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
            out.append(std::size(kStepQuantities) - 2, ',');
        }
        out += ',';
        AppendCsvField(out, limit);
        out += '\n';
    };
    for (std::size_t i = 0; i < r.curve.size(); ++i)
        row(std::to_string(i), &r.curve[i], 0, 0, {});
    for (int k = 0; k < 3; ++k) {
        const auto [name, p] = keyPoint(r, k);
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
    if (loadCase.empty())
        out += "null";
    else
        AppendJsonString(out, loadCase);
    out += ',';
    AppendJsonNumbers(out, {{"N", r.N}, {"fce", m.fc}, {"fye", m.fy}, {"fyhe", m.fyh}, {"fue", m.fu}});
    AppendJsonKey(out, "confinement");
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
        const auto [name, p] = keyPoint(r, k);
        AppendJsonKey(out, name);
        jsonStep(out, p->step);
        out.pop_back();
        out += ",\"limit\":";
        AppendJsonString(out, p->limit);
        out += "},";
    }
    AppendJsonNumbers(
        out, {{"phi_y", r.phiY * 1000}, {"Mn", r.nominal.step.M / 1e6}, {"Mp", r.Mp / 1e6}, {"mu_phi", r.muPhi}});
    AppendJsonKey(out, "member");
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
        out += v->VcNeglected ? "\"Vc_neglected\":true," : "\"Vc_neglected\":false,";
        AppendJsonKey(out, "checks");
        AppendChecksJson(out, v->checks);
        out += '}';
    } else {
        out += "null";
    }
    out += "}\n";
}

std::string fixed(double v, int decimals) { return std::isfinite(v) ? FixedText(v, decimals) : "-"; }

void appendReport(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r)
{
    const Confinement& c = r.confinement;
    const HingeMaterials& m = r.materials;
    out += std::string(section) + (loadCase.empty() ? std::string() : ", case " + std::string(loadCase)) +
           ": moment-curvature at N = " + fixed(r.N, 1) + " kN\n";
    out += "  materials     f'c " + fixed(m.fc, 1) + " MPa, fy " + fixed(m.fy, 1) + " MPa, fu " + fixed(m.fu, 1) +
           " MPa, fyh " + fixed(m.fyh, 1) + " MPa\n";
    out += "  confinement   " + std::string(kConfinementChoices[static_cast<std::size_t>(c.choice)]);
    if (c.confined)
        out += ": ds " + fixed(c.ds, 0) + " mm, rho_s " + fixed(c.rhoS, 5) + ", ke " + fixed(c.ke, 3) + ", fl " +
               fixed(c.fl, 2) + " MPa, f'cc " + fixed(c.fcc, 1) + " MPa, eps_cc " + fixed(c.ecc, 4) + ", eps_cu " +
               fixed(c.ecu, 4);
    else
        out += ": the wall unconfined";
    out += '\n';
    for (int k = 0; k < 3; ++k) {
        const auto [name, p] = keyPoint(r, k);
        std::string head = "  " + std::string(name);
        head.resize(16, ' ');
        out += head + "phi " + fixed(p->step.phi * 1000, 5) + " 1/m, M " + fixed(p->step.M / 1e6, 1) + " kN-m, c " +
               fixed(p->step.c, 1) + " mm (" + p->limit + ")\n";
    }
    out += "  idealised     phi_y " + fixed(r.phiY * 1000, 5) + " 1/m (phi'y Mn/M'y), Mp " + fixed(r.Mp / 1e6, 1) +
           " kN-m (equal areas), mu_phi " + fixed(r.muPhi, 2) + "\n";
    if (r.Lc > 0) {
        out += "  member        Lc " + fixed(r.Lc, 0) + " mm, Lsp " + fixed(r.Lsp, 1) + " mm, Lp " + fixed(r.Lp, 1) +
               " mm, delta_y " + fixed(r.deltaY, 1) + " mm, delta_u " + fixed(r.deltaU, 1) + " mm, mu_delta " +
               fixed(r.muDelta, 2) + ", drift " + fixed(100 * r.drift, 2) + " %\n";
        out += "  overstrength  Mo " + fixed(r.Mo, 1) + " kN-m, Vo " + fixed(r.Vo, 1) + " kN\n";
    }
    if (const auto& v = r.shear) {
        out += "  shear         bw " + fixed(v->bw, 0) + " mm, d " + fixed(v->d, 0) + " mm, Av/s " +
               fixed(v->AvOverS, 3) + " mm2/mm, fyt " + fixed(v->fyt, 0) + " MPa, Vc " + fixed(v->Vc, 1) + " kN" +
               (v->VcNeglected ? " (Pu < Ag f'c/20, 18.7.6.2.1)" : "") + ", Vs " + fixed(v->Vs, 1) + " kN, phiVn " +
               fixed(v->phiVn, 1) + " kN\n";
        for (const Check& c : v->checks)
            out += std::string(c.ok() ? "  check         " : "  CHECK FAILS   ") + c.text() + "\n";
    }
}

}  // namespace

std::optional<std::string> HingeFailure(const MomentCurvatureResult& r)
{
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
    std::string out = "section,case,point";
    for (const StepQuantity& q : kStepQuantities)
        out += "," + std::string(q.name);
    return out + ",limit\n";
}

void AppendHinge(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r,
                 HingeFormat format)
{
    switch (format) {
    case HingeFormat::csv:
        return appendCsv(out, section, loadCase, r);
    case HingeFormat::json:
        return appendJson(out, section, loadCase, r);
    case HingeFormat::report:
        return appendReport(out, section, loadCase, r);
    }
}

std::vector<HingeLoad> HingeLoads(const std::vector<LoadCase>& cases, double N)
{
    std::vector<HingeLoad> out;
    for (const LoadCase& c : cases)
        out.push_back({c.name, c.Pu});
    if (out.empty())
        out.push_back({{}, N});
    return out;
}

}  // namespace silinder::cli
