// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "analysis/result.h"

namespace silinder::cli {

// The table of load cases (--cases FILE): one CSV row a case, under the
// names of CaseTableHeader, each row led by its section's key.
std::string CaseTableHeader();
void AppendCaseRows(std::string& out, std::string_view section, const SectionResult& r);
// One case's row.
void AppendCaseRow(std::string& out, std::string_view section, const CaseResult& c);
// A row for a case that could not be read or matched: its error only.
void AppendCaseError(std::string& out, std::string_view section, std::string_view name, std::string_view error);

// The cases of a section as a JSON array.
void AppendCasesJson(std::string& out, const SectionResult& r);
// One case's object of that array.
void AppendCaseJson(std::string& out, const CaseResult& c, bool governing);

}  // namespace silinder::cli
