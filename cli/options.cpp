// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/number_text.h"
#include "cli/case_table.h"
#include "cli/cells.h"
#include "cli/columns.h"
#include "cli/design_mode.h"
#include "cli/diagram.h"
#include "cli/hinge.h"
#include "store/ascii.h"
#include "store/csv.h"
#include "store/nearest.h"
#include "store/number_reading.h"

namespace silinder::cli {
namespace {

constexpr std::string_view kHelp =
    R"help(usage: silinder-cli [--json] [--pm|--mphi|--design] [CASES...] [DRAWINGS...] [DESIGN...] [FILE...]
       silinder-cli --csv [--json] [--pm|--mphi|--design] [CASES...] [DRAWINGS...] [DESIGN...] [FILE|-]

Nominal flexural strength of hollow circular reinforced-concrete sections by
strain compatibility, with the same analysis as the silinder window.

  FILE...      files in the default.txt form: h,d1,t,nbar,dbar on the first
               line, fy,fc on the second (mm and MPa). Without FILE, default.txt
               in the current folder. Prints a report per file: the inputs, Mn,
               the collapse condition, c, Cc, y0, the trials and the bar layers.
               A project of the workspace (FILE.silinder, silinder --workspace)
               is read with its inputs, cases, title block and design space,
               which come before the options'.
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
                 {diagram}
               (mm, kN, kN-m; section is the file name, the row's name or
               id column, or its row number; point is the curve point's
               number or the named point P0, Pn,max, fs=0, fs=-0.5fy,
               balanced, tension-controlled, pure bending, pure tension;
               empty where unbounded), or with --json one object per
               section with the arrays curve and named.
  --mphi       the moment-curvature of each section's plastic hinge instead, at
               its N (kN, compression positive, as given), with Mander's
               confined concrete and strain-hardening bars: with --csv rows
                 {hinge}
               (case the load case of --loads, at its Pu; phi in 1/m, M in
               kN-m, c in mm; point is the step, 0 to 200
               from no curvature to the ultimate, or first_yield, nominal,
               ultimate with the limit reached, yield (phi_y, Mn) and plastic
               (phi_u, Mp) of the idealised curve); for files a report of the
               key points, the member and its overstrength; with --json one
               object per section. The hinge's inputs are the design options
               from --s-tie on.

Drawings (a sheet per section; one file, or a folder ending in / for several,
each named after the file, a name or id column, or row-N):
  --pdf OUT.pdf      the calculation sheet, A4: inputs, the section to scale
                     with the neutral axis, strains, results, the interaction
                     diagram, the bars; with --mphi a page of the hinge
  --svg OUT.svg, --png OUT.png  one drawing: --plot section (default), pm (the
                     interaction diagram), window (the window's own picture),
                     or mphi (the hinge's moment-curvature, with --mphi)
  --project TEXT, --element TEXT, --engineer TEXT, --checker TEXT,
  --revision TEXT    the sheet's title block (a CSV row's columns of the same
                     names take their place); the title names the element,
                     else the file, the name or id column, or the row

Load cases (each a factored Pu with Mux and Muy, or their resultant Mu; kN and
kN-m; Mux compresses the section's +y face, the top of the drawing, and Muy
its +x face, to the right):
  --Mu KN-M, --Mux KN-M, --Muy KN-M
                     one case with N as Pu, for every file (a CSV row gives
                     its own in columns Mu or Mux and Muy, with Pu or N)
  --M1 KN-M          the smaller end moment of a slender member, negative in
                     single curvature (default: equal end moments bending it
                     one way)
  --loads FILE       the cases of every section, read as a CSV like the
                     sections: columns section (the sections' name or id, a
                     row number, or a file's name), case, Pu, Mu or Mux and
                     Muy, and M1. A row that cannot be read or names no
                     section is an error row that says why
  --cases OUT.csv    every case checked, one row each:
                       {cases}
                     (direction of the compressed face from +y toward +x,
                     degrees; klu_r and delta where the member is slender;
                     phiMn at phi Pn = Pu in the case's direction; ratio
                     Mc/phiMn, or beyond the axial range the failed check's
                     demand over its limit; ray_ratio along the ray from the
                     origin through (Mc, Pu) to the design curve)
  --direction given|weakest
                     check each case in its own direction, the bars lying as
                     rotation says (default), or against the weakest direction
                     at its Pu, for bars whose orientation is not known
A case passes when Pu lies within the design axial range, a slender member
does not buckle (Pu < 0.75 Pc), the magnified moment stays within 1.4 times
the first-order one, and Mc <= phiMn. The sections' rows gain the number of
cases, the governing case (the largest ratio; a failing case before any that
passes), its ratio and the verdict; the report shows the table, JSON an array
of cases. With lu, a member braced against sidesway is checked for slenderness
(ACI 318-19 6.2.5, 6.6.4; SNI 2847:2019 6.2.5, 6.6.4): k lu/r against 34 + 12
M1/M2 <= 40, r of the gross ring, Ec = 4700 sqrt(fc), Pc = pi^2 (EI)eff /
(k lu)^2, delta = Cm / (1 - Pu/(0.75 Pc)) >= 1, M2 at least Pu (15 + 0.03 h).
Sway frames need the storey's loads and are not checked.

Design mode (the lightest bars for every section that carries its cases):
  --design           choose the bars instead of checking them: for each section
                     (h, t, d1, fy, fc and the design columns; nbar and dbar
                     may be left out) every arrangement of the space below is
                     weighed in the order of least steel, then fewer rings,
                     one size in both rings, fewer bars and the larger clear
                     spacing, and the first that carries
                     every case is chosen; each one lighter was checked and
                     fails a case or a constraint. Constraints: rho within the
                     convention's limits (10.6.1.1), clear spacing at least
                     max(1.5 dbar, 40 mm) in and between the rings (25.2.3),
                     clear cover at least cover_min on both faces of the wall,
                     and the least count of bars (10.7.3.1). Writes CSV rows
                       {designColumns2}
                     (rank 1 the chosen, then the alternatives; a section
                     where nothing passes gets one row, status fail, with the
                     nearest arrangement, its ratio and what bound it), or for
                     files a report; with --pdf the chosen design's sheet
  --bars LIST        bar diameters to try, mm (default 16,19,22,25,29,32,36)
  --t LIST           wall thicknesses to try, mm (default: the section's t)
  --rings 1|2        2: arrangements with an inner ring too (default 1)
  --mixed-sizes      with --rings 2, an inner ring of another size too (by
                     default both rings take one size)
  --cover MM         clear cover to the bars (to the ties with dtie): each
                     size's centres at d1 = cover + dtie + dbar/2, the inner
                     ring as far from the hole (default: the section's d1, d2)
  --alternatives N   the next N passing arrangements after the chosen one
  --max-arrangements N  check at most the N lightest arrangements; where none
                     of them passes, the row says the bound was reached. A
                     space of millions is read in windows of steel area, a
                     few million at a time, so its memory stays bounded

{designHeading}{design}  --weakest          the weakest direction for the window's sections too
A section with any of these, or beyond the window's limits (more than 20
bars), is computed by the design engine: bars one by one, moments about the
centre, Mn_min over all rotations, detailing warnings. Other sections keep
the window's solver and its bits. The conventions:
{conventions}
  --jobs N, -j N  workers for --csv (default: every core); the output is the
               same bytes for any number. Sheets and drawings are made one at
               a time. A run of more than a second shows its progress on
               standard error when that is a terminal.
  --help       this text
  --version    the version

Under a code N is the factored load Pu, and every design value is read where
the design curve carries it, at phi Pn = Pu: Pn there, Mn, phi and phiMn.
Under silinder N is the nominal Pn. Pu beyond phiPn,max or the design tension
capacity fails its check: the row's status is fail, with both numbers.

Exit status: 0 when every section was computed and passed its checks and
every load case passes, 1 when some section or case could not be computed or
read, 2 for a usage error or a file that cannot be read (a folder, a FIFO or a
device, a spreadsheet workbook), 3 when all was computed but some check or
case fails. A record longer than 1 MiB ends the batch with
an error row. Messages go to standard error.

examples:
  silinder-cli                          report for ./default.txt
  silinder-cli pier-a.txt pier-b.txt    reports for two sections
  silinder-cli --csv piers.csv > piers-out.csv
  printf 'h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n' | silinder-cli --csv --json
  a check under a code, with load cases and a sheet per pier:
    silinder-cli --csv piers.csv --convention aci318-19 --loads loads.csv --cases cases.csv --pdf sheets/
  the interaction diagram:
    silinder-cli pier.txt --convention sni2847-2019 --pm > pier-pm.csv
  the lightest bars that carry every case:
    silinder-cli --csv piers.csv --convention aci318-19 --loads loads.csv --design --rings 2 --cover 50
  a spun pile of 24 PC bars of 9.2 mm, class B:
    silinder-cli pile.txt --convention aci318-19 --pc 24,9.2 --sigma-ce 7.92 --pc-class B
  the moment-curvature of a pier's hinge, its member and shear:
    silinder-cli pier.txt --mphi --N 5000 --dtie 16 --s-tie 90 --L 9000
)help";

// `text` in lines of at most `width` characters, each after `indent` blanks.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width)
{
    std::string out, line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out.append(indent, ' ').append(line).append("\n");
            line.clear();
        }
        line += line.empty() ? "" : " ";
        line += word;
    }
    if (!line.empty())
        out.append(indent, ' ').append(line).append("\n");
    return out;
}

// The fields one design option sets, in the table's order.
std::vector<const DesignField*> fieldsOf(std::string_view option)
{
    std::vector<const DesignField*> out;
    for (const DesignField& f : kDesignFields) {
        if (f.option == option)
            out.push_back(&f);
    }
    return out;
}

// The value an option takes, as the help names it.
// An option whose last field may be left out, keeping its default: the PC
// bars' area, 0 for the table of PC bar sizes.
bool lastIsOptional(const std::vector<const DesignField*>& fields)
{
    return fields.size() > 1 && fields.back()->member == &DesignInput::pcArea;
}

std::string placeholder(const std::vector<const DesignField*>& fields)
{
    if (fields.size() > 1) {
        std::string out;
        for (const DesignField* f : fields) {
            const bool optional = f == fields.back() && lastIsOptional(fields);
            out += optional ? "[," : out.empty() ? "" : ",";
            out += AsciiUpper(f->name);
            out += optional ? "]" : "";
        }
        return out;
    }
    const DesignField& f = *fields.front();
    if (f.kind == DesignField::Kind::ties)
        return "tied|spiral";
    if (f.kind == DesignField::Kind::convention)
        return "NAME";
    if (f.kind == DesignField::Kind::stiffness)
        return "a|b|c";
    if (f.kind == DesignField::Kind::flag)
        return "yes|no";
    if (f.kind == DesignField::Kind::pileClass)
        return "A|B|C";
    if (f.kind == DesignField::Kind::choice) {
        std::string out;
        for (const std::string_view c : f.choices)
            out += (out.empty() ? "" : "|") + std::string(c);
        return out;
    }
    return AsciiUpper(f.unit.empty() ? f.name : f.unit);
}

// One line per design option, from the table of design inputs.
std::string designHelp()
{
    std::string out;
    std::vector<std::string_view> done;
    for (const DesignField& f : kDesignFields) {
        if (std::find(done.begin(), done.end(), f.option) != done.end())
            continue;
        done.push_back(f.option);
        const auto fields = fieldsOf(f.option);
        std::string head = "  " + std::string(f.option) + " " + placeholder(fields);
        std::string meaning;
        for (const DesignField* g : fields) {
            if (!meaning.empty())
                meaning += "; ";
            meaning += g->meaning;
            if (!g->unit.empty() && fields.size() > 1)
                meaning += ", " + std::string(g->unit);
        }
        // Whole defaults in plain digits (200000 rather than 2e+05).
        const double value = f.kind == DesignField::Kind::number ? DesignInput{}.*f.member : 0;
        const bool whole = f.kind == DesignField::Kind::number && value == std::floor(value) && std::fabs(value) < 1e15;
        meaning += " (default " + (whole ? FixedText(value, 0) : DesignFieldText(DesignInput{}, f)) + ")";
        if (f.kind == DesignField::Kind::convention)
            meaning += ": " + ConventionNames();
        if (head.size() < 21)
            head.append(21 - head.size(), ' ');
        else
            head += "\n" + std::string(21, ' ');
        const std::string lines = wrapped(meaning, 21, 78);
        out += head + lines.substr(21);
    }
    return out;
}

// The conventions and the clauses they follow, from their records.
std::string conventionHelp()
{
    std::string out;
    for (const Convention& c : Conventions()) {
        std::string head = "  " + std::string(c.name);
        head.append(head.size() < 16 ? 16 - head.size() : 1, ' ');
        out += head + wrapped(c.clauses, 16, 78).substr(16);
    }
    return out;
}

// The option's fields from its value: one value, or comma-separated values
// for an option that sets several fields. False after a message.
bool designOption(std::string_view option, std::string_view value, GivenDesign& design, const MessageFn& message)
{
    const auto fields = fieldsOf(option);
    std::vector<std::string> parts;
    if (fields.size() > 1) {
        SplitCsv(value, ',', parts);
    } else {
        parts.emplace_back(value);
    }
    const bool shortened = lastIsOptional(fields) && parts.size() + 1 == fields.size();
    if (parts.size() != fields.size() && !shortened) {
        message(std::string(option) + " takes " + placeholder(fields) + " (see silinder-cli --help)");
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DesignField& f = *fields[i];
        auto why = SetDesignField(design.values, f, parts[i], '.');
        if (!why && f.member && !std::isfinite(design.values.*f.member))
            why = Quoted(parts[i]) + " is not a finite number";
        if (why) {
            message(std::string(option) + ": " + *why + " (see silinder-cli --help)");
            return false;
        }
        design.given.set(static_cast<std::size_t>(&f - kDesignFields.data()));
    }
    return true;
}

// The title block field an option sets, or none.
std::string Identity::*identityField(std::string_view arg)
{
    for (const auto& [name, member] : kIdentityFields) {
        if (arg.size() == name.size() + 2 && arg.substr(0, 2) == "--" && arg.substr(2) == name)
            return member;
    }
    return nullptr;
}

bool isDrawOption(std::string_view arg)
{
    return arg == "--pdf" || arg == "--svg" || arg == "--png" || arg == "--plot" || identityField(arg);
}

bool isSearchOption(std::string_view arg)
{
    return arg == "--bars" || arg == "--t" || arg == "--rings" || arg == "--cover" || arg == "--alternatives" ||
           arg == "--max-arrangements";
}

bool searchOption(std::string_view option, std::string_view value, SearchOptions& search, const MessageFn& message)
{
    if (auto why = SetSearchOption(search.space, option, value)) {
        message(*why);
        return false;
    }
    return true;
}

bool isCaseOption(std::string_view arg)
{
    return arg == "--Mu" || arg == "--Mux" || arg == "--Muy" || arg == "--M1" || arg == "--loads" || arg == "--cases" ||
           arg == "--direction";
}

bool caseOption(std::string_view option, std::string_view value, CaseOptions& cases, const MessageFn& message)
{
    if (value.empty()) {
        message(std::string(option) + " needs a value (see silinder-cli --help)");
        return false;
    }
    // Standard input and output carry the sections and their rows.
    if ((option == "--loads" || option == "--cases") && value == "-") {
        message(std::string(option) + " takes a file, not - (" +
                (option == "--loads" ? "standard input is the sections' own)"
                                     : "standard output carries the sections' rows)"));
        return false;
    }
    if (option == "--loads") {
        cases.loads = value;
        return true;
    }
    if (option == "--cases") {
        cases.table = value;
        return true;
    }
    if (option == "--direction") {
        if (value != "given" && value != "weakest") {
            message("--direction takes given or weakest, not " + std::string(value));
            return false;
        }
        cases.direction = value == "weakest" ? Direction::weakest : Direction::given;
        return true;
    }
    const auto v = ParseNumber(value);
    if (!v || !std::isfinite(*v)) {
        message(std::string(option) + " takes a number, not \"" + std::string(value) + "\" (see silinder-cli --help)");
        return false;
    }
    (option == "--Mu" ? cases.Mu : option == "--Mux" ? cases.Mux : option == "--Muy" ? cases.Muy : cases.M1) = *v;
    if (cases.Mu && (cases.Mux || cases.Muy)) {
        message("--Mu is the resultant: give it or --Mux and --Muy, not both");
        return false;
    }
    return true;
}

bool drawOption(std::string_view option, std::string_view value, DrawOptions& draw, const MessageFn& message)
{
    if (value.empty()) {
        message(std::string(option) + " needs a value (see silinder-cli --help)");
        return false;
    }
    if (const auto field = identityField(option))
        draw.identity.*field = OneLine(value);
    else if (option == "--pdf")
        draw.pdf = value;
    else if (option == "--svg")
        draw.svg = value;
    else if (option == "--png")
        draw.png = value;
    else if (value == "section" || value == "pm" || value == "window" || value == "mphi") {
        draw.plot = value;
    } else {
        message("--plot takes section, pm, window or mphi, not " + std::string(value));
        return false;
    }
    return true;
}

}  // namespace

std::string HelpText()
{
    std::string json = InputList() + ",...";
    for (const Column& col : Columns()) {
        if (!col.inJson)
            continue;
        json += ',';
        json += col.name;
    }
    std::string designColumns;
    for (const DesignField& f : kDesignFields) {
        if (!designColumns.empty())
            designColumns += ", ";
        designColumns += f.name;
    }
    std::string text(kHelp);
    const auto fill = [&](std::string_view key, const std::string& value) {
        text.replace(text.find(key), key.size(), value);
    };
    fill("{inputs}", InputList());
    fill("{csv}", CsvResultHeader().substr(1));
    fill("{json}", json);
    std::string diagram = DiagramCsvHeader();
    diagram.pop_back();
    fill("{diagram}", diagram);
    std::string hinge = HingeCsvHeader();
    hinge.pop_back();
    fill("{hinge}", hinge);
    std::string caseColumns = CaseTableHeader();
    caseColumns.pop_back();
    fill("{cases}", caseColumns);
    std::string designColumns2 = DesignCsvHeader(DesignColumnsOf(nullptr, {}), ',');
    designColumns2.pop_back();
    fill("{designColumns2}", designColumns2);
    fill("{designHeading}", wrapped("Design (for every section that does not give its own in a CSV column of the "
                                    "same name: " +
                                        designColumns + "):",
                                    0, 79));
    fill("{design}", designHelp());
    fill("{conventions}", conventionHelp());
    return text;
}

namespace {

// Every option the help names: what a misspelt one is compared with.
std::vector<std::string> optionNames()
{
    std::vector<std::string> out;
    const std::string help = HelpText();
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < help.size() && (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
            ++end;
        if (end > at + 2 && std::find(out.begin(), out.end(), help.substr(at, end - at)) == out.end())
            out.push_back(help.substr(at, end - at));
    }
    return out;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, const MessageFn& message)
{
    Options o;
    bool optionsDone = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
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
            if (i + 1 >= args.size()) {
                message(std::string(arg) + " needs " + std::string(what) + " (see silinder-cli --help)");
                return false;
            }
            value = args[++i];
            return true;
        };
        const bool design = !fieldsOf(arg).empty();
        if (!optionsDone && (arg == "--jobs" || arg == "-j")) {
            if (!takeValue("a number of workers"))
                return std::nullopt;
            const auto jobs = ParseNumber(value);
            if (!jobs || *jobs < 1 || *jobs > 1024 || std::floor(*jobs) != *jobs) {
                message(std::string(arg) + " takes a whole number of workers from 1 to 1024, not " +
                        std::string(value));
                return std::nullopt;
            }
            o.jobs = static_cast<int>(*jobs);
        } else if (!optionsDone && (isDrawOption(arg) || isCaseOption(arg) || isSearchOption(arg) || design)) {
            if (!takeValue("a value"))
                return std::nullopt;
            const bool ok = design                ? designOption(arg, value, o.design, message)
                            : isCaseOption(arg)   ? caseOption(arg, value, o.cases, message)
                            : isSearchOption(arg) ? searchOption(arg, value, o.search, message)
                                                  : drawOption(arg, value, o.draw, message);
            if (!ok)
                return std::nullopt;
        } else if (hasValue) {
            message("option " + std::string(arg) + " takes no value (see silinder-cli --help)");
            return std::nullopt;
        } else if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            o.inputs.emplace_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--csv") {
            o.csv = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--pm") {
            o.pm = true;
        } else if (arg == "--mphi") {
            o.mphi = true;
        } else if (arg == "--weakest") {
            o.weakest = true;
        } else if (arg == "--design") {
            o.search.on = true;
        } else if (arg == "--mixed-sizes") {
            o.search.space.mixedSizes = true;
        } else {
            message("unknown option " + std::string(arg) + " (see silinder-cli --help)" +
                    DidYouMean(arg, optionNames()));
            return std::nullopt;
        }
    }
    // Without a file, the report is of default.txt in the current folder.
    if (!o.csv && o.inputs.empty())
        o.inputs.emplace_back("default.txt");
    if (o.mphi && (o.pm || o.search.on || o.cases.anyMoment() || o.cases.M1 || !o.cases.table.empty())) {
        message("--mphi gives the moment-curvature of each section at its N, or at each case's Pu with --loads; not "
                "with --pm, --design, --Mu, --Mux, --Muy, --M1 or --cases");
        return std::nullopt;
    }
    if (o.mphi && !o.cases.loads.empty() && o.draw.any()) {
        message(
            "--mphi with --loads writes each case's curve; a sheet or drawing is of one axial load: give it as --N");
        return std::nullopt;
    }
    if (o.draw.plot == "mphi" && !o.mphi) {
        message("--plot mphi draws the hinge's moment-curvature: give --mphi");
        return std::nullopt;
    }
    if (o.search.on && (o.json || o.pm)) {
        message("--design writes the chosen arrangements as CSV rows or a report; not with --json or --pm");
        return std::nullopt;
    }
    const bool searchGiven = !o.search.space.bars.empty() || !o.search.space.walls.empty() ||
                             o.search.space.rings != 1 || o.search.space.cover || o.search.space.alternatives != 0 ||
                             o.search.space.maxChecked != 0 || o.search.space.mixedSizes;
    if (searchGiven && !o.search.on) {
        message("--bars, --t, --rings, --mixed-sizes, --cover, --alternatives and --max-arrangements shape a --design "
                "search; "
                "give --design");
        return std::nullopt;
    }
    o.search.space.direction = o.cases.direction;
    return o;
}

}  // namespace silinder::cli
