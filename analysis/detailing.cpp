// SPDX-License-Identifier: MIT
#include "analysis/detailing.h"

#include <cmath>
#include <limits>
#include <string>

#include "analysis/number_text.h"
#include "analysis/prestress.h"
#include "analysis/properties.h"

namespace silinder {

DetailingRules DetailingRulesOf(const DesignInput& in, std::optional<double> rhoMin)
{
    DetailingRules r;
    const Convention& conv = *in.convention;
    r.conv = &conv;
    r.coverMin = in.coverMin;
    r.tie = in.dtie > 0 ? in.dtie : 0;
    if (conv.hasPhi)
        r.leastBars = in.ties == Ties::spiral ? conv.minBarsSpiral : conv.minBarsTied;
    r.rhoMin = rhoMin.value_or(conv.rhoMin);
    r.rhoMax = conv.rhoMax;
    r.rhoMinApplies = !PrestressExemptsRhoMin(in);
    return r;
}

bool PrestressExemptsRhoMin(const DesignInput& in)
{
    if (!in.prestressed())
        return false;
    const auto p = PrestressOf(in);
    return p && p->sigmaCe >= 1.55;
}

namespace {

// One message from its pieces, in one allocation.
template <typename... Pieces>
std::string words(const Pieces&... pieces)
{
    std::string out;
    out.reserve(112);
    (out.append(pieces), ...);
    return out;
}

std::string number(double v, int decimals) { return FixedText(v, decimals); }

// " (ACI 318-19 25.2.3)", or nothing for a rule no code names.
std::string cite(const Convention& conv, std::string_view clause)
{
    if (clause.empty())
        return {};
    return words(" (", conv.clause.code, " ", clause, ")");
}

}  // namespace

std::vector<Warning> DetailingWarnings(const DesignInput& in)
{
    std::vector<Warning> out;
    const Convention& conv = *in.convention;
    const DetailingRules rules = DetailingRulesOf(in);
    const SectionProperties props = Properties(in);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const bool hollow = in.t < in.h / 2;
    const int count = in.nbar2 > 0 ? 2 : 1;
    struct Ring {
        const char* name;
        const RingProperties& p;
        double toOuter, toInner;  // clear distances from the bars to the faces
    };
    const Ring rings[] = {
        {"outer ring", props.outer, ClearToOuterFace(in.d1, in.dbar), hollow ? props.outer.clearInner : kInf},
        {"inner ring", props.inner, props.inner.clearOuter, hollow ? ClearToHole(in.d2, in.dbar2) : kInf}};
    // Clear cover is to the ties or spiral where their diameter is given.
    const auto coverShort = [&](const Ring& r, const char* face, double clear) {
        const std::string measured = rules.tie > 0 ? words(" (to the ties, ", number(rules.tie, 1), " mm)")
                                                   : std::string(" (to the longitudinal bars)");
        out.push_back({"cover", words("clear cover of the ", r.name, " to the ", face, " face is ",
                                      number(clear - rules.tie, 1), " mm", measured, ", under ", number(in.coverMin, 1),
                                      " mm", cite(conv, conv.clause.cover))});
    };
    for (int k = 0; k < count; ++k) {
        const Ring& r = rings[k];
        if (r.toOuter < 0)
            out.push_back({"placement", words("bars of the ", r.name, " reach ", number(-r.toOuter, 1),
                                              " mm outside the outer face")});
        else if (k == 0 && rules.coverShort(r.toOuter))
            coverShort(r, "outer", r.toOuter);
        if (r.toInner < 0)
            out.push_back(
                {"placement", words("bars of the ", r.name, " reach ", number(-r.toInner, 1), " mm into the hole")});
        else if (k == count - 1 && rules.coverShort(r.toInner))
            coverShort(r, "inner", r.toInner);
        if (r.p.n >= 2) {
            const double clear = r.p.spacing;
            const double needed = rules.spacing(r.p.dbar);
            if (clear < 0)
                out.push_back({"spacing", words("bars of the ", r.name, " overlap: centres ", number(r.p.pitch, 1),
                                                " mm apart, dbar ", number(r.p.dbar, 1), " mm")});
            else if (clear < needed)
                out.push_back(
                    {"spacing", words("clear spacing of the ", r.name, " is ", number(clear, 1), " mm, under max(",
                                      number(conv.spacingBars, 1), " dbar, ", number(conv.spacingMin, 0),
                                      " mm) = ", number(needed, 1), " mm", cite(conv, conv.clause.spacing))});
        }
    }
    if (count == 2) {
        const double gap = ClearBetweenRings(props.outer.R, props.outer.dbar, props.inner.R, props.inner.dbar);
        const double needed = rules.ringSpacing(props.outer.dbar, props.inner.dbar);
        if (gap < 0)
            out.push_back({"spacing", words("the outer and inner rings overlap by ", number(-gap, 1), " mm")});
        else if (gap < needed)
            out.push_back(
                {"spacing", words("clear spacing between the outer and inner rings is ", number(gap, 1),
                                  " mm, under max(", number(conv.spacingBars, 1), " dbar, ", number(conv.spacingMin, 0),
                                  " mm) = ", number(needed, 1), " mm", cite(conv, conv.clause.spacing))});
    }
    const double rho = props.rho;
    if (rules.rhoLow(rho))
        out.push_back(
            {"ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2), " %, under the minimum of ",
                            number(100 * rules.rhoMin, 0), " %", cite(conv, conv.clause.rho))});
    else if (rules.rhoHigh(rho))
        out.push_back(
            {"ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2), " %, over the maximum of ",
                            number(100 * rules.rhoMax, 0), " %", cite(conv, conv.clause.rho))});
    if (!conv.hasPhi)
        return out;
    // What the code does not allow, with what the design values take instead.
    if (in.fy > conv.fyMax)
        out.push_back({"steel", words("fy ", number(in.fy, 1), " MPa is above the ", number(conv.fyMax, 0),
                                      " MPa that design may use", cite(conv, conv.clause.fyMax),
                                      "; the design values use fy = ", number(conv.fyMax, 0), " MPa")});
    else if (in.fy > conv.fyMaxP0)
        out.push_back({"steel", words("P0 uses fy = ", number(conv.fyMaxP0, 0), " MPa, not ", number(in.fy, 1), " MPa",
                                      cite(conv, conv.clause.fyP0))});
    if (in.fc < conv.fcMin)
        out.push_back({"concrete", words("fc ", number(in.fc, 1), " MPa is below the least ", number(conv.fcMin, 0),
                                         " MPa", cite(conv, conv.clause.fcMin))});
    // A spun pile's PC bars are its longitudinal bars.
    const double outer = in.prestressed() ? in.nbar + in.pcN : in.nbar;
    if (outer < rules.leastBars)
        out.push_back(
            {"bars", words(number(outer, 0),
                           in.prestressed() ? " longitudinal bars, under the " : " bars in the outer ring, under the ",
                           std::to_string(rules.leastBars), in.ties == Ties::spiral ? " a spiral needs" : " ties need",
                           cite(conv, conv.clause.minBars))});
    return out;
}

}  // namespace silinder
