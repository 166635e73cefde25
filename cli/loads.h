// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/result.h"
#include "cli/options.h"

// Load cases: read from a loads file, from a sections row's own columns, or
// from the options, and matched to their sections.
namespace silinder::cli {

// Where the columns of a load case stand in a header; npos where absent.
struct CaseColumns {
    std::size_t Pu = std::string::npos, Mu = std::string::npos, Mux = std::string::npos, Muy = std::string::npos,
                M1 = std::string::npos, name = std::string::npos;
    bool anyMoment() const { return Mu != std::string::npos || Mux != std::string::npos || Muy != std::string::npos; }
};

// The case columns among the header's names as they are matched (lower
// case, no blanks, no unit): Mu, Mux, Muy, M1 and case, and Pu (N in a
// loads file) where `withPu`. The error names a column given twice, or
// Mu beside Mux or Muy.
std::optional<std::string> LocateCaseColumns(const std::vector<std::string>& keys, bool withPu, CaseColumns& out);

// Whether a matched header name is one of a load case's.
bool IsCaseColumn(std::string_view key);

// A case from a record's cells: a loads file's row (its columns include
// Pu) always is one; a sections row is one where it gives a moment. Every
// column of a case needs a number, M1 and the name excepted; the error names
// the row, the column and the text.
std::optional<LoadCase> ReadCase(const std::vector<std::string_view>& fields, const CaseColumns& columns, char decimal,
                                 long long row, std::string& error);

// The case --Mu, or --Mux and --Muy, give with the section's N as Pu.
LoadCase OptionsCase(const CaseOptions& options, double Pu);

// A loads file, read whole before the sections: each case under the key of
// its section (the sections' name or id, a row number, or a file's name).
class Loads {
public:
    // Nothing, after a message, when the file cannot be read as a table of cases.
    static std::optional<Loads> Read(const std::string& path, const MessageFn& message);

    // The cases of the section known by any of `keys`, in the file's order;
    // the keys are marked as found. Where one key has cases, they are the
    // loads' own, not copied (a section of a million cases holds them once);
    // the cases of two keys are merged into `merged`, which keeps them.
    std::span<const LoadCase> casesOf(std::initializer_list<std::string_view> keys,
                                      std::vector<LoadCase>& merged) const;

    // The rows that could not be read, and those whose section was never
    // found or named more than one section (the name of one, the row number
    // of another), each as a message that names its row; a key that is one
    // of `files` without its extension gets that hint.
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::string> unmatched(const std::vector<std::string>& files = {}) const;

    std::string path;

private:
    std::unordered_map<std::string, std::size_t> index_;
    // Each key's cases and the rows they were read from, in the file's order.
    std::vector<std::vector<LoadCase>> cases_;
    std::vector<std::vector<long long>> rows_;
    std::vector<long long> firstRow_;  // of each key, for a message
    std::vector<std::string> keys_;
    std::shared_ptr<std::atomic<int>[]> found_;  // how many sections each key named
    std::vector<std::string> errors_;
};

}  // namespace silinder::cli
