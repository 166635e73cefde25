// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/convention.h"
#include "analysis/design_input.h"
#include "analysis/result.h"

namespace silinder {

// The depth of the centroid of the part of a bar (radius `radius`, centre at
// `depth`) that lies inside a stress block of depth a, mm: a circular
// segment's, (2/3)(r² − y0²)^1.5 / A_seg above the centre, y0 the block's
// edge from the centre; the centre where the block holds all of the bar or
// none of it.
double DisplacedCentroidDepth(double a, double depth, double radius);

struct Bar {
    double angle;       // degrees from the upward radius, rotation included
    double depth;       // of its centre below the compression face, mm
    double area;        // mm²
    double radius;      // of the bar, mm
    int ring;           // 1 outer, 2 inner
    double ringRadius;  // of its ring's bar centres, mm
};

// Every bar of both rings, each ring laid out by the window's rule for its own
// count and turned by `rotation` degrees.
std::vector<Bar> PlaceBars(const DesignInput& in, double rotation);

// A point of the design curve: the neutral axis where φ·Pn is the factored
// load, with φ there; or where the strengths are nominal, the point Pn = N.
struct DesignPoint {
    SectionState state;
    Reduction reduction;  // none where the strengths are nominal
};

// Its strength φ·Mn, kN·m: Mn where the strengths are nominal.
inline double DesignMoment(const DesignPoint& p)
{
    const double Mn = p.state.M / 1e6;
    return std::isnan(p.reduction.phi) ? Mn : p.reduction.phi * Mn;
}

// One section with its bars placed, ready to be evaluated at any depth c. It
// is built once; turning the bars changes only their depths.
class DesignSection {
public:
    explicit DesignSection(const DesignInput& in, double rotation = 0);
    // The same section as DesignSection(in, rotation) would be, made in this
    // one's room: a search that weighs many arrangements allocates nothing
    // anew, and each ring's bars, ordered and grouped by depth at a rotation,
    // are kept for the next section that has that ring there. Each bar is laid
    // out only where it is asked for (its table, its second moment, a turn to
    // another rotation, the moment at uniform tension).
    void rebuild(const DesignInput& in, double rotation = 0);

    // Turns both bar patterns to `rotation` degrees from the window's layout.
    void turn(double rotation);

    SectionState at(double c) const;
    // The same with the curve's slopes there, dP/dc (N/mm) and dM/dc (N·mm/mm):
    // what the searches along it step with.
    SectionState at(double c, double& dPdc, double& dMdc) const { return evaluate(c, &dPdc, &dMdc); }
    // Uniform compression (c → ∞) and uniform tension (c → 0), N.
    double P0() const { return P0_; }
    double Ptension() const { return Pt_; }
    // Pure compression by the code's formula, 0.85·fc·(Ag − Ast) + fy·Ast
    // with fy limited as the code limits it there, N.
    double P0Code() const { return P0Code_; }
    double depthT() const { return dt_; }    // of the farthest bar, mm
    double fy() const { return steel_.fy; }  // as design uses it, MPa
    // The bars' steel as the section evaluates it.
    const ElasticPlasticSteel& steel() const { return steel_; }
    // εty: fy/Es, or 0.002 where the section is prestressed (ACI 318-19 21.2.2.2).
    double epsTy() const { return Aps_ > 0 ? 0.002 : steel_.fy / kEs; }
    double Aps() const { return Aps_; }
    double Ast() const { return Ast_; }
    const DesignInput& input() const { return in_; }
    const std::vector<Bar>& bars() const
    {
        layOut();
        return bars_;
    }

    // The neutral axis for an axial force of `P` newtons, near `guess` (a
    // depth, mm) where one is known; the error names the axial range when
    // there is none.
    std::optional<SectionState> solve(double P, std::string* error = nullptr, double guess = -1) const;
    // The depth at which the farthest bar has strain epsT (tension positive).
    double depthForStrain(double epsT) const;
    // φ and the strain class at depth c under the convention.
    Reduction reductionAt(double c) const;
    // Under a code: the point of the design curve with φ·Pn = Pu (newtons),
    // the one with the least φ·Mn where the curve meets Pu more than once;
    // nothing where Pu lies beyond the design curve's axial range.
    std::optional<DesignPoint> designAt(double Pu, double guess = -1) const;
    // The strength at the axial load N, newtons, as the convention reads N:
    // under a code the point of the design curve where φ·Pn = N, otherwise
    // the nominal point Pn = N.
    std::optional<DesignPoint> strengthAt(double N, double guess = -1) const;
    // The same point found from `guess`, a depth near it (a like section's,
    // mm): where the guess lies on the tension- or compression-controlled
    // part of the design curve, Newton's steps from it that stay on that part
    // find the point without the evaluations at the parts' limits. Fewer
    // evaluations; the last digits may differ from strengthAt's. Without a
    // guess (not above 0) it is strengthAt.
    std::optional<DesignPoint> strengthNear(double N, double guess) const;

    // The second moment of the bars' area about the centre's horizontal axis,
    // the one the section bends about, mm⁴.
    double Ise() const;
    // A spun pile's prestress as the section takes it; nothing without PC bars.
    const std::optional<PrestressResult>& prestress() const { return prestress_; }

    // The same of one ring laid out as the section lays its rings: n bars of
    // area A on the radius R, turned by `rotation` degrees.
    static double RingSecondMoment(double n, double A, double R, double rotation);

    // Where the ray from the origin through (M, P) leaves the design curve
    // (φ·Mn, φ·Pn), with φ·Pn no more than phiPnMax, under a code; the nominal
    // curve otherwise: |(M, P)| over the distance to the curve along the ray.
    // P in N, M in N·mm; `guess`, a depth near the point (mm), starts the search.
    double rayRatio(double P, double M, double phiPnMax, double guess = -1) const;

    // Evaluations of the section since it was built: what each search costs.
    long long evaluations() const { return evaluations_; }

    // The bars of one depth and one ring, evaluated together.
    struct Group {
        double depth, area, radius;
        int count;
    };
    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<Group>& tendons() const { return tendons_; }  // the PC bars by depth
    // The PC bars' strain (tension positive) and stress where the section's
    // compression strain is `eps`: their pre-strain and decompression less it.
    double tendonStrain(double eps) const { return tendon_.pre - eps; }
    double tendonStress(double eps) const { return tendon_.tension(eps); }

private:
    // The state at depth c, with dP/dc and dM/dc where asked (N/mm, N·mm/mm).
    SectionState evaluate(double c, double* dPdc, double* dMdc = nullptr) const;
    // designAt, where `fromGuess` as strengthNear finds it.
    std::optional<DesignPoint> designAt(double Pu, double guess, bool fromGuess) const;
    // The bars of one ring, [start, end) of `bars`, into `order` by depth.
    static void orderRing(const std::vector<Bar>& bars, std::size_t start, std::size_t end,
                          std::vector<std::size_t>& order);
    // The bars of one ring taken in `order` from start to end, those at one
    // depth (to 1e-12 h) joined, appended to `into`.
    void groupRing(const std::vector<Bar>& bars, const std::vector<std::size_t>& order, std::size_t start,
                   std::size_t end, std::vector<Group>& into) const;
    // P(c) = target on the bracket (uLo, uHi) of u = c/(h + c), P rising with u.
    std::optional<SectionState> solveBetween(double target, double uLo, double PLo, double uHi, double PHi,
                                             double guess) const;
    // Whether a state whose axial force misses `target` by `residual` is in
    // equilibrium to the precision of its own forces, not only of the
    // section's axial range: where fy or fc are so large that the range
    // dwarfs the forces at the point, no point of it is.
    static bool balanced(double residual, const SectionState& s, double target);

    // A bar's angle in the window's layout, degrees, with its cosine and sine.
    struct Trig {
        double angle, cos, sin;
    };
    // The window's layout of a ring of n bars, each bar's angle with its cosine
    // and sine: a shared layout, or for a count too large to keep, one made in scratch.
    static const std::vector<Trig>& ringTrig(int n, std::vector<Trig>& scratch);
    // A ring as the section lays it out: n bars of one area and radius on
    // the radius R, ring 1 outer, 2 inner, kTendonRing the PC bars.
    struct Ring {
        int n;
        double area, radius, R;
        int id;
    };
    std::array<Ring, 3> rings() const;
    static std::size_t barCount(const std::array<Ring, 3>& rings);
    // Everything of the section from in_, turned to `rotation`: each bar laid
    // out, or with `kept`, the rings' groups from the layouts kept and the
    // bars left to be laid out where they are asked for.
    void build(double rotation, bool kept);
    // The bars of every ring in the window's layout, not yet turned.
    void layBars() const;
    // Each bar's angle and depth at rotation_, the farthest depth and the
    // moment at uniform tension.
    void placeBars() const;
    // The bars laid out and placed, where a rebuild left them to be.
    void layOut() const
    {
        if (!laid_) {
            layBars();
            placeBars();
        }
    }
    // One ring's groups at a rotation, with its farthest bar: what a rebuild
    // takes again for a ring it had before.
    struct RingKey {
        double h, R, area, radius, rotation;
        int n;
        bool operator==(const RingKey& o) const;
    };
    struct RingKeyHash {
        std::size_t operator()(const RingKey& k) const;
    };
    struct RingLayout {
        std::vector<Group> groups;
        double dt;
    };
    const RingLayout& layoutOf(const Ring& ring, double rotation);

    DesignInput in_;
    ElasticPlasticSteel steel_;
    double beta1_;
    mutable std::vector<Bar> bars_;
    mutable std::vector<Trig> trig_;
    mutable bool laid_ = false;
    std::vector<Group> groups_;
    std::vector<std::size_t> order_;
    double rotation_ = std::numeric_limits<double>::quiet_NaN();  // the one turned to
    double Ast_ = 0;
    std::optional<PrestressResult> prestress_;
    double Aps_ = 0;            // the PC bars'
    PrestressingSteel tendon_;  // their modulus, yield and pre-strain with the decompression strain
    std::vector<Group> tendons_;
    static constexpr int kTendonRing = 3;
    double P0_ = 0;
    double P0Code_ = 0;
    double Pt_ = 0;
    mutable double Mt_ = 0;  // moment at uniform tension, N·mm
    mutable double dt_ = 0;
    mutable long long evaluations_ = 0;
    // The rings' layouts a rebuild keeps, up to kLayoutBytes of groups.
    std::unordered_map<RingKey, RingLayout, RingKeyHash> layouts_;
    std::size_t layoutBytes_ = 0;
    static constexpr std::size_t kLayoutBytes = std::size_t{1} << 21;
};

struct DesignOptions {
    bool weakest = true;  // search the weakest direction
};

// The section at its axial load N: under a code at φ·Pn = Pu, with the checks
// of the axial range; under the window's rules at Pn = N.
SectionResult Design(const DesignInput& in, const DesignOptions& options = {});

// The least strength over all rotations of the bar patterns at the same
// axial load: φ·Mn at φ·Pn = Pu under a code, Mn at N otherwise.
struct Weakest {
    double Mn = 0;        // kN·m, at the weakest rotation
    double phiMn = 0;     // kN·m, under a code
    double rotation = 0;  // degrees from the window's layout
    int solves = 0;
    bool ok = false;
};
Weakest WeakestDirection(const DesignInput& in);

// The angle over which the bar patterns repeat, degrees.
double PatternPeriod(const DesignInput& in);

struct DiagramPoint {
    std::string name;  // empty for a point of the curve
    double c = 0;      // mm; infinite at P0, 0 at pure tension
    double epsT = 0;
    double Pn = 0;  // kN
    double Mn = 0;  // kN·m
    double phi = 0;
    double phiPn = 0;
    double phiMn = 0;
};

struct Diagram {
    std::vector<DiagramPoint> curve;  // from pure compression to pure tension
    std::vector<DiagramPoint> named;
    long long evaluations = 0;  // of the section, for the curve and the named points
};

// The interaction diagram: `points` points spaced along the curve, nominal
// and, under a code, design; and the named points.
Diagram InteractionDiagram(const DesignInput& in, int points = 64);

}  // namespace silinder
