// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "analysis/design.h"
#include "analysis/solver.h"
#include "cli/batch.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "cli/report.h"
#include "cli/system.h"
#ifdef SILINDER_REPORT
#include <QGuiApplication>

#include <tuple>

#include "report/sheet.h"
#endif
#include "store/input_file.h"
#include "store/number_reading.h"

namespace {

using namespace silinder;
using namespace silinder::cli;

constexpr std::string_view kHelp = R"help(usage: silinder-cli [--json] [--pm] [DESIGN...] [FILE...]
       silinder-cli --csv [--json] [--pm] [DESIGN...] [FILE|-]

Nominal flexural strength of hollow circular reinforced-concrete sections by
strain compatibility, with the same analysis as the silinder window.

  FILE...      files in the default.txt form: h,d1,t,nbar,dbar on the first
               line, fy,fc on the second (mm and MPa). Without FILE, default.txt
               in the current folder. Prints a report per file: the inputs, Mn,
               the collapse condition, c, Cc, y0, the trials and the bar layers.
  --csv        batch: read CSV from FILE, or standard input for - or no FILE.
               The separator is the header's: comma, semicolon or tab. The
               header names the input columns in any order,
                 {inputs}
               matched without regard to case, blanks or a unit in brackets
               ("H (mm)", "fc [MPa]"); other columns are carried through.
               Each cell of an input is one number, blanks around it allowed;
               in a file separated by semicolons or tabs 62,5 is 62.5. A cell
               that is empty or not a number, a row wider than the header, or
               an unclosed quote makes an error row that names the row, the
               column and the text; the other rows go on. A quote opens a
               quoted field only at its start. Writes each row followed by
               the result columns
                 {csv}
               (Mn in kN-m, c and y0 in mm, Cc in N), with the input's
               separator. Row numbers count the header as row 1.
  --json       JSON Lines instead: one object per section with the inputs,
               the carried columns as strings, and the results
                 {json}
               layers holds {di,As,Fs,strain} per bar layer (mm, mm2, N, tension
               positive). Numbers are in shortest round-trip form.
  --pm         the interaction diagram of each section instead: CSV
                 section,point,c,eps_t,Pn,Mn,phi,phiPn,phiMn
               (mm, kN, kN-m; section is the file name or the CSV row number;
               point is the curve point's number or the named point P0,
               Pn,max, fs=0, fs=-0.5fy, balanced, tension-controlled, pure
               bending, pure tension; empty where unbounded), or with --json
               one object per section with the arrays curve and named.

Drawings (a sheet per section; one file, or a folder ending in / for several,
each named after the file, a name or id column, or row-N):
  --pdf OUT.pdf      the calculation sheet, A4: inputs, the section to scale
                     with the neutral axis, strains, results, the interaction
                     diagram, the bars
  --svg OUT.svg, --png OUT.png  one drawing: --plot section (default), pm (the
                     interaction diagram), or window (the window's own picture)
  --Mu KN-M          a demand moment with N, drawn on the diagram with its
                     utilisation

Design (for every section that does not give its own in a CSV column of the
same name: N, nbar2, dbar2, d2, rotation, convention, ties):
  --N KN             axial load, compression positive (default 0)
  --inner NBAR,DBAR,D2  an inner ring: bars, diameter, inner face to centres
  --rotation DEG     both bar patterns turned from the window's layout
  --convention NAME  silinder (default), aci318-19 or sni2847-2019
  --ties tied|spiral transverse reinforcement under a code (default tied)
  --weakest          the weakest direction for the window's sections too
A section with any of these, or beyond the window's limits (more than 20
bars), is computed by the design engine: bars one by one, moments about the
centre, Mn_min over all rotations, detailing warnings. Other sections keep
the window's solver and its bits. The conventions:
  silinder      the window's rules: beta1 0.85 to 30 MPa, -0.05 per 7 MPa,
                at least 0.65; displaced concrete not deducted; no phi.
  aci318-19     ACI 318-19: beta1 from 28 MPa (22.2.2.4.3); the concrete a bar
                displaces in the block deducted; phi by 21.2.2 from ety to
                ety + 0.003; P0 22.4.2.2; phiPn,max 0.80 or 0.85 phi P0 (22.4.2.1).
  sni2847-2019  SNI 2847:2019, after ACI 318-14: as aci318-19, but
                tension-controlled from et = 0.005.

  --jobs N, -j N  workers for --csv (default: every core); the output is the
               same bytes for any number. Sheets and drawings are made one at
               a time. A run of more than a second shows its progress on
               standard error when that is a terminal.
  --help       this text
  --version    the version

Exit status: 0 when every section was computed, 1 when some were not, 2 for a
usage error or a file that cannot be read (a folder, a FIFO or a device, a
spreadsheet workbook). A record longer than 1 MiB ends the batch with an error
row. Messages go to standard error. silinder-cli never writes a file.

examples:
  silinder-cli                          report for ./default.txt
  silinder-cli pier-a.txt pier-b.txt    reports for two sections
  silinder-cli --csv piers.csv > piers-out.csv
  printf 'h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n' | silinder-cli --csv --json
)help";

// The help text with the input and column lists filled in.
std::string help()
{
    std::string json = InputList() + ",...";
    for (const Column& col : Columns()) {
        json += ',';
        json += col.name;
    }
    std::string text(kHelp);
    const auto fill = [&](std::string_view key, const std::string& value) {
        text.replace(text.find(key), key.size(), value);
    };
    fill("{inputs}", InputList());
    fill("{csv}", CsvResultHeader().substr(1));
    fill("{json}", json);
    return text;
}

void message(const std::string& text) { std::fprintf(stderr, "silinder-cli: %s\n", text.c_str()); }

int runFiles(const std::vector<std::string>& files, const BatchOptions& options, Output& out)
{
    int status = 0;
    for (const std::string& file : files) {
        Penampang p;
        const ReadResult read = bacaData(file, p);
        if (!read.ok() && read.status != ReadResult::Status::incomplete) {
            message(read.messageFor(file));
            status = kExitUsage;
            continue;
        }
        const auto fail = [&](const std::string& error) {
            message(error);
            if (status == 0)
                status = kExitFailed;
        };
        if (options.pm) {
            const DesignInput in = DesignInputOf(p, options.design);
            if (!read.ok())
                fail(read.messageFor(file));
            else if (auto error = CheckDesignInput(in))
                fail(file + ": " + *error);
            else
                AppendDiagram(out.buf, file, in, options.json);
            out.flushIfFull();
            continue;
        }
        Computed c;
        const Penampang inputs = p;
        if (read.ok())
            c = ComputeSection(p, options.design, options.design.any());
        if (read.ok() && c.s.ok() && options.sheet) {
            std::string stem = file.substr(file.find_last_of('/') + 1);
            stem = stem.substr(0, stem.find_last_of('.'));
            const DesignInput in = DesignInputOf(inputs, options.design);
            if (auto error = options.sheet(FileNameFor(stem), in, !c.d.engine)) {
                c.s.status = Solution::Status::rejected;
                c.s.error = *error;
            }
        }
        if (!read.ok())
            c.s.error = read.messageFor(file);
        else if (!c.s.ok())
            c.s.error = file + ": " + c.s.error;
        if (!c.s.ok())
            fail(c.s.error);
        if (options.json)
            AppendJson(out.buf, {p, c.s, c.d});
        else if (c.d.engine)
            AppendDesignReport(out.buf, file, DesignInputOf(inputs, options.design), c.engine);
        else
            AppendReport(out.buf, file, p, c.s, c.d);
        out.flushIfFull();
    }
    return status;
}

#if !defined(SILINDER_REPORT) && defined(SILINDER_DRAW_HELPER)
// Runs the drawing build of this program, which lies beside it (in the build)
// or in libexec/silinder (installed), with the same arguments; says why when
// it cannot.
void drawHelper(char** argv)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        message("cannot find the drawing program: " + ec.message());
        return;
    }
    const std::filesystem::path dir = self.parent_path();
    for (const std::filesystem::path& helper :
         {dir / SILINDER_DRAW_HELPER, dir.parent_path() / "libexec" / "silinder" / SILINDER_DRAW_HELPER}) {
        if (::access(helper.c_str(), X_OK) == 0) {
            ::execv(helper.c_str(), argv);
            message("cannot run " + helper.string() + ": " + ErrorText(errno));
            return;
        }
    }
    message(std::string("this silinder-cli cannot draw: ") + SILINDER_DRAW_HELPER + " is not installed beside it");
}
#endif

// A number given with an option; nothing, after a message, when it is not one.
std::optional<double> optionNumber(std::string_view option, std::string_view text)
{
    const auto v = ParseNumber(text);
    if (!v || !std::isfinite(*v))
        message(std::string(option) + " takes a number, not \"" + std::string(text) + "\" (see silinder-cli --help)");
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// The design options: --N, --inner, --rotation, --convention, --ties, --weakest.
// Returns false after a message when the value is not one the option takes.
bool designOption(std::string_view option, std::string_view value, DesignDefaults& d)
{
    if (option == "--N") {
        d.N = optionNumber(option, value);
        return d.N.has_value();
    }
    if (option == "--rotation") {
        d.rotation = optionNumber(option, value);
        return d.rotation.has_value();
    }
    if (option == "--inner") {
        std::vector<std::string> parts;
        SplitCsv(value, ',', parts);
        if (parts.size() != 3) {
            message("--inner takes NBAR,DBAR,D2, for example --inner 40,25,70");
            return false;
        }
        d.nbar2 = optionNumber("--inner", parts[0]);
        d.dbar2 = optionNumber("--inner", parts[1]);
        d.d2 = optionNumber("--inner", parts[2]);
        return d.nbar2 && d.dbar2 && d.d2;
    }
    if (option == "--convention") {
        d.convention = FindConvention(value);
        if (!d.convention) {
            message("--convention " + std::string(value) + " is not a convention (" + ConventionNames() + ")");
        }
        return d.convention != nullptr;
    }
    if (option == "--ties") {
        d.ties = ParseTies(value);
        if (!d.ties)
            message("--ties takes tied or spiral, not " + std::string(value));
        return d.ties.has_value();
    }
    return false;
}

}  // namespace

#ifdef SILINDER_REPORT
// Where the sheets and drawings go: one file, or a folder of one per section.
struct DrawTargets {
    std::string pdf, svg, png;
    Plot plot = Plot::section;
    std::optional<double> Mu;
    std::string source;  // the input's name, for the sheet
    int written = 0;

    bool any() const { return !pdf.empty() || !svg.empty() || !png.empty(); }

    std::optional<std::string> draw(const std::string& name, const DesignInput& in, bool window)
    {
        const SheetData data = PrepareSheet(name, source, in, window, Mu);
        ++written;
        const auto pathFor = [&](const std::string& target, const char* ext) -> std::optional<std::string> {
            std::error_code ec;
            if (target.back() == '/' || std::filesystem::is_directory(target, ec))
                return (std::filesystem::path(target) / (name + ext)).string();
            if (written > 1)
                return std::nullopt;
            return target;
        };
        const auto several = [](const std::string& target) {
            return "one file takes one section: give a folder (" + target + "/) for several";
        };
        if (!pdf.empty()) {
            const auto path = pathFor(pdf, ".pdf");
            if (!path)
                return several(pdf);
            if (auto error = WritePdf(*path, data))
                return error;
        }
        for (const auto& [target, format, ext] :
             {std::tuple{svg, ImageFormat::svg, ".svg"}, std::tuple{png, ImageFormat::png, ".png"}}) {
            if (target.empty())
                continue;
            const auto path = pathFor(target, ext);
            if (!path)
                return several(target);
            if (auto error = WritePlot(*path, plot, format, data))
                return error;
        }
        return std::nullopt;
    }
};
#endif

int main(int argc, char** argv)
{
    UseBinaryStandardStreams();
    const std::vector<std::string> args = Arguments(argc, argv);
    bool csv = false;
    BatchOptions options;
    options.jobs = UsableCores();
    options.progress = true;
#ifdef SILINDER_REPORT
    DrawTargets targets;
#endif
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = args[static_cast<std::size_t>(i)];
        // --option=value or --option value
        std::string_view value;
        bool hasValue = false;
        if (!optionsDone && arg.substr(0, 2) == "--" && arg.find('=') != std::string_view::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            hasValue = true;
        }
        // The option's value after = or as the next argument; false after a message when there is none.
        const auto takeValue = [&](std::string_view what) {
            if (hasValue)
                return true;
            if (i + 1 >= argc) {
                message(std::string(arg) + " needs " + std::string(what) + " (see silinder-cli --help)");
                return false;
            }
            value = args[static_cast<std::size_t>(++i)];
            return true;
        };
        if (!optionsDone && (arg == "--jobs" || arg == "-j")) {
            if (!takeValue("a number of workers"))
                return kExitUsage;
            const auto jobs = ParseNumber(value);
            if (!jobs || *jobs < 1 || *jobs > 1024 || std::floor(*jobs) != *jobs) {
                message(std::string(arg) + " takes a whole number of workers from 1 to 1024, not " +
                        std::string(value));
                return kExitUsage;
            }
            options.jobs = static_cast<int>(*jobs);
            continue;
        }
        const bool drawing = arg == "--pdf" || arg == "--svg" || arg == "--png" || arg == "--plot" || arg == "--Mu";
        const bool design =
            arg == "--N" || arg == "--inner" || arg == "--rotation" || arg == "--convention" || arg == "--ties";
        if (!optionsDone && (drawing || design)) {
            if (!takeValue("a value"))
                return kExitUsage;
            if (drawing) {
#ifdef SILINDER_REPORT
                if (value.empty()) {
                    message(std::string(arg) + " needs a value (see silinder-cli --help)");
                    return kExitUsage;
                }
                if (arg == "--pdf")
                    targets.pdf = value;
                else if (arg == "--svg")
                    targets.svg = value;
                else if (arg == "--png")
                    targets.png = value;
                else if (arg == "--Mu") {
                    targets.Mu = optionNumber(arg, value);
                    if (!targets.Mu)
                        return kExitUsage;
                } else if (value == "section" || value == "pm" || value == "window") {
                    targets.plot = value == "pm" ? Plot::pm : value == "window" ? Plot::window : Plot::section;
                } else {
                    message("--plot takes section, pm or window, not " + std::string(value));
                    return kExitUsage;
                }
                continue;
#elif defined(SILINDER_DRAW_HELPER)
                // Drawing needs Qt, which the plain runs should not load: the
                // drawing build of this program does the whole run.
                drawHelper(argv);
                return kExitUsage;
#else
                message(std::string(arg) + ": this silinder-cli was built without the drawings (Qt)");
                return kExitUsage;
#endif
            }
            if (!designOption(arg, value, options.design))
                return kExitUsage;
            continue;
        }
        if (hasValue) {
            message("option " + std::string(arg) + " takes no value (see silinder-cli --help)");
            return kExitUsage;
        }
        if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            files.emplace_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            const std::string text = help();
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("silinder-cli %s\n", SILINDER_VERSION);
            return 0;
        } else if (arg == "--csv") {
            csv = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--pm") {
            options.pm = true;
        } else if (arg == "--weakest") {
            options.design.weakest = true;
        } else {
            message("unknown option " + std::string(arg) + " (see silinder-cli --help)");
            return kExitUsage;
        }
    }

#ifdef SILINDER_REPORT
    // Drawing needs a Qt application, and a CLI needs no display for it.
    std::optional<QGuiApplication> app;
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    if (targets.any()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's notes about the session (no XDG_RUNTIME_DIR, say) are not the user's business here.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                message("Qt: " + text.toStdString());
        });
        app.emplace(qtArgc, qtArgv);
        targets.source = csv ? (files.empty() ? std::string("standard input") : files[0])
                             : (files.empty() ? std::string("default.txt") : files[0]);
        options.sheet = [&targets](const std::string& name, const DesignInput& in, bool window) {
            return targets.draw(name, in, window);
        };
    }
#endif

    Output out(stdout);
    int status = 0;
    if (csv) {
        if (files.size() > 1) {
            message("--csv reads one input, FILE or - (see silinder-cli --help)");
            return kExitUsage;
        }
        const bool useStdin = files.empty() || files[0] == "-";
        const std::string name = useStdin ? "standard input" : files[0];
        std::FILE* in = stdin;
        if (!useStdin) {
            // A FIFO or a device is refused, not waited on; standard input may be anything.
            OpenedFile opened = OpenForReading(name);
            if (!opened.file) {
                ReadResult failed;
                failed.status = opened.status;
                failed.detail = opened.detail;
                std::string why = failed.messageFor(name);
                if (opened.status == ReadResult::Status::notRegular)
                    why += " (give - to read standard input)";
                message(why);
                return kExitUsage;
            }
            in = opened.file;
        }
        status = RunCsv(in, name, options, out, message);
        if (!useStdin)
            std::fclose(in);
    } else {
        if (files.empty())
            files.emplace_back("default.txt");
        status = runFiles(files, options, out);
    }
    if (!out.finish()) {
        message("cannot write the output: " + ErrorText(errno));
        return kExitUsage;
    }
    return status;
}
