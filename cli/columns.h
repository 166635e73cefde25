// SPDX-License-Identifier: MIT
#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/design.h"
#include "analysis/penampang.h"
#include "analysis/solver.h"

namespace silinder::cli {

// What the design columns show for one section: the engine's results, or,
// for a section the window's solver computed, what applies to it.
struct DesignRow {
    bool engine = false;  // computed by the design engine, not the window's solver
    double N = 0;         // kN
    double epsT = std::numeric_limits<double>::quiet_NaN();
    std::string_view strainClass;
    double phi = std::numeric_limits<double>::quiet_NaN();
    double phiMn = std::numeric_limits<double>::quiet_NaN();
    double MnMin = std::numeric_limits<double>::quiet_NaN();
    double rotationMin = std::numeric_limits<double>::quiet_NaN();
    double P0 = std::numeric_limits<double>::quiet_NaN();
    double phiPnMax = std::numeric_limits<double>::quiet_NaN();
    std::vector<Warning> warnings;  // in CSV, the messages joined by "; "
    std::vector<BarGroup> bars;
};

// One computed section, as the output columns see it.
struct Row {
    const Penampang& p;
    const Solution& s;
    const DesignRow& d;
};

// A column written as a JSON array (in CSV, the warnings as one text).
struct Nested {
    enum Kind { layers, bars, warnings } kind;
};

// A column's value for one row: nothing (an empty CSV cell, JSON null; so is
// a NaN), a number, a count, a text, or an array.
using Value = std::variant<std::monostate, double, int, std::string_view, Nested>;

// One result column. To add one, add a line to kColumns in columns.cpp: the
// CSV header, the CSV rows, the JSON keys and the help text follow it.
struct Column {
    std::string_view name;
    Value (*value)(const Row&);
    bool onError = false;  // also written for a section without results
    bool inCsv = true;     // false: JSON only
};

std::span<const Column> Columns();

// The input names, comma-separated: "h,d1,t,nbar,dbar,fy,fc".
std::string InputList();

// The CSV result columns' names, each after the separator: ",Mn,kondisi,…".
std::string CsvResultHeader(char separator = ',');

// The result columns of one CSV row, each after the separator.
void AppendCsvResult(std::string& out, const Row& row, char separator = ',');

// A column of the input that a batch carries through: its header name and the row's text.
struct Carried {
    std::string_view name;
    std::string_view text;
};

// One JSON object on one line, ended by a line feed: the inputs, the carried
// columns as strings, then every result column.
void AppendJson(std::string& out, const Row& row, std::span<const Carried> carried = {});

// A JSON string; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace silinder::cli
