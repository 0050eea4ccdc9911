#include "wheel/SymmetricSearch.h"

#include "wheel/Combinatorics.h"
#include "wheel/SearchSupport.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <set>

namespace wheel {

namespace {

using search::Mask;

// Elements a symmetry group may have: the search lists the whole group and maps orbit
// representatives through every element of it.
constexpr std::size_t GroupLimit = 20000;

// An attempt of the symmetric search that finds no smaller cover for AttemptStall seconds
// starts afresh, but never before twice the time it took to get where it is (an attempt of
// a large search may still get smaller now and then long after its start). Short attempts
// pay: most get stuck within a fraction of a second, and which of them reach the smallest
// covers is a matter of their random start.
constexpr double AttemptStall = 0.25;
constexpr double StallFactor = 2;

// Most draws, and most tickets, the search sorts into orbits: it walks every one of them
// and keeps an orbit number for each. No 选 up to 33 comes near: C(33, 6) is 1,107,568.
constexpr std::uint64_t MaxSets = 5'000'000;

// Sets sorted into orbits between two looks at the clock and the cancel flag.
constexpr std::size_t SetsBetweenLooks = 0x10000;

Mask image(const Permutation &perm, Mask set)
{
    Mask out = 0;
    for (; set; set &= set - 1)
        out |= Mask {1} << perm[static_cast<std::size_t>(std::countr_zero(set))];
    return out;
}

// Calls f with every k-element subset of `set`.
template <typename F> void forEachSubset(Mask set, int k, F &&f, Mask chosen = 0)
{
    if (k == 0) {
        f(chosen);
        return;
    }
    for (Mask rest = set; std::popcount(rest) >= k; rest &= rest - 1) {
        const Mask low = rest & (~rest + 1);
        forEachSubset(rest & ~low, k - 1, f, chosen | low);
    }
}

struct Orbits
{
    std::vector<std::int32_t> orbitOf; // by colex rank
    std::vector<Mask> representative;
    std::vector<std::uint32_t> size;
};

// The orbits of the k-sets of 0..v-1 under the group; false when `stop` said so first.
bool orbitsOf(int v, int k, const std::vector<Permutation> &group, const std::function<bool()> &stop, Orbits &o)
{
    const auto count = static_cast<std::size_t>(binom(v, k));
    o.orbitOf.assign(count, -1);
    for (std::size_t r = 0; r < count; ++r) {
        if (r % SetsBetweenLooks == 0 && stop())
            return false;
        if (o.orbitOf[r] >= 0)
            continue;
        const auto id = static_cast<std::int32_t>(o.representative.size());
        const Mask rep = colexUnrank(r, k);
        std::uint32_t members = 0;
        for (const auto &g : group) {
            const std::uint32_t img = colexRank(image(g, rep));
            if (o.orbitOf[img] < 0) {
                o.orbitOf[img] = id;
                ++members;
            }
        }
        o.representative.push_back(rep);
        o.size.push_back(members);
    }
    return true;
}

// Weighted local search for a small cover of the draw orbits by ticket orbits: the
// cheapest cover is kept; while some draw orbit is missed, one chosen ticket orbit
// leaves and one meeting a missed draw orbit comes in, each picked by how much weight
// it loses or gains per ticket. Weights of missed draw orbits grow every step, which
// steers the search away from the same dead ends.
class OrbitCover
{
public:
    OrbitCover(std::vector<std::vector<std::uint32_t>> meets, std::vector<std::uint32_t> cost, std::size_t drawOrbits,
        std::uint64_t seed)
        : meets_(std::move(meets))
        , cost_(std::move(cost))
        , rng_(seed)
        , drawOrbits_(drawOrbits)
    {
    }

    // The lists by draw orbit and the starting scores; false when `stop` said so first
    // (for 选33 this takes a good part of a second, too long to keep a cancel waiting).
    bool setUp(const std::function<bool()> &stop)
    {
        const std::size_t sets = meets_.size();
        search::CheckPacer pacer;
        std::vector<std::uint32_t> count(drawOrbits_, 0);
        for (std::uint32_t s = 0; s < sets; ++s)
            for (std::uint32_t d : meets_[s])
                ++count[d];
        metBy_.resize(drawOrbits_);
        for (std::uint32_t d = 0; d < drawOrbits_; ++d) {
            if (pacer.due() && stop())
                return false;
            metBy_[d].reserve(count[d]);
        }
        for (std::uint32_t s = 0; s < sets; ++s) {
            if (pacer.due() && stop())
                return false;
            for (std::uint32_t d : meets_[s])
                metBy_[d].push_back(s);
        }
        weight_.assign(drawOrbits_, 1);
        covering_.assign(drawOrbits_, 0);
        coveringSum_.assign(drawOrbits_, 0);
        chosen_.assign(sets, 0);
        score_.assign(sets, 0);
        stamp_.assign(sets, 0);
        position_.assign(drawOrbits_, -1);
        for (std::uint32_t d = 0; d < drawOrbits_; ++d)
            markMissed(d);
        for (std::uint32_t s = 0; s < sets; ++s)
            score_[s] = static_cast<std::int64_t>(meets_[s].size()); // every weight is one
        return true;
    }

    bool coversAll() const { return missed_.empty(); }
    std::uint64_t tickets() const { return tickets_; }
    std::size_t missedOrbits() const { return missed_.size(); }
    std::vector<std::uint32_t> chosenSets() const { return solution_; }

    // Chooses sets by their gain per ticket until every draw orbit is met; false when
    // `stop` said so first.
    bool greedyFill(const std::function<bool()> &stop)
    {
        search::CheckPacer pacer;
        while (!missed_.empty()) {
            if (pacer.due() && stop())
                return false;
            std::uint32_t best = 0;
            double bestRatio = -1;
            for (std::uint32_t s = 0; s < meets_.size(); ++s) {
                if (chosen_[s])
                    continue;
                const double ratio = static_cast<double>(score_[s]) / cost_[s];
                if (ratio > bestRatio) {
                    bestRatio = ratio;
                    best = s;
                }
            }
            add(best);
        }
        return true;
    }

    // Starts afresh: nothing chosen, every weight back to one, then a greedy cover built in
    // random order (a random missed draw orbit at a time, met by the best set for it),
    // so that each fresh start lands somewhere else.
    bool restart(const std::function<bool()> &stop)
    {
        while (!solution_.empty())
            remove(solution_.back());
        std::fill(weight_.begin(), weight_.end(), 1);
        for (std::uint32_t s = 0; s < meets_.size(); ++s)
            score_[s] = static_cast<std::int64_t>(meets_[s].size());
        lastAdded_ = lastRemoved_ = UINT32_MAX;
        search::CheckPacer pacer;
        while (!missed_.empty()) {
            if (pacer.due() && stop())
                return false;
            const std::uint32_t d = missed_[rng_.below(static_cast<std::uint32_t>(missed_.size()))];
            std::uint32_t pick = 0;
            if (!bestPerTicket(metBy_[d], UINT32_MAX, pick))
                return false;
            add(pick);
        }
        return true;
    }

    // Takes out the chosen set losing the least weight per ticket.
    void dropCheapestLoss(std::uint32_t keep)
    {
        std::uint32_t pick = 0;
        if (bestPerTicket(solution_, keep, pick)) {
            remove(pick);
            lastRemoved_ = pick;
        }
    }

    // One exchange: the set just added stays, the set just removed stays out.
    void step()
    {
        ++clock_;
        dropCheapestLoss(lastAdded_);
        if (missed_.empty())
            return;
        const std::uint32_t d = missed_[rng_.below(static_cast<std::uint32_t>(missed_.size()))];
        std::uint32_t pick = 0;
        const bool found = bestPerTicket(metBy_[d], lastRemoved_, pick);
        if (found) {
            add(pick);
            lastAdded_ = pick;
        }
        for (std::uint32_t m : missed_) {
            ++weight_[m];
            for (std::uint32_t s : metBy_[m])
                ++score_[s];
        }
    }

    void add(std::uint32_t s)
    {
        chosen_[s] = 1;
        stamp_[s] = clock_;
        solution_.push_back(s);
        tickets_ += cost_[s];
        for (std::uint32_t d : meets_[s]) {
            const std::uint32_t before = covering_[d]++;
            if (before == 0) {
                unmarkMissed(d);
                for (std::uint32_t o : metBy_[d])
                    if (o != s)
                        score_[o] -= weight_[d];
            } else if (before == 1) {
                score_[coveringSum_[d]] += weight_[d]; // the one chosen set that met it alone
            }
            coveringSum_[d] += s;
        }
        score_[s] = -score_[s];
    }

    void remove(std::uint32_t s)
    {
        chosen_[s] = 0;
        stamp_[s] = clock_;
        solution_.erase(std::find(solution_.begin(), solution_.end(), s));
        tickets_ -= cost_[s];
        for (std::uint32_t d : meets_[s]) {
            const std::uint32_t after = --covering_[d];
            coveringSum_[d] -= s;
            if (after == 0) {
                markMissed(d);
                for (std::uint32_t o : metBy_[d])
                    if (o != s)
                        score_[o] += weight_[d];
            } else if (after == 1) {
                score_[coveringSum_[d]] -= weight_[d]; // now the only chosen set to meet it
            }
        }
        score_[s] = -score_[s];
    }

private:
    // The set of the list with the highest score per ticket, `skip` left out unless it is
    // the only one; among equals the one untouched longest.
    bool bestPerTicket(const std::vector<std::uint32_t> &sets, std::uint32_t skip, std::uint32_t &pick) const
    {
        double bestRatio = 0;
        bool found = false;
        for (std::uint32_t s : sets) {
            if (s == skip && sets.size() > 1)
                continue;
            const double ratio = static_cast<double>(score_[s]) / cost_[s];
            if (!found || ratio > bestRatio || (ratio == bestRatio && stamp_[s] < stamp_[pick])) {
                found = true;
                bestRatio = ratio;
                pick = s;
            }
        }
        return found;
    }

    void markMissed(std::uint32_t d)
    {
        position_[d] = static_cast<std::int32_t>(missed_.size());
        missed_.push_back(d);
    }
    void unmarkMissed(std::uint32_t d)
    {
        const std::int32_t p = position_[d];
        const std::uint32_t last = missed_.back();
        missed_[static_cast<std::size_t>(p)] = last;
        position_[last] = p;
        missed_.pop_back();
        position_[d] = -1;
    }

    std::vector<std::vector<std::uint32_t>> meets_; // set -> draw orbits it meets
    std::vector<std::vector<std::uint32_t>> metBy_; // draw orbit -> sets meeting it
    std::vector<std::uint32_t> cost_;
    search::Rng rng_;
    std::vector<std::int64_t> weight_;
    std::vector<std::uint32_t> covering_;
    // the sum of the chosen sets meeting each draw orbit (wrapping): the one set itself where
    // only one does, found without a walk through every set that could
    std::vector<std::uint32_t> coveringSum_;
    std::vector<std::uint8_t> chosen_;
    std::vector<std::int64_t> score_; // chosen: minus the weight only it meets; else: missed weight it would meet
    std::vector<std::uint64_t> stamp_;
    std::vector<std::uint32_t> solution_;
    std::vector<std::uint32_t> missed_;
    std::vector<std::int32_t> position_;
    std::size_t drawOrbits_ = 0;
    std::uint64_t tickets_ = 0;
    std::uint64_t clock_ = 0;
    std::uint32_t lastAdded_ = UINT32_MAX;
    std::uint32_t lastRemoved_ = UINT32_MAX;
};

} // namespace

std::vector<Permutation> closeGroup(const std::vector<Permutation> &generators, std::size_t limit)
{
    if (generators.empty())
        return {};
    const std::size_t n = generators.front().size();
    Permutation identity(n);
    for (std::size_t i = 0; i < n; ++i)
        identity[i] = static_cast<int>(i);
    std::vector<Permutation> elements {identity};
    std::set<Permutation> seen {identity};
    for (std::size_t next = 0; next < elements.size(); ++next) {
        for (const auto &g : generators) {
            Permutation p(n);
            for (std::size_t i = 0; i < n; ++i)
                p[i] = g[static_cast<std::size_t>(elements[next][i])];
            if (seen.insert(p).second) {
                if (elements.size() >= limit)
                    return {};
                elements.push_back(std::move(p));
            }
        }
    }
    return elements;
}

std::string symmetryGroupError(int xuan, const std::vector<Permutation> &generators)
{
    if (generators.empty())
        return "no symmetry given";
    for (const auto &g : generators) {
        if (static_cast<int>(g.size()) != xuan)
            return "a symmetry must move the numbers 1.." + std::to_string(xuan);
        std::vector<bool> hit(g.size(), false);
        for (int x : g) {
            if (x < 0 || x >= xuan || hit[static_cast<std::size_t>(x)])
                return "a symmetry must take each of the numbers 1.." + std::to_string(xuan) + " to a different one";
            hit[static_cast<std::size_t>(x)] = true;
        }
    }
    if (closeGroup(generators, GroupLimit).empty())
        return "the symmetry group is too large (more than " + std::to_string(GroupLimit) + " elements)";
    return {};
}

GenerateResult generateSymmetric(const GenerateRequest &request, const std::vector<Permutation> &generators)
{
    GenerateResult result;
    result.error = requestError(request);
    if (result.error.empty())
        result.error = symmetryGroupError(request.xuan, generators);
    const int v = request.xuan, k = request.block, m = request.zhong, t = request.bao;
    if (result.error.empty() && (binom(v, m) > MaxSets || binom(v, k) > MaxSets))
        result.error = "too many draws to search";
    if (!result.error.empty())
        return result;

    search::SearchRun run(request);
    const auto group = closeGroup(generators, GroupLimit);
    Orbits draws, tickets;
    auto stop = [&] { return run.shouldStop(); };
    // out of time or cancelled while setting up: nothing found
    auto stopped = [&] {
        result.cancelled = run.cancelled();
        result.seconds = run.elapsed();
        return result;
    };
    if (!orbitsOf(v, m, group, stop, draws) || !orbitsOf(v, k, group, stop, tickets))
        return stopped();

    // which draw orbits each ticket orbit meets in bao or more numbers
    search::CheckPacer pacer;
    std::vector<std::vector<std::uint32_t>> meets(tickets.representative.size());
    std::vector<std::uint32_t> mark(draws.representative.size(), UINT32_MAX);
    const Mask all = (Mask {1} << v) - 1;
    for (std::uint32_t s = 0; s < meets.size(); ++s) {
        const Mask rep = tickets.representative[s];
        for (int j = t; j <= std::min(m, k); ++j) {
            forEachSubset(rep, j, [&](Mask inside) {
                forEachSubset(all & ~rep, m - j, [&](Mask outside) {
                    const auto d = static_cast<std::uint32_t>(draws.orbitOf[colexRank(inside | outside)]);
                    if (mark[d] != s) {
                        mark[d] = s;
                        meets[s].push_back(d);
                    }
                });
            });
        }
        // one ticket orbit may meet hundreds of thousands of draws
        if (pacer.due() && stop())
            return stopped();
    }

    OrbitCover cover(std::move(meets), tickets.size, draws.representative.size(), request.seed);
    if (!cover.setUp(stop))
        return stopped();
    // a starting formula brings in the orbits of its tickets; greedy choices complete it
    std::vector<Mask> startTickets;
    if (!search::startTickets(request, startTickets, result.error))
        return result;
    std::vector<std::uint8_t> started(tickets.representative.size(), 0);
    for (Mask b : startTickets) {
        const auto s = static_cast<std::uint32_t>(tickets.orbitOf[colexRank(b)]);
        if (!started[s]) {
            started[s] = 1;
            cover.add(s);
        }
    }
    if (!cover.greedyFill(stop))
        return stopped();

    // no formula of these figures is smaller, kept by the group or not
    const auto leastPossible = static_cast<std::uint64_t>(ticketLowerBound(v, m, t, k));
    std::vector<std::uint32_t> best;
    std::uint64_t bestTickets = 0;
    auto state = [&] {
        GenerateProgress p;
        p.bestSize = static_cast<int>(bestTickets);
        p.workingSize = static_cast<int>(cover.tickets());
        p.uncovered = static_cast<std::int64_t>(cover.missedOrbits());
        return p;
    };
    auto ticketsOf = [&](const std::vector<std::uint32_t> &sets) {
        std::set<Mask> out;
        for (std::uint32_t s : sets)
            for (const auto &g : group)
                out.insert(image(g, tickets.representative[s]));
        return std::vector<Mask>(out.begin(), out.end());
    };

    pacer.restart();
    // the current attempt: when it began, when it last found a smaller cover, and that size
    double attemptBegan = 0, attemptImproved = 0;
    std::uint64_t attemptBest = 0;
    for (std::uint64_t steps = 0;; ++steps) {
        const bool complete = cover.coversAll();
        if (complete && (attemptBest == 0 || cover.tickets() < attemptBest)) {
            attemptBest = cover.tickets();
            attemptImproved = run.elapsed();
        }
        if (complete && (best.empty() || cover.tickets() < bestTickets)) {
            best = cover.chosenSets();
            bestTickets = cover.tickets();
            run.improved(result, state(), [&] { return ticketsOf(best); });
            if (bestTickets <= leastPossible
                || (request.targetSize > 0 && bestTickets <= static_cast<std::uint64_t>(request.targetSize)))
                break;
        }
        // every pass counts, whichever branch it takes: a cover that stays complete (or
        // keeps coming back) must not keep the search from its deadline or its cancel
        if (pacer.due()) {
            if (run.mustEnd(result, state()))
                break;
            // the weights of a stuck attempt only grow
            const double now = run.elapsed();
            if (attemptBest > 0
                && now - attemptImproved > std::max(AttemptStall, StallFactor * (attemptImproved - attemptBegan))) {
                if (!cover.restart(stop))
                    break;
                attemptBegan = attemptImproved = run.elapsed();
                attemptBest = 0;
                pacer.restart();
                continue;
            }
        }
        if (complete) {
            cover.dropCheapestLoss(UINT32_MAX);
            continue;
        }
        cover.step();
        result.moves = steps;
    }
    run.finish(result, ticketsOf(best));
    return result;
}

} // namespace wheel
