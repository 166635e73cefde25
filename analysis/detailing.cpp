// SPDX-License-Identifier: MIT
#include "analysis/detailing.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "analysis/number_text.h"
#include "analysis/prestress.h"
#include "analysis/properties.h"

namespace silinder {

// Measures a section's bar arrangement against its convention's detailing limits and reports the
// results as checks, as warnings, or as one sentence on why the bars cannot exist.
// DetailingRulesOf gathers the limits from the input and its convention, which must not be null.
// Walk holds those limits with the section's properties and goes once through rings, prestressing
// bars, steel ratio and materials. DetailingChecks and DetailingWarnings run that same walk, each
// giving it only the list it wants filled, so the two cannot drift apart. ImpossibleBars stands
// apart: it looks at geometry alone and stops at the first conflict.
DetailingRules DetailingRulesOf(const DesignInput& in)
{
    DetailingRules r;
    const Convention& conv = *in.convention;
    r.conv = &conv;
    r.coverMin = in.coverMin;
    // Zero stands for no tie diameter given: clear covers are then measured to the longitudinal
    // bars, since this value is subtracted from each of them.
    r.tie = in.dtie > 0 ? in.dtie : 0;
    if (conv.factored())
        r.leastBars = in.ties == Ties::spiral ? conv.minBarsSpiral : conv.minBarsTied;
    // A positive minimum on the section replaces the convention's, even where it is the lower of
    // the two; zero or less means none was given.
    r.rhoMin = in.rhoMin > 0 ? in.rhoMin : conv.rhoMin;
    r.rhoMax = conv.rhoMax;
    r.rhoMinApplies = !PrestressExemptsRhoMin(in);
    return r;
}

// True where the prestress lifts the minimum steel ratio. The limit is inclusive, and a section
// whose prestress cannot be worked out keeps the minimum.
bool PrestressExemptsRhoMin(const DesignInput& in)
{
    if (!in.prestressed())
        return false;
    const auto p = PrestressOf(in);
    return p && p->sigmaCe >= 1.55;
}

namespace {

// A number of a message, written into it where it is put: v with `decimals`.
struct Number {
    double v;
    int decimals;
};
Number number(double v, int decimals) { return {v, decimals}; }

// " (ACI 318-19 25.2.3)", or nothing for a rule no code names.
struct Cite {
    // Held by reference, so a Cite is meant to live only within the expression that builds the
    // message.
    const Convention& conv;
    std::string_view clause;
};
Cite cite(const Convention& conv, std::string_view clause) { return {conv, clause}; }

void put(std::string& out, std::string_view text) { out += text; }
void put(std::string& out, Number n) { AppendFixed(out, n.v, n.decimals); }
// An empty clause writes nothing, not even the leading space, so callers can put a cite in any
// sentence without testing for one first.
void put(std::string& out, const Cite& c)
{
    if (c.clause.empty())
        return;
    out += " (";
    out += c.conv.clause.code;
    out += ' ';
    out += c.clause;
    out += ')';
}

// One message from its pieces, in one allocation.
template <typename... Pieces>
std::string words(const Pieces&... pieces)
{
    // The fold over the comma operator appends the pieces strictly left to right, each through the
    // put overload for its type.
    std::string out;
    out.reserve(128);
    (put(out, pieces), ...);
    return out;
}

}  // namespace

namespace {

// The section's detailing, walked once for the checks and for the warnings:
// under a code each "shall" is a check with both numbers, which the verdict
// takes; under the window's rules, and for what is advice, a warning.
struct Walk {
    // The members below are initialised in declaration order: conv reads in, and code reads conv,
    // so they must stay after what they read. Both references must outlive the walk.
    const DesignInput& in;
    const SectionProperties& props;
    const Convention& conv = *in.convention;
    const DetailingRules rules = DetailingRulesOf(in);
    const bool code = conv.factored();
    std::vector<Check>* checks;
    std::vector<Warning>* warnings;

    // A check holds where demand <= capacity. For a minimum the limit is therefore the demand and
    // the measured value the capacity; for a maximum the two change places.
    void check(std::string_view what, double demand, double capacity, std::string_view unit, std::string_view clause,
               int decimals = 1)
    {
        if (checks)
            checks->push_back({what, demand, capacity, unit, conv.clause.code, clause, decimals});
    }
    // Callers build the message before this is reached, so a walk without a warnings list still
    // pays for the text and then drops it.
    void warn(std::string rule, std::string message)
    {
        if (!warnings)
            return;
        // Room for a few at the first: a section seldom has more.
        if (warnings->empty())
            warnings->reserve(4);
        warnings->push_back({std::move(rule), std::move(message)});
    }
    void run();
    // Kept apart from run() because it needs no section properties, which lets MaterialChecks call
    // it alone.
    void materialChecks()
    {
        if (code)
            check("fc,min <= fc", conv.fcMin, in.fc, "MPa", conv.clause.fcMin);
    }
};

void Walk::run()
{
    // Stands for the distance to a hole that a solid section does not have: it is never negative,
    // so no bar is reported as reaching into one.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // A wall as thick as the radius leaves no hole: with h = 600, t = 100 is hollow and t = 300 is
    // solid.
    const bool hollow = in.t < in.h / 2;
    const int count = in.nbar2 > 0 ? 2 : 1;
    struct Ring {
        const char* name;
        const RingProperties& p;
        double toOuter, toInner;                           // clear distances from the bars to the faces
        std::string_view coverOuter, coverInner, spacing;  // the checks' names
    };
    // The inner ring has no name for an outer cover check because only the first ring is checked
    // against the outer face.
    const Ring rings[] = {{"outer ring", props.outer, ClearToOuterFace(in.d1, in.dbar),
                           hollow ? props.outer.clearInner : kInf, "cover,min <= cover of the outer ring",
                           "cover,min <= cover of the outer ring to the hole", "s,min <= s of the outer ring"},
                          {"inner ring",
                           props.inner,
                           props.inner.clearOuter,
                           hollow ? ClearToHole(in.d2, in.dbar2) : kInf,
                           {},
                           "cover,min <= cover of the inner ring to the hole",
                           "s,min <= s of the inner ring"}};
    // Clear cover is to the ties or spiral where their diameter is given.
    const auto coverShort = [&](const Ring& r, const char* face, double clear) {
        // Shared by both wordings below, which differ only in what the cover is measured to. The
        // figure given is net of the tie: 45 mm clear to the bar with a 10 mm tie reads as 35 mm.
        const auto said = [&](const auto&... measured) {
            warn("cover",
                 words("clear cover of the ", r.name, " to the ", face, " face is ", number(clear - rules.tie, 1),
                       " mm", measured..., ", under ", number(in.coverMin, 1), " mm", cite(conv, conv.clause.cover)));
        };
        if (rules.tie > 0)
            said(" (to the ties, ", number(rules.tie, 1), " mm)");
        else
            said(" (to the longitudinal bars)");
    };
    for (int k = 0; k < count; ++k) {
        const Ring& r = rings[k];
        // A spun pile may have no ordinary bars: no ring, nothing to detail.
        if (!(r.p.n > 0))
            continue;
        // Said under a code as well, next to a cover check whose capacity is then negative and
        // fails against any positive minimum.
        if (r.toOuter < 0)
            warn("placement",
                 words("bars of the ", r.name, " reach ", number(-r.toOuter, 1), " mm outside the outer face"));
        // Without a code, a bar already outside the face gets the placement warning only, not a
        // second one for short cover.
        if (k == 0 && code)
            check(r.coverOuter, in.coverMin, r.toOuter - rules.tie, "mm", conv.clause.cover);
        else if (k == 0 && r.toOuter >= 0 && rules.coverShort(r.toOuter))
            coverShort(r, "outer", r.toOuter);
        if (r.toInner < 0)
            warn("placement", words("bars of the ", r.name, " reach ", number(-r.toInner, 1), " mm into the hole"));
        // The last ring is the one that faces the hole. With a single ring, that is the outer
        // ring, which is then checked against both faces.
        if (k == count - 1 && hollow && code)
            check(r.coverInner, in.coverMin, r.toInner - rules.tie, "mm", conv.clause.cover);
        else if (k == count - 1 && r.toInner >= 0 && rules.coverShort(r.toInner))
            coverShort(r, "inner", r.toInner);
        // A lone bar has no neighbour, so it has no spacing to judge.
        if (r.p.n >= 2) {
            const double clear = r.p.spacing;
            // The larger of a multiple of the bar diameter and a fixed length. With 1.5 dbar and
            // 40 mm, Ø32 needs 48 mm, while Ø22 gives 33 mm and so needs 40 mm.
            const double needed = rules.spacing(r.p.dbar);
            // Under a code an overlap needs no case of its own: its negative clear spacing is the
            // capacity, and the check fails.
            if (code)
                check(r.spacing, needed, clear, "mm", conv.clause.spacing);
            else if (clear < 0)
                warn("spacing", words("bars of the ", r.name, " overlap: centres ", number(r.p.pitch, 1),
                                      " mm apart, dbar ", number(r.p.dbar, 1), " mm"));
            else if (clear < needed)
                warn("spacing", words("clear spacing of the ", r.name, " is ", number(clear, 1), " mm, under max(",
                                      number(conv.spacingBars, 1), " dbar, ", number(conv.spacingMin, 0),
                                      " mm) = ", number(needed, 1), " mm", cite(conv, conv.clause.spacing)));
        }
    }
    if (count == 2 && props.outer.n > 0) {
        // The radial gap between the rings depends on both bar sizes, so the spacing it needs is
        // asked for with both diameters.
        const double gap = ClearBetweenRings(props.outer.R, props.outer.dbar, props.inner.R, props.inner.dbar);
        const double needed = rules.ringSpacing(props.outer.dbar, props.inner.dbar);
        if (code)
            check("s,min <= s between the rings", needed, gap, "mm", conv.clause.spacing);
        else if (gap < 0)
            warn("spacing", words("the outer and inner rings overlap by ", number(-gap, 1), " mm"));
        else if (gap < needed)
            warn("spacing", words("clear spacing between the outer and inner rings is ", number(gap, 1),
                                  " mm, under max(", number(conv.spacingBars, 1), " dbar, ", number(conv.spacingMin, 0),
                                  " mm) = ", number(needed, 1), " mm", cite(conv, conv.clause.spacing)));
    }
    // A spun pile's PC bars keep the cover of every bar, to their nominal diameter.
    if (in.prestressed() && code) {
        if (const auto p = PrestressOf(in)) {
            // Without a nominal diameter, the bar is taken as the round one whose radius the
            // prestress data gives.
            const double d = in.pcDiameter > 0 ? in.pcDiameter : 2 * p->barRadius;
            // From the outer face to the bar's far side, less the tie. With h = 600, a circle of
            // radius 240, d = 10 and a 6 mm tie: 300 - 245 - 6 = 49 mm.
            check("cover,min <= cover of the PC bars", in.coverMin, in.h / 2 - (p->radius + d / 2) - rules.tie, "mm",
                  conv.clause.cover);
            // The same towards the hole, whose radius is h/2 - t. With the figures above and t =
            // 100: 235 - 200 - 6 = 29 mm.
            if (hollow)
                check("cover,min <= cover of the PC bars to the hole", in.coverMin,
                      (p->radius - d / 2) - (in.h / 2 - in.t) - rules.tie, "mm", conv.clause.cover);
        }
    }
    const double rho = props.rho;
    if (code) {
        // The exemption drops the minimum only; the maximum is checked either way. Ratios are
        // turned into percent on both sides, with two decimals.
        if (rules.rhoMinApplies)
            check("rho,min <= rho", 100 * rules.rhoMin, 100 * rho, "%", conv.clause.rho, 2);
        check("rho <= rho,max", 100 * rho, 100 * rules.rhoMax, "%", conv.clause.rho, 2);
    } else if (rules.rhoLow(rho)) {
        warn("ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2), " %, under the minimum of ",
                            number(100 * rules.rhoMin, 0), " %", cite(conv, conv.clause.rho)));
    } else if (rules.rhoHigh(rho)) {
        warn("ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2), " %, over the maximum of ",
                            number(100 * rules.rhoMax, 0), " %", cite(conv, conv.clause.rho)));
    }
    if (!code)
        return;
    // What the code does not allow the design values to use, with what they take instead: advice.
    if (in.fy > conv.fyMax)
        warn("steel",
             words("fy ", number(in.fy, 1), " MPa is above the ", number(conv.fyMax, 0), " MPa that design may use",
                   cite(conv, conv.clause.fyMax), "; the design values use fy = ", number(conv.fyMax, 0), " MPa"));
    else if (in.fy > conv.fyMaxP0)
        warn("steel", words("P0 uses fy = ", number(conv.fyMaxP0, 0), " MPa, not ", number(in.fy, 1), " MPa",
                            cite(conv, conv.clause.fyP0)));
    materialChecks();
    // A spun pile's PC bars are among its longitudinal bars.
    const double bars = in.prestressed() ? in.nbar + in.pcN : in.nbar;
    // The tie type picks the name here just as it picked leastBars in DetailingRulesOf; the two
    // choices must agree.
    check(in.ties == Ties::spiral ? "bars,min <= bars within a spiral" : "bars,min <= bars within ties",
          rules.leastBars, bars, "", conv.clause.minBars, 0);
}

}  // namespace

// Comes back empty where the convention is not a factored one, since every check in the walk is
// made only under a code.
std::vector<Check> DetailingChecks(const DesignInput& in)
{
    std::vector<Check> out;
    const SectionProperties props = Properties(in);
    Walk{.in = in, .props = props, .checks = &out, .warnings = nullptr}.run();
    return out;
}

std::vector<Check> MaterialChecks(const DesignInput& in)
{
    std::vector<Check> out;
    // Left at its defaults, only to give the walk something to refer to: materialChecks reads none
    // of it.
    const SectionProperties props;
    Walk{.in = in, .props = props, .checks = &out, .warnings = nullptr}.materialChecks();
    return out;
}

std::optional<std::string> ImpossibleBars(const DesignInput& in) { return ImpossibleBars(in, Properties(in)); }

// Gives the first conflict found, in the order outer ring, inner ring, between the rings, PC bars.
// Each test is strict, so bars that just touch each other or a face still pass. Cover and spacing
// limits play no part.
std::optional<std::string> ImpossibleBars(const DesignInput& in, const SectionProperties& props)
{
    const bool hollow = in.t < in.h / 2;
    const auto say = [](std::string what) { return what + ": no section holds them"; };
    const std::pair<const char*, const RingProperties*> rings[] = {{"outer ring", &props.outer},
                                                                   {"inner ring", &props.inner}};
    for (const auto& [name, r] : rings) {
        if (!(r->n > 0))
            continue;
        // The clear distances are NaN where they do not apply: only a negative one fails.
        if (r->clearOuter < 0)
            return say(words("bars of the ", name, " reach ", number(-r->clearOuter, 1), " mm outside the outer face"));
        // Asked only of a hollow section, as there is no hole to reach into otherwise.
        if (hollow && r->clearInner < 0)
            return say(words("bars of the ", name, " reach ", number(-r->clearInner, 1), " mm into the hole"));
        if (r->n >= 2 && r->spacing < 0)
            return say(words("bars of the ", name, " overlap: centres ", number(r->pitch, 1), " mm apart, dbar ",
                             number(r->dbar, 1), " mm"));
    }
    if (props.inner.n > 0 && props.outer.n > 0) {
        const double gap = ClearBetweenRings(props.outer.R, props.outer.dbar, props.inner.R, props.inner.dbar);
        if (gap < 0)
            return say(words("the outer and inner rings overlap by ", number(-gap, 1), " mm"));
    }
    // A spun pile's PC bars, each a round bar of its nominal area, on their circle.
    if (in.pcN >= 2) {
        if (const auto p = PrestressOf(in)) {
            // The chord between neighbouring centres: 24 bars on a radius of 240 mm stand 2 · 240
            // · sin(7.5°) = 62.7 mm apart. One bar alone would give a chord of about zero and read
            // as an overlap, hence the test for two or more.
            const double pitch = 2 * p->radius * std::sin(std::numbers::pi / in.pcN);
            if (pitch < 2 * p->barRadius)
                return say(words("the PC bars overlap: centres ", number(pitch, 1), " mm apart, diameter ",
                                 number(2 * p->barRadius, 1), " mm"));
        }
    }
    return std::nullopt;
}

std::vector<Warning> DetailingWarnings(const DesignInput& in) { return DetailingWarnings(in, Properties(in)); }

// For a caller that already has the properties. They must be those of this same input, because the
// walk takes some distances from one and some from the other.
std::vector<Warning> DetailingWarnings(const DesignInput& in, const SectionProperties& props)
{
    std::vector<Warning> out;
    Walk{.in = in, .props = props, .checks = nullptr, .warnings = &out}.run();
    return out;
}

}  // namespace silinder
