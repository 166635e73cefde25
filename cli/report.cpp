// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <charconv>
#include <cmath>

#include "analysis/material.h"
#include "cli/csv.h"
#include "store/angka.h"
#include "store/input_file.h"

namespace silinder::cli {
namespace {

void appendFixed(std::string& out, double v, int decimals)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, res.ptr);
}

// Right-aligns whatever `write` appends in a column `width` wide.
template <typename Write>
void column(std::string& out, std::size_t width, Write write)
{
    std::string cell;
    write(cell);
    if (cell.size() < width)
        out.append(width - cell.size(), ' ');
    out += cell;
}

void appendJsonNumber(std::string& out, double v)
{
    if (std::isfinite(v))
        AppendShortest(out, v);
    else
        out += "null";
}

// A JSON string; bytes that are not UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view s)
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

struct Input {
    const char* name;
    double value;
    const char* unit;
    const char* meaning;
};

}  // namespace

void AppendShortest(std::string& out, double v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void AppendReport(std::string& out, std::string_view title, const Penampang& p, const Solusi& s)
{
    out += title;
    out += '\n';
    const Input inputs[] = {
        {"h", p.h, "mm", "outer diameter"},          {"d1", p.d1, "mm", "outer face to bar centres"},
        {"t", p.t, "mm", "wall thickness"},          {"nbar", p.nbar, "", "number of bars"},
        {"dbar", p.dbar, "mm", "bar diameter"},      {"fy", p.fy, "MPa", "steel yield strength"},
        {"fc", p.fc, "MPa", "concrete strength"},
    };
    for (const Input& in : inputs) {
        out += "  ";
        out += in.name;
        out.append(6 - std::string_view(in.name).size(), ' ');
        column(out, 16, [&](std::string& c) { c += TeksAngka(in.value); });
        out += ' ';
        out += in.unit;
        out.append(5 - std::string_view(in.unit).size(), ' ');
        out += in.meaning;
        out += '\n';
    }
    if (!s.ok()) {
        out += "  error: ";
        out += s.error;
        out += "\n\n";
        return;
    }

    out += "  Mn    ";
    column(out, 16, [&](std::string& c) { c += FormatMomen(p.Mn); });
    out += " kN-m nominal moment (";
    AppendShortest(out, p.Mn);
    out += ")\n  ";
    out += p.kondisi.empty() ? "no bar layer: no collapse condition" : p.kondisi;
    out += '\n';
    const auto result = [&](const char* name, double v, int decimals, const char* unit, const char* meaning) {
        out += "  ";
        out += name;
        out.append(6 - std::string_view(name).size(), ' ');
        column(out, 16, [&](std::string& c) { appendFixed(c, v, decimals); });
        out += ' ';
        out += unit;
        out.append(5 - std::string_view(unit).size(), ' ');
        out += meaning;
        out += '\n';
    };
    result("c", s.c, 3, "mm", "neutral-axis depth");
    result("Cc", p.Cc / 1000, 3, "kN", "concrete compression");
    result("y0", p.y0, 3, "mm", "depth of Cc below the compression face");
    out += "  trials";
    column(out, 16, [&](std::string& c) { c += std::to_string(s.trials); });
    out += "      bisection trials\n";

    out += "  layer     di (mm)    As (mm2)      strain  stress (MPa)     Fs (kN)   (tension positive)\n";
    for (int i = 1; i <= p.n_layer; ++i) {
        const double strain = Regangan(p.di[i], s.c);
        const double stress = std::copysign(fSteel(std::fabs(strain), p.fy), strain);
        column(out, 7, [&](std::string& c) { c += std::to_string(i); });
        column(out, 12, [&](std::string& c) { appendFixed(c, p.di[i], 2); });
        column(out, 12, [&](std::string& c) { appendFixed(c, p.As[i], 1); });
        column(out, 12, [&](std::string& c) { appendFixed(c, strain, 6); });
        column(out, 14, [&](std::string& c) { appendFixed(c, stress, 1); });
        column(out, 12, [&](std::string& c) { appendFixed(c, p.Fs[i] / 1000, 2); });
        out += '\n';
    }
    out += '\n';
}

void AppendJson(std::string& out, const Penampang& p, const Solusi& s)
{
    const auto number = [&](const char* key, double v) {
        out += '"';
        out += key;
        out += "\":";
        appendJsonNumber(out, v);
        out += ',';
    };
    out += '{';
    const auto inputs = Inputs(p);
    for (std::size_t i = 0; i < kNamaInput.size(); ++i)
        number(kNamaInput[i], inputs[i]);
    if (!s.ok()) {
        out += "\"Mn\":null,\"kondisi\":null,\"c\":null,\"Cc\":null,\"y0\":null,\"trials\":";
        out += std::to_string(s.trials);
        out += ",\"n_layer\":null,\"layers\":[],\"status\":\"error\",\"error\":";
        appendJsonString(out, s.error);
        out += "}\n";
        return;
    }
    number("Mn", p.Mn);
    out += "\"kondisi\":";
    appendJsonString(out, p.kondisi);
    out += ',';
    number("c", s.c);
    number("Cc", p.Cc);
    number("y0", p.y0);
    out += "\"trials\":" + std::to_string(s.trials) + ',';
    number("n_layer", p.n_layer);
    out += "\"layers\":[";
    for (int i = 1; i <= p.n_layer; ++i) {
        out += i > 1 ? ",{" : "{";
        number("di", p.di[i]);
        number("As", p.As[i]);
        number("Fs", p.Fs[i]);
        number("strain", Regangan(p.di[i], s.c));
        out.back() = '}';
    }
    out += "],\"status\":\"ok\",\"error\":null}\n";
}

void AppendCsvResult(std::string& out, const Penampang& p, const Solusi& s)
{
    if (s.ok()) {
        out += ',';
        AppendShortest(out, p.Mn);
        out += ',';
        AppendCsvField(out, p.kondisi);
        out += ',';
        AppendShortest(out, s.c);
        out += ',';
        AppendShortest(out, p.Cc);
        out += ',';
        AppendShortest(out, p.y0);
        out += ',';
        out += std::to_string(s.trials);
        out += ",ok,";
    } else {
        out += ",,,,,,";
        out += std::to_string(s.trials);
        out += ",error,";
        AppendCsvField(out, s.error);
    }
}

}  // namespace silinder::cli
