// SPDX-License-Identifier: MIT
#include "cli/columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "analysis/number_text.h"
#include "analysis/solver.h"
#include "cli/case_table.h"
#include "cli/options.h"
#include "store/csv.h"

namespace silinder::cli {
namespace {

// A quantity's column, under its key.
constexpr Column of(const Quantity& q, bool inCsv = true, bool inJson = true)
{
    // There is no value function, because the number is read through the quantity pointer; code
    // that shows a column must test that pointer first. The third field is false, so these columns
    // are blank for a section with an error.
    return {q.key, nullptr, false, inCsv, inJson, &q};
}

// What only the window's solver gives; nothing for the design engine's sections.
Value windowOnly(const SectionResult& r, Value v) { return r.window ? v : Value{}; }

// The one table behind the CSV header, the CSV rows and the JSON objects; its order is their
// order. The three flags after the function say whether the column is shown for a section with an
// error, whether it is in CSV, and whether it is in JSON. "cases" stands twice, as a count for CSV
// and as an array for JSON, and the flags keep each entry out of the other form, so no object gets
// the key twice.
constexpr Column kColumns[] = {
    of(quantity::kMn),
    {"kondisi", [](const SectionResult& r) -> Value { return r.kondisi; }},
    of(quantity::kC),
    of(quantity::kCc),
    of(quantity::kY0),
    {"trials", [](const SectionResult& r) -> Value { return windowOnly(r, r.window ? r.window->trials : 0); }},
    {"n_layer", [](const SectionResult& r) -> Value { return windowOnly(r, r.window ? r.window->n_layer : 0); }, false,
     false},
    {"layers", [](const SectionResult&) -> Value { return Nested{Nested::layers}; }, true, false},
    of(quantity::kPn),
    of(quantity::kEpsT),
    {"class", [](const SectionResult& r) -> Value { return StrainClassName(r.reduction.strainClass); }},
    of(quantity::kPhi),
    of(quantity::kPhiMn),
    of(quantity::kPhiPnMax),
    of(quantity::kMnMin),
    of(quantity::kPhiMnMin),
    of(quantity::kRotationMin),
    {"warnings", [](const SectionResult&) -> Value { return Nested{Nested::warnings}; }, true},
    // The load cases: how many, the one that governs and its ratio, and the
    // verdict of every check; in JSON the cases themselves.
    {"cases",
     [](const SectionResult& r) -> Value {
         // A section without cases shows an empty cell, not 0.
         return r.cases.empty() ? Value{} : Value{static_cast<int>(r.casesChecked())};
     },
     false, true, false},
    {"governing_case",
     [](const SectionResult& r) -> Value {
         // A negative index means that no case governs and must be ruled out before the lookup.
         // The view points into r, so r has to outlive the value.
         return r.governing < 0 ? Value{}
                                : Value{std::string_view(r.cases[static_cast<std::size_t>(r.governing)].name)};
     }},
    {"ratio",
     [](const SectionResult& r) -> Value {
         return r.governing < 0 ? Value{} : Value{r.cases[static_cast<std::size_t>(r.governing)].ratio};
     }},
    {"verdict",
     [](const SectionResult& r) -> Value {
         // With nothing checked there is no verdict; otherwise passes() could report a pass that
         // no check stands behind.
         if (r.checks.empty() && r.detailing.empty() && r.cases.empty())
             return std::monostate{};
         return std::string_view(r.passes() ? "pass" : "fail");
     }},
    {"cases", [](const SectionResult&) -> Value { return Nested{Nested::cases}; }, true, false},
    // A spun pile's cracking and decompression moments at N, and its allowable axial load.
    of(quantity::kMcr),
    of(quantity::kMdec),
    of(quantity::kNallow),
    {"prestress", [](const SectionResult&) -> Value { return Nested{Nested::prestress}; }, false, false},
    of(quantity::kP0, false),
    of(quantity::kPnMax, false),
    of(quantity::kPt, false),
    {"checks", [](const SectionResult&) -> Value { return Nested{Nested::checks}; }, false, false},
    {"detailing", [](const SectionResult&) -> Value { return Nested{Nested::detailing}; }, false, false},
    {"bars", [](const SectionResult&) -> Value { return Nested{Nested::bars}; }, true, false},
    {"status", [](const SectionResult& r) -> Value { return StatusName(r); }, true},
    {"error",
     [](const SectionResult& r) -> Value {
         // A passing section shows nothing here; any other shows r.error, also when its numbers
         // were computed and only a check failed.
         if (r.passes())
             return std::monostate{};
         return std::string_view(r.error);
     },
     true},
};

// The columns a CSV row has, in order.
constexpr std::size_t kCsvCount = static_cast<std::size_t>(
    std::count_if(std::begin(kColumns), std::end(kColumns), [](const Column& c) { return c.inCsv; }));
// Built at compile time so that writing a row does not test inCsv again. kCsvCount uses the same
// condition, so the array has no null pointer left in it. The pointers lead into kColumns and keep
// its order.
constexpr auto kCsvColumns = [] {
    std::array<const Column*, kCsvCount> columns{};
    std::size_t k = 0;
    for (const Column& c : kColumns) {
        if (c.inCsv)
            columns[k++] = &c;
    }
    return columns;
}();

// What a column shows for the row: nothing for a result the row does not have.
Value valueOf(const Column& col, const SectionResult& r)
{
    // A failed check keeps what was computed, an error has nothing.
    if (!r.ok && !col.onError)
        return std::monostate{};
    // The quantity is tested first, because a column made by of() has a null value function.
    return col.quantity ? Value{col.quantity->read(r)} : col.value(r);
}

// AppendJsonNumbers leaves a comma after its last field, and the closing brace takes its place.
// The list needs at least one field, or the brace would overwrite the opening one.
void appendObject(std::string& out, std::initializer_list<std::pair<std::string_view, double>> fields)
{
    out += '{';
    AppendJsonNumbers(out, fields);
    out.back() = '}';
}

void appendNested(std::string& out, Nested nested, const SectionResult& r)
{
    // Cases, checks, detailing and prestress write their own brackets and return here; the kinds
    // that remain share the array opened further down.
    if (nested.kind == Nested::cases) {
        AppendCasesJson(out, r);
        return;
    }
    if (nested.kind == Nested::checks || nested.kind == Nested::detailing) {
        AppendChecksJson(out, nested.kind == Nested::checks ? r.checks : r.detailing);
        return;
    }
    if (nested.kind == Nested::prestress) {
        // A section without prestress gives null, not an object of nulls.
        if (!r.prestress) {
            out += "null";
            return;
        }
        out += '{';
        for (const Quantity* q : PrestressQuantities()) {
            AppendJsonKey(out, q->key);
            AppendJsonNumber(out, q->read(r));
            out += ',';
        }
        out.back() = '}';
        return;
    }
    // The array is opened and closed whatever follows, so bars, warnings and layers give [] when
    // there is nothing to list.
    out += '[';
    if (nested.kind == Nested::bars) {
        for (const BarGroup& g : r.groups) {
            appendObject(out, {{"depth", g.depth},
                               {"bars", g.bars},
                               {"As", g.area},
                               {"strain", g.strain},
                               {"stress", g.stress},
                               {"Fs", g.force}});
            out += ',';
        }
        // With no group written the last character is the opening bracket, which has to stay.
        if (out.back() == ',')
            out.pop_back();
    } else if (nested.kind == Nested::warnings) {
        for (const Warning& w : r.warnings) {
            out += "{\"rule\":";
            AppendJsonString(out, w.rule);
            out += ",\"message\":";
            AppendJsonString(out, w.message);
            out += "},";
        }
        if (out.back() == ',')
            out.pop_back();
    } else if (r.ok && r.window) {
        const WindowSolve& w = *r.window;
        // The solver's layers are counted from 1 to n_layer inclusive, so element 0 is not read.
        // The strain is not stored with them: it is worked out from the layer's di and the
        // section's c.
        for (int i = 1; i <= w.n_layer; ++i) {
            out += i > 1 ? ",{" : "{";
            const std::pair<std::string_view, double> layer[] = {
                {"di", w.di[i]},
                {"As", w.As[i]},
                {"Fs", w.Fs[i]},
                {"strain", Strain(w.di[i], r.state.c)},
            };
            for (const auto& [key, v] : layer) {
                AppendJsonKey(out, key);
                AppendJsonNumber(out, v);
                out += ',';
            }
            out.back() = '}';
        }
    }
    out += ']';
}

// The warnings' messages joined by "; ", as one field.
void appendWarnings(std::string& out, const std::vector<Warning>& warnings, char separator)
{
    constexpr std::string_view kJoin = "; ";
    // The joined text is one field, so the joint counts as well as the messages. In a file
    // separated by semicolons, the messages "a" and "b" become "a; b", which needs quotes although
    // neither message does. A single message has no joint.
    bool quoted = warnings.size() > 1 && NeedsQuotes(kJoin, separator);
    for (const Warning& w : warnings)
        quoted = quoted || NeedsQuotes(w.message, separator);
    if (quoted)
        out += '"';
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0)
            out += kJoin;
        // One pair of quotes encloses the whole field, so each message is added as text within
        // quotes and not as a field of its own, which could bring a second pair.
        if (quoted)
            AppendQuotedText(out, warnings[i].message);
        else
            out += warnings[i].message;
    }
    if (quoted)
        out += '"';
}

}  // namespace

void AppendChecksJson(std::string& out, std::span<const Check> checks)
{
    out += '[';
    for (const Check& c : checks) {
        out += "{\"check\":";
        AppendJsonString(out, c.what);
        out += ",\"demand\":";
        AppendJsonNumber(out, c.demand);
        out += ",\"capacity\":";
        AppendJsonNumber(out, c.capacity);
        out += ",\"unit\":";
        AppendJsonString(out, c.unit);
        out += ",\"clause\":";
        // The code and the clause are joined by a blank; a check without a code gives an empty
        // string, even if it has a clause.
        AppendJsonString(out, c.code.empty() ? std::string() : std::string(c.code) + " " + std::string(c.clause));
        out += ",\"ok\":";
        out += c.ok() ? "true" : "false";
        out += "},";
    }
    // An empty list leaves the opening bracket last, so only a real trailing comma is removed.
    if (out.back() == ',')
        out.pop_back();
    out += ']';
}

std::span<const Column> Columns() { return kColumns; }

std::string_view StatusName(const SectionResult& r)
{
    // A section that is not complete is an error whatever its checks say, so this comes before
    // passes(). A complete one that fails a check is "fail".
    if (!r.complete())
        return "error";
    return r.passes() ? "ok" : "fail";
}

// Does not ask whether the section passed: a complete one gets kExitChecks in any case, so the
// answer holds only for a section already known to have failed.
int FailureStatus(const SectionResult& r) { return r.complete() ? kExitChecks : kExitFailed; }

// Each name has a separator before it, the first one too, so the text can be put straight after a
// header line's last field. AppendCsvResult begins in the same way.
std::string CsvResultHeader(char separator)
{
    std::string out;
    for (const Column& col : kColumns) {
        if (col.inCsv) {
            out += separator;
            out += col.name;
        }
    }
    return out;
}

void AppendCsvResult(std::string& out, const SectionResult& r, char separator)
{
    // Most of a row's columns are empty: their separators are written
    // together, before the next value.
    std::size_t separators = 0;
    const auto field = [&] {
        out.append(separators, separator);
        separators = 0;
    };
    for (const Column* column : kCsvColumns) {
        const Column& col = *column;
        // Counted before the column is looked at, so a skipped column still keeps its place. If
        // the first column has 12, the second is empty and the third has 3, one separator is
        // written before 12 and two before 3.
        ++separators;
        if (!r.ok && !col.onError)
            continue;
        if (col.quantity) {
            // A NaN means no value: the cell stays empty and its separator waits for the next
            // value.
            if (const double d = col.quantity->read(r); !std::isnan(d)) {
                field();
                AppendShortest(out, d);
            }
            continue;
        }
        const Value v = col.value(r);
        if (const double* d = std::get_if<double>(&v)) {
            if (!std::isnan(*d)) {
                field();
                AppendShortest(out, *d);
            }
        } else if (std::holds_alternative<Nested>(v)) {
            // Nested columns are not told apart here. Warnings are the only ones marked for CSV;
            // another nested column marked so would print the warnings again.
            if (!r.warnings.empty()) {
                field();
                appendWarnings(out, r.warnings, separator);  // the one nested column in CSV
            }
        } else if (const int* n = std::get_if<int>(&v)) {
            field();
            out += std::to_string(*n);
        } else if (const std::string_view* s = std::get_if<std::string_view>(&v)) {
            field();
            AppendCsvField(out, *s, separator);
        }
    }
    // Writes the separators of the empty columns at the end, so that every row has as many fields
    // as the header.
    field();
}

// The key is written without escaping, so it must be a plain name. Names that come from the input
// go through AppendJsonString instead.
void AppendJsonKey(std::string& out, std::string_view key)
{
    out += '"';
    out += key;
    out += "\":";
}

// Leaves a comma after every field, the last included; the caller has to overwrite or remove it.
void AppendJsonNumbers(std::string& out, std::initializer_list<std::pair<std::string_view, double>> fields)
{
    for (const auto& [key, v] : fields) {
        AppendJsonKey(out, key);
        AppendJsonNumber(out, v);
        out += ',';
    }
}

void AppendJson(std::string& out, const SectionResult& r, std::span<const Carried> carried,
                const std::function<void(std::string&)>& cases)
{
    // Every member below ends with a comma, and the last comma becomes the closing brace. The line
    // break then makes the object one line of JSON Lines.
    out += '{';
    for (std::size_t i = 0; i < kInputCount; ++i) {
        AppendJsonKey(out, kInputs[i].name);
        AppendJsonNumber(out, r.input.*kSectionMembers[i]);
        out += ',';
    }
    // The design inputs the section was computed with, given or not; the
    // hinge's only for a section that gives one of them.
    for (const DesignField& f : kDesignFields) {
        if (f.group == DesignField::Group::hinge && !r.input.hinge())
            continue;
        AppendJsonKey(out, f.name);
        // A field with a member is a number of the input; one without is written as text.
        if (f.member)
            AppendJsonNumber(out, r.input.*f.member);
        else
            AppendJsonString(out, DesignFieldText(r.input, f));
        out += ',';
    }
    for (const Carried& c : carried) {
        // Carried names and texts come from the file, so both are escaped, and a carried number
        // stays a string.
        AppendJsonString(out, c.name);
        out += ':';
        AppendJsonString(out, c.text);
        out += ',';
    }
    for (const Column& col : kColumns) {
        if (!col.inJson)
            continue;
        AppendJsonKey(out, col.name);
        const Value v = valueOf(col, r);
        // In the last two branches n is the Nested pointer from the condition before them, not the
        // int. The caller's function writes the cases if one was given; an empty function falls
        // through to appendNested. A column without a value is null, so the key is still present.
        if (const double* d = std::get_if<double>(&v))
            AppendJsonNumber(out, *d);
        else if (const int* n = std::get_if<int>(&v))
            out += std::to_string(*n);
        else if (const std::string_view* s = std::get_if<std::string_view>(&v))
            AppendJsonString(out, *s);
        else if (const Nested* n = std::get_if<Nested>(&v); n && n->kind == Nested::cases && cases)
            cases(out);
        else if (n)
            appendNested(out, *n, r);
        else
            out += "null";
        out += ',';
    }
    out.back() = '}';
    out += '\n';
}

// JSON has no NaN or infinity, so both become null.
void AppendJsonNumber(std::string& out, double v)
{
    if (std::isfinite(v))
        AppendShortest(out, v);
    else
        out += "null";
}

void AppendJsonString(std::string& out, std::string_view s)
{
    out += '"';
    // The index moves on inside the branches, because a character may take one to four bytes.
    for (std::size_t i = 0; i < s.size();) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
            ++i;
        } else if (ch < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[ch >> 4];
            out += hex[ch & 15];
            ++i;
        } else if (ch < 0x80) {
            out += static_cast<char>(ch);
            ++i;
        } else {
            // The first byte sets the length. Continuation bytes and C0 or C1 cannot begin a
            // character here, so they get 0 and are replaced.
            const std::size_t len = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 ? 2 : 0;
            // The length is held against the end of the text before the loop reads the following
            // bytes, so a character cut off at the end is not read past it.
            bool valid = len > 0 && ch < 0xF5 && i + len <= s.size();
            // Each following byte must have the form 10xxxxxx. C3 A9 passes and is copied whole;
            // E9 followed by "x" stops at the "x".
            for (std::size_t k = 1; valid && k < len; ++k)
                valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out.append(s.substr(i, len));
                i += len;
            } else {
                // Only one byte is replaced and skipped, so the bytes after it are judged afresh:
                // E9 followed by "x" gives the replacement character and then the "x" itself.
                out += "\\ufffd";
                ++i;
            }
        }
    }
    out += '"';
}

}  // namespace silinder::cli
