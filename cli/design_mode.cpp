// SPDX-License-Identifier: MIT
#include "cli/design_mode.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

#include "analysis/design.h"
#include "analysis/number_text.h"
#include "cli/columns.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// The section's columns every design row gives, as a sections CSV names
// them: the window's inputs and the design inputs a design always sets.
constexpr std::string_view kSectionColumns[] = {"h",  "d1", "t",        "nbar",       "dbar",      "nbar2", "dbar2",
                                                "d2", "fy", "fc",       "convention", "ties",      "dtie",  "cover_min",
                                                "lu", "k",  "beta_dns", "ei",         "transverse"};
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

// A section column's value: one of the window's inputs, or a design field by its table's kind.
void fieldCell(std::string& out, const DesignInput& d, std::string_view name, char separator)
{
    for (std::size_t k = 0; k < kInputCount; ++k) {
        if (kInputs[k].name == name)
            return number(out, d.*kSectionMembers[k], separator);
    }
    for (const DesignField& f : kDesignFields) {
        if (f.name == name)
            return f.kind == DesignField::Kind::number ? number(out, d.*f.member, separator)
                                                       : text(out, DesignFieldText(d, f), separator);
    }
}

void sectionCells(std::string& out, std::string_view name, const DesignInput& in, const Arrangement* a,
                  const DesignColumns& columns, const std::vector<std::string_view>& fields, char separator)
{
    AppendCsvField(out, name, separator);
    const DesignInput d = a ? WithArrangement(in, *a) : in;
    for (const std::string_view f : columns.fields)
        fieldCell(out, d, f, separator);
    for (const std::size_t i : columns.carried)
        text(out, i < fields.size() ? Trim(fields[i]) : std::string_view(), separator);
}

}  // namespace

DesignColumns DesignColumnsOf(const CsvHeader* header, const GivenDesign& options)
{
    DesignColumns c;
    c.fields.assign(std::begin(kSectionColumns), std::end(kSectionColumns));
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        const std::string_view name = kDesignFields[k].name;
        const bool given = options.given.test(k) || (header && header->design[k] != std::string::npos);
        if (given && std::find(c.fields.begin(), c.fields.end(), name) == c.fields.end())
            c.fields.push_back(name);
    }
    if (!header)
        return c;
    const CaseColumns& cases = header->cases;
    for (const std::size_t i : {cases.Mu, cases.Mux, cases.Muy, cases.M1, cases.name}) {
        if (i != std::string::npos)
            c.carried.push_back(i);
    }
    for (const std::size_t i : header->carried) {
        if (i != header->nameColumn)
            c.carried.push_back(i);
    }
    for (const std::size_t i : c.carried)
        c.carriedNames.push_back(header->names[i]);
    return c;
}

std::string DesignCsvHeader(const DesignColumns& columns, char separator)
{
    std::string out = "name";
    for (const std::string_view c : columns.fields) {
        out += separator;
        out += c;
    }
    for (const std::string& c : columns.carriedNames) {
        out += separator;
        AppendCsvName(out, c, separator);
    }
    for (const std::string_view c : kFoundColumns) {
        out += separator;
        out += c;
    }
    out += '\n';
    return out;
}

void AppendDesignRows(std::string& out, std::string_view name, const DesignInput& section, const DesignOutcome& o,
                      const DesignColumns& columns, const std::vector<std::string_view>& fields, char separator)
{
    const auto cells = [&](const Arrangement* a) { sectionCells(out, name, section, a, columns, fields, separator); };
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
        cells(nullptr);
        tail(nullptr, 0, o.error.empty() ? "fail" : "error", DesignMessage(o));
        return;
    }
    if (!o.found) {
        cells(&o.nearest->a);
        tail(&*o.nearest, 0, "fail", DesignMessage(o));
        return;
    }
    for (std::size_t i = 0; i < o.chosen.size(); ++i) {
        cells(&o.chosen[i].a);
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
            const std::string t = std::isfinite(v) ? FixedText(v, decimals) : std::string("-");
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

DesignProgress::DesignProgress(std::string name, bool enabled)
    : name_(std::move(name))
    , enabled_(enabled)
    , start_(std::chrono::steady_clock::now())
{
}

DesignProgress::~DesignProgress() { clear(); }

void DesignProgress::clear()
{
    if (shown_)
        std::fputs("\r\033[K", stderr);
    shown_ = false;
}

std::function<bool(long long, long long)> DesignProgress::proceed()
{
    if (!enabled_)
        return nullptr;
    return [this](long long checked, long long arrangements) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
            return true;
        last_ = now;
        const std::string line =
            "\rsilinder-cli: " + name_ + ": design, " +
            (checked == 0 ? std::to_string(arrangements) + " arrangements counted"
                          : std::to_string(checked) + " of " + std::to_string(arrangements) + " arrangements checked") +
            "\033[K";
        std::fputs(line.c_str(), stderr);
        shown_ = true;
        return true;
    };
}

}  // namespace silinder::cli
