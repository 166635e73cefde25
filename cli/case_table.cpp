// SPDX-License-Identifier: MIT
#include "cli/case_table.h"

#include <cmath>

#include "analysis/number_text.h"
#include "analysis/quantities.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// Writes load cases in two forms, as CSV rows under CaseTableHeader's names and as JSON objects.
// The header, the computed rows and the error rows all take their columns from CaseQuantities in
// its order, and that one list keeps them aligned. A case that is not ok() has blank or null
// quantities and carries its own error; one that was computed but does not pass keeps its numbers
// and lists its failures as the error.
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
        // With slenderness neglected only r, klu_r and limit are written; the other nine keys are
        // left out, not set to null.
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
    for (const CaseQuantity* q : CaseQuantities()) {
        out += ',';
        out += q->key;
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
    for (const CaseQuantity* q : CaseQuantities()) {
        out += ',';
        // The comma is already written, so a case with an error leaves an empty cell and the later
        // columns stay in place.
        if (c.ok())
            number(out, q->read(c));
    }
    out += ',';
    // The verdict is blank for a case with an error, which was neither passed nor failed; the
    // status column then says error.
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
    // One comma for each quantity and one for the verdict: with 10 quantities, 11 commas leave 11
    // empty cells, and the next text opens the status cell.
    out.append(CaseQuantities().size() + 1, ',');
    out += ",error,";
    AppendCsvField(out, error);
    out += '\n';
}

void AppendCasesJson(std::string& out, const SectionResult& r)
{
    out += '[';
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        out += i > 0 ? "," : "";
        // The governing index is negative when no case governs, and then no object is marked.
        AppendCaseJson(out, r.cases[i], static_cast<int>(i) == r.governing);
    }
    out += ']';
}

void AppendCaseJson(std::string& out, const CaseResult& c, bool governing)
{
    out += "{\"case\":";
    AppendJsonString(out, c.name);
    for (const CaseQuantity* q : CaseQuantities()) {
        out += ",\"";
        out += q->key;
        out += "\":";
        AppendJsonNumber(out, c.ok() ? q->read(c) : kNoValue);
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
