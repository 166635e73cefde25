// SPDX-License-Identifier: MIT
#include "cli/cells.h"

#include <algorithm>
#include <limits>

#include "store/ascii.h"
#include "store/input_file.h"
#include "store/nearest.h"
#include "store/number_reading.h"

namespace silinder::cli {

// Turns a batch's header and records into section inputs. ReadHeaderLine checks and splits the
// first line, ReadHeader maps its columns to inputs, design fields, load-case columns and carried
// columns, and ReadRow then uses that map for each record. Names are compared through MatchName on
// both sides, so a header and a field name meet in the same reduced form. A header fault goes to
// the message function and yields nothing, while a row fault is returned in RowInputs::error.
std::string MatchName(std::string_view name)
{
    // Without a bracket the search gives npos and the whole name is kept. "fc [MPa]" is cut to "fc
    // " and the loop below drops the blank, leaving "fc".
    name = name.substr(0, name.find_first_of("(["));
    std::string out;
    for (char ch : name) {
        if (ch == ' ' || ch == '\t')
            continue;
        out += AsciiLower(ch);
    }
    return out;
}

std::string RowText(long long row) { return "row " + std::to_string(row); }

std::string InputList()
{
    std::string out;
    for (const Input& in : kInputs) {
        out += out.empty() ? "" : ",";
        out += in.name;
    }
    return out;
}

std::optional<HeaderLine> ReadHeaderLine(CsvReader& reader, const std::string& name, const MessageFn& message)
{
    const auto line = reader.next();
    // Tested before the other faults, so that a workbook gets its own hint and is not reported as
    // an overlong or missing header.
    if (IsWorkbook(reader.start())) {
        message(name + ": " + std::string(kWorkbookHint));
        return std::nullopt;
    }
    if (reader.tooLong()) {
        message(name + ": the header line is longer than 1 MiB; this is not a CSV file of sections");
        return std::nullopt;
    }
    if (!line || Trim(*line).empty()) {
        message(name + ": no header line");
        return std::nullopt;
    }
    // A quote the header opens and never closes would take every row into the header.
    if (reader.unterminated()) {
        message(name + ": the header line opens a quote that is never closed, so it runs to the end of the input");
        return std::nullopt;
    }
    HeaderLine header;
    header.text = *line;
    // The mark's three bytes would otherwise stay on the first name, and a first column "h" would
    // match no input.
    if (header.text.rfind("\xEF\xBB\xBF", 0) == 0)
        header.text.erase(0, 3);
    header.separator = reader.separator();
    CsvFields split;
    SplitCsv(header.text, header.separator, split);
    // A first name quoted after a byte-order mark opens its quote only once
    // the mark is gone.
    if (split.open) {
        message(name + ": the header line opens a quote that is never closed, so it runs to the end of the input");
        return std::nullopt;
    }
    // The names are copied into strings of their own, so they do not depend on the local split.
    // keys is filled in the same order: keys[i] is always the matched form of names[i], and that
    // index is also the field's index in a row.
    header.names.assign(split.fields.begin(), split.fields.end());
    for (std::string& n : header.names) {
        n = std::string(Trim(n));
        header.keys.push_back(MatchName(n));
    }
    return header;
}

std::optional<CsvHeader> ReadHeader(CsvReader& reader, const std::string& name, const MessageFn& message,
                                    std::bitset<kInputCount> optional)
{
    auto line = ReadHeaderLine(reader, name, message);
    if (!line)
        return std::nullopt;
    CsvHeader header;
    // Moves only the base part; the column maps of CsvHeader are filled below. keys refers to the
    // moved-in vector, so it must be bound after this line.
    static_cast<HeaderLine&>(header) = std::move(*line);
    const std::vector<std::string>& keys = header.keys;

    // Where the column named `key` stands, npos when nowhere; false after a
    // message when the header names it twice.
    const auto locate = [&](std::string_view key, std::size_t& at) {
        at = std::string::npos;
        const std::string wanted = MatchName(key);
        // The scan goes on after a match in order to find a second one: with the keys h, d1, h, at
        // becomes 0 and the third column is then refused.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != wanted)
                continue;
            if (at != std::string::npos) {
                message(name + ": the header names the column " + std::string(key) + " twice");
                return false;
            }
            at = i;
        }
        return true;
    };
    for (std::size_t k = 0; k < kInputCount; ++k) {
        std::size_t& column = header.column[k];
        if (!locate(kInputs[k].name, column))
            return std::nullopt;
        // A column that may be absent stays at npos, which ReadRow takes as leave to skip the
        // input and keep its NaN.
        if (column == std::string::npos && !optional.test(k)) {
            message(name + ": the header has no column " + std::string(kInputs[k].name) + " (it needs " + InputList() +
                    ")" + DidYouMean(kInputs[k].name, header.names));
            return std::nullopt;
        }
    }
    // A design field may stand under its name or its alias, but not under both. Whichever is found
    // ends up in design[k], so ReadRow needs no knowledge of aliases.
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        if (!locate(kDesignFields[k].name, header.design[k]))
            return std::nullopt;
        const DesignField& f = kDesignFields[k];
        std::size_t alias = std::string::npos;
        if (f.alias.empty())
            continue;
        if (!locate(f.alias, alias))
            return std::nullopt;
        if (alias != std::string::npos && header.design[k] != std::string::npos) {
            message(name + ": the header gives " + std::string(f.alias) + " beside " + std::string(f.name) +
                    ": they name one input, give one of them");
            return std::nullopt;
        }
        if (alias != std::string::npos)
            header.design[k] = alias;
    }
    // Collected after the aliases are settled, so that ReadRow visits only the design fields this
    // header has, in the order of kDesignFields.
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        if (header.design[k] != std::string::npos)
            header.designGiven.push_back(k);
    }
    if (auto error = LocateCaseColumns(keys, false, header.cases)) {
        message(name + ": " + *error);
        return std::nullopt;
    }
    // Whatever is no input, design field or case column is carried through. Duplicates among these
    // are not refused: the leftmost name or id becomes nameColumn, and the leftmost match fills
    // each identity field.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool input = std::find(header.column.begin(), header.column.end(), i) != header.column.end();
        const bool design = std::find(header.design.begin(), header.design.end(), i) != header.design.end();
        if (input || design || IsCaseColumn(keys[i]))
            continue;
        header.carried.push_back(i);
        if ((keys[i] == "name" || keys[i] == "id") && header.nameColumn == std::string::npos)
            header.nameColumn = i;
        for (std::size_t k = 0; k < kIdentityFields.size(); ++k) {
            if (keys[i] == kIdentityFields[k].first && header.identity[k] == std::string::npos)
                header.identity[k] = i;
        }
    }
    return header;
}

std::string WiderThanHeader(std::string_view where, const std::vector<std::string_view>& fields, std::size_t names,
                            char separator)
{
    std::string out =
        std::string(where) + " has " + std::to_string(fields.size()) + " fields, the header " + std::to_string(names);
    // A trailing separator leaves an empty cell; a decimal comma leaves none.
    if (separator != ',' ||
        std::any_of(fields.begin(), fields.end(), [](std::string_view f) { return Trim(f).empty(); }))
        return out;
    const auto digits = [](std::string_view s) {
        s = Trim(s);
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The bound i + 1 keeps the pair within the row. Under a three-column header, "62,5,10,400"
    // gives four fields, and 62 beside 5 is enough to add the hint. A sign or a point in a cell
    // keeps it from counting as digits.
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        if (digits(fields[i]) && digits(fields[i + 1]))
            return out + " (a decimal comma, such as 62,5, makes two cells of one number in a comma-separated file: "
                         "write 62.5, or separate the columns with semicolons)";
    }
    return out;
}

RowInputs ReadRow(const CsvHeader& header, const Record& rec, long long row, const GivenDesign& defaults, Penampang& p)
{
    RowInputs out;
    // Cleared first so that p keeps nothing from an earlier use: after an error, the inputs not
    // yet read are NaN.
    for (std::size_t k = 0; k < kInputCount; ++k)
        InputValue(p, k) = std::numeric_limits<double>::quiet_NaN();
    // These two faults and the width come first, since the cells of such a record cannot be
    // matched to their columns. They return before any design cell is read.
    if (rec.tooLong) {
        out.error = RowText(row) + " is longer than 1 MiB; the rest of the input is not read";
        return out;
    }
    if (rec.unterminated) {
        out.error = RowText(row) + ": a quoted field is not closed";
        return out;
    }
    // Only a wider row is refused here. A shorter one goes on: a missing input is an error below,
    // and a missing design cell counts as blank.
    if (rec.fields.size() > header.names.size()) {
        out.error = WiderThanHeader(RowText(row), rec.fields, header.names.size(), header.separator);
        return out;
    }
    // In a file separated by semicolons or tabs, 62,5 can only be a decimal comma.
    const char decimal = header.separator == ',' ? '.' : ',';
    // The design cells over the options: the first that is no value is the row's error.
    const auto readDesign = [&]() -> std::optional<std::string> {
        // Starts again from the command line's values, so a blank cell keeps the option and a
        // filled one replaces it for this row alone.
        out.design = defaults;
        for (const std::size_t k : header.designGiven) {
            const std::size_t i = header.design[k];
            const std::string_view text = i < rec.fields.size() ? Trim(rec.fields[i]) : std::string_view();
            if (text.empty())
                continue;
            if (auto why = SetDesignField(out.design.values, kDesignFields[k], text, decimal))
                return RowText(row) + ", " + std::string(kDesignFields[k].name) + ": " + *why;
            // Marks the field as given by this row, beside those already marked in defaults.
            out.design.given.set(k);
        }
        return std::nullopt;
    };
    // A row whose inputs cannot be read still echoes the design cells it gives.
    const auto fail = [&](std::string error) {
        // Its own error is dropped: the input's fault is the one reported. Design cells before a
        // bad one are still kept.
        readDesign();
        out.error = std::move(error);
        return out;
    };
    // Inputs are read in the order of kInputs, not of the columns, so that order decides which of
    // several bad cells is named. Inputs read before the fault keep their values in p.
    for (std::size_t k = 0; k < kInputCount; ++k) {
        const std::string_view column = kInputs[k].name;
        if (header.column[k] == std::string::npos)
            continue;  // an input the header may leave out
        if (header.column[k] >= rec.fields.size())
            return fail(RowText(row) + ": no value for " + std::string(column));
        const std::string_view cell = rec.fields[header.column[k]];
        // A blank cell is no number: it is told apart only where none was read.
        const std::optional<double> value = ParseNumber(cell, decimal);
        if (!value && Trim(cell).empty())
            return fail(RowText(row) + ", " + std::string(column) + ": the cell is empty");
        if (!value)
            return fail(RowText(row) + ", " + std::string(column) + ": " + NotANumber(cell, decimal));
        InputValue(p, k) = *value;
    }
    if (auto error = readDesign()) {
        out.error = std::move(*error);
        return out;
    }
    // The row's own load case: its N as Pu, its moments, its case's name.
    std::string error;
    out.loads = ReadCase(rec.fields, header.cases, decimal, row, error);
    if (!error.empty()) {
        out.error = error;
        return out;
    }
    if (out.loads) {
        // A case's every column needs its number: an empty Pu is no 0.
        constexpr std::size_t kN = 0;
        // ReadRow looks up N by its index; a reordered kDesignFields stops the build here instead
        // of taking another field as Pu.
        static_assert(kDesignFields[kN].name == "N");
        const std::size_t at = header.design[kN];
        // Only an N column that is present but blank is refused. Without the column, N comes from
        // the defaults. The message uses the header's own wording, which may be the alias.
        if (at != std::string::npos && (at >= rec.fields.size() || Trim(rec.fields[at]).empty())) {
            out.error = RowText(row) + ", " + header.names[at] + ": the cell is empty";
            return out;
        }
        // Taken after the design cells are read, so a row's N has already replaced the option's.
        // With N given as 800 on the command line and 950 in the cell, Pu is 950.
        out.loads->Pu = out.design.values.N;
        if (out.loads->name.empty())
            out.loads->name = RowText(row);
    }
    return out;
}

}  // namespace silinder::cli
