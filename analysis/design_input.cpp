// SPDX-License-Identifier: MIT
#include "analysis/design_input.h"

#include <cmath>

#include "analysis/detailing.h"
#include "analysis/input_rules.h"
#include "analysis/number_text.h"
#include "analysis/prestress.h"

namespace silinder {
namespace {

// Merges, describes and validates the input of a design calculation. DesignInputOf lays a
// section's values over a set of design values and GivenDesign::with lays one set of given fields
// over another; CheckDesignInput then tests the result and returns the first error as text, or
// nothing when it passes. The merging and the text functions are driven by the fields of
// kDesignFields, whose `kind` decides which member is read or written, so a new kind needs a case
// in each switch here. The checks depend on their order: finite values first, then the ring, then
// the bars and the prestress placed in it.
bool whole(double v) { return std::floor(v) == v; }

std::string number(double v) { return ShortestText(v); }

// Relies on CheckDesignInput having already tested h, t and the count pc_n. Without PC bars it
// returns at once, so the other prestress values are then left unchecked.
std::optional<std::string> checkPrestress(const DesignInput& in)
{
    if (in.pcN == 0)
        return std::nullopt;
    // 0 takes the table's area and the middle of the wall; less is no value at all.
    if (in.pcArea < 0)
        return "pc_area is " + number(in.pcArea) + ": the PC bars' area must be greater than 0 (0: the table's)";
    // The default circle h - t runs through the middle of the wall: with h = 500 and t = 100 its
    // diameter is 400, so its radius 200 lies halfway between the faces at 150 and 250.
    if (in.pcPcd < 0)
        return "pc_pcd is " + number(in.pcPcd) + ": the PC bars' circle must have a diameter greater than 0 (0: h - t)";
    std::string error;
    const auto p = PrestressOf(in, &error);
    if (!p)
        return error;
    // pc_area = 0 passed the test above, so what is tested here is the area PrestressOf settled
    // on, not the one entered.
    if (!(p->area > 0))
        return "pc_area is " + number(in.pcArea) + ": the PC bars' area must be greater than 0";
    const double r = p->barRadius;
    // The whole bar must fit, not only its centre. With h = 500, t = 100, a circle radius of 200
    // and a bar radius of 5, the bar spans 195 to 205 within the wall's 150 to 250. The inner face
    // is tested only where t < h/2, since a solid section has none.
    if (p->radius + r > in.h / 2 || (in.t < in.h / 2 && p->radius - r < in.h / 2 - in.t))
        return "pc_pcd is " + number(2 * p->radius) + ": the PC bars' circle must lie in the wall";
    if (!(in.fpy > 0) || !(in.fpu >= in.fpy))
        return "fpy is " + number(in.fpy) +
               ": the PC bars' yield strength must be greater than 0 and at most fpu = " + number(in.fpu);
    if (!(in.Ep > 0))
        return "Ep is " + number(in.Ep) + ": the PC bars' modulus must be greater than 0";
    // Counts the sources that are not zero, so a negative one counts as given and is turned down
    // by the sign tests that follow.
    const int given = (in.sigmaCe != 0) + (in.fse != 0) + (in.fpj != 0);
    if (given != 1 || in.sigmaCe < 0 || in.fse < 0 || in.fpj < 0)
        return "a prestressed section takes its prestress from one of sigma_ce, fse and fpj, positive; " +
               std::to_string(given) + " given";
    if (!(in.loss >= 0 && in.loss < 1))
        return "loss is " + number(in.loss) + ": the share of fpj lost lies from 0 below 1";
    // A loss has nothing to act on when the prestress comes from sigma_ce or fse, so it is refused
    // rather than silently ignored.
    if (in.loss > 0 && in.fpj == 0)
        return "loss is " + number(in.loss) + ": it is the share of fpj lost; give fpj";
    // Compared only now, when exactly one source of prestress is known to be given and fpy is
    // known to be positive.
    if (!(p->fse < in.fpy))
        return "the PC bars' effective stress fse = " + number(p->fse) + " MPa must stay below fpy = " + number(in.fpy);
    if (in.fr < 0 || in.nRatio < 0)
        return "fr and n_ratio must not be negative (0: the code's modulus of rupture, Ep/Ec)";
    return std::nullopt;
}

// Runs for every input, whether or not the hinge is asked for. The first table's values may be 0,
// meaning not given; the second table's have no such reading and must be above 0.
std::optional<std::string> checkHinge(const DesignInput& in)
{
    const std::pair<std::string_view, double> notNegative[] = {
        {"s_tie", in.sTie},          {"fyh", in.fyh}, {"dtie2", in.dtie2}, {"s_tie2", in.sTie2},
        {"crossties", in.crossties}, {"fu", in.fu},   {"L", in.L}};
    for (const auto& [name, v] : notNegative) {
        if (v < 0)
            return std::string(name) + " is " + number(v) + ": it must not be negative (0 where it is not given)";
    }
    const std::pair<std::string_view, double> positive[] = {{"inside_limit", in.insideLimit},
                                                            {"esh", in.esh},
                                                            {"esu", in.esu},
                                                            {"esu_r", in.esuR},
                                                            {"lambda_mo", in.lambdaMo}};
    for (const auto& [name, v] : positive) {
        if (!(v > 0))
            return std::string(name) + " is " + number(v) + ": it must be greater than 0";
    }
    return std::nullopt;
}

}  // namespace

// Neither operand changes: the result starts as a copy of this one, and each field given in `over`
// replaces its value, even when it is given as 0.
GivenDesign GivenDesign::with(const GivenDesign& over) const
{
    GivenDesign out = *this;
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        if (!over.given[k])
            continue;
        const DesignField& field = kDesignFields[k];
        // Numbers and choices go through the field's own member pointer; the other kinds each name
        // one fixed member, so two fields of such a kind would share it. A kind without a case
        // would keep the old value while its bit is still set below.
        switch (field.kind) {
        case DesignField::Kind::number:
            out.values.*field.member = over.values.*field.member;
            break;
        case DesignField::Kind::convention:
            out.values.convention = over.values.convention;
            break;
        case DesignField::Kind::ties:
            out.values.ties = over.values.ties;
            break;
        case DesignField::Kind::stiffness:
            out.values.ei = over.values.ei;
            break;
        case DesignField::Kind::flag:
            out.values.transverse = over.values.transverse;
            break;
        case DesignField::Kind::pileClass:
            out.values.pcClass = over.values.pcClass;
            break;
        case DesignField::Kind::choice:
            out.values.*field.choice = over.values.*field.choice;
            break;
        }
    }
    // The union of both sets: a field given in either one counts as given in the result, so calls
    // to `with` can be chained.
    out.given |= over.given;
    return out;
}

// True when at least one given field is not the detailing's. The mask is built once, at the first
// call, and its bits follow the order of kDesignFields, as those of `given` do.
bool GivenDesign::forEngine() const
{
    // The fields that are not the detailing's, as a mask of the table.
    static const std::bitset<kDesignFieldCount> engine = [] {
        std::bitset<kDesignFieldCount> mask;
        for (std::size_t k = 0; k < kDesignFieldCount; ++k)
            mask[k] = !kDesignFields[k].detailing;
        return mask;
    }();
    return (given & engine).any();
}

std::string_view PileClassName(DesignInput::PileClass c)
{
    switch (c) {
    case DesignInput::PileClass::A:
        return "A";
    case DesignInput::PileClass::B:
        return "B";
    case DesignInput::PileClass::C:
        return "C";
    default:
        return "none";
    }
}

// An empty list means the field takes a number rather than one of a set of words. The words must
// match those DesignFieldText writes.
std::vector<std::string_view> DesignFieldChoices(const DesignField& field)
{
    switch (field.kind) {
    case DesignField::Kind::convention: {
        std::vector<std::string_view> names;
        for (const Convention* c : Conventions())
            names.push_back(c->name);
        return names;
    }
    case DesignField::Kind::ties:
        return {TiesName(Ties::tied), TiesName(Ties::spiral)};
    case DesignField::Kind::stiffness:
        return {"a", "b", "c"};
    case DesignField::Kind::flag:
        return {"no", "yes"};
    case DesignField::Kind::pileClass:
        return {PileClassName(DesignInput::PileClass::none), PileClassName(DesignInput::PileClass::A),
                PileClassName(DesignInput::PileClass::B), PileClassName(DesignInput::PileClass::C)};
    case DesignField::Kind::choice:
        return {field.choices.begin(), field.choices.end()};
    default:
        return {};
    }
}

std::string DesignFieldText(const DesignInput& in, const DesignField& field)
{
    switch (field.kind) {
    case DesignField::Kind::convention:
        return std::string(in.convention->name);
    case DesignField::Kind::ties:
        return std::string(TiesName(in.ties));
    case DesignField::Kind::stiffness:
        return in.ei == DesignInput::Stiffness::a ? "a" : in.ei == DesignInput::Stiffness::b ? "b" : "c";
    case DesignField::Kind::flag:
        return in.transverse ? "yes" : "no";
    case DesignField::Kind::pileClass:
        return std::string(PileClassName(in.pcClass));
    case DesignField::Kind::choice:
        // The member holds a position in field.choices, so reordering that list changes what a
        // stored value means.
        return std::string(field.choices[static_cast<std::size_t>(in.*field.choice)]);
    default:
        return ShortestText(in.*field.member);
    }
}

// Differs from DesignFieldText only for numbers, which go through FileNumberText instead of
// ShortestText.
std::string DesignFieldInputText(const DesignInput& in, const DesignField& field)
{
    return field.kind == DesignField::Kind::number ? FileNumberText(in.*field.member) : DesignFieldText(in, field);
}

// Convention and ties are always reported as not applying. The slender, prestress and hinge groups
// are decided by the input alone, so the option test at the end is reached only by the general
// group, where "--inner" needs an inner ring.
bool FieldApplies(const DesignField& field, const DesignInput& in)
{
    if (field.kind == DesignField::Kind::convention || field.kind == DesignField::Kind::ties)
        return false;
    switch (field.group) {
    case DesignField::Group::slender:
        return in.lu > 0;
    case DesignField::Group::prestress:
        return in.prestressed();
    case DesignField::Group::hinge:
        return in.hinge();
    case DesignField::Group::general:
        break;
    }
    return field.option != "--inner" || in.nbar2 > 0;
}

// Section values win over whatever `design` holds in those members. kSectionMembers must keep the
// order of InputValue's indices, or values land in the wrong members without an error.
DesignInput DesignInputOf(const Penampang& p, const DesignInput& design)
{
    DesignInput in = design;
    for (std::size_t i = 0; i < kInputCount; ++i)
        in.*kSectionMembers[i] = InputValue(p, i);
    return in;
}

std::optional<std::string> CheckDesignInput(const DesignInput& in)
{
    // Must come first: NaN makes a test such as d1 < 0 || d1 > h/2 false and would pass it, and
    // infinity equals its own floor and so counts as whole.
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (auto error = CheckFinite(kInputs[i].name, in.*kSectionMembers[i]))
            return error;
    }
    for (const DesignField& field : kDesignFields) {
        // Only fields with a member pointer hold a double; the other kinds have nothing to test
        // here.
        if (field.member) {
            if (auto error = CheckFinite(field.name, in.*field.member))
                return error;
        }
    }
    if (auto error = CheckRing(in.h, in.t))
        return error;
    // The ring's areas are differences of squares of h: a wall thinner than
    // a millionth of h keeps under 1e-9 of its area's digits (found by the
    // batch's fuzz target, where h = 4e23 mm made Ag exactly 0).
    if (in.t < in.h * 1e-6)
        return "t is " + number(in.t) + ": the wall must be at least a millionth of h = " + number(in.h) +
               " thick, or its area is lost to rounding";
    if (auto error = CheckStrengths(in.fc, in.fy))
        return error;
    // Tested here because checkPrestress looks only for a count of exactly 0.
    if (!whole(in.pcN) || in.pcN < 0 || in.pcN > kMaxRingBars)
        return "pc_n is " + number(in.pcN) + ": the PC bars are a whole number from 0 to " +
               std::to_string(kMaxRingBars);
    // A spun pile may have PC bars alone.
    const int least = in.prestressed() ? 0 : 1;
    if (!whole(in.nbar) || in.nbar < least || in.nbar > kMaxRingBars)
        return "nbar is " + number(in.nbar) + ": the outer ring needs a whole number of bars from " +
               std::to_string(least) + " to " + std::to_string(kMaxRingBars);
    // A diameter is demanded only where the ring has bars, so a pile with PC bars alone may leave
    // dbar at 0.
    if (in.nbar > 0 && in.dbar <= 0)
        return "dbar is " + number(in.dbar) + ": the bar diameter must be greater than 0";
    if (in.d1 < 0 || in.d1 > in.h / 2)
        return "d1 is " + number(in.d1) +
               ": the bar centres must lie inside the section (d1 from 0 to h/2 = " + number(in.h / 2) + ")";
    if (!whole(in.nbar2) || in.nbar2 < 0 || in.nbar2 > kMaxRingBars)
        return "nbar2 is " + number(in.nbar2) + ": the inner ring needs a whole number of bars from 0 to " +
               std::to_string(kMaxRingBars);
    if (in.nbar2 > 0) {
        if (in.t >= in.h / 2)
            return "nbar2 is " + number(in.nbar2) + ": an inner ring needs a hole, and t = h/2 = " + number(in.h / 2) +
                   " is a solid section";
        if (in.dbar2 <= 0)
            return "dbar2 is " + number(in.dbar2) + ": the inner ring's bar diameter must be greater than 0";
        // The ring's radius is compared with the outer face h/2, which it reaches at d2 = t; with
        // d2 not negative, the centres stay between the two faces.
        if (in.d2 < 0 || InnerRingRadius(in) > in.h / 2)
            return "d2 is " + number(in.d2) +
                   ": the inner ring's centres must lie in the wall (d2 from 0 to t = " + number(in.t) + ")";
    }
    if (in.dtie < 0)
        return "dtie is " + number(in.dtie) + ": the tie diameter must not be negative (0 where it is not given)";
    if (in.coverMin < 0)
        return "cover_min is " + number(in.coverMin) + ": the least cover must not be negative";
    // Strictly below rhoMax, so that some ratio is left between the two limits. `convention` must
    // point to a convention here.
    if (!(in.rhoMin >= 0 && in.rhoMin < in.convention->rhoMax))
        return "rho_min is " + number(in.rhoMin) + ": a least ratio Ast/Ag is from 0 to below the greatest, " +
               number(in.convention->rhoMax);
    if (in.lu < 0)
        return "lu is " + number(in.lu) + ": the unbraced length must not be negative (0 for a short member)";
    if (!(in.k > 0))
        return "k is " + number(in.k) + ": the effective length factor must be greater than 0";
    if (!(in.betaDns >= 0 && in.betaDns <= 1))
        return "beta_dns is " + number(in.betaDns) + ": the sustained share of the load lies from 0 to 1";
    if (auto error = checkPrestress(in))
        return error;
    // Concrete of no strength and no steel that yields: every force is zero,
    // so no neutral axis is found, and a moment of 0 would pass as a result.
    if (in.fc == 0 && !(in.fy > 0 && in.nbar + in.nbar2 > 0) && !in.prestressed())
        return "fc is 0 and no bar has fy > 0: the section carries no force, so it has no strength to compute";
    if (auto error = checkHinge(in))
        return error;
    if (auto error = CheckMagnitudes(in))
        return error;
    // Comes last, so it sees only counts, diameters and radii already within their ranges; its
    // answer is the answer of the whole check.
    return ImpossibleBars(in);
}

// Can be called without the other checks. The wall thickness and the PC bars take no part in it.
std::optional<std::string> CheckMagnitudes(const DesignInput& in)
{
    return CheckForces(in.h, in.fc, in.fy, in.nbar, in.dbar, in.nbar2, in.dbar2);
}

}  // namespace silinder
