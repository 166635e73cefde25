// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/design_search.h"
#include "analysis/load_cases.h"

namespace silinder::cli {

inline constexpr int kExitFailed = 1;  // some sections were not computed
inline constexpr int kExitUsage = 2;   // a usage error, or an input that cannot be read
inline constexpr int kExitChecks = 3;  // every section computed, but some check fails

// The exit status of a run that has seen both.
constexpr int WorseStatus(int a, int b)
{
    const auto rank = [](int s) { return s == kExitUsage ? 3 : s == kExitFailed ? 2 : s == kExitChecks ? 1 : 0; };
    return rank(a) >= rank(b) ? a : b;
}

using MessageFn = std::function<void(const std::string&)>;

// Where the sheets and drawings of a run go, as the options gave them.

struct DrawOptions {
    std::string pdf, svg, png;     // a file, or a folder ending in / for several
    std::string plot = "section";  // what --svg and --png draw: section, pm or window
    Identity identity;             // for every sheet whose row does not give its own

    bool any() const { return !pdf.empty() || !svg.empty() || !png.empty(); }
};

// The load cases of a run: a loads file, the table of cases to write, the
// direction each is checked in, and the one case the options give every
// file (with --N as its Pu).
struct CaseOptions {
    std::string loads;  // --loads FILE
    std::string table;  // --cases FILE
    Direction direction = Direction::given;
    std::optional<double> Mu, Mux, Muy, M1;  // kN·m

    bool anyMoment() const { return Mu || Mux || Muy; }
};

// Design mode: the lightest bar arrangement of each section that carries
// its cases, searched over `space`.
struct SearchOptions {
    DesignSpace space;
};

// The kinds of run: a check of each section (and its cases), its
// interaction diagram (--pm), its hinge's moment–curvature (--mphi), or
// the lightest bars that carry its cases (--design).
enum class Run { check, diagram, hinge, design };

// What a run of silinder-cli is asked to do.
struct Options {
    Run run = Run::check;
    bool csv = false;      // a CSV batch rather than files in the default.txt form
    bool json = false;     // JSON Lines
    bool weakest = false;  // the weakest direction for the window's sections too
    bool help = false, version = false;
    std::vector<std::string> inputs;  // files, or the CSV (- for standard input)
    GivenDesign design;               // for every section that does not give its own
    DrawOptions draw;
    CaseOptions cases;
    SearchOptions search;
    int jobs = 0;          // workers for a batch; 0 for every core
    bool progress = true;  // a progress line when standard error is a terminal
};

// The options of the arguments (the program's name first); nothing, after a
// message, for a usage error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const MessageFn& message);

// The text of --help, and the man page (troff) of the same options.
std::string HelpText();
std::string ManPage(std::string_view version);

}  // namespace silinder::cli
