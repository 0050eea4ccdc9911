#include "wheel/AnnealingSearch.h"

#include "wheel/Combinatorics.h"
#include "wheel/Game.h"
#include "wheel/SearchSupport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace wheel {

namespace {

using search::Mask;
using search::Rng;

// Draws the search keeps a count for at most: each costs some 24 bytes (its mask, how
// many tickets meet it, two entries for the list of missed draws, its weight). No 选 up
// to 33 comes near: C(33, 6) is 1,107,568.
constexpr std::uint64_t MaxDraws = 20'000'000;

// The count a draw the conditions leave out starts from: far above any count of tickets,
// so it never drops to none.
constexpr std::uint32_t NotNeeded = 1U << 30;

// Seconds a search goes on without getting smaller before it takes up a smaller formula
// of a search side by side.
constexpr double Patience = 0.5;

// A search that built its own tickets and has gone RestartFactor times as long without
// getting smaller as it took to reach its smallest formula (and at least MinStuck
// seconds) starts over from new greedy tickets, keeping its best: some starts lead where
// the search stays for good (选12 中5保5 can sit at 143 tickets for any time, where most
// starts reach 132 at once), and the time lost on a start that does well is a tenth.
constexpr double RestartFactor = 10;
constexpr double MinStuck = 1.0;

// Numbers a ticket's mask has room for; the short-term memory of the weighted search
// keeps one slot per number and ticket.
constexpr std::size_t NumberSlots = 64;

// Tickets weighed for each one the greedy start adds, the one missing the fewest draws
// afterwards taken: more gives a better start, but each costs a walk over its draws.
constexpr int GreedyCandidates = 24;

// A candidate meeting more draws than this has its gain estimated on this many missed
// draws picked at random, a count of bits each.
constexpr std::size_t GainSample = 512;

// Draws counted for one greedy ticket at most, over all its candidates (at least
// MinGreedyCandidates of them): 选33 中6保5 weighs 6 candidates of 163 draws.
constexpr std::uint64_t GreedyWork = 1024;
constexpr std::uint64_t MinGreedyCandidates = 4;

// Worse moves are taken with probability exp(-delta / temperature) for a delta below
// this; larger steps back are never taken.
constexpr int AcceptedDeltas = 64;

// Moves at one temperature when the tuning leaves it open: twice the ticket count within
// fixed bounds, so larger formulas cool more slowly.
constexpr std::size_t StepsPerTicket = 2;
constexpr std::size_t MinStepsPerTemperature = 50;
constexpr std::size_t MaxStepsPerTemperature = 2000;

// Spells of the mixed search, in moves: at least a fixed count, more for many tickets. A
// weighted move weighs many swaps where an annealing move weighs `tries` (mostly one),
// so its spells are a tenth as long.
constexpr std::size_t AnnealingSpell = 20000, AnnealingSpellPerTicket = 40;
constexpr std::size_t WeightedSpell = 2000, WeightedSpellPerTicket = 4;

// Up to this 选 a draw's colex rank is read from a table indexed by its mask (at most
// 2^16 entries, 256 KB), which spares the walk over its numbers in the innermost loops.
constexpr int RankTableMaxXuan = 16;

// Each move looks for the tickets one swap away from a missed draw. A walk over all the
// tickets costs one step per ticket; looking them up by the parts they share with the draw
// costs far more per part (and keeping the lookup up to date costs too), and pays once the
// tickets are this many times as many as the parts (measured: 中4保4 选25, 1048 tickets,
// four parts: three times the moves; 中4保3 选23, 62 tickets, six parts: a third fewer).
constexpr std::size_t LookupFactor = 32;

// The searches count bits in their innermost loops; without the processor's own
// instruction each count is a library call. Where the compiler can, the functions doing
// so come in two builds, and the one the processor can run is picked as the program loads.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BIT_COUNTING __attribute__((target_clones("popcnt", "default")))
#else
#define BIT_COUNTING
#endif

// The i-th (0-based) lowest set bit of a mask.
Mask nthBit(Mask m, std::uint32_t i)
{
    for (; i > 0; --i)
        m &= m - 1;
    return m & (~m + 1);
}

BIT_COUNTING Mask randomBit(Mask m, Rng &rng)
{
    return nthBit(m, rng.below(static_cast<std::uint32_t>(std::popcount(m))));
}

// Writes to out the indices of the tickets meeting draw dm in `want` numbers, returns
// how many. Every move walks all the tickets, so the walk is kept free of branches.
BIT_COUNTING std::size_t ticketsMeeting(const Mask *tickets, std::size_t n, Mask dm, int want, std::uint32_t *out)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[count] = static_cast<std::uint32_t>(i);
        count += std::popcount(tickets[i] & dm) == want;
    }
    return count;
}

// Appends to out those of the listed tickets that meet draw dm in `want` numbers.
BIT_COUNTING void listedMeeting(
    const std::vector<std::uint32_t> &listed, const Mask *tickets, Mask dm, int want, std::vector<std::uint32_t> &out)
{
    for (const std::uint32_t i : listed)
        if (std::popcount(tickets[i] & dm) == want)
            out.push_back(i);
}

// Adds to cov[r] the tickets meeting draw r in `want` or more numbers, for every draw.
BIT_COUNTING void countMeeting(
    const Mask *draws, std::uint32_t n, const std::vector<Mask> &tickets, int want, std::uint32_t *cov)
{
    for (std::uint32_t r = 0; r < n; ++r)
        for (const Mask b : tickets)
            cov[r] += std::popcount(b & draws[r]) >= want;
}

// All k-subsets of 0..n-1, each as its list of indices, flattened k at a time.
std::vector<std::uint8_t> indexCombos(int n, int k)
{
    std::vector<std::uint8_t> out;
    if (k < 0 || k > n)
        return out;
    std::vector<int> c(k);
    for (int i = 0; i < k; ++i)
        c[i] = i;
    while (true) {
        for (int i = 0; i < k; ++i)
            out.push_back(static_cast<std::uint8_t>(c[i]));
        int i = k - 1;
        while (i >= 0 && c[i] == n - k + i)
            --i;
        if (i < 0)
            break;
        ++c[i];
        for (int j = i + 1; j < k; ++j)
            c[j] = c[j - 1] + 1;
    }
    return out;
}

// Masks of all the k-subsets of the listed elements, given the index combinations.
void subsetMasks(const std::uint8_t *elems, const std::vector<std::uint8_t> &combos, int k, std::vector<Mask> &out)
{
    out.clear();
    if (k == 0) {
        out.push_back(0);
        return;
    }
    for (std::size_t i = 0; i < combos.size(); i += k) {
        Mask m = 0;
        for (int j = 0; j < k; ++j)
            m |= Mask {1} << elems[combos[i + j]];
        out.push_back(m);
    }
}

int elementsOf(Mask m, std::uint8_t *out)
{
    int n = 0;
    for (; m; m &= m - 1)
        out[n++] = static_cast<std::uint8_t>(std::countr_zero(m));
    return n;
}

// Local search over sets of tickets (k-subsets of 0..v-1: six numbers, fewer for a cover). The cost is the number of
// m-subsets ("draws") that meet no ticket in t or more numbers; each draw keeps a count of
// the tickets meeting it that well, so a move only touches the draws whose count changes.
class TicketSearch
{
public:
    // ticketAllowed and drawNeeded: the request's conditions, when it has them. A move never
    // makes a ticket the filter does not allow (letting the annealing pass through them at a
    // cost found no smaller conditional wheels).
    TicketSearch(int v, int k, int m, int t, std::uint64_t seed,
        const std::function<bool(std::uint64_t)> &ticketAllowed = {},
        const std::function<bool(std::uint64_t)> &drawNeeded = {})
        : v_(v)
        , k_(k)
        , m_(m)
        , t_(t)
        , rng_(seed)
    {
        all_ = v_ == 64 ? ~Mask {0} : (Mask {1} << v_) - 1;
        nDraws_ = static_cast<std::uint32_t>(binom(v_, m_));
        drawMask_.resize(nDraws_);
        {
            // colex order: walk the m-subsets by the next-combination rule on masks
            Mask d = (Mask {1} << m_) - 1;
            for (std::uint32_t r = 0; r < nDraws_; ++r) {
                drawMask_[r] = d;
                const Mask low = d & (~d + 1);
                const Mask ripple = d + low;
                d = ripple | (((d ^ ripple) >> 2) / low);
            }
        }
        if (v_ <= RankTableMaxXuan) {
            rankTable_.assign(std::size_t {1} << v_, 0);
            for (std::uint32_t r = 0; r < nDraws_; ++r)
                rankTable_[drawMask_[r]] = r;
        }
        base_.assign(nDraws_, 0);
        if (drawNeeded)
            for (std::uint32_t r = 0; r < nDraws_; ++r)
                base_[r] = drawNeeded(drawMask_[r]) ? 0 : NotNeeded;
        if (ticketAllowed) {
            allowed_.assign(static_cast<std::size_t>(binom(v_, k_)), 0);
            for (Mask b = (Mask {1} << k_) - 1; b <= all_ && b != 0; b = nextSameSize(b))
                allowed_[colexRank(b)] = ticketAllowed(b) ? 1 : 0;
        }
        cov_ = base_;
        pos_.resize(nDraws_);
        uncov_.resize(nDraws_);
        addTickets({});
        sCombos_ = indexCombos(k_ - 1, t_ - 1);
        uCombos_ = indexCombos(v_ - k_ - 1, m_ - t_);
        for (int j = t_; j <= std::min(m_, k_); ++j) {
            inCombos_[j] = indexCombos(k_, j);
            outCombos_[j] = indexCombos(v_ - k_, m_ - j);
            perTicket_ += binom(k_, j) * binom(v_ - k_, m_ - j);
        }
        if (t_ >= 2) {
            keyCombos_ = indexCombos(k_, t_ - 1);
            drawKeyCombos_ = indexCombos(m_, t_ - 1);
            lookupFrom_ = LookupFactor * static_cast<std::size_t>(binom(m_, t_ - 1));
        }
    }

    std::size_t size() const { return tickets_.size(); }
    std::int64_t cost() const { return static_cast<std::int64_t>(uncovered_); }
    const std::vector<Mask> &tickets() const { return tickets_; }

    // Adds many tickets at once: the counts first, then the list of missed draws anew,
    // sparing a move in that list for every draw a ticket meets.
    void addTickets(const std::vector<Mask> &tickets)
    {
        // a ticket meeting most of the draws (选33 中6保1 meets 811,558 of 1,107,568) costs
        // less as a count of bits against each draw than as a colex rank per draw met
        if (perTicket_ * 4 > nDraws_)
            countMeeting(drawMask_.data(), nDraws_, tickets, t_, cov_.data());
        for (Mask b : tickets) {
            if (perTicket_ * 4 <= nDraws_) {
                coveredDraws(b, scratch_);
                for (std::uint32_t r : scratch_)
                    ++cov_[r];
            }
            tickets_.push_back(b);
            hold(tickets_.size() - 1, b, ~Mask {0});
        }
        uncovered_ = 0;
        for (std::uint32_t r = 0; r < nDraws_; ++r)
            if (cov_[r] == 0) {
                uncov_[uncovered_] = r;
                pos_[r] = static_cast<std::int32_t>(uncovered_++);
            }
        std::uint32_t next = uncovered_;
        for (std::uint32_t r = 0; r < nDraws_; ++r)
            if (cov_[r] > 0) {
                uncov_[next] = r;
                pos_[r] = static_cast<std::int32_t>(next++);
            }
    }

    void removeTicket(std::size_t i)
    {
        coveredDraws(tickets_[i], scratch_);
        for (std::uint32_t r : scratch_)
            if (--cov_[r] == 0)
                markUncovered(r);
        const std::size_t last = tickets_.size() - 1;
        release(i, tickets_[i], ~Mask {0});
        if (i != last) {
            release(last, tickets_[last], ~Mask {0});
            hold(i, tickets_[last], ~Mask {0});
        }
        if (tabu_.size() >= tickets_.size() * NumberSlots)
            std::copy_n(tabu_.begin() + static_cast<std::ptrdiff_t>((tickets_.size() - 1) * NumberSlots), NumberSlots,
                tabu_.begin() + static_cast<std::ptrdiff_t>(i * NumberSlots));
        tickets_[i] = tickets_.back();
        tickets_.pop_back();
    }

    // Starts over from other tickets (which keep the guarantee or not): the counts are
    // set up anew rather than taken down ticket by ticket, which for 选33 中6保5 took a
    // good part of a second.
    void replaceTickets(const std::vector<Mask> &tickets)
    {
        tickets_.clear();
        cov_ = base_;
        for (auto &list : holders_)
            list.clear();
        std::fill(tabu_.begin(), tabu_.end(), 0);
        addTickets(tickets);
    }

    // Builds tickets greedily until every draw is met: each new ticket meets a random
    // missed draw and, among a few candidates, misses the fewest draws afterwards. A
    // candidate's gain is counted over its own draws when they are few, else over a sample
    // of the missed draws, the same for every candidate. The tickets are built against a
    // bit per draw, which stays in the cache where the counts of 选33's million draws do
    // not, and join the search once all are built: the first formula of 选33 中6保5 took
    // seconds the other way. With `stopAtDeadline` false only a cancel stops it, never the
    // clock: the first formula of a search is always built. False when it was stopped.
    bool greedyFill(const search::SearchRun &run, bool stopAtDeadline)
    {
        search::CheckPacer pacer;
        const bool countOwn = perTicket_ <= GainSample;
        // with 中 = 保 = the ticket size every candidate is the missed draw itself; counting a
        // candidate's own draws costs a colex rank each, so fewer are weighed when they have many
        const int candidates = t_ == k_ && m_ == k_ ? 1
            : countOwn                              ? static_cast<int>(std::clamp<std::uint64_t>(
                  GreedyWork / std::max<std::uint64_t>(perTicket_, 1), MinGreedyCandidates, GreedyCandidates))
                                                    : GreedyCandidates;
        met_.assign((nDraws_ + 63) / 64, 0);
        missedList_.clear();
        for (std::uint32_t r = 0; r < nDraws_; ++r) {
            if (cov_[r] > 0)
                met_[r >> 6] |= Mask {1} << (r & 63);
            else
                missedList_.push_back(r);
        }
        std::size_t missed = missedList_.size();
        std::vector<Mask> built;
        bool done = true;
        while (missed > 0) {
            if (pacer.due() && (stopAtDeadline ? run.shouldStop() : run.cancelled())) {
                done = false;
                break;
            }
            const Mask dm = drawMask_[randomMissed()];
            if (!countOwn) {
                sample_.clear();
                if (missed <= GainSample) {
                    dropMetFromList();
                    for (std::uint32_t r : missedList_)
                        sample_.push_back(drawMask_[r]);
                } else {
                    for (std::size_t k = 0; k < GainSample; ++k)
                        sample_.push_back(drawMask_[randomMissed()]);
                }
            }
            Mask best = 0;
            long bestGain = -1;
            for (int c = 0; c < candidates; ++c) {
                // t numbers of the draw (all of them for 中 = 保), the rest anywhere
                Mask b = t_ == m_ ? dm : 0;
                if (t_ < m_)
                    for (int i = 0; i < t_; ++i)
                        b |= randomBit(dm & ~b, rng_);
                for (int n = t_; n < k_;) {
                    const Mask x = Mask {1} << rng_.below(static_cast<std::uint32_t>(v_));
                    n += (b & x) == 0;
                    b |= x;
                }
                const long gain = countOwn ? ownGain(b) : sampledGain(b);
                if (gain > bestGain) {
                    bestGain = gain;
                    best = b;
                }
            }
            built.push_back(best);
            if (missed < perTicket_) {
                // fewer draws left than the ticket meets: a look at each of them is cheaper
                dropMetFromList();
                for (std::uint32_t r : missedList_)
                    if (std::popcount(best & drawMask_[r]) >= t_) {
                        met_[r >> 6] |= Mask {1} << (r & 63);
                        --missed;
                    }
                continue;
            }
            coveredDraws(best, scratch_);
            for (std::uint32_t r : scratch_) {
                Mask &word = met_[r >> 6];
                const Mask bit = Mask {1} << (r & 63);
                missed -= (word & bit) == 0;
                word |= bit;
            }
        }
        addTickets(built);
        met_ = {};
        missedList_ = {};
        return done;
    }

    // Takes out the ticket whose loss leaves the fewest draws missed.
    // False, with nothing taken out, when the run must stop meanwhile: a walk over the
    // draws of 选33 中6保5's twenty thousand tickets takes a while.
    bool dropOne(const search::SearchRun &run)
    {
        std::size_t bestIndex = 0;
        long bestLoss = std::numeric_limits<long>::max();
        search::CheckPacer pacer;
        for (std::size_t i = 0; i < tickets_.size(); ++i) {
            if (pacer.due() && run.shouldStop())
                return false;
            coveredDraws(tickets_[i], scratch_);
            long loss = 0;
            for (std::uint32_t r : scratch_)
                loss += cov_[r] == 1;
            if (loss < bestLoss || (loss == bestLoss && rng_.below(2) == 0)) {
                bestLoss = loss;
                bestIndex = i;
            }
        }
        removeTicket(bestIndex);
        return true;
    }

    void setTemperature(double temperature)
    {
        for (int d = 0; d < static_cast<int>(accept_.size()); ++d)
            accept_[d] = temperature > 0 ? std::exp(-d / temperature) : 0.0;
    }

    // One annealing move: pick a missed draw, and a ticket meeting it in t-1 numbers;
    // swap one of the ticket's other numbers for one of the draw's numbers. With
    // `tries` > 1 several such swaps are weighed and the best one is put forward.
    void step(int tries)
    {
        if (tickets_.empty() || uncovered_ == 0)
            return;
        const Mask dm = drawMask_[uncov_[rng_.below(uncovered_)]];
        collectNear(dm);
        std::size_t chosen = 0;
        Mask bestX = 0, bestY = 0;
        int bestDelta = std::numeric_limits<int>::max();
        int ties = 0;
        for (int k = 0; k < tries; ++k) {
            const std::size_t i = near_.empty() ? rng_.below(static_cast<std::uint32_t>(tickets_.size()))
                                                : near_[rng_.below(static_cast<std::uint32_t>(near_.size()))];
            const Mask b = tickets_[i];
            const Mask x = randomBit(b & ~dm, rng_);
            const Mask y = randomBit(dm & ~b, rng_);
            if (!allowed((b & ~x) | y))
                continue;
            const int delta = evaluate(b, x, y);
            if (delta < bestDelta || (delta == bestDelta && rng_.below(++ties) == 0)) {
                if (delta < bestDelta)
                    ties = 1;
                bestDelta = delta;
                chosen = i;
                bestX = x;
                bestY = y;
            }
        }
        if (bestDelta == std::numeric_limits<int>::max())
            return; // every swap weighed makes a ticket the filter does not allow
        if (bestDelta <= 0 || rng_.unit() < (bestDelta < static_cast<int>(accept_.size()) ? accept_[bestDelta] : 0.0)) {
            const Mask b = tickets_[chosen];
            if (tries > 1)
                evaluate(b, bestX, bestY);
            apply(chosen, (b & ~bestX) | bestY);
        }
    }

    // One move of the weighted search: every missed draw carries a weight that grows
    // while it stays missed; among the swaps that would meet a random missed draw (as
    // above) the one with the best weighted change is made, unless it undoes a recent
    // swap of the same ticket. When no swap helps, the weights of the missed draws rise.
    void weightedStep(int maxCandidates, int tenure)
    {
        if (tickets_.empty() || uncovered_ == 0)
            return;
        if (weight_.empty()) {
            weight_.assign(nDraws_, 1);
            tabu_.assign(tickets_.size() * NumberSlots, 0);
        }
        if (tabu_.size() < tickets_.size() * NumberSlots)
            tabu_.resize(tickets_.size() * NumberSlots, 0);
        ++clock_;
        const Mask dm = drawMask_[uncov_[rng_.below(uncovered_)]];
        collectNear(dm);
        if (near_.empty())
            near_.push_back(rng_.below(static_cast<std::uint32_t>(tickets_.size())));
        std::size_t chosen = tickets_.size();
        Mask bestX = 0, bestY = 0;
        std::int64_t bestDelta = std::numeric_limits<std::int64_t>::max();
        int ties = 0;
        const std::size_t total = near_.size();
        const bool all = static_cast<int>(total * (k_ - t_ + 1) * (m_ - t_ + 1)) <= maxCandidates;
        const int rounds = all ? static_cast<int>(total) : maxCandidates;
        for (int k = 0; k < rounds; ++k) {
            const std::size_t i = all ? near_[k] : near_[rng_.below(static_cast<std::uint32_t>(total))];
            const Mask b = tickets_[i];
            Mask xs = b & ~dm;
            Mask ys = dm & ~b;
            if (!all) {
                xs = randomBit(xs, rng_);
                ys = randomBit(ys, rng_);
            }
            for (Mask xm = xs; xm; xm &= xm - 1) {
                const Mask x = xm & (~xm + 1);
                if (tabu_[i * NumberSlots + std::countr_zero(x)] > clock_)
                    continue;
                for (Mask ym = ys; ym; ym &= ym - 1) {
                    const Mask y = ym & (~ym + 1);
                    if (!allowed((b & ~x) | y))
                        continue;
                    const std::int64_t delta = weightedDelta(b, x, y);
                    if (delta < bestDelta || (delta == bestDelta && rng_.below(++ties) == 0)) {
                        if (delta < bestDelta)
                            ties = 1;
                        bestDelta = delta;
                        chosen = i;
                        bestX = x;
                        bestY = y;
                    }
                }
            }
        }
        if (chosen == tickets_.size())
            return;
        const Mask b = tickets_[chosen];
        evaluate(b, bestX, bestY);
        apply(chosen, (b & ~bestX) | bestY);
        tabu_[chosen * NumberSlots + std::countr_zero(bestY)] = clock_ + static_cast<std::uint64_t>(tenure);
        if (bestDelta >= 0)
            for (std::uint32_t k = 0; k < uncovered_; ++k)
                ++weight_[uncov_[k]];
    }

private:
    bool allowed(Mask b) const { return allowed_.empty() || allowed_[colexRank(b)] != 0; }

    bool isMet(std::uint32_t r) const { return (met_[r >> 6] >> (r & 63)) & 1; }

    // A missed draw at random, for the greedy start: entries of missedList_ met since
    // they were listed are dropped as they come up.
    std::uint32_t randomMissed()
    {
        for (;;) {
            const std::uint32_t k = rng_.below(static_cast<std::uint32_t>(missedList_.size()));
            const std::uint32_t r = missedList_[k];
            if (!isMet(r))
                return r;
            missedList_[k] = missedList_.back();
            missedList_.pop_back();
        }
    }

    void dropMetFromList()
    {
        missedList_.erase(
            std::remove_if(missedList_.begin(), missedList_.end(), [this](std::uint32_t r) { return isMet(r); }),
            missedList_.end());
    }

    // Missed draws ticket b would meet (met_ tells them).
    long ownGain(Mask b)
    {
        coveredDraws(b, scratch_);
        long gain = 0;
        for (std::uint32_t r : scratch_)
            gain += !isMet(r);
        return gain;
    }

    // Draws of sample_ that ticket b meets in t or more numbers.
    BIT_COUNTING long sampledGain(Mask b) const
    {
        long gain = 0;
        for (Mask d : sample_)
            gain += std::popcount(b & d) >= t_;
        return gain;
    }

    void markCovered(std::uint32_t r)
    {
        const std::int32_t p = pos_[r];
        const std::uint32_t last = uncov_[--uncovered_];
        uncov_[p] = last;
        pos_[last] = p;
        uncov_[uncovered_] = r;
        pos_[r] = static_cast<std::int32_t>(uncovered_);
    }

    void markUncovered(std::uint32_t r)
    {
        // r sits somewhere at or beyond uncovered_; swap it to the end of the missed part
        const std::int32_t p = pos_[r];
        const std::uint32_t other = uncov_[uncovered_];
        uncov_[p] = other;
        pos_[other] = p;
        uncov_[uncovered_] = r;
        pos_[r] = static_cast<std::int32_t>(uncovered_);
        ++uncovered_;
    }

    std::uint32_t rankOf(Mask draw) const { return rankTable_.empty() ? colexRank(draw) : rankTable_[draw]; }

    // Lists in near_ the tickets meeting draw dm in t-1 numbers: one swap away from
    // meeting it.
    void collectNear(Mask dm)
    {
        // the lookup is set up once the tickets are many enough for it to pay, and kept
        if (holders_.empty() && lookupFrom_ > 0 && tickets_.size() >= lookupFrom_) {
            holders_.resize(static_cast<std::size_t>(binom(v_, t_ - 1)));
            for (std::size_t i = 0; i < tickets_.size(); ++i)
                hold(i, tickets_[i], ~Mask {0});
        }
        if (holders_.empty()) {
            near_.resize(tickets_.size());
            near_.resize(ticketsMeeting(tickets_.data(), tickets_.size(), dm, t_ - 1, near_.data()));
            return;
        }
        // a ticket meeting the draw in exactly t-1 numbers holds exactly one of its
        // (t-1)-number parts, so each is found once
        near_.clear();
        std::uint8_t in[NumberSlots];
        elementsOf(dm, in);
        subsetMasks(in, drawKeyCombos_, t_ - 1, keys_);
        for (Mask k : keys_)
            listedMeeting(holders_[colexRank(k)], tickets_.data(), dm, t_ - 1, near_);
    }

    // The draws meeting ticket b in t or more numbers.
    void coveredDraws(Mask b, std::vector<std::uint32_t> &out)
    {
        out.clear();
        std::uint8_t in[game::TicketSize];
        std::uint8_t outside[NumberSlots];
        elementsOf(b, in);
        elementsOf(all_ & ~b, outside);
        for (int j = t_; j <= std::min(m_, k_); ++j) {
            subsetMasks(in, inCombos_[j], j, inMasks_);
            subsetMasks(outside, outCombos_[j], m_ - j, outMasks_);
            for (Mask a : inMasks_)
                for (Mask o : outMasks_)
                    out.push_back(rankOf(a | o));
        }
    }

    // Change in missed draws when ticket b trades number x for y; remembers the draws
    // it would lose and gain.
    int evaluate(Mask b, Mask x, Mask y)
    {
        std::uint8_t common[game::TicketSize];
        std::uint8_t outside[NumberSlots];
        elementsOf(b & ~x, common);
        elementsOf(all_ & ~(b | y), outside);
        subsetMasks(common, sCombos_, t_ - 1, inMasks_);
        subsetMasks(outside, uCombos_, m_ - t_, outMasks_);
        // sized once per figures, as every swap weighs as many draws
        const std::size_t pairs = inMasks_.size() * outMasks_.size();
        lost_.resize(pairs);
        gained_.resize(pairs);
        std::uint32_t *lost = lost_.data();
        std::uint32_t *gained = gained_.data();
        const std::uint32_t *cov = cov_.data();
        int delta = 0;
        for (Mask s : inMasks_) {
            for (Mask u : outMasks_) {
                const std::uint32_t l = rankOf(s | u | x);
                const std::uint32_t g = rankOf(s | u | y);
                *lost++ = l;
                *gained++ = g;
                delta += (cov[l] == 1) - (cov[g] == 0);
            }
        }
        return delta;
    }

    std::int64_t weightedDelta(Mask b, Mask x, Mask y)
    {
        std::uint8_t common[game::TicketSize];
        std::uint8_t outside[NumberSlots];
        elementsOf(b & ~x, common);
        elementsOf(all_ & ~(b | y), outside);
        subsetMasks(common, sCombos_, t_ - 1, inMasks_);
        subsetMasks(outside, uCombos_, m_ - t_, outMasks_);
        std::int64_t delta = 0;
        for (Mask s : inMasks_) {
            for (Mask u : outMasks_) {
                const std::uint32_t l = rankOf(s | u | x);
                const std::uint32_t g = rankOf(s | u | y);
                if (cov_[l] == 1)
                    delta += weight_[l];
                if (cov_[g] == 0)
                    delta -= weight_[g];
            }
        }
        return delta;
    }

    void apply(std::size_t i, Mask nb)
    {
        for (std::uint32_t r : lost_)
            if (--cov_[r] == 0)
                markUncovered(r);
        for (std::uint32_t r : gained_)
            if (cov_[r]++ == 0)
                markCovered(r);
        // only the parts with the number taken out or the one put in change
        release(i, tickets_[i], tickets_[i] & ~nb);
        hold(i, nb, nb & ~tickets_[i]);
        tickets_[i] = nb;
    }

    // The (t-1)-number parts of ticket b that hold a number of `with`, as masks.
    void keysOf(Mask b, Mask with, std::vector<Mask> &out)
    {
        std::uint8_t in[game::TicketSize];
        elementsOf(b, in);
        subsetMasks(in, keyCombos_, t_ - 1, out);
        out.erase(std::remove_if(out.begin(), out.end(), [with](Mask k) { return (k & with) == 0; }), out.end());
    }

    // Files ticket i under (or takes it from) those of its parts that hold a number of `with`.
    void hold(std::size_t i, Mask b, Mask with)
    {
        if (holders_.empty())
            return;
        keysOf(b, with, keys_);
        for (Mask k : keys_)
            holders_[colexRank(k)].push_back(static_cast<std::uint32_t>(i));
    }

    void release(std::size_t i, Mask b, Mask with)
    {
        if (holders_.empty())
            return;
        keysOf(b, with, keys_);
        for (Mask k : keys_) {
            auto &list = holders_[colexRank(k)];
            const auto it = std::find(list.begin(), list.end(), static_cast<std::uint32_t>(i));
            *it = list.back();
            list.pop_back();
        }
    }

    int v_, k_, m_, t_; // k_: numbers a ticket holds (six, or fewer for a cover)
    Rng rng_;
    Mask all_ = 0; // all the numbers
    std::uint32_t nDraws_ = 0;
    std::vector<Mask> drawMask_; // by colex rank
    std::vector<std::uint32_t> rankTable_; // colex rank by mask, for small 选 only
    std::vector<std::uint32_t> cov_; // by colex rank: tickets meeting the draw in t or more numbers
    // what cov_ counts from before any ticket: NotNeeded for a draw the conditions leave out,
    // which no move then ever takes for missed
    std::vector<std::uint32_t> base_;
    std::vector<char> allowed_; // by colex rank, for a ticket filter: whether a ticket may be used
    // uncov_[0..uncovered_-1] are the missed draws; pos_[r] is where draw r sits in uncov_.
    std::vector<std::uint32_t> uncov_;
    std::vector<std::int32_t> pos_;
    std::uint32_t uncovered_ = 0;
    std::vector<Mask> tickets_;

    // index combinations for listing draws: sCombos_/uCombos_ for a swap (t-1 kept numbers
    // of the ticket, m-t numbers off it), inCombos_/outCombos_[j] for the draws meeting a
    // ticket in exactly j numbers
    std::vector<std::uint8_t> sCombos_, uCombos_;
    std::array<std::vector<std::uint8_t>, game::TicketSize + 1> inCombos_, outCombos_;
    // scratch lists, kept to spare allocations; lost_/gained_ hold the draws of the swap
    // evaluate() weighed last
    std::vector<Mask> inMasks_, outMasks_;
    std::vector<std::uint32_t> lost_, gained_, scratch_, near_;
    std::uint64_t perTicket_ = 0; // draws one ticket meets in t or more numbers
    std::vector<Mask> sample_; // the greedy start's sample of missed draws
    // while the greedy start runs: a bit per draw, set once met, and the draws missed
    // when last looked at
    std::vector<Mask> met_;
    std::vector<std::uint32_t> missedList_;

    // for t >= 2 and many tickets: by colex rank of each (t-1)-set of numbers, the tickets
    // holding it (keyCombos_/drawKeyCombos_ list the (t-1)-subsets of a ticket and of a draw)
    std::vector<std::vector<std::uint32_t>> holders_;
    std::vector<std::uint8_t> keyCombos_, drawKeyCombos_;
    std::vector<Mask> keys_;
    std::size_t lookupFrom_ = 0; // ticket count from which the lookup pays (0: never)

    // weighted search: a weight per draw, and per ticket and number the move until which
    // that number stays put (clock_ counts the weighted moves)
    std::vector<std::uint32_t> weight_;
    std::vector<std::uint64_t> tabu_;
    std::uint64_t clock_ = 0;

    // annealing: the chance of taking a move that misses `delta` more draws, by delta
    std::array<double, AcceptedDeltas> accept_ {};
};

} // namespace

GenerateResult generateByAnnealing(const GenerateRequest &request, const SearchTuning &tuning)
{
    GenerateResult result;
    result.error = requestError(request);
    if (!result.error.empty())
        return result;
    const int v = request.xuan, k = request.block, m = request.zhong, t = request.bao;
    if (binom(v, m) > MaxDraws) {
        result.error = "too many draws to search";
        return result;
    }
    std::vector<Mask> startTickets;
    if (!search::startTickets(request, startTickets, result.error))
        return result;

    search::SearchRun run(request);
    const int leastPossible = searchFloor(request);

    TicketSearch search(v, k, m, t, request.seed, request.ticketAllowed, request.drawNeeded);
    search.addTickets(startTickets);
    if (startTickets.empty())
        search.greedyFill(run, false);

    std::vector<Mask> best, adopted;
    double lastProgress = 0; // when this search last got smaller on its own or adopted a formula
    // the tickets worked on now: built greedily by this search (not a formula handed to
    // it), when, and when they last made a formula smaller than any they made before
    bool ownStart = startTickets.empty();
    double attemptStart = 0, attemptProgress = 0;
    std::size_t attemptBest = 0;
    auto state = [&] {
        GenerateProgress p;
        p.bestSize = static_cast<int>(best.size());
        p.workingSize = static_cast<int>(search.size());
        p.uncovered = search.cost();
        return p;
    };

    // annealing schedule: geometric cooling from the start to the end temperature,
    // then warm up again and repeat, keeping the tickets
    const int stepsPerT = tuning.stepsPerTemperature > 0
        ? tuning.stepsPerTemperature
        : static_cast<int>(std::clamp(search.size() * StepsPerTicket, MinStepsPerTemperature, MaxStepsPerTemperature));
    double temperature = tuning.startTemperature;
    search.setTemperature(temperature);
    int stepsAtT = 0;
    std::uint64_t steps = 0;
    std::size_t phaseSteps = 0;
    bool weightedPhase = false;
    search::CheckPacer pacer;
    while (true) {
        if (search.cost() == 0 && search.size() > 0) {
            if (attemptBest == 0 || search.size() < attemptBest) {
                attemptBest = search.size();
                attemptProgress = run.elapsed();
            }
            if (best.empty() || search.size() < best.size()) {
                best = search.tickets();
                lastProgress = run.elapsed();
                run.improved(result, state(), [&]() -> const std::vector<Mask> & { return best; });
            }
            if (static_cast<int>(search.size()) <= leastPossible
                || (request.targetSize > 0 && static_cast<int>(search.size()) <= request.targetSize))
                break;
            // drops can follow one another, each far costlier than a look at the clock
            if (run.shouldStop())
                break;
            if (!search.dropOne(run))
                break;
            continue;
        }
        ++steps;
        if (pacer.due()) {
            if (run.mustEnd(result, state()))
                break;
            // another search side by side got further while this one is stuck: go on from
            // its formula (a search still getting on keeps its own way, so that not all of
            // them follow one into a formula none can get below)
            if (request.shared && run.elapsed() - lastProgress >= Patience
                && request.shared->takeIfSmaller(best.size(), adopted)) {
                search.replaceTickets(adopted);
                best = adopted;
                lastProgress = run.elapsed();
                result.secondsToBest = lastProgress;
                ownStart = false;
                continue;
            }
            const double now = run.elapsed();
            if (ownStart && attemptBest > 0
                && now - attemptProgress > std::max(MinStuck, RestartFactor * (attemptProgress - attemptStart))) {
                search.replaceTickets({});
                if (!search.greedyFill(run, true))
                    break;
                attemptStart = attemptProgress = run.elapsed();
                attemptBest = 0;
                continue;
            }
        }
        if (tuning.method == SearchMethod::Mixed) {
            // spells of annealing and of the weighted search, one after the other
            if (++phaseSteps >= (weightedPhase ? std::max(WeightedSpell, WeightedSpellPerTicket * search.size())
                                               : std::max(AnnealingSpell, AnnealingSpellPerTicket * search.size()))) {
                phaseSteps = 0;
                weightedPhase = !weightedPhase;
                pacer.restart(); // a weighted move costs many annealing moves
            }
        }
        if (tuning.method == SearchMethod::Weighted || (tuning.method == SearchMethod::Mixed && weightedPhase))
            search.weightedStep(tuning.candidates, tuning.tabuTenure);
        else
            search.step(tuning.tries);
        if (++stepsAtT >= stepsPerT) {
            stepsAtT = 0;
            temperature *= tuning.cooling;
            if (temperature < tuning.endTemperature)
                temperature = tuning.startTemperature;
            search.setTemperature(temperature);
        }
    }
    result.moves = steps;
    if (run.cancelled())
        result.cancelled = true;
    run.finish(result, best);
    return result;
}

} // namespace wheel
