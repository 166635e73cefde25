// SPDX-License-Identifier: MIT
#include "cli/design_mode.h"

#include <algorithm>
#include <cmath>

#include "analysis/design.h"
#include "analysis/number_text.h"
#include "cli/columns.h"
#include "cli/csv.h"

namespace silinder::cli {
namespace {

// The section's columns, as a sections CSV names them.
constexpr std::string_view kSectionColumns[] = {"name",      "h",  "d1", "t",        "nbar",       "dbar",      "nbar2",
                                                "dbar2",     "d2", "fy", "fc",       "convention", "ties",      "dtie",
                                                "cover_min", "lu", "k",  "beta_dns", "ei",         "transverse"};
constexpr std::string_view kFoundColumns[] = {"rank",           "Ast",          "rho",     "spacing", "ratio",
                                              "governing_case", "arrangements", "checked", "status",  "error"};

void number(std::string& out, double v, char separator)
{
    out += separator;
    if (std::isfinite(v))
        AppendShortest(out, v);
}

void text(std::string& out, std::string_view v, char separator)
{
    out += separator;
    AppendCsvField(out, v, separator);
}

void sectionCells(std::string& out, std::string_view name, const DesignInput& in, const Arrangement* a, char separator)
{
    AppendCsvField(out, name, separator);
    const DesignInput d = a ? WithArrangement(in, *a) : in;
    for (const double v : {d.h, d.d1, d.t, d.nbar, d.dbar, d.nbar2, d.dbar2, d.d2, d.fy, d.fc})
        number(out, v, separator);
    text(out, d.convention->name, separator);
    text(out, TiesName(d.ties), separator);
    for (const double v : {d.dtie, d.coverMin, d.lu, d.k, d.betaDns})
        number(out, v, separator);
    text(out, d.ei == DesignInput::Stiffness::a ? "a" : d.ei == DesignInput::Stiffness::b ? "b" : "c", separator);
    text(out, d.transverse ? "yes" : "no", separator);
}

}  // namespace

std::string ArrangementText(const Arrangement& a, bool withWall)
{
    std::string s = FixedText(a.n, 0) + " \u00d8" + ShortestText(a.dbar);
    if (a.n2 > 0)
        s += " + " + FixedText(a.n2, 0) + " \u00d8" + ShortestText(a.dbar2) + " inner";
    if (withWall)
        s += ", t " + ShortestText(a.t);
    return s;
}

std::string DesignCsvHeader(char separator)
{
    std::string out;
    for (const std::string_view c : kSectionColumns) {
        if (!out.empty())
            out += separator;
        out += c;
    }
    for (const std::string_view c : kFoundColumns) {
        out += separator;
        out += c;
    }
    out += '\n';
    return out;
}

std::string DesignMessage(const DesignOutcome& o)
{
    if (!o.error.empty())
        return o.error;
    if (o.found)
        return {};
    std::string s = o.why;
    if (o.nearest) {
        s += "; nearest " + ArrangementText(o.nearest->a, true) + ", ratio " + FixedText(o.nearest->ratio, 3);
        if (!o.nearest->bound.empty())
            s += ": " + o.nearest->bound;
    }
    return s;
}

void AppendDesignRows(std::string& out, std::string_view name, const DesignInput& section, const DesignOutcome& o,
                      char separator)
{
    const auto tail = [&](const Candidate* c, int rank, std::string_view status, std::string_view error) {
        out += separator;
        if (rank > 0)
            out += std::to_string(rank);
        number(out, c ? c->a.Ast : kNoValue, separator);
        number(out, c ? c->a.rho : kNoValue, separator);
        number(out, c ? c->a.spacing : kNoValue, separator);
        number(out, c ? c->ratio : kNoValue, separator);
        text(out, c ? c->governing : "", separator);
        number(out, static_cast<double>(o.arrangements), separator);
        number(out, static_cast<double>(o.checked), separator);
        text(out, status, separator);
        text(out, error, separator);
        out += '\n';
    };
    if (!o.error.empty() || (!o.found && !o.nearest)) {
        sectionCells(out, name, section, nullptr, separator);
        tail(nullptr, 0, o.error.empty() ? "fail" : "error", DesignMessage(o));
        return;
    }
    if (!o.found) {
        sectionCells(out, name, section, &o.nearest->a, separator);
        tail(&*o.nearest, 0, "fail", DesignMessage(o));
        return;
    }
    for (std::size_t i = 0; i < o.chosen.size(); ++i) {
        sectionCells(out, name, section, &o.chosen[i].a, separator);
        tail(&o.chosen[i], static_cast<int>(i) + 1, "ok", "");
    }
}

void AppendDesignReport(std::string& out, std::string_view title, const DesignInput& section, const DesignOutcome& o)
{
    out += title;
    out += '\n';
    if (!o.error.empty() || !o.found) {
        out += "  design: " + DesignMessage(o) + "\n\n";
        return;
    }
    out += "  design: the lightest of " + std::to_string(o.arrangements) + " arrangements that carries every case (" +
           std::to_string(o.checked) + " checked)\n";
    out += "  rank  arrangement                    Ast (mm2)  rho (%)  spacing (mm)  ratio  governing case\n";
    const bool walls = section.t != o.chosen.front().a.t ||
                       std::any_of(o.chosen.begin(), o.chosen.end(),
                                   [&](const Candidate& c) { return c.a.t != o.chosen.front().a.t; });
    for (std::size_t i = 0; i < o.chosen.size(); ++i) {
        const Candidate& c = o.chosen[i];
        std::string line = "  " + std::to_string(i + 1);
        line.append(line.size() < 8 ? 8 - line.size() : 1, ' ');
        std::string what = ArrangementText(c.a, walls);
        line += what;
        // Ø is two bytes and one column.
        const std::size_t shown = what.size() - (c.a.n2 > 0 ? 2 : 1);
        line.append(shown < 30 ? 30 - shown : 1, ' ');
        const auto cell = [&](double v, int decimals, std::size_t width) {
            const std::string t = FixedText(v, decimals);
            line.append(t.size() < width ? width - t.size() : 1, ' ');
            line += t;
        };
        cell(c.a.Ast, 1, 11);
        cell(100 * c.a.rho, 2, 9);
        cell(c.a.spacing, 1, 14);
        cell(c.ratio, 3, 7);
        line += "  " + c.governing + "\n";
        out += line;
    }
    out += '\n';
}

SectionResult DesignedResult(const DesignInput& section, const DesignOutcome& o, std::span<const LoadCase> cases,
                             Direction direction)
{
    SectionResult r;
    if (!o.found)
        return r;
    r = Design(WithArrangement(section, o.chosen.front().a), {.weakest = true});
    if (!r.ok)
        return r;
    r.cases = CheckCases(r.input, cases, direction);
    r.governing = GoverningCase(r.cases);
    r.casesWeakest = direction == Direction::weakest;
    DesignSummary summary;
    summary.arrangements = o.arrangements;
    summary.checked = o.checked;
    const bool walls = std::any_of(o.chosen.begin(), o.chosen.end(),
                                   [&](const Candidate& c) { return c.a.t != o.chosen.front().a.t; });
    for (const Candidate& c : o.chosen)
        summary.choices.push_back({ArrangementText(c.a, walls), c.a.Ast, c.a.rho, c.ratio, c.governing, c.passes});
    r.design = std::move(summary);
    return r;
}

}  // namespace silinder::cli
