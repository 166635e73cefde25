// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "analysis/number_text.h"
#include "analysis/solver.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "store/input_file.h"
#include "store/number_reading.h"

namespace silinder::cli {
namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A header name as it is matched: without case, blanks, or a unit after it
// in parentheses or brackets ("H (mm)", "fc [MPa]", " Nbar ").
std::string matchName(std::string_view name)
{
    name = name.substr(0, name.find_first_of("(["));
    std::string out;
    for (char ch : name) {
        if (ch == ' ' || ch == '\t')
            continue;
        out += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return out;
}

// A cell's text for a message: quoted, and cut when it is long.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out += text.substr(0, kShown);
    out += text.size() > kShown ? "...\"" : "\"";
    return out;
}

// The optional design columns, in the order of DesignColumn.
constexpr std::string_view kDesignColumns[] = {"N", "nbar2", "dbar2", "d2", "rotation", "convention", "ties"};
enum DesignColumn { colN, colNbar2, colDbar2, colD2, colRotation, colConvention, colTies, kDesignColumnCount };

// The header of a batch: its separator, where each input stands, and the
// columns carried through.
struct CsvHeader {
    std::string text;  // as read, without a byte-order mark
    char separator = ',';
    std::vector<std::string> names;  // every field, trimmed
    std::array<std::size_t, kInputCount> column{};
    std::array<std::size_t, kDesignColumnCount> design{};  // npos where absent
    std::vector<std::size_t> carried;
};

std::optional<CsvHeader> readHeader(CsvReader& reader, const std::string& name, const MessageFn& message)
{
    const auto line = reader.next();
    if (IsWorkbook(reader.start())) {
        message(name + ": " + std::string(kWorkbookHint));
        return std::nullopt;
    }
    if (reader.tooLong()) {
        message(name + ": the header line is longer than 1 MiB; this is not a CSV file of sections");
        return std::nullopt;
    }
    if (!line || trim(*line).empty()) {
        message(name + ": no header line");
        return std::nullopt;
    }
    CsvHeader header;
    header.text = *line;
    if (header.text.rfind("\xEF\xBB\xBF", 0) == 0)
        header.text.erase(0, 3);
    header.separator = DetectSeparator(header.text);
    reader.setSeparator(header.separator);
    SplitCsv(header.text, header.separator, header.names);
    std::vector<std::string> keys;
    for (std::string& n : header.names) {
        n = std::string(trim(n));
        keys.push_back(matchName(n));
    }

    // Where the column named `key` stands, npos when nowhere; false after a
    // message when the header names it twice.
    const auto locate = [&](std::string_view key, std::size_t& at) {
        at = std::string::npos;
        const std::string wanted = matchName(key);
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
        if (column == std::string::npos) {
            message(name + ": the header has no column " + std::string(kInputs[k].name) + " (it needs " + InputList() +
                    ")");
            return std::nullopt;
        }
    }
    for (std::size_t k = 0; k < kDesignColumnCount; ++k) {
        if (!locate(kDesignColumns[k], header.design[k]))
            return std::nullopt;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool input = std::find(header.column.begin(), header.column.end(), i) != header.column.end();
        const bool design = std::find(header.design.begin(), header.design.end(), i) != header.design.end();
        if (!input && !design)
            header.carried.push_back(i);
    }
    return header;
}

// One record of the batch as it was read.
struct Record {
    std::string_view text;
    const std::vector<std::string_view>& fields;
    bool unterminated;
    bool tooLong;
};

// "row N", for a message: built only when there is one.
std::string rowText(long long row) { return "row " + std::to_string(row); }

// The message for a cell that is not a number: it names the row, the column
// and the text.
std::string notANumber(std::string_view cell, std::string_view column, long long row, char decimal)
{
    std::string error = rowText(row) + ", " + std::string(column) + ": " + quoted(cell) + " is not a number";
    if (decimal == '.' && cell.find(',') != std::string_view::npos)
        error += " (the decimal separator is the period)";
    return error;
}

// The row's design cells over the command line's defaults; an error names the cell.
std::optional<std::string> readDesignCells(const CsvHeader& header, const Record& rec, long long row, char decimal,
                                           DesignDefaults& design, bool& given)
{
    const auto cell = [&](DesignColumn k) -> std::string_view {
        const std::size_t i = header.design[k];
        return i < rec.fields.size() ? trim(rec.fields[i]) : std::string_view();
    };
    const auto number = [&](DesignColumn k, std::optional<double>& into) -> std::optional<std::string> {
        const std::string_view text = cell(k);
        if (text.empty())
            return std::nullopt;
        const std::optional<double> v = ParseNumber(text, decimal);
        if (!v)
            return notANumber(text, kDesignColumns[k], row, decimal);
        into = *v;
        given = true;
        return std::nullopt;
    };
    const std::pair<DesignColumn, std::optional<double>*> numbers[] = {
        {colN, &design.N},   {colNbar2, &design.nbar2},       {colDbar2, &design.dbar2},
        {colD2, &design.d2}, {colRotation, &design.rotation},
    };
    for (const auto& [k, into] : numbers) {
        if (auto error = number(k, *into))
            return error;
    }
    if (const std::string_view text = cell(colConvention); !text.empty()) {
        design.convention = FindConvention(text);
        if (!design.convention) {
            return rowText(row) + ", convention: " + quoted(text) + " is not a convention (" + ConventionNames() + ")";
        }
        given = true;
    }
    if (const std::string_view text = cell(colTies); !text.empty()) {
        design.ties = ParseTies(text);
        if (!design.ties)
            return rowText(row) + ", ties: " + quoted(text) + " is neither tied nor spiral";
        given = true;
    }
    return std::nullopt;
}

// What a sheet of the row needs, filled in when the row was computed.
struct RowSheet {
    bool wanted = false;
    DesignInput design;
    bool window = false;
};

// Reads one record's inputs into p and computes the section; an error names
// the row, and the column where a cell is at fault.
Computed computeRow(const CsvHeader& header, const Record& rec, long long row, const DesignDefaults& defaults,
                    Penampang& p, DesignInput* designInput = nullptr, RowSheet* sheet = nullptr)
{
    Computed out;
    Solution& s = out.s;
    for (std::size_t k = 0; k < kInputCount; ++k)
        InputValue(p, k) = std::numeric_limits<double>::quiet_NaN();
    if (rec.tooLong) {
        s.error = rowText(row) + " is longer than 1 MiB; the rest of the input is not read";
        return out;
    }
    if (rec.unterminated) {
        s.error = rowText(row) + ": a quoted field is not closed";
        return out;
    }
    if (rec.fields.size() > header.names.size()) {
        s.error = rowText(row) + " has " + std::to_string(rec.fields.size()) + " fields, the header " +
                  std::to_string(header.names.size());
        return out;
    }
    // In a file separated by semicolons or tabs, 62,5 can only be a decimal comma.
    const char decimal = header.separator == ',' ? '.' : ',';
    for (std::size_t k = 0; k < kInputCount; ++k) {
        const std::string_view column = kInputs[k].name;
        if (header.column[k] >= rec.fields.size()) {
            s.error = rowText(row) + ": no value for " + std::string(column);
            return out;
        }
        const std::string_view cell = rec.fields[header.column[k]];
        if (trim(cell).empty()) {
            s.error = rowText(row) + ", " + std::string(column) + ": the cell is empty";
            return out;
        }
        const std::optional<double> value = ParseNumber(cell, decimal);
        if (!value) {
            s.error = notANumber(cell, column, row, decimal);
            return out;
        }
        InputValue(p, k) = *value;
    }
    DesignDefaults design = defaults;
    bool given = defaults.any();
    if (auto error = readDesignCells(header, rec, row, decimal, design, given)) {
        s.error = std::move(*error);
        return out;
    }
    if (designInput) {
        *designInput = DesignInputOf(p, design);
        if (auto error = CheckDesignInput(*designInput))
            s.error = rowText(row) + ": " + *error;
        else
            s.status = Solution::Status::ok;
        return out;
    }
    // The sheet draws the inputs, which the solve adds its results to.
    if (sheet)
        sheet->design = DesignInputOf(p, design);
    out = ComputeSection(p, design, given);
    if (!out.s.ok()) {
        out.s.error = rowText(row) + ": " + out.s.error;
    } else if (sheet) {
        sheet->window = !out.d.engine;
        sheet->wanted = true;
    }
    return out;
}

// The record as read, then its results under the result columns.
void writeCsvRow(std::string& out, const CsvHeader& header, const Record& rec, const Row& row)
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
    AppendCsvResult(out, row, sep);
    out += '\n';
}

void writeJsonRow(std::string& out, const CsvHeader& header, const Record& rec, const Row& row,
                  std::vector<Carried>& carried)
{
    carried.clear();
    for (const std::size_t i : header.carried) {
        const bool has = !rec.tooLong && i < rec.fields.size();
        carried.push_back({header.names[i], has ? std::string_view(rec.fields[i]) : std::string_view()});
    }
    AppendJson(out, row, carried);
}

// The name of a row's sheet: its name or id column where it has one, else "row-N".
std::string sheetName(const CsvHeader& header, const Record& rec, long long row)
{
    for (const std::size_t i : header.carried) {
        const std::string key = matchName(header.names[i]);
        if ((key == "name" || key == "id") && i < rec.fields.size() && !trim(rec.fields[i]).empty())
            return FileNameFor(trim(rec.fields[i]));
    }
    return "row-" + std::to_string(row);
}

}  // namespace

void Output::flush()
{
    if (!buf.empty() && std::fwrite(buf.data(), 1, buf.size(), to_) != buf.size())
        failed_ = true;
    buf.clear();
}

void Output::write(std::string_view text)
{
    if (text.size() < (1 << 14)) {
        buf += text;
        flushIfFull();
        return;
    }
    flush();
    if (std::fwrite(text.data(), 1, text.size(), to_) != text.size())
        failed_ = true;
}

bool Output::finish()
{
    flush();
    return std::fflush(to_) == 0 && !failed_;
}

namespace {

// What one record gives: its output text and its message, if any.
struct RowWork {
    const CsvHeader& header;
    const BatchOptions& options;
    CsvFields split;
    std::vector<Carried> carried;
    Penampang section;

    // Appends the record's output to `out`; returns its message, empty when computed.
    std::string process(std::string_view text, bool unterminated, bool tooLong, long long row, std::string& out)
    {
        if (tooLong)
            split.fields.clear();
        else
            SplitCsv(text, header.separator, split);
        const Record rec{text, split.fields, unterminated, tooLong};
        // A fresh record for the row; its collapse condition keeps its room,
        // so that setting it allocates nothing.
        std::string kondisi = std::move(section.kondisi);
        section = Penampang{};
        kondisi.clear();
        section.kondisi = std::move(kondisi);
        Penampang& p = section;
        // Both are large, and most batches need neither.
        std::optional<DesignInput> designInput;
        std::optional<RowSheet> sheet;
        if (options.pm)
            designInput.emplace();
        if (options.sheet)
            sheet.emplace();
        Computed c = computeRow(header, rec, row, options.design, p, designInput ? &*designInput : nullptr,
                                sheet ? &*sheet : nullptr);
        if (sheet && sheet->wanted) {
            if (auto error = options.sheet(sheetName(header, rec, row), sheet->design, sheet->window)) {
                c.s.status = Solution::Status::rejected;
                c.s.error = rowText(row) + ": " + *error;
            }
        }
        if (options.pm) {
            if (c.s.ok())
                AppendDiagram(out, std::to_string(row), *designInput, options.json);
        } else if (options.json) {
            writeJsonRow(out, header, rec, {p, c.s, c.d}, carried);
        } else {
            writeCsvRow(out, header, rec, {p, c.s, c.d});
        }
        return c.s.ok() ? std::string() : c.s.error;
    }
};

// A block of whole records, computed by one worker, written in input order.
struct Block {
    std::string text;  // the records one after another
    struct Entry {
        std::size_t begin, end;
        long long row;
        bool unterminated, tooLong;
    };
    std::vector<Entry> entries;

    std::string out;
    std::vector<std::string> messages;
    // Set by its worker under the pool's lock; the reader also looks at it
    // without the lock, to write finished blocks early.
    std::atomic<bool> done = false;
};

constexpr std::size_t kBlockRecords = 2048;
constexpr std::size_t kDiagramBlockRecords = 32;  // a diagram writes some 9 KB a row
constexpr std::size_t kBlockBytes = 1 << 20;

// Shows rows done, rows per second and the time left on one line of a
// terminal, at most five times a second, once the run has lasted a second.
class Progress {
public:
    Progress(bool enabled, long long totalBytes)
        : enabled_(enabled)
        , total_(totalBytes)
        , start_(std::chrono::steady_clock::now())
    {
    }

    void update(long long rows, long long bytes)
    {
        if (!enabled_)
            return;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        if (elapsed < 1 || now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        const double rate = rows / elapsed;
        std::string line = "\rsilinder-cli: " + std::to_string(rows) + " rows, " +
                           std::to_string(static_cast<long long>(rate)) + " rows/s";
        if (total_ > 0 && bytes > 0) {
            const double left = elapsed * (static_cast<double>(total_) / static_cast<double>(bytes) - 1);
            line += ", about " + std::to_string(static_cast<long long>(std::max(left, 0.0) + 0.5)) + " s left";
        }
        line += "\033[K";
        std::fputs(line.c_str(), stderr);
        shown_ = true;
    }
    // Clears the line, before a message and at the end.
    void clear()
    {
        if (shown_)
            std::fputs("\r\033[K", stderr);
        shown_ = false;
    }

private:
    bool enabled_;
    long long total_;
    std::chrono::steady_clock::time_point start_, last_{};
    bool shown_ = false;
};

}  // namespace

int RunCsv(std::FILE* in, const std::string& name, const BatchOptions& options, Output& out, const MessageFn& message)
{
    const bool json = options.json;
    CsvReader reader(in);
    const auto header = readHeader(reader, name, message);
    if (!header)
        return kExitUsage;
    if (options.pm && !json) {
        out.buf += DiagramCsvHeader();
    } else if (!json) {
        out.buf += header->text;
        out.buf += CsvResultHeader(header->separator);
        out.buf += '\n';
    }

    struct stat st;
    const long long size = ::fstat(::fileno(in), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    Progress progress(options.progress && ::isatty(STDERR_FILENO), size);
    int status = 0;
    long long rowsDone = 0;
    const auto say = [&](const std::string& text) {
        progress.clear();
        message(text);
        status = kExitFailed;
    };

    // Sheets are drawn in input order, one at a time.
    const int jobs = options.sheet ? 1 : std::max(options.jobs, 1);
    long long row = 1;
    if (jobs == 1) {
        RowWork work{*header, options, {}, {}, {}};
        while (const auto text = reader.next()) {
            ++row;
            if (!reader.tooLong() && trim(*text).empty())
                continue;
            const std::string error = work.process(*text, reader.unterminated(), reader.tooLong(), row, out.buf);
            if (!error.empty())
                say(error);
            out.flushIfFull();
            progress.update(++rowsDone, reader.consumed());
        }
    } else {
        // Blocks of whole records go to a pool of workers; the finished ones
        // are written in input order, and no more than a few blocks per worker
        // are in flight, so memory stays bounded.
        std::mutex mutex;
        std::condition_variable work, finished;
        std::deque<std::shared_ptr<Block>> queue;
        bool closing = false;
        std::vector<std::thread> pool;
        for (int i = 0; i < jobs; ++i) {
            pool.emplace_back([&] {
                RowWork rowWork{*header, options, {}, {}, {}};
                for (;;) {
                    std::shared_ptr<Block> block;
                    {
                        std::unique_lock lock(mutex);
                        work.wait(lock, [&] { return closing || !queue.empty(); });
                        if (queue.empty())
                            return;
                        block = queue.front();
                        queue.pop_front();
                    }
                    for (const Block::Entry& e : block->entries) {
                        const std::string_view text(block->text.data() + e.begin, e.end - e.begin);
                        std::string error = rowWork.process(text, e.unterminated, e.tooLong, e.row, block->out);
                        if (!error.empty())
                            block->messages.push_back(std::move(error));
                    }
                    {
                        std::lock_guard lock(mutex);
                        block->done = true;
                    }
                    finished.notify_all();
                }
            });
        }
        std::deque<std::shared_ptr<Block>> pending;
        const std::size_t inFlight = static_cast<std::size_t>(2 * jobs + 2);
        const auto writeFront = [&] {
            const std::shared_ptr<Block> block = pending.front();
            {
                std::unique_lock lock(mutex);
                finished.wait(lock, [&] { return block->done.load(); });
            }
            pending.pop_front();
            for (const std::string& m : block->messages)
                say(m);
            out.write(block->out);
            rowsDone += static_cast<long long>(block->entries.size());
            progress.update(rowsDone, reader.consumed());
        };
        auto block = std::make_shared<Block>();
        const auto submit = [&] {
            {
                std::lock_guard lock(mutex);
                queue.push_back(block);
            }
            work.notify_one();
            pending.push_back(block);
            block = std::make_shared<Block>();
            while (pending.size() >= inFlight || (!pending.empty() && pending.front()->done))
                writeFront();
        };
        while (const auto text = reader.next()) {
            ++row;
            if (!reader.tooLong() && trim(*text).empty())
                continue;
            const std::size_t begin = block->text.size();
            block->text += *text;
            block->entries.push_back({begin, block->text.size(), row, reader.unterminated(), reader.tooLong()});
            if (block->entries.size() >= (options.pm ? kDiagramBlockRecords : kBlockRecords) ||
                block->text.size() >= kBlockBytes)
                submit();
        }
        if (!block->entries.empty())
            submit();
        while (!pending.empty())
            writeFront();
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        work.notify_all();
        for (std::thread& t : pool)
            t.join();
    }
    progress.clear();
    if (reader.failed()) {
        message("cannot read " + name + ": " + ErrorText(errno));
        return kExitUsage;
    }
    return status;
}

DesignInput DesignInputOf(const Penampang& p, const DesignDefaults& design)
{
    DesignInput in;
    in.h = p.h;
    in.t = p.t;
    in.fc = p.fc;
    in.fy = p.fy;
    in.nbar = p.nbar;
    in.dbar = p.dbar;
    in.d1 = p.d1;
    in.nbar2 = design.nbar2.value_or(0);
    in.dbar2 = design.dbar2.value_or(0);
    in.d2 = design.d2.value_or(0);
    in.rotation = design.rotation.value_or(0);
    in.N = design.N.value_or(0);
    if (design.convention)
        in.convention = design.convention;
    in.ties = design.ties.value_or(Ties::tied);
    return in;
}

std::string FileNameFor(std::string_view name)
{
    std::string out;
    for (const char ch : name) {
        const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == '.' || ch == '-' || ch == '_';
        out += safe ? ch : '_';
    }
    // No hidden files, no "." or "..".
    if (out.empty() || out.front() == '.')
        out.insert(0, "section");
    return out.substr(0, 100);
}

namespace {

// A section by the design engine.
Computed computeByEngine(Penampang& p, const DesignDefaults& design)
{
    Computed out;
    DesignRow& d = out.d;
    const DesignInput in = DesignInputOf(p, design);
    out.engine = Design(in);
    const DesignResult& r = out.engine;
    if (!r.ok) {
        out.s.error = r.error;
        return out;
    }
    out.s.status = Solution::Status::ok;
    out.s.c = r.state.c;
    p.Mn = r.Mn;
    p.kondisi = r.kondisi;
    p.Cc = r.state.Cc;
    p.y0 = r.state.yc;
    d.engine = true;
    d.N = in.N;
    d.epsT = r.state.epsT;
    d.strainClass = StrainClassName(r.reduction.strainClass);
    if (in.convention->hasPhi) {
        d.phi = r.reduction.phi;
        d.phiMn = r.phiMn;
        d.phiPnMax = r.phiPnMax;
    }
    d.P0 = r.P0;
    d.MnMin = r.MnMin;
    d.rotationMin = r.rotationMin;
    d.warnings = r.warnings;
    d.bars = r.groups;
    return out;
}

}  // namespace

Computed ComputeSection(Penampang& p, const DesignDefaults& design, bool hasDesignInputs)
{
    Computed out;
    DesignRow& d = out.d;
    const bool wholeCount = std::floor(p.nbar) == p.nbar && p.nbar >= 1;
    if (!hasDesignInputs) {
        // The window's section: its solver, its bits. What it refuses, the
        // engine may compute (more than 20 bars, say).
        out.s = HitungMn(p);
        if (out.s.status == Solution::Status::rejected)
            return computeByEngine(p, design);
        if (!out.s.ok())
            return out;
        if (p.n_layer >= 1)
            d.epsT = Strain(p.di[static_cast<int>(p.n_layer)], out.s.c);
        if (wholeCount) {
            const DesignInput in = DesignInputOf(p, design);
            d.warnings = DetailingWarnings(in);
            if (design.weakest) {
                const Weakest w = WeakestDirection(in);
                if (w.ok)
                    d.MnMin = w.Mn, d.rotationMin = w.rotation;
            }
        }
        return out;
    }

    return computeByEngine(p, design);
}

std::string DiagramCsvHeader() { return "section,point,c,eps_t,Pn,Mn,phi,phiPn,phiMn\n"; }

void AppendDiagram(std::string& out, std::string_view section, const DesignInput& in, bool json)
{
    const Diagram d = InteractionDiagram(in);
    const auto number = [&](double v) {
        if (std::isfinite(v))
            AppendShortest(out, v);
        else if (json)
            out += "null";
    };
    const auto fields = [&](const DiagramPoint& p, char sep) {
        for (const double v : {p.c, p.epsT, p.Pn, p.Mn, p.phi, p.phiPn, p.phiMn}) {
            out += sep;
            number(v);
        }
    };
    if (!json) {
        const auto row = [&](const DiagramPoint& p, const std::string& name) {
            AppendCsvField(out, section);
            out += ',';
            AppendCsvField(out, name);
            fields(p, ',');
            out += '\n';
        };
        for (std::size_t i = 0; i < d.curve.size(); ++i)
            row(d.curve[i], std::to_string(i + 1));
        for (const DiagramPoint& p : d.named)
            row(p, p.name);
        return;
    }
    const auto object = [&](const DiagramPoint& p, bool named) {
        out += '{';
        if (named) {
            out += "\"point\":";
            AppendJsonString(out, p.name);
            out += ',';
        }
        const std::pair<const char*, double> keys[] = {{"c", p.c},        {"eps_t", p.epsT}, {"Pn", p.Pn},
                                                       {"Mn", p.Mn},      {"phi", p.phi},    {"phiPn", p.phiPn},
                                                       {"phiMn", p.phiMn}};
        for (const auto& [key, v] : keys) {
            out += '"';
            out += key;
            out += "\":";
            number(v);
            out += ',';
        }
        out.back() = '}';
    };
    out += "{\"section\":";
    AppendJsonString(out, section);
    out += ",\"convention\":";
    AppendJsonString(out, in.convention->name);
    out += ",\"ties\":";
    AppendJsonString(out, TiesName(in.ties));
    out += ",\"curve\":[";
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        if (i > 0)
            out += ',';
        object(d.curve[i], false);
    }
    out += "],\"named\":[";
    for (std::size_t i = 0; i < d.named.size(); ++i) {
        if (i > 0)
            out += ',';
        object(d.named[i], true);
    }
    out += "]}\n";
}

}  // namespace silinder::cli
