// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "analysis/quantities.h"
#include "analysis/result.h"

namespace silinder::cli {

// A column written as a JSON array (in CSV, the warnings as one text).
struct Nested {
    enum Kind { layers, bars, warnings, checks, detailing, cases, prestress } kind;
};

// A column's value for one section: nothing (an empty CSV cell, JSON null; so
// is a NaN), a number, a count, a text, or an array.
using Value = std::variant<std::monostate, double, int, std::string_view, Nested>;

// One result column. To add one, add a line to kColumns in columns.cpp: the
// CSV header, the CSV rows, the JSON keys and the help text follow it. A
// column of a result quantity takes its key and its value from the quantity.
struct Column {
    std::string_view name;
    Value (*value)(const SectionResult&);
    bool onError = false;  // also written for a section without results
    bool inCsv = true;     // false: JSON only
    bool inJson = true;    // false: CSV only
    const Quantity* quantity = nullptr;
};

std::span<const Column> Columns();

// A section's status: "ok" when computed and every check passes, "fail" when
// computed and a check fails, "error" when it or one of its cases could not be computed.
std::string_view StatusName(const SectionResult& r);

// The exit status a section that does not pass gives: kExitChecks where
// everything was computed, kExitFailed otherwise.
int FailureStatus(const SectionResult& r);

// Checks as a JSON array: each with its demand, capacity, unit, clause and whether it holds.
void AppendChecksJson(std::string& out, std::span<const Check> checks);

// The CSV result columns' names, each after the separator: ",Mn,kondisi,…".
std::string CsvResultHeader(char separator = ',');

// The result columns of one CSV row, each after the separator.
void AppendCsvResult(std::string& out, const SectionResult& r, char separator = ',');

// A column of the input that a batch carries through: its header name and the row's text.
struct Carried {
    std::string_view name;
    std::string_view text;
};

// One JSON object on one line, ended by a line feed: the inputs, the carried
// columns as strings, then every result column.
// `cases`, where given, writes the array of cases in their place: a section
// whose cases are too many to keep checks them again as they are written.
void AppendJson(std::string& out, const SectionResult& r, std::span<const Carried> carried = {},
                const std::function<void(std::string&)>& cases = nullptr);

// A JSON string; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view s);

// A JSON number; null where it is not finite.
void AppendJsonNumber(std::string& out, double v);

// A key and its colon: "key": (keys are names of our own, never escaped).
void AppendJsonKey(std::string& out, std::string_view key);

// Each "key":number, followed by a comma.
void AppendJsonNumbers(std::string& out, std::initializer_list<std::pair<std::string_view, double>> fields);

}  // namespace silinder::cli
