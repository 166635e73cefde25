// SPDX-License-Identifier: MIT
#include "analysis/design.h"
#include "analysis/prestress.h"
#include "analysis/properties.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <numbers>
#include <numeric>

#include "analysis/blok_desak.h"
#include "analysis/detailing.h"
#include "analysis/material.h"
#include "analysis/number_text.h"
#include "analysis/rising_root.h"
#include "analysis/solver.h"

namespace silinder {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRadPerDeg = std::numbers::pi / 180;

// The share of a bar's area that lies above the depth a, for a bar of radius
// r centred at depth d: the concrete it displaces in a block of depth a.
double shareAbove(double a, double d, double r)
{
    if (a >= d + r)
        return 1;
    if (a <= d - r || r <= 0)
        return 0;
    const double u = (a - d) / r;  // −1 … 1
    return (std::numbers::pi - std::acos(u) + u * std::sqrt(1 - u * u)) / std::numbers::pi;
}

// The force of the concrete that bars of `area` at `depth` (radius `radius`)
// displace inside a stress block of depth a and intensity `block`, N: the
// whole bars once their centres are inside, or the part of each inside, by
// the convention's rule; none where the convention keeps it (block 0).
double displacedForce(Convention::Displaced rule, double block, double a, double depth, double radius, double area)
{
    if (!(block > 0 && a > depth - radius))
        return 0;
    return rule == Convention::Displaced::wholeBar ? (a >= depth ? block * area : 0)
                                                   : block * area * shareAbove(a, depth, radius);
}

}  // namespace

double DisplacedCentroidDepth(double a, double depth, double radius)
{
    if (a >= depth + radius || a <= depth - radius || radius <= 0)
        return depth;
    const double u = (a - depth) / radius;  // −1 … 1
    const double share = shareAbove(a, depth, radius);
    const double w = 1 - u * u;
    return depth - 2 * radius * w * std::sqrt(w) / (3 * std::numbers::pi * share);
}

namespace {

// The displaced concrete's lever about the centre, mm, by the convention's
// rule: at the centroid of the part of each bar inside the block, or for
// whole bars at their centres.
double displacedArm(Convention::Displaced rule, double a, double depth, double radius, double h)
{
    return h / 2 - (rule == Convention::Displaced::share ? DisplacedCentroidDepth(a, depth, radius) : depth);
}

// The width of the ring at the depth a below the compression face: the outer
// circle's chord less the hole's, mm.
double ringWidth(double a, double h, double t)
{
    const double r = h / 2, rHole = h / 2 - t;
    const double y = r - a;  // from the centre
    double width = 0;
    if (std::fabs(y) < r)
        width += 2 * std::sqrt(r * r - y * y);
    if (std::fabs(y) < rHole)
        width -= 2 * std::sqrt(rHole * rHole - y * y);
    return width;
}

// Cosine and sine of an angle in degrees, reduced first: the reduction is
// exact, so a huge rotation turns the bars as far as its remainder does, and
// an angle and its mirror image give the same cosine to the last bit.
void cosSin(double degrees, double& c, double& s)
{
    const double reduced = std::fabs(degrees) <= 180 ? degrees : std::remainder(degrees, 360.0);  // −180 … 180
    const double x = std::fabs(reduced) * kRadPerDeg;
    c = std::cos(x);
    s = std::copysign(std::sin(x), reduced);
}

// u = c/(h + c) maps every depth from 0 to infinity onto (0, 1).
double uOf(double c, double h) { return std::isinf(c) ? 1 : c / (h + c); }
double cOf(double u, double h) { return u >= 1 ? kInf : h * u / (1 - u); }

}  // namespace

std::vector<Bar> PlaceBars(const DesignInput& in, double rotation) { return DesignSection(in, rotation).bars(); }

namespace {

template <typename Trig>
void makeRing(int n, std::vector<Trig>& trig)
{
    trig.clear();
    trig.reserve(static_cast<std::size_t>(n));
    const double delta = 360.0 / n;
    const double first = n % 2 == 0 ? delta / 2 : 0;
    for (int k = 0; k < n; ++k) {
        const double angle = first + delta * k;
        const int mirror = n % 2 == 0 ? n - 1 - k : (n - k) % n;
        if (mirror < k) {
            const Trig& m = trig[static_cast<std::size_t>(mirror)];
            trig.push_back({angle, m.cos, -m.sin});
        } else {
            Trig t{angle, 0, 0};
            cosSin(angle, t.cos, t.sin);
            trig.push_back(t);
        }
    }
}

}  // namespace

const std::vector<DesignSection::Trig>& DesignSection::ringTrig(int n, std::vector<Trig>& scratch)
{
    // The layout depends on the count alone, and a search builds thousands of
    // sections of a few counts: the layouts of counts up to kKept are made once
    // and shared, never changed or freed while the program runs. Each thread
    // remembers where its last few were found, so that a section seldom takes
    // the lock; its memory holds plain values, as a thread's storage with a
    // destructor is not safe to end on every platform's threads.
    constexpr int kKept = 512;
    if (n > kKept) {
        makeRing(n, scratch);
        return scratch;
    }
    struct Found {
        int count;
        const std::vector<Trig>* trig;
    };
    thread_local std::array<Found, 8> found{};
    thread_local std::size_t next = 0;
    for (const Found& f : found) {
        if (f.count == n)
            return *f.trig;
    }
    static std::mutex lock;
    static std::map<int, std::vector<Trig>> kept;
    const std::vector<Trig>* trig = nullptr;
    {
        const std::lock_guard<std::mutex> hold(lock);
        auto [at, made] = kept.try_emplace(n);
        if (made)
            makeRing(n, at->second);
        trig = &at->second;
    }
    found[next] = {n, trig};
    next = (next + 1) % found.size();
    return *trig;
}

DesignSection::DesignSection(const DesignInput& in, double rotation)
    : in_(in)
{
    build(rotation, false);
}

void DesignSection::rebuild(const DesignInput& in, double rotation)
{
    in_ = in;
    build(rotation, true);
}

std::array<DesignSection::Ring, 3> DesignSection::rings() const
{
    const DesignInput& in = in_;
    std::array<Ring, 3> out{};
    out[0] = {static_cast<int>(in.nbar), std::numbers::pi * in.dbar * in.dbar / 4, in.dbar / 2, OuterRingRadius(in), 1};
    out[1] = {static_cast<int>(in.nbar2), std::numbers::pi * in.dbar2 * in.dbar2 / 4, in.dbar2 / 2, InnerRingRadius(in),
              2};
    // PC bars of a spun pile: their own ring, pre-strained, plastic at fpy.
    if (prestress_)
        out[2] = {static_cast<int>(in.pcN), prestress_->area, prestress_->barRadius, prestress_->radius, kTendonRing};
    return out;
}

std::size_t DesignSection::barCount(const std::array<Ring, 3>& rings)
{
    std::size_t n = 0;
    for (const Ring& r : rings)
        n += static_cast<std::size_t>(std::max(r.n, 0));
    return n;
}

void DesignSection::build(double rotation, bool kept)
{
    // Every member from in_ alone; the vectors keep their room.
    const DesignInput& in = in_;
    steel_ = ElasticPlasticSteel{.fy = in.convention->designFy(in.fy)};
    beta1_ = Beta1(in.convention->beta1, in.fc);
    bars_.clear();
    trig_.clear();
    groups_.clear();
    order_.clear();
    tendons_.clear();
    laid_ = false;
    rotation_ = std::numeric_limits<double>::quiet_NaN();
    Ast_ = 0, Aps_ = 0;
    tendon_ = PrestressingSteel{};
    P0_ = 0, P0Code_ = 0, Pt_ = 0, Mt_ = 0, dt_ = 0;
    const std::optional<PrestressResult>& prestress = prestress_ = PrestressOf(in);
    if (prestress)
        tendon_ = PrestressingSteel{.fpy = in.fpy, .Ep = in.Ep, .pre = prestress->epsPe + prestress->epsCe};
    const std::array<Ring, 3> rings = this->rings();
    groups_.reserve(barCount(rings));
    // The areas summed bar by bar, in the order the bars are laid out.
    for (const Ring& r : rings) {
        for (int k = 0; k < r.n; ++k)
            (r.id == kTendonRing ? Aps_ : Ast_) += r.area;
    }
    Pt_ = -steel_.fy * Ast_;
    if (Aps_ > 0)
        Pt_ -= tendon_.fpy * Aps_;
    if (kept) {
        // Each ring's groups as turn() would make them: no group spans two
        // rings, so the section's are the rings' one after the other.
        rotation_ = rotation;
        for (const Ring& r : rings) {
            if (r.n <= 0)
                continue;
            const RingLayout& layout = layoutOf(r, rotation);
            std::vector<Group>& into = r.id == kTendonRing ? tendons_ : groups_;
            into.insert(into.end(), layout.groups.begin(), layout.groups.end());
            dt_ = std::max(dt_, layout.dt);
        }
    } else {
        layBars();
        turn(rotation);
    }
    P0_ = at(kInf).P;  // uniform strain: every rotation alike
    if (in.convention->factored()) {
        const double hole = in.h - 2 * in.t;
        const double Ag = std::numbers::pi / 4 * (in.h * in.h - hole * hole);
        const double fyP0 = in.convention->fyInP0(in.fy);
        P0Code_ = kBlockIntensity * in.fc * (Ag - Ast_) + fyP0 * Ast_;
        // ACI 318-19 22.4.2.3: the PC bars take away (fse − 0.003 Ep) Apd and their concrete.
        if (prestress)
            P0Code_ -= kBlockIntensity * in.fc * Aps_ + (prestress->fse - kEpsCu * tendon_.Ep) * Aps_;
    } else {
        P0Code_ = P0_;
    }
    evaluations_ = 0;
}

void DesignSection::layBars() const
{
    // Each ring by the window's rule: an even ring has no bar on the vertical
    // diameter, an odd one a single bar at the top. A ring is symmetric about
    // the vertical: each bar's mirror image takes its cosine and the opposite
    // sine, so that mirrored bars lie at one depth to the last bit.
    bars_.clear();
    trig_.clear();
    const std::array<Ring, 3> rings = this->rings();
    const std::size_t count = barCount(rings);
    bars_.reserve(count);
    trig_.reserve(count);
    for (const Ring& r : rings) {
        if (r.n <= 0)
            continue;
        std::vector<Trig> scratch;
        for (const Trig& t : ringTrig(r.n, scratch)) {
            bars_.push_back({t.angle, 0, r.area, r.radius, r.id, r.R});
            trig_.push_back(t);
        }
    }
    laid_ = true;
}

namespace {

// A bar's depth below the compression face, its ring turned by the angle
// whose cosine and sine are cr and sr.
template <typename Trig>
double barDepth(double h, double ringRadius, const Trig& t, double cr, double sr)
{
    return h / 2 - ringRadius * (t.cos * cr - t.sin * sr);
}

}  // namespace

void DesignSection::placeBars() const
{
    double cr, sr;
    cosSin(rotation_, cr, sr);
    dt_ = 0;
    Mt_ = 0;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        Bar& b = bars_[i];
        const Trig& t = trig_[i];
        b.angle = t.angle + rotation_;
        b.depth = barDepth(in_.h, b.ringRadius, t, cr, sr);
        dt_ = std::max(dt_, b.depth);
        Mt_ += -(b.ring == kTendonRing ? tendon_.fpy : steel_.fy) * b.area * (in_.h / 2 - b.depth);
    }
}

void DesignSection::turn(double rotation)
{
    // Turned there already: every depth and group is what it would be again.
    if (rotation == rotation_)
        return;
    if (!laid_)
        layBars();
    rotation_ = rotation;
    placeBars();
    // Bars of one ring at one depth are evaluated once: the window's layout
    // has every bar but the top and bottom one in a mirrored pair.
    order_.resize(bars_.size());
    groups_.clear();
    tendons_.clear();
    for (std::size_t start = 0, end = 0; start < bars_.size(); start = end) {
        while (end < bars_.size() && bars_[end].ring == bars_[start].ring)
            ++end;
        orderRing(bars_, start, end, order_);
        groupRing(bars_, order_, start, end, bars_[start].ring == kTendonRing ? tendons_ : groups_);
    }
}

void DesignSection::groupRing(const std::vector<Bar>& bars, const std::vector<std::size_t>& order, std::size_t start,
                              std::size_t end, std::vector<Group>& into) const
{
    const double same = 1e-12 * in_.h;
    const std::size_t first = into.size();
    for (std::size_t k = start; k < end; ++k) {
        const Bar& b = bars[order[k]];
        if (into.size() > first && b.depth - into.back().depth <= same) {
            into.back().area += b.area;
            ++into.back().count;
            continue;
        }
        into.push_back({b.depth, b.area, b.radius, 1});
    }
}

bool DesignSection::RingKey::operator==(const RingKey& o) const
{
    // Bit for bit: a layout is taken again only for the very same numbers.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    return n == o.n && same(h, o.h) && same(R, o.R) && same(area, o.area) && same(radius, o.radius) &&
           same(rotation, o.rotation);
}

std::size_t DesignSection::RingKeyHash::operator()(const RingKey& k) const
{
    std::uint64_t hash = static_cast<std::uint64_t>(k.n);
    for (const double v : {k.h, k.R, k.area, k.radius, k.rotation})
        hash = (hash ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ULL + (hash >> 29);
    return static_cast<std::size_t>(hash);
}

const DesignSection::RingLayout& DesignSection::layoutOf(const Ring& ring, double rotation)
{
    const RingKey key{in_.h, ring.R, ring.area, ring.radius, rotation, ring.n};
    if (const auto at = layouts_.find(key); at != layouts_.end())
        return at->second;
    // The ring alone laid out, placed, ordered and grouped as turn() does it.
    double cr, sr;
    cosSin(rotation, cr, sr);
    std::vector<Trig> scratch;
    const std::vector<Trig>& trig = ringTrig(ring.n, scratch);
    std::vector<Bar> bars;
    bars.reserve(trig.size());
    RingLayout layout{{}, 0};
    for (const Trig& t : trig) {
        const double depth = barDepth(in_.h, ring.R, t, cr, sr);
        bars.push_back({t.angle + rotation, depth, ring.area, ring.radius, ring.id, ring.R});
        layout.dt = std::max(layout.dt, depth);
    }
    std::vector<std::size_t> order(bars.size());
    orderRing(bars, 0, bars.size(), order);
    groupRing(bars, order, 0, bars.size(), layout.groups);
    layout.groups.shrink_to_fit();
    // Kept within bounds: where they are full, the layouts start again.
    const std::size_t bytes = layout.groups.size() * sizeof(Group) + sizeof(RingLayout) + sizeof(RingKey) + 32;
    if (layoutBytes_ + bytes > kLayoutBytes) {
        layouts_.clear();
        layoutBytes_ = 0;
    }
    layoutBytes_ += bytes;
    return layouts_.emplace(key, std::move(layout)).first->second;
}

SectionState DesignSection::evaluate(double c, double* dPdc, double* dMdc) const
{
    SectionState s;
    s.c = c;
    if (!(c > 0)) {
        // Every bar yields in tension and no concrete is compressed.
        layOut();
        s.P = Pt_;
        s.M = Mt_;
        s.epsT = kInf;
        if (dPdc)
            *dPdc = kInf;
        if (dMdc)
            *dMdc = kNaN;
        return s;
    }
    ++evaluations_;  // of the section's bars and concrete
    const bool uniform = std::isinf(c);
    const double h = in_.h;
    const bool capped = uniform || beta1_ * c >= h;
    s.a = capped ? h : beta1_ * c;
    if (s.a > 0)
        HitungBlokDesak(s.a, h, in_.t, in_.fc, s.Cc, s.yc);
    const Convention::Displaced displaced = in_.convention->displaced;
    const double block = displaced == Convention::Displaced::kept ? 0 : kBlockIntensity * in_.fc;
    double P = s.Cc;
    double M = s.Cc * (h / 2 - s.yc);
    // dP/dc: the block widening at its edge, the elastic bars' strains, and
    // the concrete the bars displace as the edge passes them.
    double slope = capped ? 0 : kBlockIntensity * in_.fc * beta1_ * ringWidth(s.a, h, in_.t);
    // dM/dc: each of those forces' change at its own lever arm; the block's
    // and the displaced concrete's at the block's edge, h/2 − a.
    const double edgeArm = h / 2 - s.a;
    double momentSlope = slope * edgeArm;
    const double elastic = kEs * kEpsCu / (uniform ? 1 : c * c);
    // The concrete a group of bars displaces inside the block (displacedForce,
    // written out here once for the force, its share of dP/dc and its moment):
    // it acts at its own centroid, (2/3π) r (1 − u²)^1.5 over its share above
    // the bars' centres where the block's edge cuts them.
    const auto displace = [&](const Group& g, double& F) {
        if (!(block > 0 && s.a > g.depth - g.radius) || g.radius <= 0)
            return;
        if (displaced == Convention::Displaced::wholeBar) {
            if (s.a >= g.depth)
                F -= block * g.area;
            return;
        }
        if (s.a >= g.depth + g.radius) {
            F -= block * g.area;  // the whole bar
            return;
        }
        const double u = (s.a - g.depth) / g.radius;  // −1 … 1
        const double w = 1 - u * u, root = std::sqrt(w);
        F -= block * g.area * ((std::numbers::pi - std::acos(u) + u * root) / std::numbers::pi);
        if (!capped) {
            const double edge = block * g.area * (2 * root / (std::numbers::pi * g.radius)) * beta1_;
            slope -= edge;
            momentSlope -= edge * edgeArm;
        }
        M -= block * g.area * 2 * g.radius * w * root / (3 * std::numbers::pi);
    };
    // The laws as locals, which the loops keep at hand.
    const ElasticPlasticSteel steel = steel_;
    const PrestressingSteel tendon = tendon_;
    const StrainPlane plane = StrainPlane::ofDepth(c);
    for (const Group& g : groups_) {
        const double eps = plane.at(g.depth);  // compression positive
        double F = g.area * steel.stress(eps);
        if (!uniform && steel.elastic(eps)) {
            slope += g.area * elastic * g.depth;
            momentSlope += g.area * elastic * g.depth * (h / 2 - g.depth);
        }
        displace(g, F);
        P += F;
        M += F * (h / 2 - g.depth);
    }
    // The PC bars: pre-strained in tension, regaining the concrete's
    // decompression strain, less the section's compression.
    for (const Group& g : tendons_) {
        const double eps = plane.at(g.depth);
        double F = g.area * tendon.stress(eps);
        if (!uniform && tendon.elastic(eps)) {
            slope += g.area * tendon.Ep * kEpsCu / (c * c) * g.depth;
            momentSlope += g.area * tendon.Ep * kEpsCu / (c * c) * g.depth * (h / 2 - g.depth);
        }
        displace(g, F);
        P += F;
        M += F * (h / 2 - g.depth);
    }
    s.P = P;
    s.M = M;
    s.epsT = plane.tensionAt(dt_);
    if (dPdc)
        *dPdc = slope;
    if (dMdc)
        *dMdc = uniform ? 0 : momentSlope;
    return s;
}

void DesignSection::orderRing(const std::vector<Bar>& bars, std::size_t start, std::size_t end,
                              std::vector<std::size_t>& order)
{
    // A ring's bars lie around the circle in order, so their depths fall to
    // the one nearest the compression face and rise again: walking both ways
    // from it and merging gives them by depth in linear time. Where rounding
    // breaks that order the ring is sorted instead; either way the order is
    // by depth, and bars of equal depth have equal areas, so the groups and
    // their sums do not depend on which was taken.
    const std::size_t n = end - start;
    const auto depth = [&](std::size_t k) { return bars[start + k].depth; };
    std::size_t m = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (depth(k) < depth(m))
            m = k;
    }
    std::size_t pos = start;
    order[pos++] = start + m;
    std::size_t fwd = (m + 1) % n, bwd = (m + n - 1) % n;
    for (std::size_t taken = 1; taken < n; ++taken) {
        if (depth(fwd) <= depth(bwd)) {
            order[pos++] = start + fwd;
            fwd = (fwd + 1) % n;
        } else {
            order[pos++] = start + bwd;
            bwd = (bwd + n - 1) % n;
        }
    }
    for (std::size_t k = start + 1; k < end; ++k) {
        if (bars[order[k]].depth < bars[order[k - 1]].depth) {
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                      order.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](std::size_t a, std::size_t b) { return bars[a].depth < bars[b].depth; });
            return;
        }
    }
}

SectionState DesignSection::at(double c) const { return evaluate(c, nullptr); }

double DesignSection::depthForStrain(double epsT) const { return kEpsCu * dt_ / (kEpsCu + epsT); }

std::optional<SectionState> DesignSection::solveBetween(double target, double uLo, double PLo, double uHi, double PHi,
                                                        double guess) const
{
    const double range = std::max(P0_ - Pt_, 1e-300);
    const double tol = 1e-11 * range;
    const double h = in_.h;
    SectionState best;
    double bestF = kInf;
    const auto eval = [&](double u, double& slope) {
        double dPdc = 0;
        const SectionState s = evaluate(cOf(u, h), &dPdc);
        const double f = s.P - target;
        if (std::fabs(f) < bestF)
            best = s, bestF = std::fabs(f);
        slope = dPdc * h / ((1 - u) * (1 - u));  // dP/du
        return f;
    };
    risingRoot(uLo, PLo - target, uHi, PHi - target, guess > 0 ? uOf(guess, h) : -1, eval,
               [&](double f) { return std::fabs(f) <= tol; });
    // Adjacent brackets end the search too: the residual is then the last bits of P.
    if (!(bestF <= 1e-8 * range) || !balanced(bestF, best, target))
        return std::nullopt;
    return best;
}

bool DesignSection::balanced(double residual, const SectionState& s, double target)
{
    // The window's absolute 0.0001 N, or a millionth of the forces at the point.
    const double forces = std::max({std::fabs(s.Cc), std::fabs(s.P), std::fabs(target)});
    return std::fabs(residual) <= std::max(1e-6 * forces, 1e-4);
}

std::optional<SectionState> DesignSection::solve(double P, std::string* error, double guess) const
{
    const double range = P0_ - Pt_;
    const double tol = 1e-11 * std::max(range, 1e-300);
    if (!(P <= P0_ + tol && P >= Pt_ - tol)) {
        if (error) {
            *error = "N = " + FixedText(P / 1000, 3) + " kN is outside the axial range of the section: from " +
                     FixedText(Pt_ / 1000, 3) + " kN (pure tension) to " + FixedText(P0_ / 1000, 3) +
                     " kN (pure compression)";
        }
        return std::nullopt;
    }
    std::optional<SectionState> s;
    if (P >= P0_ - tol || P <= Pt_ + tol) {
        s = at(P >= P0_ - tol ? kInf : 0);
        if (!balanced(s->P - P, *s, P))
            s.reset();
    } else {
        s = solveBetween(P, 0, Pt_, 1, P0_, guess);
    }
    if (!s && error)
        *error = "no equilibrium found for N = " + FixedText(P / 1000, 3) +
                 " kN within the precision of the section's own forces (are fy, fc and the sizes as meant?)";
    return s;
}

Reduction DesignSection::reductionAt(double c) const
{
    const Convention& conv = *in_.convention;
    if (!conv.factored())
        return {};
    const double epsTy = this->epsTy();
    // The limits as depths, so that a point computed at a limit's own depth
    // has that limit's class and φ to the last bit.
    if (c <= depthForStrain(conv.tensionControlledStrain(epsTy)))
        return {StrainClass::tensionControlled, conv.phiTension};
    if (c >= depthForStrain(epsTy))
        return {StrainClass::compressionControlled, conv.phiCompression(in_.ties)};
    const double epsT = StrainPlane::ofDepth(c).tensionAt(dt_);
    return {StrainClass::transition, conv.transitionPhi(in_.ties, epsT, epsTy)};
}

std::optional<DesignPoint> DesignSection::designAt(double Pu, double guess) const { return designAt(Pu, guess, false); }

std::optional<DesignPoint> DesignSection::designAt(double Pu, double guess, bool fromGuess) const
{
    const Convention& conv = *in_.convention;
    const double epsTy = this->epsTy();
    const double phiT = conv.phiTension, phiC = conv.phiCompression(in_.ties);
    const double limit = conv.tensionControlledStrain(epsTy);
    const double cTc = depthForStrain(limit), cBal = depthForStrain(epsTy);
    const double h = in_.h;
    const bool tension = guess < cTc;
    const double target = fromGuess ? Pu / (tension ? phiT : phiC) : kNaN;
    if (fromGuess && std::isfinite(guess) && guess > 0 && (guess < cTc || guess > cBal) && target >= Pt_ &&
        target <= P0_) {
        // φ·Pn rises with c, so on the tension-controlled part, where φ is
        // φt, the load has one point at most, and the part's limit tells
        // whether it has: a point found on the part is the one that limit
        // would have sent the search to; so on the compression-controlled
        // part. Newton's steps from the guess stay on its part and end at
        // the point, or where two of them hold it between them, by the search
        // of the bracket; a step off the part is the guess of the search over
        // the whole curve.
        const double phi = tension ? phiT : phiC;
        const Reduction reduction{tension ? StrainClass::tensionControlled : StrainClass::compressionControlled, phi};
        const auto inPart = [&](double c) { return tension ? c > 0 && c < cTc : c > cBal && std::isfinite(c); };
        const double tol = 1e-11 * std::max(P0_ - Pt_, 1e-300);
        // The bracket so far: u and P at its ends, and whether each is known
        // to be on the load's side (pure tension or compression are).
        double uLo = 0, PLo = Pt_, uHi = 1, PHi = P0_;
        bool lo = tension, hi = !tension;
        double c = guess;
        for (int k = 0; k < 8 && inPart(c); ++k) {
            double dPdc = 0;
            const SectionState s = evaluate(c, &dPdc);
            const double f = s.P - target;
            if (std::fabs(f) <= tol && balanced(f, s, target))
                return DesignPoint{s, reduction};
            if (f >= 0)
                uHi = uOf(c, h), PHi = s.P, hi = true;
            else
                uLo = uOf(c, h), PLo = s.P, lo = true;
            const double step = c - f / dPdc;
            if (lo && hi) {
                if (const auto found = solveBetween(target, uLo, PLo, uHi, PHi, step))
                    return DesignPoint{*found, reduction};
                break;
            }
            c = step;
        }
        guess = c;
    }
    // Where the section is tension-controlled φ is φt, where compression-
    // controlled φc: on each φ·Pn rises with c, so each has at most one point
    // at Pu, and the transition between them is searched for every crossing.
    const SectionState tc = at(cTc);
    if (phiT * tc.P >= Pu) {
        const auto s = Pu / phiT >= Pt_ ? solveBetween(Pu / phiT, 0, Pt_, uOf(cTc, h), tc.P, guess) : std::nullopt;
        if (!s)
            return std::nullopt;
        return DesignPoint{*s, {StrainClass::tensionControlled, phiT}};
    }
    const SectionState bal = at(cBal);
    if (phiC * bal.P <= Pu) {
        const auto s = Pu / phiC <= P0_ ? solveBetween(Pu / phiC, uOf(cBal, h), bal.P, 1, P0_, guess) : std::nullopt;
        if (!s)
            return std::nullopt;
        return DesignPoint{*s, {StrainClass::compressionControlled, phiC}};
    }

    // φ = A + B/c in the transition, so g = φ·P − Pu has the slope φ'·P + φ·P'.
    const double tol = 1e-11 * std::max(P0_ - Pt_, 1e-300);
    const double dPhiDeps = conv.phiSlope(in_.ties, epsTy);
    const auto g = [&](double c, double& slope, SectionState& s, Reduction& r) {
        double dPdc = 0;
        s = evaluate(c, &dPdc);
        r = reductionAt(c);
        const double dPhi = r.strainClass == StrainClass::transition ? -dPhiDeps * kEpsCu * dt_ / (c * c) : 0;
        slope = dPhi * s.P + r.phi * dPdc;
        return r.phi * s.P - Pu;
    };
    constexpr int kSamples = 4;
    double cs[kSamples + 2], gs[kSamples + 2];
    cs[0] = cTc, gs[0] = phiT * tc.P - Pu;
    cs[kSamples + 1] = cBal, gs[kSamples + 1] = phiC * bal.P - Pu;
    for (int j = 1; j <= kSamples; ++j) {
        cs[j] = cTc + (cBal - cTc) * j / (kSamples + 1);
        double slope;
        SectionState s;
        Reduction r;
        gs[j] = g(cs[j], slope, s, r);
    }
    std::optional<DesignPoint> best;
    for (int j = 0; j <= kSamples; ++j) {
        const bool rising = gs[j] < 0 && gs[j + 1] > 0;
        const bool falling = gs[j] > 0 && gs[j + 1] < 0;
        if (!rising && !falling)
            continue;
        // A falling crossing is found as the root of −g.
        const double sign = rising ? 1 : -1;
        DesignPoint found;
        bool have = false;
        const auto eval = [&](double c, double& slope) {
            const double v = g(c, slope, found.state, found.reduction);
            slope *= sign;
            return sign * v;
        };
        const double start = guess > cs[j] && guess < cs[j + 1] ? guess : -1;
        risingRoot(cs[j], sign * gs[j], cs[j + 1], sign * gs[j + 1], start, eval, [&](double v) {
            have = std::fabs(v) <= tol;
            return have;
        });
        if (have && !balanced(found.state.P - Pu / found.reduction.phi, found.state, Pu / found.reduction.phi))
            have = false;
        if (!have)
            continue;
        const double phiMn = found.reduction.phi * found.state.M;
        if (!best || phiMn < best->reduction.phi * best->state.M)
            best = found;
    }
    return best;
}

std::optional<DesignPoint> DesignSection::strengthNear(double N, double guess) const
{
    if (in_.convention->factored())
        return designAt(N, guess, true);
    return strengthAt(N, guess);
}

std::optional<DesignPoint> DesignSection::strengthAt(double N, double guess) const
{
    if (in_.convention->factored())
        return designAt(N, guess);
    const auto s = solve(N, nullptr, guess);
    if (!s)
        return std::nullopt;
    return DesignPoint{*s, {}};
}

double DesignSection::Ise() const
{
    layOut();
    double I = 0;
    for (const Bar& b : bars_) {
        const double y = in_.h / 2 - b.depth;
        I += b.area * y * y;
    }
    return I;
}

double DesignSection::RingSecondMoment(double n, double A, double R, double rotation)
{
    double cr, sr;
    cosSin(rotation, cr, sr);
    std::vector<Trig> scratch;
    double I = 0;
    for (const Trig& t : n > 0 ? ringTrig(static_cast<int>(n), scratch) : scratch) {
        const double y = R * (t.cos * cr - t.sin * sr);
        I += A * y * y;
    }
    return I;
}

double DesignSection::rayRatio(double P, double M, double phiPnMax, double guess) const
{
    if (P == 0 && M == 0)
        return 0;
    const bool code = in_.convention->factored();
    const double h = in_.h;
    const double length = std::hypot(P, M);
    const double cosT = M / length, sinT = P / length;  // the ray's direction
    const double dPhiDeps = code ? in_.convention->phiSlope(in_.ties, epsTy()) : 0;
    double Pc = 0, Mc = 0, radiusSlope = 0, last = 0, lastSlope = 0, off = 0;
    // The curve's point (Mc, Pc) turns from pure tension (u = 0) to pure
    // compression (u = 1) across the ray: its distance from the ray's line,
    // g = Pc·cos θ − Mc·sin θ, rises through 0 where the curve meets the ray,
    // and is found on u by Newton's steps on g' = Pc'·cos θ − Mc'·sin θ
    // inside the bracket; met where the angle between the two, g over the
    // point's distance from the origin, is below 1e-12.
    const auto distance = [&](double u, double& slope) {
        const double c = cOf(u, h);
        double dPdc = 0, dMdc = 0;
        const SectionState st = evaluate(c, &dPdc, &dMdc);
        const Reduction r = code ? reductionAt(c) : Reduction{};
        const double phi = code ? r.phi : 1.0;
        // φ = A + B/c in the transition.
        const double dPhi = code && r.strainClass == StrainClass::transition ? -dPhiDeps * kEpsCu * dt_ / (c * c) : 0;
        Pc = phi * st.P;
        double dPc = dPhi * st.P + phi * dPdc;
        if (code && Pc > phiPnMax) {
            Pc = phiPnMax;
            dPc = 0;
        }
        Mc = phi * st.M;
        const double dMc = dPhi * st.M + phi * dMdc;
        const double dcdu = h / ((1 - u) * (1 - u));
        slope = (dPc * cosT - dMc * sinT) * dcdu;
        radiusSlope = (Pc * dPc + Mc * dMc) / std::hypot(Pc, Mc) * dcdu;
        lastSlope = slope;
        last = Pc * cosT - Mc * sinT;
        off = last / std::hypot(Pc, Mc);
        return last;
    };
    // The distance to the point met, taken on by the last Newton step along
    // the curve: the residual then costs the ratio nothing of first order.
    const auto met = [&] {
        const double along = radiusSlope * (-last / lastSlope);
        return length / (std::hypot(Pc, Mc) + (std::isfinite(along) ? along : 0));
    };
    constexpr double kTop = 1 - 1e-15;
    constexpr double kMet = 1e-12;
    double slope;
    const double target = std::atan2(P, M);
    const double lo = distance(0, slope);  // pure tension: no evaluation of the section
    // A ray at or beyond the tension end meets the curve there.
    if (std::atan2(Pc, Mc) >= target)
        return length / std::hypot(Pc, Mc);
    const double start = guess > 0 ? uOf(guess, h) : -1;
    if (M > 0 && lo < 0) {
        // The compression end is not evaluated unless the search needs it:
        // where the section's bars are centred it lies on the axis, at
        // min(φ·P0, cap), which stands in for it until the search evaluates
        // a point beyond the ray. A search that has not met the ray in 40
        // evaluations gives way to one over the whole curve.
        const double phiTop = code ? reductionAt(kInf).phi : 1.0;
        const double topNear = std::min(phiTop * P0_, code ? phiPnMax : kInf) * cosT;
        int left = 40;
        if (topNear > 0 &&
            risingRoot(0, lo, kTop, topNear, start, distance,
                       [&](double) { return std::fabs(off) < kMet || --left == 0; }) &&
            left > 0)
            return met();
        const double hi = distance(kTop, slope);
        if (hi > 0 && risingRoot(0, lo, kTop, hi, start, distance, [&](double) { return std::fabs(off) < kMet; }))
            return met();
    }
    // Along the axis, or where the curve's angle from the origin is all the
    // search has: its crossing of the ray's angle by false position and
    // halving, ending at the compression end where the ray passes beyond it.
    const auto angle = [&](double u, double& noSlope) {
        distance(u, noSlope);
        noSlope = std::numeric_limits<double>::quiet_NaN();
        return std::atan2(Pc, Mc) - target;
    };
    const double tensionAngle = angle(0, slope);
    const double topAngle = angle(kTop, slope);
    if (topAngle > 0)
        risingRoot(0, tensionAngle, kTop, topAngle, -1, angle, [](double f) { return std::fabs(f) < kMet; });
    return length / std::hypot(Pc, Mc);
}

double PatternPeriod(const DesignInput& in)
{
    // Each ring repeats every 360/n degrees, the PC bars' circle too; together
    // every 360/gcd of their counts.
    int common = 0;
    for (const double n : {in.nbar, in.nbar2, in.pcN}) {
        if (n > 0)
            common = std::gcd(common, static_cast<int>(n));
    }
    return 360.0 / std::max(common, 1);
}

namespace {

// The strength the weakest direction is the least of, at one rotation: φ·Mn at
// φ·Pn = Pu under a code, Mn at Pn = N otherwise; the depth found is the
// next rotation's first guess.
struct Strength {
    double value = kNaN;  // kN·m
    double Mn = kNaN;     // kN·m
    double phiMn = kNaN;  // kN·m
};

Strength strengthAt(DesignSection& section, const DesignInput& in, double rotation, double& guess)
{
    section.turn(rotation);
    Strength out;
    const auto p = section.strengthAt(in.N * 1000, guess);
    if (!p)
        return out;
    guess = p->state.c;
    out.Mn = p->state.M / 1e6;
    out.value = DesignMoment(*p);
    if (in.convention->factored())
        out.phiMn = out.value;
    return out;
}

}  // namespace

// The least of f on [lo, hi] near x, by Brent's method: parabolic steps
// through the three best points where they are safe, golden sections where
// they are not, to within `tol`.
template <typename F>
void brentMinimum(double lo, double hi, double x, double fx, double tol, F f)
{
    constexpr double kGolden = 0.3819660112501051;  // (3 − √5)/2
    double w = x, v = x, fw = fx, fv = fx, d = 0, e = 0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (std::fabs(x - mid) <= 2 * tol - (hi - lo) / 2)
            return;
        double step;
        bool golden = true;
        if (std::fabs(e) > tol) {
            const double r = (x - w) * (fx - fv), q0 = (x - v) * (fx - fw);
            double p = (x - v) * q0 - (x - w) * r, q = 2 * (q0 - r);
            if (q > 0)
                p = -p;
            q = std::fabs(q);
            if (std::fabs(p) < std::fabs(q * e / 2) && p > q * (lo - x) && p < q * (hi - x)) {
                e = d;
                step = p / q;
                golden = false;
                if (x + step - lo < 2 * tol || hi - (x + step) < 2 * tol)
                    step = x < mid ? tol : -tol;
            }
        }
        if (golden) {
            e = (x < mid ? hi : lo) - x;
            step = kGolden * e;
        }
        d = step;
        const double u = x + (std::fabs(step) >= tol ? step : (step > 0 ? tol : -tol));
        const double fu = f(u);
        if (fu <= fx) {
            (u < x ? hi : lo) = x;
            v = w, fv = fw, w = x, fw = fx, x = u, fx = fu;
        } else {
            (u < x ? lo : hi) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw, w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
}

Weakest WeakestDirection(const DesignInput& in)
{
    Weakest w;
    DesignSection section(in);
    double guess = -1;
    double bestR = 0;
    Strength best;
    bool failed = false;
    const auto eval = [&](double rotation) {
        ++w.solves;
        const Strength s = strengthAt(section, in, rotation, guess);
        failed = failed || !std::isfinite(s.value);
        // Differences within the solves' own tolerance are no weaker direction.
        if (std::isfinite(s.value) && !(s.value >= best.value - 1e-9 * std::fabs(best.value)))
            best = s, bestR = rotation;
        return std::isfinite(s.value) ? s.value : kInf;
    };
    // Mirrored, the patterns turned by θ are those turned by −θ, and they
    // repeat every period: the strength is an even periodic function of θ, and
    // half a period holds every direction, both ends stationary. Between the
    // rotations where a bar yields or the block's edge passes it the strength
    // is smooth, but those kinks can put the least value anywhere, for one
    // ring as for two. So the half period is sampled, at least eight times
    // and four times in each half period of the finer ring, and every sample
    // lower than its neighbours (an end lower than its one) is refined by
    // Brent's method between them. A dip narrower than the samples' spacing,
    // between two higher samples, is what this could miss.
    const double half = PatternPeriod(in) / 2;
    const double finest = 180.0 / std::max({in.nbar, in.nbar2, in.pcN, 1.0});
    const int samples = std::max(8, static_cast<int>(std::ceil(4 * half / finest)));
    std::vector<double> x(static_cast<std::size_t>(samples) + 1), f(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
        x[j] = half * static_cast<double>(j) / samples;
        f[j] = eval(x[j]);
    }
    if (failed)
        return w;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const bool low = (j == 0 || f[j] <= f[j - 1]) && (j + 1 == x.size() || f[j] <= f[j + 1]);
        if (!low)
            continue;
        const double lo = x[j == 0 ? 0 : j - 1], hi = x[std::min(j + 1, x.size() - 1)];
        guess = -1;
        brentMinimum(lo, hi, x[j], f[j], 1e-4 * half / samples, eval);
        if (failed)
            return w;
    }
    w.Mn = best.Mn;
    w.phiMn = best.phiMn;
    w.rotation = bestR;
    w.ok = true;
    return w;
}

namespace {

std::vector<BarGroup> groupByDepth(const DesignSection& section, const SectionState& s, double h)
{
    std::vector<DesignSection::Group> bars = section.groups();
    std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    std::vector<BarGroup> groups;
    groups.reserve(bars.size());
    const DesignInput& in = section.input();
    const Convention::Displaced rule = in.convention->displaced;
    const double block = rule == Convention::Displaced::kept ? 0 : kBlockIntensity * in.fc;
    const StrainPlane plane = StrainPlane::ofDepth(s.c);
    for (const auto& b : bars) {
        if (groups.empty() || std::fabs(b.depth - groups.back().depth) > 1e-9 * h) {
            BarGroup g;
            g.depth = b.depth;
            g.strain = s.c > 0 ? plane.tensionAt(b.depth) : kInf;  // every bar yields in tension at c = 0
            g.stress = section.steel().stress(g.strain);
            groups.push_back(g);
        }
        BarGroup& g = groups.back();
        g.bars += b.count;
        g.area += b.area;
        g.force = g.stress * g.area;
        // As the evaluation deducts it: the share of each bar inside the block, at its centroid.
        const double Fd = displacedForce(rule, block, s.a, b.depth, b.radius, b.area);
        if (Fd > 0) {
            const double arm = displacedArm(rule, s.a, b.depth, b.radius, h);
            g.displacedArm = (g.displaced * g.displacedArm + Fd * arm) / (g.displaced + Fd);
            g.displaced += Fd;
        } else if (g.displaced == 0) {
            g.displacedArm = h / 2 - g.depth;
        }
    }
    // The PC bars by depth, each group its own: their strain with the pre-strain.
    for (const auto& b : section.tendons()) {
        BarGroup g;
        g.prestressing = true;
        g.depth = b.depth;
        g.bars = b.count;
        g.area = b.area;
        const double eps = s.c > 0 ? plane.at(b.depth) : -kInf;
        g.strain = section.tendonStrain(eps);
        g.stress = section.tendonStress(eps);
        g.force = g.stress * g.area;
        g.displaced = displacedForce(rule, block, s.a, b.depth, b.radius, b.area);
        g.displacedArm = displacedArm(rule, s.a, b.depth, b.radius, h);
        groups.push_back(g);
    }
    if (!section.tendons().empty())
        std::stable_sort(groups.begin(), groups.end(),
                         [](const BarGroup& a, const BarGroup& b) { return a.depth < b.depth; });
    return groups;
}

}  // namespace

SectionResult Design(const DesignInput& in, const DesignOptions& options)
{
    SectionResult r;
    r.input = in;
    if (auto error = CheckDesignInput(in)) {
        r.error = std::move(*error);
        return r;
    }
    const DesignSection section(in, in.rotation);
    const Convention& conv = *in.convention;
    r.properties = Properties(in);
    r.P0 = section.P0Code() / 1000;
    r.Ptension = section.Ptension() / 1000;
    std::optional<SectionState> state;
    if (conv.factored()) {
        // N is the factored load Pu; every design value is read where φ·Pn = Pu.
        r.PnMax = conv.capFactor(in.ties) * r.P0;
        r.phiPnMax = conv.designAxialCap(section.P0Code(), in.ties);
        r.checks = conv.axialChecks(in.N, section.P0Code(), section.Ptension(), in.ties);
        const bool inRange = std::all_of(r.checks.begin(), r.checks.end(), [](const Check& c) { return c.ok(); });
        if (inRange) {
            const auto point = section.designAt(in.N * 1000);
            if (!point) {
                r.error = "no equilibrium found on the design curve for Pu = " + FixedText(in.N, 3) + " kN";
                return r;
            }
            state = point->state;
            r.reduction = point->reduction;
            r.phiPn = in.N;
        }
    } else {
        // N is the nominal axial force Pn.
        state = section.solve(in.N * 1000, &r.error);
        if (!state)
            return r;
    }
    if (state) {
        r.state = *state;
        r.Mn = state->M / 1e6;
        // The axial force the point was solved for: N, or Pu/φ under a code.
        r.Pn = conv.factored() ? in.N / r.reduction.phi : in.N;
        if (conv.factored())
            r.phiMn = r.reduction.phi * r.Mn;
        // The window's question, under- or over-reinforced, is asked at N = 0
        // under its own rules; otherwise the strain class answers it.
        if (!conv.factored() && in.N == 0)
            r.kondisi = std::fabs(state->epsT) >= section.epsTy() ? kUnderReinforced : kOverReinforced;
        r.groups = groupByDepth(section, *state, in.h);
    } else {
        r.state = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
        r.Mn = kNaN;
    }
    if (options.weakest && state) {
        const Weakest w = WeakestDirection(in);
        if (w.ok) {
            r.MnMin = w.Mn;
            r.phiMnMin = w.phiMn;
            r.rotationMin = w.rotation;
        }
        r.weakestSolves = w.solves;
    }
    r.warnings = DetailingWarnings(in);
    r.detailing = DetailingChecks(in);
    r.prestress = section.prestress();
    // A spun pile's class: its breaking (nominal) moment at least so many
    // times its cracking moment, both in bending alone as the pile is tested,
    // whatever axial load the row carries.
    if (r.prestress && state && in.pcClass != DesignInput::PileClass::none) {
        double Mcr = r.prestress->Mcr, Mn = r.Mn;
        if (in.N != 0) {
            DesignInput bending = in;
            bending.N = 0;
            const auto p = PrestressOf(bending);
            const auto s0 = section.solve(0);
            Mcr = p ? p->Mcr : kNaN;
            Mn = s0 ? s0->M / 1e6 : kNaN;
        }
        const auto cls = static_cast<std::size_t>(in.pcClass);
        const double k = ClassRatio(in.pcClass);
        if (const auto table = JisCrackingMoment(in.h, in.pcClass)) {
            // A standard pile: no crack at Table 1's moment, and a breaking
            // moment of k times it, as JIS A 5335 3.2.1 asks.
            static constexpr std::string_view kWhat[] = {"", "1.5 Mcr,JIS <= Mn", "1.8 Mcr,JIS <= Mn",
                                                         "2.0 Mcr,JIS <= Mn"};
            r.checks.push_back({"Mcr,JIS <= Mcr", *table, Mcr, "kN-m", kPileRules.classCode, kPileRules.classTable});
            r.checks.push_back({kWhat[cls], k * *table, Mn, "kN-m", kPileRules.classCode, kPileRules.classTable});
        } else {
            static constexpr std::string_view kWhat[] = {"", "1.5 Mcr <= Mn", "1.8 Mcr <= Mn", "2.0 Mcr <= Mn"};
            r.checks.push_back({kWhat[cls], k * Mcr, Mn, "kN-m", kPileRules.classCode, kPileRules.classClause});
            r.warnings.push_back({"class", "h = " + FixedText(in.h, 0) +
                                               " mm has no row in JIS A 5335-1987 Table 1: "
                                               "the class is checked against the computed "
                                               "cracking moment Mcr"});
        }
    }
    // A result is a number or it is no result.
    // εt too: a neutral axis at the compression face leaves the strain unbounded.
    const double reported[] = {r.Mn,        r.state.Cc, r.state.yc, r.state.a, r.Pn, conv.factored() ? r.phiMn : 0.0,
                               r.state.epsT};
    const bool finite =
        std::all_of(std::begin(reported), std::end(reported), [](double v) { return std::isfinite(v); });
    // c is infinite at uniform compression, and nowhere else.
    if (state && (!finite || std::isnan(r.state.c) || r.state.c < 0)) {
        r.error = "the result is not a finite number for these inputs";
        return r;
    }
    r.ok = true;
    for (const auto* checks : {&r.checks, &r.detailing}) {
        for (const Check& c : *checks) {
            if (!c.ok())
                r.error += (r.error.empty() ? "" : "; ") + c.text();
        }
    }
    return r;
}

namespace {

DiagramPoint pointOf(const DesignSection& section, const SectionState& s, std::string name, double phiPnMax)
{
    DiagramPoint p;
    p.name = std::move(name);
    p.c = s.c;
    p.epsT = s.epsT;
    p.Pn = s.P / 1000;
    // Under uniform strain every ring's bars pull alike about the centre: the
    // moment is nothing but its sum's rounding, and is written as 0.
    const bool uniform = std::isinf(s.c) || !(s.c > 0);
    p.Mn = uniform && std::fabs(s.M) <= 1e-12 * std::fabs(s.P) * section.input().h ? 0 : s.M / 1e6;
    const Reduction r = section.reductionAt(s.c);
    if (std::isnan(r.phi)) {
        p.phi = p.phiPn = p.phiMn = kNaN;
        return p;
    }
    p.phi = r.phi;
    p.phiPn = p.phi * p.Pn;
    if (p.Pn > 0)
        p.phiPn = std::min(p.phiPn, phiPnMax);
    p.phiMn = p.phi * p.Mn;
    return p;
}

}  // namespace

Diagram InteractionDiagram(const DesignInput& in, int points)
{
    Diagram d;
    if (CheckDesignInput(in))
        return d;
    const DesignSection section(in, in.rotation);
    const Convention& conv = *in.convention;
    const double h = in.h;
    const double phiPnMax = conv.designAxialCap(section.P0Code(), in.ties);

    // The curve in u = c/(h + c) from pure compression (1) to pure tension
    // (0): a few even steps, then the longest piece halved, in P and M scaled
    // to their ranges, until there are `points`. Every point computed is one
    // of the curve's.
    points = std::max(points, 2);
    struct Sample {
        double u;
        SectionState s;
    };
    std::vector<Sample> curve;
    const int start = std::min(points, 9);
    for (int k = 0; k < start; ++k) {
        const double u = 1 - static_cast<double>(k) / (start - 1);
        curve.push_back({u, section.at(cOf(u, h))});
    }
    const double pScale = std::max(section.P0() - section.Ptension(), 1e-300);
    double mScale = 1e-300;
    for (const Sample& s : curve)
        mScale = std::max(mScale, std::fabs(s.s.M));
    const auto length = [&](const Sample& a, const Sample& b) {
        const double dp = (a.s.P - b.s.P) / pScale, dm = (a.s.M - b.s.M) / mScale;
        return std::sqrt(dp * dp + dm * dm);
    };
    std::vector<double> pieces;  // the length of each piece, curve[i] to curve[i + 1]
    for (std::size_t i = 0; i + 1 < curve.size(); ++i)
        pieces.push_back(length(curve[i], curve[i + 1]));
    while (static_cast<int>(curve.size()) < points) {
        const std::size_t longest =
            static_cast<std::size_t>(std::max_element(pieces.begin(), pieces.end()) - pieces.begin());
        const double u = (curve[longest].u + curve[longest + 1].u) / 2;
        const auto at = curve.begin() + static_cast<std::ptrdiff_t>(longest) + 1;
        const Sample& added = *curve.insert(at, Sample{u, section.at(cOf(u, h))});
        pieces[longest] = length(curve[longest], added);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(longest) + 1, length(added, curve[longest + 2]));
    }
    for (const Sample& s : curve)
        d.curve.push_back(pointOf(section, s.s, {}, phiPnMax));

    // The depth of the curve's points around an axial force, a solve's first guess.
    const auto near = [&](double P) {
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            if (curve[i].s.P >= P && curve[i + 1].s.P <= P)
                return cOf((curve[i].u + curve[i + 1].u) / 2, h);
        }
        return -1.0;
    };
    const double epsTy = section.epsTy();
    DiagramPoint p0 = pointOf(section, curve.front().s, "P0", phiPnMax);
    // The code's P0, with fy as the code limits it there.
    p0.Pn = section.P0Code() / 1000;
    if (conv.factored())
        p0.phiPn = std::min(p0.phi * p0.Pn, phiPnMax);
    d.named.push_back(p0);
    if (conv.factored()) {
        const double PnMax = conv.capFactor(in.ties) * section.P0Code();
        if (const auto s = section.solve(PnMax, nullptr, near(PnMax)))
            d.named.push_back(pointOf(section, *s, "Pn,max", phiPnMax));
    }
    d.named.push_back(pointOf(section, section.at(section.depthT()), "fs=0", phiPnMax));
    d.named.push_back(pointOf(section, section.at(section.depthForStrain(0.5 * epsTy)), "fs=-0.5fy", phiPnMax));
    d.named.push_back(pointOf(section, section.at(section.depthForStrain(epsTy)), "balanced", phiPnMax));
    if (conv.factored()) {
        const double limit = conv.tensionControlledStrain(epsTy);
        d.named.push_back(pointOf(section, section.at(section.depthForStrain(limit)), "tension-controlled", phiPnMax));
    }
    if (const auto s = section.solve(0, nullptr, near(0)))
        d.named.push_back(pointOf(section, *s, "pure bending", phiPnMax));
    // Uniform tension: the strain is unbounded, so φ is that of tension control.
    d.named.push_back(pointOf(section, curve.back().s, "pure tension", phiPnMax));
    d.evaluations = section.evaluations();
    return d;
}

}  // namespace silinder
