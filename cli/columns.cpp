// SPDX-License-Identifier: MIT
#include "cli/columns.h"

#include <cmath>

#include "analysis/number_text.h"
#include "cli/csv.h"

namespace silinder::cli {
namespace {

Value windowOnly(const Row& r, Value v) { return r.d.engine ? Value{} : v; }

constexpr Column kColumns[] = {
    {"Mn", [](const Row& r) -> Value { return r.p.Mn; }},
    {"kondisi", [](const Row& r) -> Value { return std::string_view(r.p.kondisi); }},
    {"c", [](const Row& r) -> Value { return r.s.c; }},
    {"Cc", [](const Row& r) -> Value { return r.p.Cc; }},
    {"y0", [](const Row& r) -> Value { return r.p.y0; }},
    {"trials", [](const Row& r) -> Value { return windowOnly(r, r.s.trials); }, true},
    {"n_layer", [](const Row& r) -> Value { return windowOnly(r, r.p.n_layer); }, false, false},
    {"layers", [](const Row&) -> Value { return Nested{Nested::layers}; }, true, false},
    {"N", [](const Row& r) -> Value { return r.d.N; }},
    {"eps_t", [](const Row& r) -> Value { return r.d.epsT; }},
    {"class", [](const Row& r) -> Value { return r.d.strainClass; }},
    {"phi", [](const Row& r) -> Value { return r.d.phi; }},
    {"phiMn", [](const Row& r) -> Value { return r.d.phiMn; }},
    {"Mn_min", [](const Row& r) -> Value { return r.d.MnMin; }},
    {"rotation_min", [](const Row& r) -> Value { return r.d.rotationMin; }},
    {"warnings", [](const Row&) -> Value { return Nested{Nested::warnings}; }, true},
    {"P0", [](const Row& r) -> Value { return r.d.P0; }, false, false},
    {"phiPn_max", [](const Row& r) -> Value { return r.d.phiPnMax; }, false, false},
    {"bars", [](const Row&) -> Value { return Nested{Nested::bars}; }, true, false},
    {"status", [](const Row& r) -> Value { return std::string_view(r.s.ok() ? "ok" : "error"); }, true},
    {"error",
     [](const Row& r) -> Value {
         if (r.s.ok())
             return std::monostate{};
         return std::string_view(r.s.error);
     },
     true},
};

// What a column shows for the row: nothing for a result the row does not have.
Value valueOf(const Column& col, const Row& row)
{
    if (!row.s.ok() && !col.onError)
        return std::monostate{};
    return col.value(row);
}

void appendJsonNumber(std::string& out, double v)
{
    if (std::isfinite(v))
        AppendShortest(out, v);
    else
        out += "null";
}

void appendJsonKey(std::string& out, std::string_view key)
{
    out += '"';
    out += key;
    out += "\":";
}

void appendObject(std::string& out, std::initializer_list<std::pair<std::string_view, double>> fields)
{
    out += '{';
    for (const auto& [key, v] : fields) {
        appendJsonKey(out, key);
        appendJsonNumber(out, v);
        out += ',';
    }
    out.back() = '}';
}

void appendNested(std::string& out, Nested nested, const Row& row)
{
    out += '[';
    if (nested.kind == Nested::bars) {
        for (const BarGroup& g : row.d.bars) {
            appendObject(out, {{"depth", g.depth},
                               {"bars", g.bars},
                               {"As", g.area},
                               {"strain", g.strain},
                               {"stress", g.stress},
                               {"Fs", g.force}});
            out += ',';
        }
        if (out.back() == ',')
            out.pop_back();
    } else if (nested.kind == Nested::warnings) {
        for (const Warning& w : row.d.warnings) {
            out += "{\"rule\":";
            AppendJsonString(out, w.rule);
            out += ",\"message\":";
            AppendJsonString(out, w.message);
            out += "},";
        }
        if (out.back() == ',')
            out.pop_back();
    } else if (row.s.ok() && !row.d.engine) {
        for (int i = 1; i <= row.p.n_layer; ++i) {
            out += i > 1 ? ",{" : "{";
            const std::pair<std::string_view, double> layer[] = {
                {"di", row.p.di[i]},
                {"As", row.p.As[i]},
                {"Fs", row.p.Fs[i]},
                {"strain", Strain(row.p.di[i], row.s.c)},
            };
            for (const auto& [key, v] : layer) {
                appendJsonKey(out, key);
                appendJsonNumber(out, v);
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
    bool quoted = warnings.size() > 1 && NeedsQuotes(kJoin, separator);
    for (const Warning& w : warnings)
        quoted = quoted || NeedsQuotes(w.message, separator);
    if (quoted)
        out += '"';
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0)
            out += kJoin;
        if (quoted)
            AppendQuotedText(out, warnings[i].message);
        else
            out += warnings[i].message;
    }
    if (quoted)
        out += '"';
}

}  // namespace

std::span<const Column> Columns() { return kColumns; }

std::string InputList()
{
    std::string out;
    for (const Input& in : kInputs) {
        out += out.empty() ? "" : ",";
        out += in.name;
    }
    return out;
}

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

void AppendCsvResult(std::string& out, const Row& row, char separator)
{
    for (const Column& col : kColumns) {
        if (!col.inCsv)
            continue;
        out += separator;
        const Value v = valueOf(col, row);
        if (const double* d = std::get_if<double>(&v)) {
            if (!std::isnan(*d))
                AppendShortest(out, *d);
        } else if (std::holds_alternative<Nested>(v)) {
            appendWarnings(out, row.d.warnings, separator);  // the one nested column in CSV
        } else if (const int* n = std::get_if<int>(&v))
            out += std::to_string(*n);
        else if (const std::string_view* s = std::get_if<std::string_view>(&v))
            AppendCsvField(out, *s, separator);
    }
}

void AppendJson(std::string& out, const Row& row, std::span<const Carried> carried)
{
    out += '{';
    for (const Input& in : kInputs) {
        appendJsonKey(out, in.name);
        appendJsonNumber(out, row.p.*in.member);
        out += ',';
    }
    for (const Carried& c : carried) {
        AppendJsonString(out, c.name);
        out += ':';
        AppendJsonString(out, c.text);
        out += ',';
    }
    for (const Column& col : kColumns) {
        appendJsonKey(out, col.name);
        const Value v = valueOf(col, row);
        if (const double* d = std::get_if<double>(&v))
            appendJsonNumber(out, *d);
        else if (const int* n = std::get_if<int>(&v))
            out += std::to_string(*n);
        else if (const std::string_view* s = std::get_if<std::string_view>(&v))
            AppendJsonString(out, *s);
        else if (const Nested* n = std::get_if<Nested>(&v))
            appendNested(out, *n, row);
        else
            out += "null";
        out += ',';
    }
    out.back() = '}';
    out += '\n';
}

void AppendJsonString(std::string& out, std::string_view s)
{
    out += '"';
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
            const std::size_t len = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 ? 2 : 0;
            bool valid = len > 0 && ch < 0xF5 && i + len <= s.size();
            for (std::size_t k = 1; valid && k < len; ++k)
                valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out.append(s.substr(i, len));
                i += len;
            } else {
                out += "\\ufffd";
                ++i;
            }
        }
    }
    out += '"';
}

}  // namespace silinder::cli
