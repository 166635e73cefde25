// SPDX-License-Identifier: MIT
#include "analysis/design_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "analysis/detailing.h"
#include "analysis/number_text.h"
#include "analysis/properties.h"

namespace silinder {
namespace {

// An arrangement as the search keeps it: small, so that a pier's hundreds of
// thousands fit in a few megabytes; rebuilt in full when it is checked.
struct Key {
    std::int64_t area;  // Ast in thousandths of a mm², so that equal areas compare equal
    float spacing;
    std::uint16_t t, bar, bar2;  // indices into the walls and the bars
    std::uint16_t n, n2;
};

bool before(const Key& a, const Key& b)
{
    // The objective: least steel; then what is easier to build: one ring
    // before two, one bar size in both rings before two sizes, fewer bars,
    // the larger clear spacing.
    if (a.area != b.area)
        return a.area < b.area;
    if ((a.n2 > 0) != (b.n2 > 0))
        return a.n2 == 0;
    if ((a.n2 > 0 && a.bar != a.bar2) != (b.n2 > 0 && b.bar != b.bar2))
        return a.bar == a.bar2;
    if (a.n + a.n2 != b.n + b.n2)
        return a.n + a.n2 < b.n + b.n2;
    if (a.spacing != b.spacing)
        return a.spacing > b.spacing;
    // The same bars in another wall, or of another count split between the
    // rings: the wall and the sizes in the order given, so that the order is
    // one and the same however the space is read.
    if (a.t != b.t)
        return a.t < b.t;
    if (a.bar != b.bar)
        return a.bar < b.bar;
    if (a.bar2 != b.bar2)
        return a.bar2 < b.bar2;
    return a.n < b.n;
}

double barArea(double d) { return std::numbers::pi * d * d / 4; }

// sin(π/n), which every clear spacing of n bars takes: made once for the
// counts a ring commonly has, as a search weighs each of them many times.
double sinPiOver(int n)
{
    constexpr int kMade = 1024;
    static const std::array<double, kMade + 1> made = [] {
        std::array<double, kMade + 1> out{};
        for (int k = 1; k <= kMade; ++k)
            out[static_cast<std::size_t>(k)] = std::sin(std::numbers::pi / k);
        return out;
    }();
    return n >= 1 && n <= kMade ? made[static_cast<std::size_t>(n)] : std::sin(std::numbers::pi / n);
}

// Clear spacing of n bars of diameter d on a circle of radius R.
double clearSpacing(int n, double d, double R) { return 2 * R * sinPiOver(n) - d; }

// The most bars of diameter d a ring of radius R takes at the clear spacing
// `need`, from `least` up; below `least` where not even that many fit.
int mostBars(double d, double R, double need, int least)
{
    if (!(R > 0))
        return least - 1;
    int n = least;
    while (n <= kMaxRingBars && clearSpacing(n, d, R) >= need)
        ++n;
    return n - 1;
}

}  // namespace

DesignInput WithArrangement(const DesignInput& section, const Arrangement& a)
{
    DesignInput in = section;
    in.t = a.t, in.d1 = a.d1, in.nbar = a.n, in.dbar = a.dbar;
    in.nbar2 = a.n2, in.dbar2 = a.n2 > 0 ? a.dbar2 : 0, in.d2 = a.n2 > 0 ? a.d2 : 0;
    return in;
}

namespace {

// The sizes and walls of a space, each once: each arrangement is weighed once.
void spaceLists(const DesignInput& in, const DesignSpace& space, std::vector<double>& bars, std::vector<double>& walls)
{
    bars = space.bars.empty() ? std::vector<double>(std::begin(kCommonBars), std::end(kCommonBars)) : space.bars;
    walls = space.walls.empty() ? std::vector<double>{in.t} : space.walls;
    for (std::vector<double>* list : {&bars, &walls}) {
        std::vector<double> once;
        for (const double v : *list) {
            if (std::find(once.begin(), once.end(), v) == once.end())
                once.push_back(v);
        }
        *list = std::move(once);
    }
}

// Why arrangements were left out, for a space where none is left.
struct LeftOut {
    long long noCover = 0, tooFew = 0, lowRho = 0, highRho = 0, tight = 0;
};

// The arrangements of a space that meet the constraints, as runs that are
// each in the objective's order already: one ring of a size in a wall, its
// count rising; two rings with the outer count fixed, the inner one rising
// (so the area rises); a spun pile's PC bars alone. The constraints are the
// check's own detailing rules, so that a chosen arrangement checks again as
// it was weighed.
class SpaceRuns {
public:
    // A ring of one size in one wall, as the runs share it.
    struct Ring {
        double t, Ag, d, cover, R, area;  // cover: d1 of an outer ring, d2 of an inner one
        std::uint16_t ti, bi;
    };
    static constexpr std::uint16_t kOne = 0xffff;  // no inner ring: the outer count rises
    // A run and its next arrangement: the outer ring, and the inner one whose
    // count rises with the outer count fixed, or the outer count rising alone.
    struct Run {
        Key key;
        std::uint16_t outer, inner, n;
        std::int32_t at, to;  // the rising count's next and last
    };

    // The runs, each with its first arrangement in its key; those left out
    // counted into `out` where it is given.
    SpaceRuns(const DesignInput& in, const DesignSpace& space, const std::vector<double>& bars,
              const std::vector<double>& walls, LeftOut* out)
        : in_(in)
        , rules_(DetailingRulesOf(in))
        , out_(out)
    {
        LeftOut ignored;
        LeftOut& left = out ? *out : ignored;
        const int least = rules_.leastBars;
        // A spun pile's PC bars count among its longitudinal bars: where they
        // are enough, the lightest arrangement has no ordinary bars at all.
        const bool pcBarsAlone = in.prestressed() && in.pcN >= least;
        for (std::size_t ti = 0; ti < walls.size(); ++ti) {
            const double t = walls[ti];
            const bool hollow = t < in.h / 2;
            const double hole = in.h / 2 - t;
            const double Ag = std::numbers::pi / 4 * (in.h * in.h - (in.h - 2 * t) * (in.h - 2 * t));
            for (std::size_t bi = 0; bi < bars.size(); ++bi) {
                const double d = bars[bi];
                const double d1 = space.cover ? *space.cover + rules_.tie + d / 2 : in.d1;
                const double R = in.h / 2 - d1;
                // No ordinary bars: one arrangement of the wall, whatever the size.
                if (pcBarsAlone && bi == 0) {
                    if (rhoLow(0, t, in.d1, 0, 0, 0, 0, 0))
                        ++left.lowRho;
                    else
                        runs_.push_back(
                            {{0, std::numeric_limits<float>::infinity(), static_cast<std::uint16_t>(ti), 0, 0, 0, 0},
                             kOne,
                             kOne,
                             0,
                             1,
                             0});
                }
                // Clear cover on the outer face, and on the hole's for one ring.
                if (rules_.coverShort(ClearToOuterFace(d1, d))) {
                    ++left.noCover;
                    continue;
                }
                const bool oneRingFits = !hollow || !rules_.coverShort((R - d / 2) - hole);
                const int most = mostBars(d, R, rules_.spacing(d), least);
                if (most < least) {
                    ++left.tooFew;
                    continue;
                }
                const int counts = most - least + 1;
                const auto outer = static_cast<std::uint16_t>(rings_.size());
                rings_.push_back(
                    {t, Ag, d, d1, R, barArea(d), static_cast<std::uint16_t>(ti), static_cast<std::uint16_t>(bi)});
                if (oneRingFits)
                    start({{}, outer, kOne, 0, least, most});
                else
                    left.noCover += counts;
                if (space.rings < 2 || !hollow)
                    continue;
                for (std::size_t ci = 0; ci < bars.size(); ++ci) {
                    // An inner ring of the outer one's size, unless mixed sizes are asked for.
                    if (!space.mixedSizes && ci != bi)
                        continue;
                    const double d2s = bars[ci];
                    const double d2 = space.cover ? *space.cover + rules_.tie + d2s / 2 : in.d2;
                    const double R2 = hole + d2;
                    // Each outer count meets these the same.
                    if (rules_.coverShort(ClearToHole(d2, d2s))) {
                        left.noCover += counts;
                        continue;
                    }
                    // Clear distance between the rings, as between any two bars.
                    if (ClearBetweenRings(R, d, R2, d2s) < rules_.ringSpacing(d, d2s)) {
                        left.tight += counts;
                        continue;
                    }
                    const int most2 = mostBars(d2s, R2, rules_.spacing(d2s), least);
                    const auto inner = static_cast<std::uint16_t>(rings_.size());
                    rings_.push_back({t, Ag, d2s, d2, R2, barArea(d2s), static_cast<std::uint16_t>(ti),
                                      static_cast<std::uint16_t>(ci)});
                    for (int n = least; n <= most; ++n)
                        start({{}, outer, inner, static_cast<std::uint16_t>(n), least, most2});
                }
            }
        }
    }

    std::vector<Run>& runs() { return runs_; }

    // The run's next arrangement that meets the constraints, into its key;
    // false at its end.
    bool advance(Run& run) const
    {
        if (run.outer == kOne)
            return false;  // a spun pile's PC bars alone: one arrangement, taken
        const Ring& o = rings_[run.outer];
        for (; run.at <= run.to; ++run.at) {
            if (run.inner == kOne) {
                const int n = run.at;
                const double As = n * o.area;
                const double rho = As / o.Ag;
                if (rhoLow(rho, o.t, o.cover, n, o.d, 0, 0, 0)) {
                    count(&LeftOut::lowRho);
                    continue;
                }
                if (rules_.rhoHigh(rho)) {
                    count(&LeftOut::highRho);
                    continue;
                }
                run.key = {std::llround(As * 1000),
                           static_cast<float>(clearSpacing(n, o.d, o.R)),
                           o.ti,
                           o.bi,
                           0,
                           static_cast<std::uint16_t>(n),
                           0};
                ++run.at;
                return true;
            }
            const Ring& i = rings_[run.inner];
            const int n2 = run.at;
            const double As = run.n * o.area;
            const double Ast = As + n2 * i.area;
            const double rho = Ast / o.Ag;
            if (rhoLow(rho, o.t, o.cover, run.n, o.d, n2, i.d, i.cover)) {
                count(&LeftOut::lowRho);
                continue;
            }
            if (rules_.rhoHigh(rho)) {
                count(&LeftOut::highRho);
                run.at = run.to + 1;  // more bars only raise it
                return false;
            }
            const float spacing = static_cast<float>(clearSpacing(run.n, o.d, o.R));
            const float s2 = std::min(spacing, static_cast<float>(clearSpacing(n2, i.d, i.R)));
            run.key = {std::llround(Ast * 1000), s2, o.ti, o.bi, i.bi, run.n, static_cast<std::uint16_t>(n2)};
            ++run.at;
            return true;
        }
        return false;
    }

private:
    // The least ratio, where a pile's prestress does not lift it; that
    // prestress depends on the ordinary bars where it is given as the bars' stress.
    bool rhoLow(double rho, double t, double d1, int n, double d, int n2, double d2s, double d2) const
    {
        if (!(rho < rules_.rhoMin))
            return false;
        if (!in_.prestressed())
            return true;
        DesignInput a = in_;
        a.t = t, a.d1 = d1, a.nbar = n, a.dbar = d, a.nbar2 = n2, a.dbar2 = d2s, a.d2 = d2;
        return !PrestressExemptsRhoMin(a);
    }

    void count(long long LeftOut::*why) const
    {
        if (out_)
            ++(out_->*why);
    }

    void start(Run run)
    {
        if (advance(run))
            runs_.push_back(run);
    }

    const DesignInput& in_;
    const DetailingRules rules_;
    LeftOut* out_;
    std::vector<Ring> rings_;
    std::vector<Run> runs_;
};

// Every arrangement that meets the constraints, each key handed to `take`,
// run after run; how many there were. Where the space's `proceed` answers
// false (asked before each run), `cancelled` is set and the count so far returned.
template <typename Take>
long long enumerate(const DesignInput& in, const DesignSpace& space, std::vector<double>& bars,
                    std::vector<double>& walls, std::string* why, bool* cancelled, Take take)
{
    spaceLists(in, space, bars, walls);
    LeftOut left;
    SpaceRuns space_(in, space, bars, walls, &left);
    long long count = 0;
    for (SpaceRuns::Run& run : space_.runs()) {
        if (space.proceed && !space.proceed(0, count)) {
            if (cancelled)
                *cancelled = true;
            return count;
        }
        do {
            ++count;
            take(run.key);
        } while (space_.advance(run));
    }
    if (count == 0 && why) {
        const DetailingRules rules = DetailingRulesOf(in);
        std::vector<std::string> parts;
        if (left.noCover)
            parts.push_back(std::to_string(left.noCover) + " without the clear cover of " + FixedText(in.coverMin, 0) +
                            " mm on both faces");
        if (left.tooFew)
            parts.push_back(std::to_string(left.tooFew) + " sizes with room for fewer than " +
                            std::to_string(rules.leastBars) + " bars at the clear spacing");
        if (left.tight)
            parts.push_back(std::to_string(left.tight) + " pairs of rings closer than the clear spacing");
        if (left.lowRho)
            parts.push_back(std::to_string(left.lowRho) + " under rho " + FixedText(100 * rules.rhoMin, 2) + " %");
        if (left.highRho)
            parts.push_back(std::to_string(left.highRho) + " over rho " + FixedText(100 * rules.rhoMax, 2) + " %");
        *why = "no arrangement of the space meets the constraints";
        for (std::size_t i = 0; i < parts.size(); ++i)
            *why += (i == 0 ? ": " : "; ") + parts[i];
    }
    return count;
}

// The arrangements of a space one at a time in the objective's order, each
// made when it is reached, none kept: the space's runs merged by a heap of
// every run's next arrangement. It is the space sorted (the test compares the two).
class ArrangementStream {
public:
    ArrangementStream(const DesignInput& in, const DesignSpace& space, const std::vector<double>& bars,
                      const std::vector<double>& walls)
        : runs_(in, space, bars, walls, nullptr)
        , heap_(runs_.runs())
    {
        std::make_heap(heap_.begin(), heap_.end(), later);
    }

    // The next arrangement, or nothing at the end of the space.
    std::optional<Key> next()
    {
        if (heap_.empty())
            return std::nullopt;
        std::pop_heap(heap_.begin(), heap_.end(), later);
        SpaceRuns::Run& run = heap_.back();
        const Key k = run.key;
        if (runs_.advance(run))
            std::push_heap(heap_.begin(), heap_.end(), later);
        else
            heap_.pop_back();
        return k;
    }

private:
    static bool later(const SpaceRuns::Run& a, const SpaceRuns::Run& b) { return before(b.key, a.key); }

    SpaceRuns runs_;
    std::vector<SpaceRuns::Run>& heap_;
};

Arrangement arrangementOf(const DesignInput& in, const DesignSpace& space, const Key& k,
                          const std::vector<double>& bars, const std::vector<double>& walls)
{
    Arrangement a;
    const double tie = in.dtie > 0 ? in.dtie : 0;
    a.t = walls[k.t];
    a.n = k.n;
    const double Ag = std::numbers::pi / 4 * (in.h * in.h - (in.h - 2 * a.t) * (in.h - 2 * a.t));
    if (a.n == 0) {
        // A spun pile's PC bars alone.
        a.d1 = in.d1;
        a.spacing = std::numeric_limits<double>::quiet_NaN();
        return a;
    }
    a.dbar = bars[k.bar];
    a.d1 = space.cover ? *space.cover + tie + a.dbar / 2 : in.d1;
    a.n2 = k.n2;
    if (a.n2 > 0) {
        a.dbar2 = bars[k.bar2];
        a.d2 = space.cover ? *space.cover + tie + a.dbar2 / 2 : in.d2;
    }
    a.Ast = a.n * barArea(a.dbar) + a.n2 * barArea(a.dbar2);
    a.rho = a.Ast / Ag;
    a.spacing = clearSpacing(a.n, a.dbar, in.h / 2 - a.d1);
    if (a.n2 > 0)
        a.spacing = std::min(a.spacing, clearSpacing(a.n2, a.dbar2, in.h / 2 - a.t + a.d2));
    return a;
}

}  // namespace

std::vector<Arrangement> ArrangementsAsSearched(const DesignInput& section, const DesignSpace& space)
{
    std::vector<double> bars, walls;
    spaceLists(section, space, bars, walls);
    ArrangementStream stream(section, space, bars, walls);
    std::vector<Arrangement> out;
    while (const std::optional<Key> key = stream.next())
        out.push_back(arrangementOf(section, space, *key, bars, walls));
    return out;
}

std::vector<Arrangement> Arrangements(const DesignInput& section, const DesignSpace& space, std::string* why)
{
    std::vector<double> bars, walls;
    std::vector<Key> keys;
    enumerate(section, space, bars, walls, why, nullptr, [&](const Key& k) { keys.push_back(k); });
    std::sort(keys.begin(), keys.end(), before);
    std::vector<Arrangement> out;
    for (const Key& k : keys)
        out.push_back(arrangementOf(section, space, k, bars, walls));
    return out;
}

DesignOutcome SearchDesign(const DesignInput& section, std::span<const LoadCase> cases, const DesignSpace& space)
{
    DesignOutcome out;
    if (cases.empty()) {
        out.error = "a design needs load cases: --loads, or Pu and Mu columns, or --N with --Mu";
        return out;
    }
    for (const double d : space.bars) {
        if (!(d > 0) || !std::isfinite(d)) {
            out.error = "bar diameters must be positive numbers";
            return out;
        }
    }
    for (const double t : space.walls) {
        if (!(t > 0) || !(t <= section.h / 2)) {
            out.error = "wall thicknesses run from above 0 to h/2 = " + ShortestText(section.h / 2) + " mm, not " +
                        ShortestText(t);
            return out;
        }
    }
    // What no arrangement changes fails every one of them.
    for (const Check& c : MaterialChecks(section)) {
        if (!c.ok()) {
            out.why = "no arrangement can pass: " + c.text();
            return out;
        }
    }
    std::vector<double> bars, walls;
    // The space is counted whole, then read one arrangement at a time in the
    // objective's order, each made as it is reached: none is kept.
    bool cancelled = false;
    out.arrangements = enumerate(section, space, bars, walls, &out.why, &cancelled, [](const Key&) {});
    const auto stopped = [&] {
        out.chosen.clear();
        out.cancelled = true;
        out.error = "the search was cancelled after " + std::to_string(out.checked) + " of the " +
                    std::to_string(out.arrangements) + " arrangements";
        return out;
    };
    if (cancelled)
        return stopped();
    if (out.arrangements == 0)
        return out;

    // Each arrangement in the objective's order, every case checked until one
    // fails; the case that failed last is tried first, and each case's search
    // starts from the neutral axis the last arrangement of the same outer
    // ring had for it (that ring sets it most), else the last arrangement's,
    // which changes only how soon an arrangement is known. An arrangement that
    // passes so, or fails by a hair, is checked again exactly as the
    // ordinary check does, and that decides. The first that passes is the
    // lightest: every one before it failed.
    std::vector<std::size_t> order(cases.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<double> guesses(cases.size(), -1);
    // The depths by case and outer ring: its wall, its size and its count.
    struct OuterRing {
        std::size_t i;
        std::uint16_t t, bar, n;
        bool operator==(const OuterRing&) const = default;
    };
    struct OuterRingHash {
        std::size_t operator()(const OuterRing& k) const
        {
            return std::hash<std::uint64_t>{}((std::uint64_t{k.t} << 48) ^ (std::uint64_t{k.bar} << 32) ^
                                              (std::uint64_t{k.n} << 16) ^ k.i);
        }
    };
    std::unordered_map<OuterRing, double, OuterRingHash> outerGuesses;
    constexpr std::size_t kOuterGuesses = std::size_t{1} << 16;  // kept at most, then begun again
    std::optional<CaseChecker> checker;
    // The quick check of the arrangement `quick` where it is given, else the
    // exact one of every case.
    const auto check = [&](const Arrangement& a, const Key* quick) {
        const bool exact = quick == nullptr;
        Candidate c;
        c.a = a;
        const DesignInput in = WithArrangement(section, a);
        // The exact check refuses a section the engine cannot build, and holds
        // it to every detailing rule, which are the constraints. The quick one
        // need not: an arrangement is kept only where the exact check passes
        // it, and the quick check's searches end on any section.
        if (exact) {
            if (auto error = CheckDesignInput(in)) {
                c.bound = *error;
                c.ratio = std::numeric_limits<double>::quiet_NaN();
                return c;
            }
            for (const Check& k : DetailingChecks(in)) {
                if (!k.ok()) {
                    c.bound = k.text();
                    c.ratio = std::numeric_limits<double>::quiet_NaN();
                    return c;
                }
            }
        }
        // The quick check builds the section turned for the case it checks first.
        const LoadCase& first = cases[order.front()];
        const double firstDirection =
            first.Mux != 0 || first.Muy != 0 ? std::atan2(first.Muy, first.Mux) * 180 / std::numbers::pi : 0;
        // One checker for the search, each arrangement built in its room.
        if (!checker)
            checker.emplace(in, in.rotation);
        checker->reset(in, exact || space.direction != Direction::given ? in.rotation : in.rotation - firstDirection);
        c.passes = true;
        double worst = -1;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t i = order[k];
            double guess = -1;
            double* outer = nullptr;
            if (!exact) {
                if (outerGuesses.size() >= kOuterGuesses)
                    outerGuesses.clear();
                outer = &outerGuesses.try_emplace({i, quick->t, quick->bar, quick->n}, -1).first->second;
                guess = *outer > 0 ? *outer : guesses[i];
            }
            const CaseResult r = checker->check(cases[i], space.direction, false, guess);
            if (!exact && std::isfinite(r.depth) && r.depth > 0)
                guesses[i] = *outer = r.depth;
            const double ratio = std::isnan(r.ratio) ? std::numeric_limits<double>::infinity() : r.ratio;
            if (!r.passes()) {
                if (c.passes || ratio > worst) {
                    if (exact)
                        c.bound = r.ok() ? r.failures() : r.error;
                    c.governing = r.name;
                    worst = ratio;
                }
                c.passes = false;
                if (!exact) {
                    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k),
                                order.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                    break;
                }
            } else if (c.passes && ratio > worst) {
                worst = ratio;
                c.governing = r.name;
            }
        }
        c.ratio = worst;
        return c;
    };
    // The heaviest arrangements read so far, for the nearest where none passes.
    constexpr std::size_t kHeaviest = 32;
    std::vector<Key> heaviest;
    bool bounded = false;
    ArrangementStream stream(section, space, bars, walls);
    while (const std::optional<Key> key = stream.next()) {
        if (space.maxChecked > 0 && out.checked >= space.maxChecked) {
            bounded = true;
            break;
        }
        if (space.proceed && !space.proceed(out.checked, out.arrangements))
            return stopped();
        heaviest.push_back(*key);
        if (heaviest.size() > 2 * kHeaviest)
            heaviest.erase(heaviest.begin(), heaviest.end() - kHeaviest);
        const Arrangement a = arrangementOf(section, space, *key, bars, walls);
        ++out.checked;
        const Candidate quick = check(a, &*key);
        // Near the limit the warm start's last digits could decide: the exact check does.
        if (!quick.passes && !(quick.ratio < 1 + 1e-6 && quick.ratio > 1 - 1e-6))
            continue;
        // The chosen one and the alternatives with every case's ratio, as the ordinary check gives them.
        Candidate c = check(a, nullptr);
        if (!c.passes)
            continue;
        out.chosen.push_back(std::move(c));
        if (static_cast<int>(out.chosen.size()) > space.alternatives)
            break;
    }
    out.found = !out.chosen.empty();
    if (out.found)
        return out;
    // Nothing passes: of the heaviest arrangements checked, the one that
    // comes nearest, every case checked.
    if (heaviest.size() > kHeaviest)
        heaviest.erase(heaviest.begin(), heaviest.end() - kHeaviest);
    for (std::size_t i = heaviest.size(); i-- > 0;) {
        Candidate c = check(arrangementOf(section, space, heaviest[i], bars, walls), nullptr);
        if (!out.nearest || c.ratio < out.nearest->ratio)
            out.nearest = std::move(c);
    }
    out.why = bounded
                  ? "none of the " + std::to_string(out.checked) + " lightest of the " +
                        std::to_string(out.arrangements) +
                        " arrangements in the space carries every case: the bound --max-arrangements " +
                        std::to_string(space.maxChecked) + " was reached"
                  : "no arrangement of the " + std::to_string(out.arrangements) + " in the space carries every case";
    return out;
}

std::string ArrangementText(const Arrangement& a, bool withWall)
{
    std::string s = a.n == 0 ? std::string("PC bars only") : FixedText(a.n, 0) + " \u00d8" + ShortestText(a.dbar);
    if (a.n2 > 0)
        s += " + " + FixedText(a.n2, 0) + " \u00d8" + ShortestText(a.dbar2) + " inner";
    if (withWall)
        s += ", t " + ShortestText(a.t);
    return s;
}

namespace {

std::string listText(const std::vector<double>& values, std::string_view unit)
{
    std::string out;
    for (const double v : values)
        out += (out.empty() ? "" : ", ") + ShortestText(v);
    return out + " " + std::string(unit);
}

}  // namespace

std::string SpaceText(const DesignInput& section, const DesignSpace& space)
{
    const DetailingRules rules = DetailingRulesOf(section);
    const std::vector<double> bars =
        space.bars.empty() ? std::vector<double>(std::begin(kCommonBars), std::end(kCommonBars)) : space.bars;
    std::string out = "Searched: bar sizes " + listText(bars, "mm") + (space.bars.empty() ? " (the common sizes)" : "");
    out += space.rings == 2 ? (space.mixedSizes ? "; one ring, or two of any sizes (--mixed-sizes)"
                                                : "; one ring, or two of one size")
                            : "; one ring";
    if (space.cover)
        out += "; each size's centres at clear cover " + ShortestText(*space.cover) + " mm" +
               (rules.tie > 0 ? " + ties " + ShortestText(rules.tie) + " mm" : std::string()) + " + dbar/2";
    else
        out += "; the bars at the section's d1 = " + ShortestText(section.d1) + " mm";
    out += space.walls.empty() ? "; the section's wall t = " + ShortestText(section.t) + " mm"
                               : "; walls " + listText(space.walls, "mm");
    const Clauses& c = section.convention->clause;
    const auto clause = [&](std::string_view which) {
        return "(" + std::string(c.code) + " " + std::string(which) + ")";
    };
    out += ". Kept: rho from " + FixedText(100 * rules.rhoMin, 2) + " % " +
           (section.rhoMin > 0 ? std::string("(rho_min, 10.3.1.2)") : clause(c.rho)) + " to " +
           FixedText(100 * rules.rhoMax, 2) + " %, clear spacing at least max(" +
           ShortestText(section.convention->spacingBars) + " dbar, " + ShortestText(section.convention->spacingMin) +
           " mm) in each ring and between them " + clause(c.spacing) + ", clear cover at least " +
           ShortestText(rules.coverMin) + " mm on both faces " + clause(c.cover) + ", at least " +
           std::to_string(rules.leastBars) + " bars " + clause(c.minBars) + ".";
    if (space.maxChecked > 0)
        out += " At most the " + std::to_string(space.maxChecked) + " lightest arrangements checked.";
    return out;
}

std::string GivenBarsText(const DesignInput& section)
{
    if (!(section.nbar >= 1) || !(section.dbar > 0))
        return "none";
    // A count no arrangement can have (past what an int holds, found by the
    // batch's fuzz target) is said as it was given, never converted.
    const bool inner = section.nbar2 >= 1 && section.dbar2 > 0;
    constexpr double kMostBars = std::numeric_limits<int>::max();
    if (!(section.nbar <= kMostBars) || (inner && !(section.nbar2 <= kMostBars))) {
        std::string s = ShortestText(section.nbar) + " \u00d8" + ShortestText(section.dbar);
        if (inner)
            s += " + " + ShortestText(section.nbar2) + " \u00d8" + ShortestText(section.dbar2) + " inner";
        return s;
    }
    Arrangement a;
    a.n = static_cast<int>(section.nbar);
    a.dbar = section.dbar;
    if (section.nbar2 >= 1 && section.dbar2 > 0) {
        a.n2 = static_cast<int>(section.nbar2);
        a.dbar2 = section.dbar2;
    }
    return ArrangementText(a, false);
}

}  // namespace silinder
