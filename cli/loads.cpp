// SPDX-License-Identifier: MIT
#include "cli/loads.h"

#include <algorithm>
#include <unordered_map>

#include "cli/cells.h"
#include "cli/system.h"
#include "store/csv.h"
#include "store/input_file.h"
#include "store/number_reading.h"

namespace silinder::cli {
namespace {

// The names a case column is known by, as the header's names are matched.
struct Name {
    // Compared exactly with the header's keys, hence in lower case; the spelling serves the
    // messages.
    std::string_view key;
    std::size_t CaseColumns::*member;
    std::string_view spelling;  // as the help and the messages write it
};
constexpr Name kNames[] = {
    {"pu", &CaseColumns::Pu, "Pu"},    {"mu", &CaseColumns::Mu, "Mu"}, {"mux", &CaseColumns::Mux, "Mux"},
    {"muy", &CaseColumns::Muy, "Muy"}, {"m1", &CaseColumns::M1, "M1"}, {"case", &CaseColumns::name, "case"},
};

}  // namespace

bool IsCaseColumn(std::string_view key)
{
    // Pu is left out, as it counts as a case column just where LocateCaseColumns is called with
    // withPu.
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const Name& n) { return n.key == key && n.key != "pu"; });
}

std::optional<std::string> LocateCaseColumns(const std::vector<std::string>& keys, bool withPu, CaseColumns& out)
{
    // Every column starts out as npos, which means absent both here and in ReadCase.
    out = {};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (const Name& n : kNames) {
            const bool pu = n.key == "pu";
            if (pu && !withPu)
                continue;
            // With withPu, "n" is another name for Pu, so a header with both "pu" and "n" is
            // refused as naming Pu twice.
            if (keys[i] != n.key && !(pu && keys[i] == "n"))
                continue;
            std::size_t& at = out.*n.member;
            if (at != std::string::npos)
                return "the header names the column " + std::string(n.spelling) + " twice";
            at = i;
        }
    }
    // ReadCase puts both Mu and Mux into lc.Mux, so with both columns one would overwrite the
    // other.
    if (out.Mu != std::string::npos && (out.Mux != std::string::npos || out.Muy != std::string::npos))
        return std::string("the header gives Mu beside Mux or Muy: give the resultant or its parts");
    return std::nullopt;
}

std::optional<LoadCase> ReadCase(const std::vector<std::string_view>& fields, const CaseColumns& columns, char decimal,
                                 long long row, std::string& error)
{
    // An absent column is npos, which is never below the size, so it reads as empty, just like a
    // cell missing from a short row.
    const auto cell = [&](std::size_t i) { return i < fields.size() ? Trim(fields[i]) : std::string_view(); };
    // A row of the sections has a case where it gives a moment; a row of a
    // loads file is one. Either way every column of the case then needs its
    // number: an empty cell is never read as 0.
    const bool loadsFile = columns.Pu != std::string::npos;
    // Returns nothing with `error` untouched: the row has no case. The later returns of nothing
    // set `error`, and that is how a caller tells the two apart.
    if (!loadsFile && cell(columns.Mu).empty() && cell(columns.Mux).empty() && cell(columns.Muy).empty())
        return std::nullopt;
    // An absent column passes and leaves its value as it was; a column that is present must hold a
    // finite number.
    const auto number = [&](std::size_t i, std::string_view name, double& into) {
        if (i == std::string::npos)
            return true;
        const std::string_view text = cell(i);
        if (text.empty()) {
            error = RowText(row) + ", " + std::string(name) + ": the cell is empty";
            return false;
        }
        const auto v = ParseNumber(text, decimal);
        if (!v || !std::isfinite(*v)) {
            error = RowText(row) + ", " + std::string(name) + ": " + Quoted(text) + " is not a number";
            // With the period as decimal separator "1,5" does not parse, so the message says which
            // separator is expected.
            if (decimal == '.' && text.find(',') != std::string_view::npos)
                error += " (the decimal separator is the period)";
            return false;
        }
        into = *v;
        return true;
    };
    LoadCase lc;
    // Stops at the first bad cell, so `error` names one column. A single resultant Mu is stored as
    // Mux, with Muy left at its default.
    if (!number(columns.Pu, "Pu", lc.Pu) || !number(columns.Mu, "Mu", lc.Mux) || !number(columns.Mux, "Mux", lc.Mux) ||
        !number(columns.Muy, "Muy", lc.Muy))
        return std::nullopt;
    // M1 may be empty in any row: it then stays unset, which is not the same as 0.
    if (!cell(columns.M1).empty()) {
        double m1 = 0;
        if (!number(columns.M1, "M1", m1))
            return std::nullopt;
        lc.M1 = m1;
    }
    // May be empty; Loads::Read then names the case after its row.
    lc.name = std::string(cell(columns.name));
    return lc;
}

LoadCase OptionsCase(const CaseOptions& options, double Pu)
{
    // Mu takes the place of Mux where given, as in ReadCase; a moment that was not given counts as
    // 0, while M1 is passed on unset.
    return {"command line", Pu, options.Mu.value_or(options.Mux.value_or(0)), options.Muy.value_or(0), options.M1};
}

std::optional<Loads> Loads::Read(const std::string& path, const MessageFn& message)
{
    OpenedFile opened = OpenForReading(path);
    if (!opened.file) {
        ReadResult failed;
        failed.status = opened.status;
        failed.detail = opened.detail;
        message("--loads " + failed.messageFor(path));
        return std::nullopt;
    }
    // Owns the file from here on, so every return below closes it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, &std::fclose);
    CsvReader reader(file.get());
    const auto header = ReadHeaderLine(reader, path, message);
    if (!header)
        return std::nullopt;
    CaseColumns columns;
    // A fault in the header ends the read, since no row could be placed; faults in the rows are
    // gathered in errors_ and reading goes on.
    if (auto error = LocateCaseColumns(header->keys, true, columns)) {
        message(path + ": " + *error);
        return std::nullopt;
    }
    const auto section = std::find(header->keys.begin(), header->keys.end(), "section");
    // LocateCaseColumns does not know the section column, so a second one is looked for here.
    if (section != header->keys.end() && std::find(section + 1, header->keys.end(), "section") != header->keys.end()) {
        message(path + ": the header names the column section twice");
        return std::nullopt;
    }
    if (section == header->keys.end() || columns.Pu == std::string::npos || !columns.anyMoment()) {
        message(path + ": a loads file names its columns section, case, Pu, and Mu or Mux and Muy (M1 optional)");
        return std::nullopt;
    }
    const std::size_t sectionColumn = static_cast<std::size_t>(section - header->keys.begin());
    Loads loads;
    loads.path = path;
    // The header's separator settles the decimal sign: fields parted by commas use the period,
    // others the comma, as in "A;C1;250,5".
    const char decimal = header->separator == ',' ? '.' : ',';
    // Kept outside the loop so that each row reuses it.
    CsvFields split;
    // The cases of a section with many so far, by name: a case named twice
    // is found at once however many there are. Each such section has a table
    // of its cases' places, open addressing by the name's hash (a place + 1;
    // 0 free), kept at most half full: 8 bytes a case, where a node-based map
    // took some 50.
    constexpr std::size_t kLookedAt = 64;
    // Runs parallel to cases_, one table a section, empty until the section reaches kLookedAt
    // cases.
    std::vector<std::vector<std::uint32_t>> named;
    const std::hash<std::string> hash;
    const auto placeOf = [&](const std::vector<std::uint32_t>& table, const std::vector<LoadCase>& cases,
                             const std::string& name) {
        // The mask works as a remainder only because the size is a power of two. The probe has no
        // other end than a match or a free slot, so the table must never be full.
        const std::size_t mask = table.size() - 1;
        for (std::size_t at = hash(name) & mask;; at = (at + 1) & mask) {
            if (table[at] == 0 || cases[table[at] - 1].name == name)
                return at;
        }
    };
    // Rebuilds the table from the cases already stored, with at least 4 slots each. At 64 cases it
    // gets 256 slots; the next rebuild comes at 128 cases, as 2 * 129 is over 256, and gives 512.
    const auto rehash = [&](std::vector<std::uint32_t>& table, const std::vector<LoadCase>& cases) {
        std::size_t size = 1;
        while (size < 4 * cases.size())
            size *= 2;
        table.assign(size, 0);
        for (std::size_t i = 0; i < cases.size(); ++i)
            table[placeOf(table, cases, cases[i].name)] = static_cast<std::uint32_t>(i + 1);
    };
    // The header is row 1, so the first row read below is row 2. Blank rows are skipped but
    // counted, which keeps the numbers in the messages in step with the file.
    long long row = 1;
    while (const auto text = reader.next()) {
        ++row;
        if (!reader.tooLong() && Trim(*text).empty())
            continue;
        const auto where = [&] { return path + " " + RowText(row); };
        if (reader.tooLong() || reader.unterminated()) {
            // After a row that is too long the reading stops, but what was read before it is kept.
            loads.errors_.push_back(where() +
                                    (reader.tooLong() ? " is longer than 1 MiB" : ": a quoted field is not closed"));
            if (reader.tooLong())
                break;
            continue;
        }
        SplitCsv(*text, header->separator, split);
        // A row may be shorter than the header, its missing cells then reading as empty; a longer
        // one has values with no column to belong to.
        if (split.fields.size() > header->names.size()) {
            loads.errors_.push_back(WiderThanHeader(where(), split.fields, header->names.size(), header->separator));
            continue;
        }
        const std::string key(sectionColumn < split.fields.size() ? Trim(split.fields[sectionColumn]) : "");
        if (key.empty()) {
            loads.errors_.push_back(where() + ", section: the cell is empty");
            continue;
        }
        std::string error;
        // The header was found to have Pu, so here a missing result always comes with an error
        // text.
        auto lc = ReadCase(split.fields, columns, decimal, row, error);
        if (!lc) {
            loads.errors_.push_back(path + " " + error);
            continue;
        }
        // Row names differ from one another, but a case may be given such a name by hand, so these
        // go through the check for duplicates as well.
        if (lc->name.empty())
            lc->name = RowText(row);
        // A new section gets the next free place. Its entries in cases_, rows_, firstRow_ and
        // keys_ are added further down, so until then that place must not be read.
        const auto [at, added] = loads.index_.try_emplace(key, loads.cases_.size());
        if (added)
            named.emplace_back();
        // One name a case of a section, so that the governing case is one:
        // among a few cases found by looking at each, among many by their names.
        static const std::vector<LoadCase> kNone;
        // A new section has no entry in cases_ yet, so an empty list stands in; that also means it
        // can't be turned away as a duplicate, which keeps all the lists the same length.
        const std::vector<LoadCase>& cases = added ? kNone : loads.cases_[at->second];
        // The row of the earlier case with this name, or 0 for none, since no case can be in row
        // 0.
        long long twice = 0;
        if (cases.size() < kLookedAt) {
            const auto same =
                std::find_if(cases.begin(), cases.end(), [&](const LoadCase& c) { return c.name == lc->name; });
            twice = same != cases.end() ? loads.rows_[at->second][static_cast<std::size_t>(same - cases.begin())] : 0;
        } else {
            auto& table = named[at->second];
            // Room is made before the search, counting the case about to be added. The first time
            // the table is empty, so this also builds it.
            if (2 * (cases.size() + 1) > table.size())
                rehash(table, cases);
            const std::size_t place = placeOf(table, cases, lc->name);
            if (table[place] != 0)
                twice = loads.rows_[at->second][table[place] - 1];
            else if (cases.size() < std::numeric_limits<std::uint32_t>::max())
                table[place] = static_cast<std::uint32_t>(cases.size() + 1);
        }
        if (twice != 0) {
            loads.errors_.push_back(where() + ", case: " + Quoted(lc->name) + " is already a case of " + Quoted(key) +
                                    " (" + RowText(twice) + ")");
            continue;
        }
        if (added) {
            loads.cases_.emplace_back();
            loads.rows_.emplace_back();
            loads.firstRow_.push_back(row);
            loads.keys_.push_back(key);
        }
        loads.cases_[at->second].push_back(std::move(*lc));
        loads.rows_[at->second].push_back(row);
    }
    // A read error part-way throws away all the cases, so that a section is not checked on half of
    // its loads.
    if (reader.failed()) {
        message("cannot read " + path + ": " + ErrorText(errno));
        return std::nullopt;
    }
    // Counted by the drawing processes too.
    loads.found_ = SharedCounters(loads.keys_.size());
    // Rows with faults do not make this fail: they are left in errors_ beside the cases that were
    // read.
    return loads;
}

std::span<const LoadCase> Loads::casesOf(std::initializer_list<std::string_view> keys,
                                         std::vector<LoadCase>& merged) const
{
    // The cases of every key the section is known by, in the file's order.
    std::vector<std::size_t> seen;
    // Two keys that lead to the same section count once, both for the cases and for found_.
    for (const std::string_view key : keys) {
        const auto it = index_.find(std::string(key));
        if (it == index_.end() || std::find(seen.begin(), seen.end(), it->second) != seen.end())
            continue;
        seen.push_back(it->second);
        ++found_[it->second];
    }
    if (seen.empty())
        return {};
    // The usual case copies nothing: the span views cases_ and holds while this object does, and
    // `merged` is left alone.
    if (seen.size() == 1)
        return cases_[seen.front()];
    // Each row gives at most one case, so the row numbers differ and the order is settled. Rows 2
    // and 5 under one key and 3 under another come out as 2, 3, 5.
    std::vector<std::pair<long long, const LoadCase*>> rows;
    for (const std::size_t k : seen) {
        for (std::size_t i = 0; i < cases_[k].size(); ++i)
            rows.push_back({rows_[k][i], &cases_[k][i]});
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    merged.clear();
    merged.reserve(rows.size());
    for (const auto& [row, c] : rows)
        merged.push_back(*c);
    // This span views the caller's vector, which must outlive it unchanged.
    return merged;
}

std::vector<std::string> Loads::unmatched(const std::vector<std::string>& files) const
{
    // A file's section is its name as given or without its folder, with its extension.
    const auto fileHint = [&](const std::string& key) -> std::string {
        // Looks for a key that is a file's name short of its extension, such as "C1" for
        // "in/C1.txt", and offers the first match. A name that starts with its only dot has no
        // stem to compare.
        for (const std::string& file : files) {
            const std::string base = file.substr(file.find_last_of('/') + 1);
            const auto dot = base.find_last_of('.');
            if (dot != std::string::npos && dot > 0 && base.substr(0, dot) == key)
                return "; did you mean " + base + "? a file's section is its name with its extension";
        }
        return {};
    };
    std::vector<std::string> out;
    // Relies on the counts casesOf has made, so it tells the truth only once every section has
    // been looked up.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const std::string cases = std::to_string(cases_[i].size()) + (cases_[i].size() == 1 ? " case" : " cases");
        const std::string where = path + " " + RowText(firstRow_[i]) + ", section: " + Quoted(keys_[i]);
        if (found_[i] == 0)
            out.push_back(where + " is no section of the input (" + cases + ")" + fileHint(keys_[i]));
        else if (found_[i] > 1)
            out.push_back(where + " names " + std::to_string(found_[i].load()) +
                          " sections of the input (by a name and by a row number) and was checked on each (" + cases +
                          "); give each section a name of its own");
    }
    return out;
}

}  // namespace silinder::cli
