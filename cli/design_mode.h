// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_search.h"
#include "analysis/result.h"
#include "analysis/section_job.h"
#include "cli/cells.h"

// Design mode: the lightest arrangement of bars for each section, written as
// ordinary sections rows that can be checked again.
namespace silinder::cli {

// The section's columns of a batch's design rows, so that a row checks again
// as the section it was designed for: `name`, the window's inputs and the
// design inputs a design sets, every other design input the header or the
// options give, then the row's own case and the columns the header carries,
// as they were read.
struct DesignColumns {
    std::vector<std::string_view> fields;  // by their names in the tables of inputs
    std::vector<std::size_t> carried;      // of the header's fields
    std::vector<std::string> carriedNames;
};
DesignColumns DesignColumnsOf(const CsvHeader* header, const GivenDesign& options);

// The header of design rows: the section's columns, then what the search found.
std::string DesignCsvHeader(const DesignColumns& columns, char separator);

// The rows of one section's search: the chosen arrangement (rank 1) and the
// alternatives, or one row that says that nothing passes, with the nearest
// arrangement, its ratio and what bound it, or why the search could not run.
// `fields` are the row's cells as read, for the carried columns.
void AppendDesignRows(std::string& out, std::string_view name, const DesignInput& section, const DesignOutcome& o,
                      const DesignColumns& columns, const std::vector<std::string_view>& fields, char separator);

// The text report of one section's search.
void AppendDesignReport(std::string& out, std::string_view title, const DesignInput& section, const DesignOutcome& o);

// A progress line for one long search on standard error, where `enabled`:
// after a second, five times a second, the arrangements checked of the
// space; gone when the object is.
class DesignProgress {
public:
    DesignProgress(std::string name, bool enabled);
    ~DesignProgress();
    DesignProgress(const DesignProgress&) = delete;
    DesignProgress& operator=(const DesignProgress&) = delete;
    // For the space's `proceed`: it never stops the search.
    std::function<bool(long long checked, long long arrangements)> proceed();
    // The line gone, before anything else is written.
    void clear();

private:
    std::string name_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_, last_{};
};

}  // namespace silinder::cli
