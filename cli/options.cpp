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
#include "store/field_text.h"
#include "store/nearest.h"
#include "store/number_reading.h"

namespace silinder::cli {
namespace {

// The options are declared once, in the list below: parsing, --help and the
// man page are made from it, the design inputs' and the search's from their
// own tables. A text's {name} is filled with a list of columns or names.

// Where --help and the man page list an option.
enum class Topic { run, drawings, cases, design, inputs, program };

// Ties one topic's options to the text around them. HelpText and ManPage both walk kTopics and
// pick the options whose topic equals this one. Only heading goes through filled(), so a {name}
// placed in title or after would be printed as it stands.
struct TopicText {
    Topic topic;
    std::string_view title;    // the man page's subsection
    std::string_view heading;  // before its options
    std::string_view after;    // after them
};

// The order here is the order of the sections in --help and the man page. An option whose topic
// had no row here would still be parsed but listed nowhere. An empty heading or after is skipped;
// the title is used by the man page alone.
constexpr TopicText kTopics[] = {
    {Topic::run, "What is computed", "", ""},
    {Topic::drawings, "Drawings",
     "Drawings (a sheet per section; one file, or a folder ending in / for several, each named after the file, a "
     "name or id column, or row-N):",
     ""},
    {Topic::cases, "Load cases",
     "Load cases (each a factored Pu with Mux and Muy, or their resultant Mu; kN and kN-m; Mux compresses the "
     "section's +y face, the top of the drawing, and Muy its +x face, to the right):",
     "A case passes when Pu lies within the design axial range, a slender member does not buckle (Pu < 0.75 Pc), "
     "the magnified moment stays within 1.4 times the first-order one, and Mc <= phiMn. The sections' rows gain the "
     "number of cases, the governing case (the largest ratio; a failing case before any that passes), its ratio "
     "and the verdict; the report shows the table, JSON an array of cases. With lu, a member braced against "
     "sidesway is checked for slenderness (ACI 318-19 6.2.5, 6.6.4; SNI 2847:2019 6.2.5, 6.6.4): k lu/r against 34 "
     "+ 12 M1/M2 <= 40, r of the gross ring, Ec = 4700 sqrt(fc), Pc = pi^2 (EI)eff / (k lu)^2, delta = Cm / (1 - "
     "Pu/(0.75 Pc)) >= 1, M2 at least Pu (15 + 0.03 h). Sway frames need the storey's loads and are not checked."},
    {Topic::design, "Design mode", "Design mode (the lightest bars for every section that carries its cases):", ""},
    {Topic::inputs, "Design inputs",
     "Design (for every section that does not give its own in a CSV column of the same name: {designFields}):",
     "A section with any of these, or beyond the window's limits (more than 20 bars), is computed by the design "
     "engine: bars one by one, moments about the centre, Mn_min over all rotations, detailing warnings. Other "
     "sections keep the window's solver and its bits. The conventions:"},
    {Topic::program, "The program", "", ""},
};

// Each line must begin with the program's name and a blank: ManPage cuts the line at its first
// blank and writes the name itself, in bold. HelpText prints the lines whole, the first after
// "usage: " and the rest indented to stand under it.
constexpr std::string_view kUsage[] = {
    "silinder-cli [--json] [--pm|--mphi|--design] [CASES...] [DRAWINGS...] [DESIGN...] [FILE...]",
    "silinder-cli --csv [--json] [--pm|--mphi|--design] [CASES...] [DRAWINGS...] [DESIGN...] [FILE|-]",
};

// One long paragraph without line breaks, since wrapped() breaks it for --help and troff fills it
// for the man page. The adjacent literals are joined with nothing between them, so each piece but
// the last ends in its own blank.
constexpr std::string_view kDescription =
    "Nominal flexural strength of hollow circular reinforced-concrete sections by strain compatibility, with the "
    "same analysis as the silinder window. Under ACI 318-19 or SNI 2847:2019 its design engine checks axial load "
    "and load cases, two rings of bars, slender members and spun piles, draws interaction diagrams and calculation "
    "sheets, and chooses the lightest bars that carry every case.";

// Stands after the options in --help, but inside DESCRIPTION in the man page, so it has to read
// well in both places without leaning on its neighbours.
constexpr std::string_view kMeaningOfN =
    "Under a code N is the factored load Pu, and every design value is read where the design curve carries it, at "
    "phi Pn = Pu: Pn there, Mn, phi and phiMn. Under silinder N is the nominal Pn. Pu beyond phiPn,max or the "
    "design tension capacity fails its check: the row's status is fail, with both numbers.";

// HelpText puts "Exit status: " before this and ManPage its own heading, so the text starts
// straight with the first status. A change to the statuses the program returns has to be made here
// too.
constexpr std::string_view kExitStatus =
    "0 when every section was computed and passed its checks and every load case passes, 1 when some section or "
    "case could not be computed or read, 2 for a usage error or a file that cannot be read (a folder, a FIFO or a "
    "device, a spreadsheet workbook), 3 when all was computed but some check or case fails. A record longer than 1 "
    "MiB ends the batch with an error row. Messages go to standard error.";

// Used by the man page only; --help does not print it.
constexpr std::string_view kFilesWritten =
    "Sheets, drawings and the table of cases are written as the window saves default.txt: a hidden temporary file "
    "beside the target, synced and renamed over it, so a file is whole or not there; a failed write is an error "
    "with its reason. A target that is one of the inputs, another output of the run, a FIFO, a device or a socket "
    "is refused before anything is written; in a folder, a link planted at a sheet's name is refused and left "
    "alone, and two sections of one name get name-2, name-3.";

// The order of the two members matters to the rows of kExamples, which are filled by position:
// first the description, then the command.
struct Example {
    std::string_view what, command;
};

// The commands go out unwrapped in --help, so that each can be copied as one line, and through
// troff() in the man page. The printf example is a raw string: its \n has to reach the reader as a
// backslash and an n, not as a line break.
constexpr Example kExamples[] = {
    {"the report of default.txt in the current folder", "silinder-cli"},
    {"reports for two sections", "silinder-cli pier-a.txt pier-b.txt"},
    {"a batch, one section a row", "silinder-cli --csv piers.csv > piers-out.csv"},
    {"one section from standard input, as JSON",
     R"(printf 'h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n' | silinder-cli --csv --json)"},
    {"every row under ACI 318-19 with a factored load of 1500 kN, unless a row gives its own",
     "silinder-cli --csv piers.csv --convention aci318-19 --N 1500"},
    {"the calculation sheet of a pier with two rings of bars",
     "silinder-cli pier.txt --convention sni2847-2019 --inner 40,25,70 --pdf pier.pdf"},
    {"a check under a code, with load cases and a sheet per pier",
     "silinder-cli --csv piers.csv --convention aci318-19 --loads loads.csv --cases cases.csv --pdf sheets/"},
    {"the interaction diagram", "silinder-cli pier.txt --convention sni2847-2019 --pm > pier-pm.csv"},
    {"the lightest bars that carry every case",
     "silinder-cli --csv piers.csv --convention aci318-19 --loads loads.csv --design --rings 2 --cover 50"},
    {"a spun pile of 24 PC bars of 9.2 mm, class B",
     "silinder-cli pile.txt --convention aci318-19 --pc 24,9.2 --sigma-ce 7.92 --pc-class B"},
    {"the moment-curvature of a pier's hinge, its member and shear",
     "silinder-cli pier.txt --mphi --N 5000 --dtie 16 --s-tie 90 --L 9000"},
};

// The kinds of run, each by the option that asks for it, as the messages name them.
constexpr std::pair<Run, std::string_view> kRunNames[] = {
    {Run::check, "a check"}, {Run::diagram, "--pm"}, {Run::hinge, "--mphi"}, {Run::design, "--design"}};

// The kinds of run an option shapes.
constexpr unsigned runBit(Run r) { return 1u << static_cast<unsigned>(r); }
// The default of CliOption::runs, so an option is allowed with everything unless it says
// otherwise. A further kind of run needs its bit here and its row in kRunNames; without them the
// options would be refused with it, and the message would lack its name.
constexpr unsigned kEveryRun = runBit(Run::check) | runBit(Run::diagram) | runBit(Run::hinge) | runBit(Run::design);
// For the options that give or check load cases. --loads widens this by the hinge's bit, since a
// hinge can be computed at each case's Pu.
constexpr unsigned kCaseRuns = runBit(Run::check) | runBit(Run::design);

// Sets what the option gives from its value (none for a switch); false after a message.
using Setter = bool (*)(std::string_view option, std::string_view value, Options& o, const MessageFn& message);

// One row of the list that drives parsing, --help and the man page. The texts are owned strings,
// not views, because many are put together at run time from the design, search and title block
// tables.
struct CliOption {
    // Handed to the setter even where the alias was typed, so setters compare against this long
    // form only.
    std::string name = {};   // --pdf; FILE... for the files named
    std::string alias = {};  // -j; none
    // Also decides the parsing: where it is empty ParseOptions refuses a value, and where it is
    // not it demands one.
    std::string value = {};  // what it takes, as the help names it; none for a switch
    Topic topic = Topic::run;
    // An option without a text joins the next one of its topic that has one. The last option of a
    // topic therefore needs a text, or its group would never be listed.
    std::string help = {};  // what it does; none: told with the option after it
    // findOption passes over an entry without a setter, so the row for the files appears in the
    // help but cannot be given as an option.
    Setter set = nullptr;   // none for the files named
    // A mask of runBit values, tested against the chosen run once all arguments are read.
    unsigned runs = kEveryRun;
};

// `text` in lines of at most `width` characters, each after `indent` blanks.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width)
{
    // Greedy filling: words gather in line, which moves to out when the next word no longer fits.
    // An empty text gives an empty string, so callers that cut the first indent off the result
    // must pass a text that is not empty.
    std::string out, line;
    while (!text.empty()) {
        // The text is split at single blanks. Two in a row give an empty word, which keeps the
        // extra blank inside a line and vanishes at the start of one.
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The width counts the indent: with indent 21 and width 79 a line has room for 58
        // characters. A word longer than that is not cut; the test for an empty line lets it stand
        // alone and run over, and keeps a blank line from being written before it.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out.append(indent, ' ').append(line).append("\n");
            line.clear();
        }
        line += line.empty() ? "" : " ";
        line += word;
    }
    // The last line has met no word that pushes it out, so it is written here, with a newline like
    // the others.
    if (!line.empty())
        out.append(indent, ' ').append(line).append("\n");
    return out;
}

// The fields one design option sets, in the table's order.
std::vector<const DesignField*> fieldsOf(std::string_view option)
{
    // The pointers lead into kDesignFields itself, which designOption relies on to work out a
    // field's position. Their order is also the order in which the comma-separated values of the
    // option are read.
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
    // Recognised by the member the last field sets, not by a mark in the table, so another option
    // with a value that may be left out has to be added here. A lone field is never optional, as
    // the option would then have no value at all.
    return fields.size() > 1 && fields.back()->member == &DesignInput::pcArea;
}

// Shows the shape of the value in --help, the man page and the message for a wrong count of
// values, so all of them agree with what designOption accepts.
std::string placeholder(const std::vector<const DesignField*>& fields)
{
    if (fields.size() > 1) {
        std::string out;
        // Fields a, b and an optional c come out as A,B[,C]: the comma of the last one goes inside
        // the bracket because it is left out together with its value.
        for (const DesignField* f : fields) {
            const bool optional = f == fields.back() && lastIsOptional(fields);
            out += optional ? "[," : out.empty() ? "" : ",";
            out += AsciiUpper(f->name);
            out += optional ? "]" : "";
        }
        return out;
    }
    // From here on there is one field, and the list must not be empty. The kinds with fixed words
    // spell them out; a plain number falls through to the end and shows its unit.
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
    // In capitals as something to be replaced, unlike the words above, which are typed as they
    // stand. A field without a unit shows its own name.
    return AsciiUpper(f.unit.empty() ? f.name : f.unit);
}

// The conventions and the clauses they follow, from their records.
std::string conventionHelp()
{
    // Filled for each call from Conventions(), so a new convention appears in --help without a
    // change here. ManPage lists the same records in its own markup.
    std::string out;
    for (const Convention* code : Conventions()) {
        const Convention& c = *code;
        // The name is padded to column 16, where the clauses begin. For aci318-19, two blanks and
        // nine characters make 11, so five blanks follow. A name of 14 characters or more gets a
        // single blank, and its first line then starts further right. The clauses are wrapped at
        // the same indent, and the first 16 blanks dropped because the name takes their place.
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
    // Not empty for an option from the list, since makeOptions takes these names from the same
    // table.
    const auto fields = fieldsOf(option);
    std::vector<std::string> parts;
    // Only an option of several fields is split. The value of a single field is passed on whole,
    // commas included, so SetDesignField judges all of it.
    if (fields.size() > 1) {
        SplitCsv(value, ',', parts);
    } else {
        parts.emplace_back(value);
    }
    // Exactly one value fewer than the fields, and only where the last may be left out. Any other
    // count is refused before a field is touched.
    const bool shortened = lastIsOptional(fields) && parts.size() + 1 == fields.size();
    if (parts.size() != fields.size() && !shortened) {
        message(std::string(option) + " takes " + placeholder(fields) + " (see silinder-cli --help)");
        return false;
    }
    // Runs over the values, not the fields: a last field that was left out is not touched and not
    // marked as given.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DesignField& f = *fields[i];
        // The decimal sign is a point whatever the CSV uses, because on the command line the comma
        // separates values.
        auto why = SetDesignField(design.values, f, parts[i], '.');
        // Only fields with a numeric member can be tested for being finite. The number has already
        // been stored by then, but a false return makes ParseOptions give up the whole set of
        // options, so it is not used.
        if (!why && f.member && !std::isfinite(design.values.*f.member))
            why = Quoted(parts[i]) + " is not a finite number";
        if (why) {
            message(std::string(option) + ": " + *why + " (see silinder-cli --help)");
            return false;
        }
        // The bit is the field's position in kDesignFields, found by subtracting the table's start
        // from the field's address; f must therefore stay a reference into the table and not
        // become a copy. The bit records that the option was typed, which the value alone could
        // not show when it equals the default.
        design.given.set(static_cast<std::size_t>(&f - kDesignFields.data()));
    }
    return true;
}

bool caseOption(std::string_view option, std::string_view value, CaseOptions& cases, const MessageFn& message)
{
    // Reached by --loads= with nothing after the sign, or by an empty argument. Refused at once,
    // since main reads an empty path as no loads file or no table.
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
    // A path is only stored here; the file is opened by main after all options are parsed. Given
    // twice, the later one takes its place.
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
    // What is left are the moments, read as numbers. An option that takes something else and
    // shares this setter must be handled above this point.
    const auto v = ParseNumber(value);
    if (!v || !std::isfinite(*v)) {
        message(std::string(option) + " takes a number, not \"" + std::string(value) + "\" (see silinder-cli --help)");
        return false;
    }
    (option == "--Mu" ? cases.Mu : option == "--Mux" ? cases.Mux : option == "--Muy" ? cases.Muy : cases.M1) = *v;
    // Tested after each moment is stored, so the order on the command line does not matter: --Mux
    // 10 --Mu 20 is refused at --Mu, and --Mu 20 --Mux 10 at --Mux.
    if (cases.Mu && (cases.Mux || cases.Muy)) {
        message("--Mu is the resultant: give it or --Mux and --Muy, not both");
        return false;
    }
    return true;
}

// The title block field an option sets, or none.
std::string Identity::*identityField(std::string_view arg)
{
    // Gives the member to set, so that drawOption needs no branch per title block field; null
    // means the option is not one of them. The length is compared first, which also ensures that
    // the argument has the two characters substr(2) skips.
    for (const auto& [name, member] : kIdentityFields) {
        if (arg.size() == name.size() + 2 && arg.substr(0, 2) == "--" && arg.substr(2) == name)
            return member;
    }
    return nullptr;
}

bool drawOption(std::string_view option, std::string_view value, Options& o, const MessageFn& message)
{
    DrawOptions& draw = o.draw;
    // Holds for the title block texts as well as the paths: none of them can be set to nothing
    // from the command line.
    if (value.empty()) {
        message(std::string(option) + " needs a value (see silinder-cli --help)");
        return false;
    }
    // The title block is tried first and its text brought to one line by OneLine. The paths follow
    // by name, and what remains is --plot, told by its value; an option added to this setter needs
    // its own branch before that.
    if (const auto field = identityField(option))
        draw.identity.*field = OneLine(value);
    else if (option == "--pdf")
        draw.pdf = value;
    else if (option == "--svg")
        draw.svg = value;
    else if (option == "--png")
        draw.png = value;
    else if (value == "section" || value == "pm" || value == "window" || value == "mphi") {
        // Kept as the word itself. Whether mphi goes with the kind of run cannot be judged yet, as
        // --mphi may come later; ParseOptions checks it at the end.
        draw.plot = value;
    } else {
        message("--plot takes section, pm, window or mphi, not " + std::string(value));
        return false;
    }
    return true;
}

bool chooseRun(std::string_view option, std::string_view, Options& o, const MessageFn& message)
{
    // The option's name is looked up in kRunNames, so the names there must match those in
    // makeOptions letter for letter. A name not found would leave the run a plain check without a
    // word.
    Run run = Run::check;
    for (const auto& [kind, name] : kRunNames) {
        if (name == option)
            run = kind;
    }
    // A check stands for no choice made so far. The same option twice is let through, while --pm
    // followed by --design is refused at the second.
    if (o.run != Run::check && o.run != run) {
        message("--pm, --mphi and --design each choose what is computed: give one of them");
        return false;
    }
    o.run = run;
    return true;
}

bool setJobs(std::string_view option, std::string_view value, Options& o, const MessageFn& message)
{
    // The range is tested before the conversion to int, so the cast below cannot overflow.
    // Comparing with floor refuses 2.5, and also NaN, which passes both range tests but is unequal
    // to itself.
    const auto jobs = ParseNumber(value);
    if (!jobs || *jobs < 1 || *jobs > 1024 || std::floor(*jobs) != *jobs) {
        message(std::string(option) + " takes a whole number of workers from 1 to 1024, not " + std::string(value));
        return false;
    }
    // This is the number asked for, not the one used: main lowers it to the usable cores, and
    // takes all of them when none was given.
    o.jobs = static_cast<int>(*jobs);
    return true;
}

// The options, in the order --help and the man page list them.
std::vector<CliOption> makeOptions()
{
    // Options of one topic are listed in the order they are added, and those without a text lean
    // on the one after them, so moving a row can change which options are told together.
    std::vector<CliOption> out;
    // These adapters capture nothing, so they convert to the plain function pointer that Setter
    // is. Each passes on only the part of Options its function works on.
    const auto cases = [](std::string_view option, std::string_view value, Options& o, const MessageFn& message) {
        return caseOption(option, value, o.cases, message);
    };
    // SetSearchOption returns its error as a text; the adapter turns that into the message and the
    // false that ParseOptions expects.
    const auto search = [](std::string_view option, std::string_view value, Options& o, const MessageFn& message) {
        if (auto why = SetSearchOption(o.search.space, option, value)) {
            message(*why);
            return false;
        }
        return true;
    };
    const auto design = [](std::string_view option, std::string_view value, Options& o, const MessageFn& message) {
        return designOption(option, value, o.design, message);
    };
    out.push_back({.name = "FILE...",
                   .help = "files in the default.txt form: h,d1,t,nbar,dbar on the first line, fy,fc on the second "
                           "(mm and MPa). Without FILE, default.txt in the current folder. Prints a report per file: "
                           "the inputs, Mn, the collapse condition, c, Cc, y0, the trials and the bar layers. A "
                           "project of the workspace (FILE.silinder, silinder --workspace) is read with its inputs, "
                           "cases, title block and design space, which come before the options'."});
    // The assignment's own value, true, is what the setter returns as success. The other switches
    // set by a lambda do the same.
    out.push_back(
        {.name = "--csv",
         .help = "batch: read CSV from FILE, or standard input for - or no FILE. The separator is the header's: "
                 "comma, semicolon or tab. The header names the input columns in any order, {inputs}, matched "
                 "without regard to case, blanks or a unit in brackets (\"H (mm)\", \"fc [MPa]\"); other columns "
                 "are carried through. Each cell of an input is one number, blanks around it allowed; in a file "
                 "separated by semicolons or tabs 62,5 is 62.5. A cell that is empty or not a number, a row wider "
                 "than the header, or an unclosed quote makes an error row that names the row, the column and the "
                 "text; the other rows go on. A quote opens a quoted field only at its start. Writes each row "
                 "followed by the result columns {csv} (Mn in kN-m, c and y0 in mm, Cc in N), with the input's "
                 "separator. Row numbers count the header as row 1.",
         .set = [](std::string_view, std::string_view, Options& o, const MessageFn&) { return o.csv = true; }});
    // Not for --design: the mask drops that bit, and ParseOptions then refuses the two together in
    // either order.
    out.push_back(
        {.name = "--json",
         .help = "JSON Lines instead: one object per section with the inputs, the carried columns as strings, and "
                 "the results {json}; layers holds {di,As,Fs,strain} per bar layer (mm, mm2, N, tension "
                 "positive). Numbers are in shortest round-trip form.",
         .set = [](std::string_view, std::string_view, Options& o, const MessageFn&) { return o.json = true; },
         .runs = kEveryRun & ~runBit(Run::design)});
    out.push_back({.name = "--pm",
                   .help = "the interaction diagram of each section instead: CSV {diagram} (mm, kN, kN-m; section is "
                           "the file name, the row's name or id column, or its row number; point is the curve "
                           "point's number or the named point P0, Pn,max, fs=0, fs=-0.5fy, balanced, "
                           "tension-controlled, pure bending, pure tension; empty where unbounded), or with --json "
                           "one object per section with the arrays curve and named.",
                   .set = chooseRun});
    // Shares chooseRun with --pm and --design, which tells them apart by name.
    out.push_back(
        {.name = "--mphi",
         .help = "the moment-curvature of each section's plastic hinge instead, at its N (kN, compression positive, "
                 "as given), or at each case's Pu with --loads, with Mander's confined concrete and "
                 "strain-hardening bars: with --csv rows {hinge} (case the load case of --loads; phi in 1/m, M in "
                 "kN-m, c in mm; point is the step, 0 to 200 from no curvature to the ultimate, or first_yield, "
                 "nominal, ultimate with the limit reached, yield (phi_y, Mn) and plastic (phi_u, Mp) of the "
                 "idealised curve); for files a report of the key points, the member and its overstrength; with "
                 "--json one object per section. The hinge's inputs are the design options from --s-tie on.",
         .set = chooseRun});

    const Topic drawings = Topic::drawings;
    out.push_back({.name = "--pdf",
                   .value = "OUT.pdf",
                   .topic = drawings,
                   .help = "the calculation sheet, A4: inputs, the section to scale with the neutral axis, strains, "
                           "results, the interaction diagram, the bars; with --mphi a page of the hinge",
                   .set = drawOption});
    // Has no text on purpose of the grouping: it is listed in one entry with --png, which must
    // follow it.
    out.push_back({.name = "--svg", .value = "OUT.svg", .topic = drawings, .set = drawOption});
    out.push_back({.name = "--png",
                   .value = "OUT.png",
                   .topic = drawings,
                   .help = "one drawing, of what --plot names",
                   .set = drawOption});
    out.push_back({.name = "--plot",
                   .value = "section|pm|window|mphi",
                   .topic = drawings,
                   .help = "what --svg and --png draw: the section (default), pm (the interaction diagram), window "
                           "(the window's own picture), or mphi (the hinge's moment-curvature, with --mphi)",
                   .set = drawOption});
    // One option per field of the title block, named after it. Only the last carries a text, so
    // all of them form a single entry in the help.
    for (std::size_t k = 0; k < kIdentityFields.size(); ++k) {
        const bool last = k + 1 == kIdentityFields.size();
        out.push_back({.name = "--" + std::string(kIdentityFields[k].first),
                       .value = "TEXT",
                       .topic = drawings,
                       .help = last ? "the sheet's title block (a CSV row's columns of the same names take their "
                                      "place); the title names the element, else the file, the name or id "
                                      "column, or the row"
                                    : "",
                       .set = drawOption});
    }

    const Topic loads = Topic::cases;
    // The text hangs on --Muy, the last of the three, which makes them one entry. If the order
    // changes, the test on the name has to change with it.
    for (const char* name : {"--Mu", "--Mux", "--Muy"}) {
        out.push_back({.name = name,
                       .value = "KN-M",
                       .topic = loads,
                       .help = std::string_view(name) != "--Muy"
                                   ? ""
                                   : "one case with N as Pu, for every file (a CSV row gives its own in columns Mu "
                                     "or Mux and Muy, with Pu or N)",
                       .set = cases,
                       .runs = kCaseRuns});
    }
    out.push_back({.name = "--M1",
                   .value = "KN-M",
                   .topic = loads,
                   .help = "the smaller end moment of a slender member, negative in single curvature (default: "
                           "equal end moments bending it one way)",
                   .set = cases,
                   .runs = kCaseRuns});
    // The one load case option that also goes with --mphi; the others are refused there, as the
    // hinge's bit is not in kCaseRuns.
    out.push_back({.name = "--loads",
                   .value = "FILE",
                   .topic = loads,
                   .help = "the cases of every section, read as a CSV like the sections: columns section (the "
                           "sections' name or id, a row number, or a file's name), case, Pu, Mu or Mux and Muy, and "
                           "M1. A row that cannot be read or names no section is an error row that says why",
                   .set = cases,
                   .runs = kCaseRuns | runBit(Run::hinge)});
    out.push_back({.name = "--cases",
                   .value = "OUT.csv",
                   .topic = loads,
                   .help = "every case checked, one row each: {cases} (direction of the compressed face from +y "
                           "toward +x, degrees; klu_r and delta where the member is slender; phiMn at phi Pn = Pu "
                           "in the case's direction; ratio Mc/phiMn, or beyond the axial range the failed check's "
                           "demand over its limit; ray_ratio along the ray from the origin through (Mc, Pu) to the "
                           "design curve)",
                   .set = cases,
                   .runs = kCaseRuns});
    // Its value is also handed to the design search at the end of ParseOptions, so a check and a
    // search look at the cases the same way.
    out.push_back({.name = "--direction",
                   .value = "given|weakest",
                   .topic = loads,
                   .help = "check each case in its own direction, the bars lying as rotation says (default), or "
                           "against the weakest direction at its Pu, for bars whose orientation is not known",
                   .set = cases,
                   .runs = kCaseRuns});

    out.push_back(
        {.name = "--design",
         .topic = Topic::design,
         .help = "choose the bars instead of checking them: for each section (h, t, d1, fy, fc and the design "
                 "columns; nbar and dbar may be left out) every arrangement of the space below is weighed in the "
                 "order of least steel, then fewer rings, one size in both rings, fewer bars and the larger clear "
                 "spacing, and the first that carries every case is chosen; each one lighter was checked and fails "
                 "a case or a constraint. Constraints: rho within the convention's limits (10.6.1.1), clear "
                 "spacing at least max(1.5 dbar, 40 mm) in and between the rings (25.2.3), clear cover at least "
                 "cover_min on both faces of the wall, and the least count of bars (10.7.3.1). Writes CSV rows "
                 "{designColumns} (rank 1 the chosen, then the alternatives; a section where nothing passes gets "
                 "one row, status fail, with the nearest arrangement, its ratio and what bound it), or for files a "
                 "report; with --pdf the chosen design's sheet",
         .set = chooseRun});
    // The search's options come from their own table: a new row there is parsed, listed and
    // limited to --design without a change here, provided SetSearchOption knows it.
    for (const SearchField& f : kSearchFields) {
        out.push_back({.name = "--" + std::string(f.key),
                       .value = std::string(f.value),
                       .topic = Topic::design,
                       .help = std::string(f.meaning) + " (default " + std::string(f.standard) + ")",
                       .set = search,
                       .runs = runBit(Run::design)});
    }

    // Several fields can share one option, so names already handled are remembered. The option is
    // made where its first field stands in the table, and the later fields are skipped.
    std::vector<std::string_view> done;
    for (const DesignField& f : kDesignFields) {
        if (std::find(done.begin(), done.end(), f.option) != done.end())
            continue;
        done.push_back(f.option);
        const auto fields = fieldsOf(f.option);
        std::string meaning;
        // The meanings of all its fields are joined with semicolons. Units are added only where
        // there are several fields, because a single field shows its unit as the placeholder.
        for (const DesignField* g : fields) {
            if (!meaning.empty())
                meaning += "; ";
            meaning += g->meaning;
            if (!g->unit.empty() && fields.size() > 1)
                meaning += ", " + std::string(g->unit);
        }
        // Whole defaults in plain digits (200000 rather than 2e+05).
        const double value = f.kind == DesignField::Kind::number ? DesignInput{}.*f.member : 0;
        // Below 1e15 a whole double is exact, so writing it without decimals loses nothing. For
        // kinds other than number the value above is a mere 0 that is not shown, since their
        // member may not be read. The default given is that of the option's first field.
        const bool whole = f.kind == DesignField::Kind::number && value == std::floor(value) && std::fabs(value) < 1e15;
        meaning += " (default " + (whole ? FixedText(value, 0) : DesignFieldText(DesignInput{}, f)) + ")";
        if (f.kind == DesignField::Kind::convention)
            meaning += ": " + ConventionNames();
        out.push_back({.name = std::string(f.option),
                       .value = placeholder(fields),
                       .topic = Topic::inputs,
                       .help = meaning,
                       .set = design});
    }
    // Added after the loop, so it closes the list of design inputs; it is a switch of the program
    // and has no row in the table of fields.
    out.push_back(
        {.name = "--weakest",
         .topic = Topic::inputs,
         .help = "the weakest direction for the window's sections too",
         .set = [](std::string_view, std::string_view, Options& o, const MessageFn&) { return o.weakest = true; }});

    const Topic program = Topic::program;
    out.push_back({.name = "--jobs",
                   .alias = "-j",
                   .value = "N",
                   .topic = program,
                   .help = "workers for --csv (default: every core); the output is the same bytes for any number. "
                           "Sheets and drawings are drawn on every worker, each written in its row's turn. A run of "
                           "more than a second shows its progress on standard error when that is a terminal.",
                   .set = setJobs});
    out.push_back(
        {.name = "--help",
         .alias = "-h",
         .topic = program,
         .help = "this text",
         .set = [](std::string_view, std::string_view, Options& o, const MessageFn&) { return o.help = true; }});
    out.push_back(
        {.name = "--version",
         .topic = program,
         .help = "the version",
         .set = [](std::string_view, std::string_view, Options& o, const MessageFn&) { return o.version = true; }});
    return out;
}

// Made at the first call and not changed afterwards, so the pointers handed out by findOption and
// kept in ParseOptions stay good for the rest of the run.
const std::vector<CliOption>& optionList()
{
    static const std::vector<CliOption> list = makeOptions();
    return list;
}

const CliOption* findOption(std::string_view arg)
{
    // The match is on the whole name: there are no abbreviations, and -j4 is not split into -j and
    // 4. An alias leads to the same entry as the long name.
    for (const CliOption& o : optionList()) {
        if (o.set && (o.name == arg || (!o.alias.empty() && o.alias == arg)))
            return &o;
    }
    return nullptr;
}

// A list of names for a text: "a, b and c".
std::string listed(std::string text)
{
    // Takes a CSV header as it is written to a file and strips what would look odd in a sentence,
    // a newline or comma at the end and one comma at the start: ",Mn,c\n" becomes "Mn, c".
    while (!text.empty() && (text.back() == '\n' || text.back() == ','))
        text.pop_back();
    if (!text.empty() && text.front() == ',')
        text.erase(0, 1);
    // The blank after each comma also gives wrapped() a place to break; without it a long header
    // would be one word running past the width.
    std::string out;
    for (const char ch : text)
        out += ch == ',' ? std::string(", ") : std::string(1, ch);
    return out;
}

// The text with its {name}s filled.
std::string filled(std::string text)
{
    // Replaces each occurrence and goes on behind the inserted value, so a value that held its own
    // key could not loop for ever.
    const auto fill = [&](std::string_view key, const std::string& value) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    // Most texts have no names to fill, and leave before the lists are built. Braces that are not
    // one of the keys, such as {di,As,Fs,strain} in the text of --json, stay as they are.
    if (text.find('{') == std::string::npos)
        return text;
    // Put together from the same columns the output uses, so the help follows when a column gains
    // or loses its place in the JSON.
    std::string json = InputList() + ",...";
    for (const Column& col : Columns()) {
        if (col.inJson) {
            json += ',';
            json += col.name;
        }
    }
    std::string fields;
    for (const DesignField& f : kDesignFields) {
        if (!fields.empty())
            fields += ',';
        fields += f.name;
    }
    // The keys include their closing brace, so {designColumns} and {designFields} cannot be taken
    // for one another. Adding a key to a text needs a line here, or it is printed unfilled.
    fill("{inputs}", listed(InputList()));
    fill("{csv}", listed(CsvResultHeader()));
    fill("{json}", listed(json));
    fill("{diagram}", listed(DiagramCsvHeader()));
    fill("{hinge}", listed(HingeCsvHeader()));
    fill("{cases}", listed(CaseTableHeader()));
    fill("{designColumns}", listed(DesignCsvHeader(DesignColumnsOf(nullptr, {}), ',')));
    fill("{designFields}", listed(fields));
    return text;
}

// An option's head as --help shows it: its names and what they take.
std::string helpHead(const CliOption& o)
{
    // Gives "--jobs N, -j N" for an option with a value and "--help, -h" for a switch: the value
    // is repeated behind the alias because either form needs it.
    std::string head = o.name;
    if (!o.value.empty())
        head += " " + o.value;
    if (!o.alias.empty())
        head += ", " + o.alias + (o.value.empty() ? "" : " " + o.value);
    return head;
}

// Options told together: each run of options up to one with a text.
template <typename Fn>
void forEachEntry(Topic topic, Fn&& fn)
{
    // Options of other topics are passed over without ending the group. --Mu and --Mux have no
    // text, so they wait until --Muy, and fn is called once with all three.
    std::vector<const CliOption*> group;
    for (const CliOption& o : optionList()) {
        if (o.topic != topic)
            continue;
        group.push_back(&o);
        if (!o.help.empty()) {
            fn(group, filled(o.help));
            group.clear();
        }
    }
}

// The names of the runs an option is for.
std::string runNames(unsigned runs)
{
    // The names come in the order of kRunNames: the mask of --loads gives "a check, --mphi or
    // --design", and kCaseRuns gives "a check or --design". ParseOptions looks for " or " in the
    // result to choose its wording.
    std::vector<std::string_view> names;
    for (const auto& [run, name] : kRunNames) {
        if (runs & runBit(run))
            names.push_back(name);
    }
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k)
        out += std::string(k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + std::string(names[k]);
    return out;
}

std::string runOption(Run run)
{
    // Used for runs other than a check, whose name here is the option itself. A run without a row
    // gives an empty string.
    for (const auto& [kind, name] : kRunNames) {
        if (kind == run)
            return std::string(name);
    }
    return {};
}

// The troff of a text: its backslashes and hyphens escaped, a leading period kept as text.
std::string troff(std::string_view text)
{
    // Meant for plain text before any markup is added: run over a string with \fB in it, it would
    // turn the markup into visible text. The hyphen is escaped so that option names are shown, and
    // copied, with a real minus sign.
    std::string out;
    for (const char ch : text) {
        if (ch == '\\')
            out += "\\e";
        else if (ch == '-')
            out += "\\-";
        else
            out += ch;
    }
    // At the start of a line troff takes a period or an apostrophe for a request and would swallow
    // the line; \& is an invisible character that prevents it. Only the start is tested, so a text
    // must not contain newlines.
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string HelpText()
{
    // The texts begin at column 21, and lines are kept to 79 characters. The examples' commands
    // and single words too long for a line are the exceptions.
    constexpr std::size_t kIndent = 21, kWidth = 79;
    std::string text = "usage: " + std::string(kUsage[0]) + "\n";
    for (std::size_t k = 1; k < std::size(kUsage); ++k)
        text += "       " + std::string(kUsage[k]) + "\n";
    text += "\n" + wrapped(kDescription, 0, kWidth);
    for (const TopicText& t : kTopics) {
        text += "\n";
        if (!t.heading.empty())
            text += wrapped(filled(std::string(t.heading)), 0, kWidth);
        forEachEntry(t.topic, [&](const std::vector<const CliOption*>& group, const std::string& help) {
            // The names on lines of their own where they are long, then the text beside or below them.
            std::string head, line = " ";
            for (const CliOption* o : group) {
                const std::string name = helpHead(*o);
                // line starts as one blank, so a size above 1 means it already holds a name. The 2
                // is for the comma and blank before the next name, the 1 for the comma that would
                // follow it if the line broke there.
                if (line.size() > 1 && line.size() + 2 + name.size() + 1 > kWidth) {
                    head += line + ",\n";
                    line = " ";
                }
                line += (line.size() > 1 ? ", " : " ") + name;
            }
            head += line;
            // The text starts beside the names only if they fit on one unbroken line that ends
            // before column 21. "  --help, -h" has 12 characters and gets 9 blanks; a longer head
            // is followed by a new line of 21 blanks. Either way the cursor ends at the same
            // column.
            if (line.size() < kIndent && head.size() == line.size())
                head.append(kIndent - line.size(), ' ');
            else
                head += "\n" + std::string(kIndent, ' ');
            // The first indent is cut off because head already reaches that column. This needs a
            // help that is not empty, which forEachEntry ensures by calling only where there is a
            // text.
            text += head + wrapped(help, kIndent, kWidth).substr(kIndent);
        });
        if (!t.after.empty())
            text += wrapped(t.after, 0, kWidth);
        // The closing text of this topic ends by announcing the conventions, so their list must
        // come directly after it.
        if (t.topic == Topic::inputs)
            text += conventionHelp();
    }
    text += "\n" + wrapped(kMeaningOfN, 0, kWidth);
    text += "\n" + wrapped("Exit status: " + std::string(kExitStatus), 0, kWidth);
    text += "\nexamples:\n";
    for (const Example& e : kExamples)
        text += wrapped(std::string(e.what) + ":", 2, kWidth) + "    " + std::string(e.command) + "\n";
    return text;
}

std::string ManPage(std::string_view version)
{
    // Mirrors HelpText in troff markup, from the same tables. Every text from them passes through
    // troff() once, and the markup is added around the result.
    std::string page =
        ".\\\" SPDX-License-Identifier: MIT\n.\\\" Made by silinder-cli-man from the options of silinder-cli.\n";
    // The date field is empty, so the page depends on the version and the tables alone and not on
    // the day it is made.
    page += ".TH SILINDER-CLI 1 \"\" \"silinder " + std::string(version) + "\" \"User Commands\"\n";
    // .nh turns hyphenation off and .ad l aligns to the left, which keeps option names and column
    // lists from being split or spaced out.
    page +=
        ".nh\n.ad l\n.SH NAME\nsilinder-cli \\- hollow circular reinforced-concrete sections in batches, interaction "
        "diagrams and calculation sheets\n";
    page += ".SH SYNOPSIS\n";
    for (std::size_t k = 0; k < std::size(kUsage); ++k)
        page += std::string(k ? ".br\n" : "") + "\\fBsilinder\\-cli\\fR" +
                troff(kUsage[k].substr(kUsage[k].find(' '))) + "\n";
    page += ".SH DESCRIPTION\n" + troff(kDescription) + "\n.PP\n" + troff(kMeaningOfN) + "\n";
    page += ".SH OPTIONS\n";
    for (const TopicText& t : kTopics) {
        page += ".SS " + troff(t.title) + "\n";
        if (!t.heading.empty())
            page += troff(filled(std::string(t.heading))) + "\n";
        forEachEntry(t.topic, [&](const std::vector<const CliOption*>& group, const std::string& help) {
            // After .TP the next line is the tag and what follows is its indented text, so the
            // names of the whole group must stay on one line.
            page += ".TP\n";
            std::string head;
            for (const CliOption* o : group) {
                // Both names are written with their value, as in --help. Bold marks what is typed
                // as it stands, italics what is replaced; the row for the files has no setter and
                // so is in italics.
                for (const std::string* name : {&o->name, &o->alias}) {
                    if (name->empty())
                        continue;
                    head += head.empty() ? "" : ", ";
                    head += (o->set ? "\\fB" + troff(*name) + "\\fR" : "\\fI" + troff(*name) + "\\fR");
                    if (!o->value.empty())
                        head += " \\fI" + troff(o->value) + "\\fR";
                }
            }
            page += head + "\n" + troff(help) + "\n";
        });
        // .PP ends the indented entry before it; without it this text would read as part of the
        // last option.
        if (!t.after.empty())
            page += ".PP\n" + troff(t.after) + "\n";
        if (t.topic == Topic::inputs) {
            for (const Convention* c : Conventions())
                page += ".TP\n\\fB" + troff(c->name) + "\\fR\n" + troff(c->clauses) + "\n";
        }
    }
    page += ".SH EXIT STATUS\n" + troff(kExitStatus) + "\n";
    page += ".SH FILES WRITTEN\n" + troff(kFilesWritten) + "\n";
    page += ".SH EXAMPLES\n";
    // Here the command is the tag and the description its text, the reverse of the order in
    // --help.
    for (const Example& e : kExamples)
        page += ".TP\n.B " + troff(e.command) + "\n" + troff(e.what) + "\n";
    page += ".SH SEE ALSO\n.BR silinder (1)\n";
    return page;
}

// Works in two passes: each argument is read and checked on its own, then what depends on several
// options is judged. The first error is told and ends the parsing with nothing returned, so a
// half-filled Options never leaves this function.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const MessageFn& message)
{
    Options o;
    bool optionsDone = false;
    // Kept for the second pass, because whether an option fits depends on a run that a later
    // argument may choose.
    std::vector<const CliOption*> given;
    // Starts at 1, since the first argument is the program's own name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // --option=value or --option value
        std::string_view value;
        bool hasValue = false;
        // Split at the first equals sign, so a value may contain others: --pdf=a=b.pdf asks for
        // a=b.pdf. Short names are not split, and after -- an argument is taken whole even if it
        // looks like an option.
        if (!optionsDone && arg.substr(0, 2) == "--" && arg.find('=') != std::string_view::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            hasValue = true;
        }
        // A lone hyphen counts as an input, which the batch reads as standard input. The test for
        // an empty argument has to come before the look at its first character.
        if (optionsDone || arg == "-" || arg.empty() || arg[0] != '-') {
            o.inputs.emplace_back(arg);
            continue;
        }
        // Ends the options, so files whose names begin with a hyphen can follow. The check on
        // hasValue keeps --=x, cut down to -- above, from passing for it; that goes on to be an
        // unknown option.
        if (arg == "--" && !hasValue) {
            optionsDone = true;
            continue;
        }
        const CliOption* option = findOption(arg);
        if (!option) {
            // Long names and aliases are both offered for the suggestion, but not the row for the
            // files, which cannot be typed.
            std::vector<std::string> names;
            for (const CliOption& c : optionList()) {
                if (c.set) {
                    names.push_back(c.name);
                    if (!c.alias.empty())
                        names.push_back(c.alias);
                }
            }
            message("unknown option " + std::string(arg) + " (see silinder-cli --help)" + DidYouMean(arg, names));
            return std::nullopt;
        }
        // A switch such as --csv=no is refused, not read as --csv.
        if (option->value.empty() && hasValue) {
            message("option " + std::string(arg) + " takes no value (see silinder-cli --help)");
            return std::nullopt;
        }
        if (!option->value.empty() && !hasValue) {
            if (i + 1 >= args.size()) {
                message(std::string(arg) + " needs " + (option->name == "--jobs" ? "a number of workers" : "a value") +
                        " (see silinder-cli --help)");
                return std::nullopt;
            }
            // The next argument is taken whatever it begins with, so a negative number works: --M1
            // -200. Advancing i keeps it from being read again as an option or a file.
            value = args[++i];
        }
        // The setter has already told the reason when it returns false, so nothing is added here.
        if (!option->set(option->name, value, o, message))
            return std::nullopt;
        given.push_back(option);
    }
    // An option that shapes another kind of run than the one asked for.
    for (const CliOption* option : given) {
        // --direction with --pm shares no bit and gives "--direction does not go with --pm (it is
        // for a check or --design)". Waiting until all arguments are read gives the same answer
        // for either order.
        if (option->runs & runBit(o.run))
            continue;
        const std::string runs = runNames(option->runs);
        // With no run chosen, the remedy is to add one. The option's mask lacks the check bit
        // here, so the names listed are all options that can be given.
        if (o.run == Run::check) {
            message(option->name + " is for " + runs + ": give " +
                    (runs.find(" or ") == std::string::npos ? "it" : "one of them"));
        } else {
            message(option->name + " does not go with " + runOption(o.run) + " (it is for " + runs + ")");
        }
        return std::nullopt;
    }
    // Without a file, the report is of default.txt in the current folder.
    if (!o.csv && o.inputs.empty())
        o.inputs.emplace_back("default.txt");
    // Each case would have its own axial load and curve, while a sheet shows one, so the
    // combination is refused before any file is written.
    if (o.run == Run::hinge && !o.cases.loads.empty() && o.draw.any()) {
        message(
            "--mphi with --loads writes each case's curve; a sheet or drawing is of one axial load: give it as --N");
        return std::nullopt;
    }
    if (o.draw.plot == "mphi" && o.run != Run::hinge) {
        message("--plot mphi draws the hinge's moment-curvature: give --mphi");
        return std::nullopt;
    }
    // Copied once everything is read, so --direction reaches the search wherever it stands on the
    // command line.
    o.search.space.direction = o.cases.direction;
    return o;
}

}  // namespace silinder::cli
