// SPDX-License-Identifier: MIT
#include "cli/case_table.h"

#include <cmath>

#include "analysis/number_text.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// One column of the table: its name and how it reads a case.
struct CaseColumn {
    std::string_view name;
    double (*value)(const CaseResult&);
};

// clang-format off
constexpr CaseColumn kCaseColumns[] = {
    {"Pu", [](const CaseResult& c) { return c.Pu; }},
    {"Mux", [](const CaseResult& c) { return c.Mux; }},
    {"Muy", [](const CaseResult& c) { return c.Muy; }},
    {"Mu", [](const CaseResult& c) { return c.Mu; }},
    {"direction", [](const CaseResult& c) { return c.direction; }},
    {"klu_r", [](const CaseResult& c) { return c.slender.checked ? c.slender.kluR : kNoValue; }},
    {"delta", [](const CaseResult& c) { return c.slender.checked ? c.slender.delta : kNoValue; }},
    {"Mc", [](const CaseResult& c) { return c.Mc; }},
    {"phiPn_max", [](const CaseResult& c) { return c.phiPnMax; }},
    {"phiPnt", [](const CaseResult& c) { return c.phiPnt; }},
    {"Mn", [](const CaseResult& c) { return c.Mn; }},
    {"phi", [](const CaseResult& c) { return c.reduction.phi; }},
    {"phiMn", [](const CaseResult& c) { return c.phiMn; }},
    {"ratio", [](const CaseResult& c) { return c.ratio; }},
    {"ray_ratio", [](const CaseResult& c) { return c.rayRatio; }},
};
// clang-format on

void number(std::string& out, double v)
{
    if (std::isfinite(v))
        AppendShortest(out, v);
}

// A slender member's magnification, or null where none was checked.
void appendSlenderness(std::string& out, const Slenderness& s)
{
    if (!s.checked) {
        out += "null";
        return;
    }
    const std::pair<std::string_view, double> fields[] = {
        {"r", s.r},         {"klu_r", s.kluR}, {"limit", s.limit}, {"Ec", s.Ec},       {"Ig", s.Ig}, {"Ise", s.Ise},
        {"EIeff", s.EIeff}, {"Pc", s.Pc},      {"Cm", s.Cm},       {"M2min", s.M2min}, {"M2", s.M2}, {"delta", s.delta},
    };
    out += "{\"neglected\":";
    out += s.neglected ? "true" : "false";
    out += ",\"buckles\":";
    out += s.buckles ? "true" : "false";
    for (const auto& [key, v] : fields) {
        if (s.neglected && key != "r" && key != "klu_r" && key != "limit")
            continue;
        out += ",\"";
        out += key;
        out += "\":";
        AppendJsonNumber(out, v);
    }
    out += '}';
}

}  // namespace

std::string CaseTableHeader()
{
    std::string out = "section,case";
    for (const CaseColumn& c : kCaseColumns) {
        out += ',';
        out += c.name;
    }
    out += ",verdict,status,error\n";
    return out;
}

void AppendCaseRows(std::string& out, std::string_view section, const SectionResult& r)
{
    for (const CaseResult& c : r.cases)
        AppendCaseRow(out, section, c);
}

void AppendCaseRow(std::string& out, std::string_view section, const CaseResult& c)
{
    AppendCsvField(out, section);
    out += ',';
    AppendCsvField(out, c.name);
    for (const CaseColumn& col : kCaseColumns) {
        out += ',';
        if (c.ok())
            number(out, col.value(c));
    }
    out += ',';
    out += c.ok() ? (c.passes() ? "pass" : "fail") : "";
    out += ',';
    out += !c.ok() ? "error" : c.passes() ? "ok" : "fail";
    out += ',';
    if (!c.passes())
        AppendCsvField(out, c.ok() ? c.failures() : c.error);
    out += '\n';
}

void AppendCaseError(std::string& out, std::string_view section, std::string_view name, std::string_view error)
{
    AppendCsvField(out, section);
    out += ',';
    AppendCsvField(out, name);
    out.append(std::size(kCaseColumns) + 1, ',');
    out += ",error,";
    AppendCsvField(out, error);
    out += '\n';
}

void AppendCasesJson(std::string& out, const SectionResult& r)
{
    out += '[';
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        out += i > 0 ? "," : "";
        AppendCaseJson(out, r.cases[i], static_cast<int>(i) == r.governing);
    }
    out += ']';
}

void AppendCaseJson(std::string& out, const CaseResult& c, bool governing)
{
    out += "{\"case\":";
    AppendJsonString(out, c.name);
    for (const CaseColumn& col : kCaseColumns) {
        out += ",\"";
        out += col.name;
        out += "\":";
        AppendJsonNumber(out, c.ok() ? col.value(c) : kNoValue);
    }
    out += ",\"slenderness\":";
    appendSlenderness(out, c.slender);
    out += ",\"checks\":";
    AppendChecksJson(out, c.checks);
    out += ",\"governing\":";
    out += governing ? "true" : "false";
    out += ",\"verdict\":";
    AppendJsonString(out, c.ok() ? (c.passes() ? "pass" : "fail") : "");
    out += ",\"status\":";
    AppendJsonString(out, !c.ok() ? "error" : c.passes() ? "ok" : "fail");
    out += ",\"error\":";
    if (c.passes())
        out += "null";
    else
        AppendJsonString(out, c.ok() ? c.failures() : c.error);
    out += '}';
}

}  // namespace silinder::cli
