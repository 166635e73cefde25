// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <cerrno>
#include <span>
#include <utility>
#include <vector>

#include "analysis/design.h"
#include "analysis/section_job.h"
#include "cli/case_table.h"
#include "cli/cells.h"
#include "cli/columns.h"
#include "cli/design_mode.h"
#include "cli/diagram.h"
#include "cli/drawing_processes.h"
#include "cli/hinge.h"
#include "cli/pool.h"
#include "cli/sheet_names.h"
#include "cli/system.h"
#include "store/csv.h"
#include "store/input_file.h"

namespace silinder::cli {
namespace {

// The record as read, then its results under the result columns.
void writeCsvRow(std::string& out, const CsvHeader& header, const Record& rec, const SectionResult& r)
{
    const char sep = header.separator;
    const std::size_t width = header.names.size();
    if (rec.tooLong) {
        out.append(width - 1, sep);
    } else if (rec.fields.size() > width) {
        // The fields the header has room for, so the results stay under their names.
        for (std::size_t i = 0; i < width; ++i) {
            if (i > 0)
                out += sep;
            AppendCsvField(out, rec.fields[i], sep);
        }
    } else {
        out += rec.text;
        // Close an open quote, or the results would be read as part of it.
        if (rec.unterminated)
            out += '"';
        // A short row gets empty fields, so the results stay under their header.
        out.append(width - rec.fields.size(), sep);
    }
    AppendCsvResult(out, r, sep);
    out += '\n';
}

void writeJsonRow(std::string& out, const CsvHeader& header, const Record& rec, const SectionResult& r,
                  std::vector<Carried>& carried, const std::function<void(std::string&)>& cases = nullptr)
{
    carried.clear();
    for (const std::size_t i : header.carried) {
        const bool has = !rec.tooLong && i < rec.fields.size();
        carried.push_back({header.names[i], has ? std::string_view(rec.fields[i]) : std::string_view()});
    }
    AppendJson(out, r, carried, cases);
}

// The cases of a section JSON keeps whole; beyond them it checks them again
// as it writes them rather than hold them all.
constexpr std::size_t kKeptCases = 10000;

// The row's own name: its name or id column's cell, empty where it has none.
std::string_view rowName(const CsvHeader& header, const Record& rec)
{
    const std::size_t i = header.nameColumn;
    return i < rec.fields.size() ? Trim(rec.fields[i]) : std::string_view();
}

// The name of a row's sheet: its name where it has one, else "row-N".
std::string sheetName(const CsvHeader& header, const Record& rec, long long row)
{
    const std::string_view name = rowName(header, rec);
    return name.empty() ? "row-" + std::to_string(row) : FileNameFor(name);
}

// What one record gives: its output text and its message, if any.
class RowWork : public RecordWorker {
public:
    RowWork(const CsvHeader& header, const std::string& name, const Options& options, Drawings* drawings,
            const Loads* loads)
        : header_(header)
        , name_(name)
        , options_(options)
        , drawings_(drawings)
        , loads_(loads)
    {
        if (options.run == Run::design)
            designColumns_ = DesignColumnsOf(&header, options.design);
    }

    Said process(const RecordJob& job, std::string& out, std::string& side) override
    {
        record_ = job.record;
        Said said = processRecord(job, out, side);
        // Every record gives its turn at the sheets' names on, drawn or not.
        if (drawings_)
            drawings_->done(job.record);
        return said;
    }

private:
    Said processRecord(const RecordJob& job, std::string& out, std::string& side)
    {
        if (job.tooLong)
            split_.fields.clear();
        else
            SplitCsv(job.text, header_.separator, split_);
        const Record rec{job.text, split_.fields, job.unterminated, job.tooLong};
        // A fresh record for the row; its collapse condition keeps its room,
        // so that setting it allocates nothing.
        std::string kondisi = std::move(section_.kondisi);
        section_ = Penampang{};
        kondisi.clear();
        section_.kondisi = std::move(kondisi);
        Penampang& p = section_;
        const RowInputs in = ReadRow(header_, rec, job.row, options_.design, p);
        switch (options_.run) {
        case Run::diagram:
            return diagram(in, p, rec, job.row, out);
        case Run::hinge:
            return hinge(in, p, rec, job.row, out);
        case Run::design:
            return design(in, p, rec, job.row, out, side);
        case Run::check:
            break;
        }

        const std::string_view name = rowName(header_, rec);
        // The row's number names it where no name or id column does.
        const std::string number = name.empty() ? std::to_string(job.row) : std::string();
        // The row's cases. Only JSON and the sheets print every case: the
        // others keep the governing one alone, and so does JSON where the
        // cases are too many to keep, checking them again as it writes them.
        const std::span<const LoadCase> cases = casesOf(in, name, job.row, mine_);
        const bool keep = drawings_ || (options_.json && cases.size() <= kKeptCases);
        const CheckRun run{.weakest = options_.weakest || drawings_ != nullptr,
                           .direction = options_.cases.direction,
                           .rayRatio = rayRatio()};
        // Computed in place where the row can be: no result moved.
        SectionResult r = !in.ok() ? SectionResult{}
                          : keep   ? RunCheck(p, in.design, cases, run)
                                   : ComputeSection(p, in.design, run.weakest);
        const std::string_view section = name.empty() ? std::string_view(number) : name;
        const bool table = !options_.cases.table.empty();
        if (!in.ok()) {
            r.input = DesignInputOf(p, in.design.values);
            r.error = in.error;
        }
        // The cases of a row that could not be computed are unchecked, and say why.
        std::span<const LoadCase> folded;
        if (!cases.empty() && keep) {
            if (!in.ok())
                CheckSectionCases(r, cases, run.direction, run.rayRatio);
            if (table)
                AppendCaseRows(side, section, r);
        } else if (!cases.empty()) {
            // What the cases were checked on, for that second pass.
            if (options_.json)
                basis_.ok = r.ok, basis_.error = r.error, basis_.input = r.input;
            folded = cases;
            CheckSectionCasesFolded(r, cases, run.direction, run.rayRatio, [&](const CaseResult& c) {
                if (!table)
                    return;
                AppendCaseRow(side, section, c);
                if (side.size() > kSpillBytes)
                    job.spillNow();
            });
        }
        if (in.ok()) {
            if (!r.passes()) {
                r.error = RowText(job.row) + ": " + r.error;
            }
            if (r.ok && drawings_) {
                if (auto error = drawings_->draw(record_, sheetName(header_, rec, job.row), name_, r, RowText(job.row),
                                                 identityOf(header_, rec))) {
                    r.ok = false;
                    r.error = RowText(job.row) + ": " + *error;
                }
            }
        }
        if (options_.json && r.foldedCases > 0 && !folded.empty()) {
            writeJsonRow(out, header_, rec, r, carried_, [&](std::string& o) {
                o += '[';
                std::size_t i = 0;
                CheckEachCase(basis_, folded, options_.cases.direction, rayRatio(), [&](const CaseResult& c) {
                    o += i > 0 ? "," : "";
                    AppendCaseJson(o, c, i == r.foldedGoverning);
                    ++i;
                    if (o.size() > kSpillBytes)
                        job.spillNow();
                });
                o += ']';
            });
        } else if (options_.json) {
            writeJsonRow(out, header_, rec, r, carried_);
        } else {
            writeCsvRow(out, header_, rec, r);
        }
        if (r.passes())
            return {};
        return {r.error, FailureStatus(r)};
    }

    // Only the case table and JSON print the ray's ratio.
    bool rayRatio() const { return options_.json || !options_.cases.table.empty(); }

    // The row's own case, then those the loads file gives its name or its row number.
    // Where the row has no case of its own, the loads' own cases, not copied;
    // otherwise they are gathered in `mine`.
    std::span<const LoadCase> casesOf(const RowInputs& in, std::string_view name, long long row,
                                      std::vector<LoadCase>& mine) const
    {
        mine.clear();
        if (in.loads)
            mine.push_back(*in.loads);
        else if (const CaseOptions& c = options_.cases; c.anyMoment())
            mine.push_back(OptionsCase(c, in.design.values.N));
        if (!loads_)
            return mine;
        // Alone, the loads' cases are returned as they are, merged into `mine` where two keys give some.
        if (mine.empty())
            return loads_->casesOf({name, std::to_string(row)}, mine);
        std::vector<LoadCase> merged;
        const std::span<const LoadCase> more = loads_->casesOf({name, std::to_string(row)}, merged);
        mine.insert(mine.end(), more.begin(), more.end());
        return mine;
    }

    // Design mode: the lightest arrangement that carries the row's cases.
    Said design(const RowInputs& in, const Penampang& p, const Record& rec, long long row, std::string& out,
                std::string& side)
    {
        const std::string_view name = rowName(header_, rec);
        const std::string key = name.empty() ? std::to_string(row) : std::string(name);
        const char sep = header_.separator;
        if (!in.ok()) {
            DesignOutcome failed;
            failed.error = in.error;
            AppendDesignRows(out, key, DesignInputOf(p, in.design.values), failed, designColumns_, rec.fields, sep);
            return {in.error, kExitFailed};
        }
        const DesignInput section = DesignInputOf(p, in.design.values);
        const std::span<const LoadCase> cases = casesOf(in, name, row, mine_);
        // The chosen section once, for both its case rows and its sheet.
        const bool table = !options_.cases.table.empty();
        DesignRun run =
            RunDesign(section, cases, options_.search.space, options_.cases.direction, table || drawings_ != nullptr);
        DesignOutcome& o = run.outcome;
        if (table)
            AppendCaseRows(side, key, run.result);
        if (!o.error.empty())
            o.error = RowText(row) + ": " + o.error;
        AppendDesignRows(out, key, section, o, designColumns_, rec.fields, sep);
        if (!o.found) {
            // An error names its row already.
            return o.error.empty() ? Said{RowText(row) + ": " + DesignMessage(o), kExitChecks}
                                   : Said{o.error, kExitFailed};
        }
        if (drawings_) {
            if (auto error = drawings_->draw(record_, sheetName(header_, rec, row), name_, run.result, RowText(row),
                                             identityOf(header_, rec)))
                return {RowText(row) + ": " + *error, kExitFailed};
        }
        return {};
    }

    Said diagram(const RowInputs& in, const Penampang& p, const Record& rec, long long row, std::string& out) const
    {
        if (!in.ok())
            return {in.error, kExitFailed};
        const DesignInput design = DesignInputOf(p, in.design.values);
        const DiagramRun run = RunDiagram(design);
        if (run.error)
            return {RowText(row) + ": " + *run.error, kExitFailed};
        // Named by the row's name or id column, else by its number.
        const std::string_view name = rowName(header_, rec);
        AppendDiagram(out, name.empty() ? std::to_string(row) : std::string(name), design, run.diagram, options_.json);
        return {};
    }

    Said hinge(const RowInputs& in, Penampang& p, const Record& rec, long long row, std::string& out) const
    {
        if (!in.ok())
            return {in.error, kExitFailed};
        const DesignInput design = DesignInputOf(p, in.design.values);
        const std::string_view name = rowName(header_, rec);
        const std::string section = name.empty() ? std::to_string(row) : std::string(name);
        // Each case's curve, the rows of those that fail said together.
        Said said;
        const auto add = [&](const std::string& why, int status) {
            said.text += (said.text.empty() ? RowText(row) + ": " : std::string("; ")) + why;
            said.status = WorseStatus(said.status, status);
        };
        for (const HingeLoad& load : HingeLoads(casesOf(in, name, row, mine_), design.N)) {
            const std::string which = load.name.empty() ? std::string() : "case " + load.name + ": ";
            const MomentCurvatureResult r = MomentCurvature(design, load.N);
            if (r.error) {
                add(which + *r.error, kExitFailed);
                continue;
            }
            AppendHinge(out, section, load.name, r, options_.json ? HingeFormat::json : HingeFormat::csv);
            if (drawings_) {
                SectionResult drawn = ComputeSection(p, in.design, options_.weakest);
                drawn.hinge = r;
                if (auto error = drawings_->draw(record_, sheetName(header_, rec, row), name_, drawn, RowText(row),
                                                 identityOf(header_, rec)))
                    add(*error, kExitFailed);
            }
            if (auto failed = HingeFailure(r))
                add(which + *failed, kExitChecks);
        }
        return said;
    }

    // The title block: the options', each field a row's column gives replaced.
    Identity identityOf(const CsvHeader& header, const Record& rec) const
    {
        Identity id = options_.draw.identity;
        for (std::size_t k = 0; k < kIdentityFields.size(); ++k) {
            const std::size_t i = header.identity[k];
            if (i < rec.fields.size() && !Trim(rec.fields[i]).empty())
                id.*kIdentityFields[k].second = OneLine(rec.fields[i]);
        }
        return id;
    }

    const CsvHeader& header_;
    const std::string& name_;
    const Options& options_;
    Drawings* drawings_;
    long long record_ = 0;  // the record being processed
    const Loads* loads_;
    CsvFields split_;
    std::vector<Carried> carried_;
    DesignColumns designColumns_;
    Penampang section_;
    SectionResult basis_;                 // a section's own, where JSON checks its cases a second time
    mutable std::vector<LoadCase> mine_;  // scratch: the row's own cases, where it has any
};

}  // namespace

int RunCsv(std::FILE* in, const std::string& name, const Options& options, Drawings* drawings, const Loads* loads,
           Output& out, Output& cases, Output& told)
{
    const MessageFn message = [&](const std::string& text) {
        told.buf += MessageLine(text);
        told.flush();
    };
    CsvReader reader(in);
    // A design search chooses the bars, and the wall or their place where it is asked to.
    std::bitset<kInputCount> optional;
    if (options.run == Run::design) {
        for (std::size_t k = 0; k < kInputCount; ++k) {
            const std::string_view n = kInputs[k].name;
            optional[k] = n == "nbar" || n == "dbar" || (n == "t" && !options.search.space.walls.empty()) ||
                          (n == "d1" && options.search.space.cover.has_value());
        }
    }
    const auto header = ReadHeader(reader, name, message, optional);
    if (!header)
        return kExitUsage;
    if (!options.json) {
        switch (options.run) {
        case Run::design:
            out.buf += DesignCsvHeader(DesignColumnsOf(&*header, options.design), header->separator);
            break;
        case Run::diagram:
            out.buf += DiagramCsvHeader();
            break;
        case Run::hinge:
            out.buf += HingeCsvHeader();
            break;
        case Run::check:
            out.buf += header->text;
            out.buf += CsvResultHeader(header->separator);
            out.buf += '\n';
            break;
        }
    }

    Progress progress(options.progress && StandardErrorIsTerminal(), RegularFileSize(in));
    int status = 0;
    // What the records say, written a block of them at a time.
    const auto say = [&](std::span<const Said> said) {
        for (const Said& s : said) {
            if (s.text.empty())
                continue;
            told.buf += MessageLine(s.text);
            status = WorseStatus(status, s.status);
        }
        if (told.buf.empty())
            return;
        progress.clear();
        told.flush();
    };
    PoolShape shape;
    // Sheets are drawn on every worker; each row is written out once its turn comes.
    shape.jobs = options.jobs;
    shape.syncEachRecord = drawings != nullptr;
    if (drawings) {
        // The writer puts each record's sheets in place just before its rows,
        // so that no worker waits for the records before its own to be drawn.
        // One that cannot take its place makes the record's rows again with
        // the reason, as if drawing it had failed: its row is the one it
        // would have been.
        drawings->placeWithRows();
        shape.settle = [&, drawings](const RecordJob& job, bool spilled, std::string& o, std::string& side,
                                     std::vector<Said>& said) {
            std::vector<Drawings::Unplaced> unplaced = drawings->place(job.record);
            if (unplaced.empty())
                return;
            if (spilled) {
                // Some of its rows are out already: the reasons are said beside them.
                for (const Drawings::Unplaced& u : unplaced)
                    said.push_back({RowText(job.row) + ": " + u.why, kExitFailed});
                return;
            }
            Redrawn redrawn(std::move(unplaced));
            RowWork again(*header, name, options, &redrawn, loads);
            o.clear();
            side.clear();
            said.clear();
            if (Said s = again.process(job, o, side); !s.text.empty())
                said.push_back(std::move(s));
        };
    }
    // A design search is long and writes little: a record a block, so that
    // every worker has one.
    if (options.run == Run::design)
        shape.blockRecords = 1;
    const DrawingProcesses::MakeWork work = [&](Drawings* d) -> std::unique_ptr<RecordWorker> {
        return std::make_unique<RowWork>(*header, name, options, d, loads);
    };
    // Sheets drawn by several workers are drawn in processes of their own.
    std::unique_ptr<DrawingProcesses> processes;
    if (drawings && shape.jobs > 1)
        processes = DrawingProcesses::Start(shape.jobs, *drawings, work);
    RunOrdered(
        reader, shape, [&] { return processes ? processes->worker() : work(drawings); }, out, cases, say, progress);
    processes.reset();
    progress.clear();
    if (reader.failed()) {
        message("cannot read " + name + ": " + ErrorText(errno));
        return kExitUsage;
    }
    return status;
}

}  // namespace silinder::cli
