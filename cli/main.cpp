// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/solver.h"
#include "cli/csv.h"
#include "cli/report.h"
#include "store/angka.h"
#include "store/input_file.h"

namespace {

using namespace silinder;
using namespace silinder::cli;

constexpr std::string_view kHelp = R"(usage: silinder-cli [--json] [FILE...]
       silinder-cli --csv [--json] [FILE|-]

Nominal flexural strength of hollow circular reinforced-concrete sections by
strain compatibility, with the same analysis as the silinder window.

  FILE...      files in the default.txt form: h,d1,t,nbar,dbar on the first
               line, fy,fc on the second (mm and MPa). Without FILE, default.txt
               in the current folder. Prints a report per file: the inputs, Mn,
               the collapse condition, c, Cc, y0, the trials and the bar layers.
  --csv        batch: read CSV from FILE, or standard input for - or no FILE.
               The header names the columns h,d1,t,nbar,dbar,fy,fc in any order;
               other columns are carried through. Writes each row followed by
               Mn,kondisi,c,Cc,y0,trials,status,error (Mn in kN-m, c and y0 in mm,
               Cc in N). Row numbers in messages count the header as row 1.
  --json       JSON Lines instead: one object per section with the keys
               h,d1,t,nbar,dbar,fy,fc,Mn,kondisi,c,Cc,y0,trials,n_layer,layers,
               status,error; layers holds {di,As,Fs,strain} per bar layer (mm,
               mm2, N, tension positive). Numbers are in shortest round-trip form.
  --help       this text
  --version    the version

Exit status: 0 when every section was computed, 1 when some were not, 2 for a
usage error or a file that cannot be opened. Messages go to standard error.
silinder-cli never writes a file.

examples:
  silinder-cli                          report for ./default.txt
  silinder-cli pier-a.txt pier-b.txt    reports for two sections
  silinder-cli --csv piers.csv > piers-out.csv
  printf 'h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n' | silinder-cli --csv --json
)";

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

class Output {
public:
    std::string buf;

    void flushIfFull()
    {
        if (buf.size() >= (1 << 16))
            flush();
    }
    void flush()
    {
        if (!buf.empty() && std::fwrite(buf.data(), 1, buf.size(), stdout) != buf.size())
            failed_ = true;
        buf.clear();
    }
    bool finish()
    {
        flush();
        return std::fflush(stdout) == 0 && !failed_;
    }

private:
    bool failed_ = false;
};

void message(const std::string& text) { std::fprintf(stderr, "silinder-cli: %s\n", text.c_str()); }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

int runFiles(const std::vector<std::string>& files, bool json, Output& out)
{
    int status = 0;
    for (const std::string& file : files) {
        Penampang p;
        Solusi s;
        const BacaHasil read = bacaData(file, p);
        if (read.status == BacaHasil::Status::missing || read.status == BacaHasil::Status::unreadable) {
            message(read.messageFor(file));
            status = kExitUsage;
            continue;
        }
        if (read.ok()) {
            s = HitungMn(p);
            if (!s.ok())
                s.error = file + ": " + s.error;
        } else {
            s.error = read.messageFor(file);
        }
        if (!s.ok()) {
            message(s.error);
            if (status == 0)
                status = kExitFailed;
        }
        if (json)
            AppendJson(out.buf, p, s);
        else
            AppendReport(out.buf, file, p, s);
        out.flushIfFull();
    }
    return status;
}

int runCsv(std::FILE* in, const std::string& name, bool json, Output& out)
{
    cli::CsvReader reader(in);
    const auto header = reader.next();
    if (!header) {
        message(name + ": no header line");
        return kExitUsage;
    }
    std::string headerText(*header);
    if (headerText.rfind("\xEF\xBB\xBF", 0) == 0)
        headerText.erase(0, 3);
    std::vector<std::string> fields;
    cli::SplitCsv(headerText, fields);

    std::size_t column[7];
    std::size_t needed = 0;  // fields a row must have to hold every input
    for (std::size_t k = 0; k < kNamaInput.size(); ++k) {
        column[k] = fields.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (trim(fields[i]) != kNamaInput[k])
                continue;
            if (column[k] != fields.size()) {
                message(name + ": the header names the column " + kNamaInput[k] + " twice");
                return kExitUsage;
            }
            column[k] = i;
        }
        if (column[k] == fields.size()) {
            message(name + ": the header has no column " + kNamaInput[k] +
                    " (it needs h,d1,t,nbar,dbar,fy,fc)");
            return kExitUsage;
        }
        needed = std::max(needed, column[k] + 1);
    }
    if (!json) {
        out.buf += headerText;
        out.buf += ',';
        out.buf += cli::kCsvResultHeader;
        out.buf += '\n';
    }

    const std::size_t headerFields = fields.size();
    int status = 0;
    long long row = 1;
    while (const auto record = reader.next()) {
        ++row;
        if (trim(*record).empty())
            continue;
        cli::SplitCsv(*record, fields);
        Penampang p;
        const auto inputs = Inputs(p);
        Solusi s;
        const auto where = [row] { return "row " + std::to_string(row) + ": "; };
        if (reader.unterminated()) {
            s.error = where() + "a quoted field is not closed";
        } else if (fields.size() < needed) {
            for (std::size_t k = 0; k < 7; ++k) {
                if (column[k] >= fields.size()) {
                    s.error = where() + "no value for " + kNamaInput[k];
                    break;
                }
            }
        }
        if (s.error.empty()) {
            for (std::size_t k = 0; k < 7; ++k)
                *inputs[k] = Val(fields[column[k]]);
            s = HitungMn(p);
            if (!s.ok())
                s.error = where() + s.error;
        } else {
            for (double* v : inputs)
                *v = std::numeric_limits<double>::quiet_NaN();
        }
        if (!s.ok()) {
            message(s.error);
            status = kExitFailed;
        }
        if (json) {
            AppendJson(out.buf, p, s);
        } else {
            out.buf += *record;
            // Close an open quote, or the results would be read as part of it.
            if (reader.unterminated())
                out.buf += '"';
            // A short row gets empty fields, so the results stay under their header.
            if (fields.size() < headerFields)
                out.buf.append(headerFields - fields.size(), ',');
            cli::AppendCsvResult(out.buf, p, s);
            out.buf += '\n';
        }
        out.flushIfFull();
    }
    if (reader.failed()) {
        message("cannot read " + name + ": " + std::strerror(errno));
        return kExitUsage;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    bool csv = false;
    bool json = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            files.emplace_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("silinder-cli %s\n", SILINDER_VERSION);
            return 0;
        } else if (arg == "--csv") {
            csv = true;
        } else if (arg == "--json") {
            json = true;
        } else {
            message("unknown option " + std::string(arg) + " (see silinder-cli --help)");
            return kExitUsage;
        }
    }

    Output out;
    int status = 0;
    if (csv) {
        if (files.size() > 1) {
            message("--csv reads one input, FILE or - (see silinder-cli --help)");
            return kExitUsage;
        }
        const bool useStdin = files.empty() || files[0] == "-";
        const std::string name = useStdin ? "standard input" : files[0];
        std::FILE* in = useStdin ? stdin : std::fopen(name.c_str(), "rb");
        if (!in) {
            message("cannot open " + name + ": " + std::strerror(errno));
            return kExitUsage;
        }
        status = runCsv(in, name, json, out);
        if (!useStdin)
            std::fclose(in);
    } else {
        if (files.empty())
            files.emplace_back("default.txt");
        status = runFiles(files, json, out);
    }
    if (!out.finish()) {
        message(std::string("cannot write the output: ") + std::strerror(errno));
        return kExitUsage;
    }
    return status;
}
