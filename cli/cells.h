// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/penampang.h"
#include "cli/loads.h"
#include "cli/options.h"
#include "store/csv.h"
#include "store/field_text.h"

// Reading a batch: its header, and each row's cells into a section's inputs.
namespace silinder::cli {

// A header line as read: its separator and its names, as given and as matched.
struct HeaderLine {
    std::string text;  // as read, without a byte-order mark
    char separator = ',';
    std::vector<std::string> names;  // every field, trimmed
    std::vector<std::string> keys;   // the same as they are matched: lower case, no blanks, no unit
};

// Reads a table's header line, and sets the reader's separator to its own;
// nothing, after a message, where there is none or the input is no CSV.
std::optional<HeaderLine> ReadHeaderLine(CsvReader& reader, const std::string& name, const MessageFn& message);

// A header name as it is matched: without case, blanks, or a unit after it
// in parentheses or brackets ("H (mm)", "fc [MPa]", " Nbar ").
std::string MatchName(std::string_view name);

// The header of a batch: where each input stands, the columns of a load
// case the rows may give, and the columns carried through.
struct CsvHeader : HeaderLine {
    std::array<std::size_t, kInputCount> column{};        // of each of kInputs
    std::array<std::size_t, kDesignFieldCount> design{};  // of each of kDesignFields, npos where absent
    std::vector<std::size_t> designGiven;                 // the fields of kDesignFields the header has
    CaseColumns cases;
    std::vector<std::size_t> carried;
    std::size_t nameColumn = std::string::npos;  // a carried `name` or `id` column
    // Carried columns that fill a sheet's title block, npos where absent.
    std::array<std::size_t, kIdentityFields.size()> identity = [] {
        std::array<std::size_t, kIdentityFields.size()> none;
        none.fill(std::string::npos);
        return none;
    }();
};

// Reads the header line; nothing, after a message, when it is not one of a
// CSV file of sections.
// The inputs in `optional` may be absent from the header (a design search
// chooses them); their values are then NaN.
std::optional<CsvHeader> ReadHeader(CsvReader& reader, const std::string& name, const MessageFn& message,
                                    std::bitset<kInputCount> optional = {});

// One record of the batch as it was read.
// What is wrong with a row wider than its header, after `where` ("row 5"):
// the counts, and in a comma-separated file without an empty cell, where two
// neighbouring cells are whole numbers, that a decimal comma may have made
// two cells of one number.
std::string WiderThanHeader(std::string_view where, const std::vector<std::string_view>& fields, std::size_t names,
                            char separator);

struct Record {
    std::string_view text;
    const std::vector<std::string_view>& fields;
    bool unterminated;
    bool tooLong;
};

// A row's inputs: the seven into `p` (NaN where a cell was not read), the
// design cells over the command line's `defaults`. The error names the row,
// and the column and the text where a cell is at fault.
struct RowInputs {
    GivenDesign design;
    std::optional<LoadCase> loads;  // the row's own case, where it gives a moment
    std::string error;
    bool ok() const { return error.empty(); }
};
RowInputs ReadRow(const CsvHeader& header, const Record& rec, long long row, const GivenDesign& defaults, Penampang& p);

// "row N", for a message.
std::string RowText(long long row);

// The input names, comma-separated: "h,d1,t,nbar,dbar,fy,fc".
std::string InputList();

}  // namespace silinder::cli
