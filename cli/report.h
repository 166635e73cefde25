// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "analysis/penampang.h"
#include "analysis/solver.h"

namespace silinder::cli {

// Shortest text that reads back as v (std::to_chars), whatever the locale.
void AppendShortest(std::string& out, double v);

// A readable report of one section for a hand check: inputs, results and the
// bar layers of the final trial.
void AppendReport(std::string& out, std::string_view title, const Penampang& p, const Solusi& s);

// One JSON object on one line, ended by a line feed.
void AppendJson(std::string& out, const Penampang& p, const Solusi& s);

// The result columns Mn,kondisi,c,Cc,y0,trials,status,error, each after a comma.
void AppendCsvResult(std::string& out, const Penampang& p, const Solusi& s);

inline constexpr std::string_view kCsvResultHeader = "Mn,kondisi,c,Cc,y0,trials,status,error";

}  // namespace silinder::cli
