/*
 * Finds a small set of six-number tickets when a predicate decides which tickets may be played and
 * another which draws matter. It numbers the needed draws, lists for each allowed ticket the draws
 * it meets, then runs greedy rounds over those lists and keeps the smallest pruned result. If time
 * remains, that result becomes the starting formula for generate(), whose answer replaces it only
 * when it has fewer tickets. The ascending ticket list, the draw numbering and the meet counts are
 * built once and shared by these stages, so they must be complete before the first round.
 */
#include "wheel/ConditionalSearch.h"

#include "wheel/Combinatorics.h"
#include "wheel/Generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <numeric>
#include <queue>

namespace wheel {

namespace {

// Share of the budget the greedy rounds may take; the local search gets the rest.
constexpr double GreedyShare = 0.1;

// Tickets as rows of ordinals 1..选, for the generator's start.
std::vector<std::array<int, 6>> designFromMasks(const std::vector<std::uint64_t> &tickets)
{
    std::vector<std::array<int, 6>> rows;
    // Bits come out lowest first, so each row is ascending: mask 0b1011111 becomes 1 2 3 4 5 7. A
    // mask with fewer than six bits would leave zeros at the end of its row.
    for (std::uint64_t ticket : tickets) {
        std::array<int, 6> row {};
        std::size_t k = 0;
        for (std::uint64_t rest = ticket; rest != 0 && k < row.size(); rest &= rest - 1)
            row[k++] = std::countr_zero(rest) + 1;
        rows.push_back(row);
    }
    return rows;
}

// splitmix64, for the tie-breaks of the later rounds.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

// Unusable figures give an error and no tickets. A cancel while the meet lists are being built
// also returns no tickets, while a later one keeps the smallest set found so far.
ConditionalResult generateConditional(const ConditionalRequest &request)
{
    ConditionalResult result;
    const int v = request.xuan, m = request.zhong, t = request.bao;
    // With v at most 20 there are at most C(20,6) = 38760 tickets, and no more draws than that, so
    // full tables of both are practical.
    if (v < 6 || v > 20 || m < 1 || m > 6 || t < 1 || t > m || !request.ticketAllowed || !request.drawNeeded) {
        result.error = "figures outside 选 6..20, 1 <= 保 <= 中 <= 6, or no conditions";
        return result;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t end = std::uint64_t {1} << v;

    // The needed draws by colex rank, and the allowed tickets.
    std::vector<std::int32_t> neededIndex(binom(v, m), -1);
    std::uint32_t needed = 0;
    // Needed draws get consecutive numbers in mask order; the others stay at -1, which later
    // lookups test before using the number as an index.
    for (std::uint64_t d = (std::uint64_t {1} << m) - 1; d < end; d = nextSameSize(d))
        if (request.drawNeeded(d))
            neededIndex[colexRank(d)] = std::int32_t(needed++);
    result.needed = needed;
    std::vector<std::uint64_t> tickets;
    // Masks are generated in increasing order, so tickets is sorted; the binary searches below
    // depend on that.
    for (std::uint64_t c = 0b111111; c < end; c = nextSameSize(c))
        if (request.ticketAllowed(c))
            tickets.push_back(c);

    // What each allowed ticket meets: the needed draws sharing bao or more of its numbers.
    std::vector<std::vector<std::uint32_t>> meets(tickets.size());
    std::vector<std::uint32_t> meetCount(needed, 0);
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        if ((i & 1023) == 0 && request.cancel && request.cancel->load()) {
            result.cancelled = true;
            return result;
        }
        const std::uint64_t ticket = tickets[i];
        // Taking each exact overlap j in turn lists a draw at most once per ticket, so the size of
        // meets[i] is a true first gain and the counts are not inflated.
        for (int j = t; j <= std::min(m, 6); ++j) {
            // j numbers from the ticket and m − j from outside it
            const std::uint64_t outside = (end - 1) & ~ticket;
            for (std::uint64_t in = (std::uint64_t {1} << j) - 1; in < (std::uint64_t {1} << 6);
                 in = nextSameSize(in)) {
                // The bits of in are positions within the ticket, not numbers: for a ticket whose
                // lowest bits are 1, 3 and 4, in = 0b101 selects bits 1 and 4.
                std::uint64_t inside = 0;
                int k = 0;
                for (std::uint64_t rest = ticket; rest != 0; rest &= rest - 1, ++k)
                    if (in >> k & 1)
                        inside |= rest & -rest;
                const int more = m - j;
                // Handled apart because nextSameSize needs a non-empty set; a pick of 0 would make
                // it divide by zero.
                if (more == 0) {
                    if (const std::int32_t n = neededIndex[colexRank(inside)]; n >= 0)
                        meets[i].push_back(std::uint32_t(n));
                } else {
                    const int outsideCount = std::popcount(outside);
                    // When fewer than more numbers lie outside the ticket, the first pick is
                    // already past the limit and the loop does not run.
                    for (std::uint64_t pick = (std::uint64_t {1} << more) - 1;
                         pick < (std::uint64_t {1} << outsideCount); pick = nextSameSize(pick)) {
                        std::uint64_t draw = inside;
                        int p = 0;
                        for (std::uint64_t rest = outside; rest != 0; rest &= rest - 1, ++p)
                            if (pick >> p & 1)
                                draw |= rest & -rest;
                        if (const std::int32_t n = neededIndex[colexRank(draw)]; n >= 0)
                            meets[i].push_back(std::uint32_t(n));
                    }
                }
                if (j == 6)
                    break;
            }
        }
        for (std::uint32_t n : meets[i])
            ++meetCount[n];
    }
    for (std::uint32_t n = 0; n < needed; ++n)
        result.unreachable += meetCount[n] == 0 ? 1 : 0;

    // The allowed tickets to start from, by their place among the allowed.
    std::vector<std::uint32_t> starting;
    // Starting tickets that are not allowed are dropped silently.
    for (std::uint64_t ticket : request.start)
        if (const auto at = std::lower_bound(tickets.begin(), tickets.end(), ticket);
            at != tickets.end() && *at == ticket)
            starting.push_back(std::uint32_t(at - tickets.begin()));

    // One greedy cover followed by pruning. The salt changes only the order among tickets of equal
    // gain, so the same salt gives the same cover.
    const auto round = [&](std::uint64_t salt) {
        std::vector<char> met(needed, 0);
        for (std::uint32_t n = 0; n < needed; ++n)
            met[n] = meetCount[n] == 0 ? 1 : 0; // nothing can meet it: not waited for
        // Lazy greedy: a ticket's gain only falls, so a stale entry is refreshed when popped.
        using Entry = std::pair<std::uint64_t, std::uint32_t>; // (gain << 32 | tie-break, ticket)
        std::priority_queue<Entry> queue;
        // The gain sits in the high 32 bits and so always outweighs the random low half.
        for (std::uint32_t i = 0; i < tickets.size(); ++i)
            if (!meets[i].empty())
                queue.push({(std::uint64_t(meets[i].size()) << 32) | (mix(salt ^ i) & 0xFFFFFFFF), i});
        std::vector<std::uint32_t> chosen;
        for (std::uint32_t i : starting) {
            chosen.push_back(i);
            for (std::uint32_t n : meets[i])
                met[n] = 1;
        }
        while (!queue.empty()) {
            const auto [key, i] = queue.top();
            queue.pop();
            std::uint64_t gain = 0;
            for (std::uint32_t n : meets[i])
                gain += met[n] ? 0 : 1;
            // Gains never rise again, so a ticket with nothing new to offer leaves the queue for
            // good.
            if (gain == 0)
                continue;
            // A ticket queued with gain 20 that now adds 12 goes back under 12. One whose stored
            // gain is still exact can be taken at once, since the other entries can only overstate
            // theirs.
            if (gain < (key >> 32)) {
                queue.push({(gain << 32) | (key & 0xFFFFFFFF), i});
                continue;
            }
            chosen.push_back(i);
            for (std::uint32_t n : meets[i])
                met[n] = 1;
        }
        // Pruned: a ticket every draw of which another ticket meets too is not needed.
        std::vector<std::uint32_t> times(needed, 0);
        for (std::uint32_t i : chosen)
            for (std::uint32_t n : meets[i])
                ++times[n];
        std::vector<std::uint64_t> kept;
        // Latest choices are tested first, so starting tickets are the last to be considered for
        // removal, though they can still go.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            const bool spare
                = std::all_of(meets[*it].begin(), meets[*it].end(), [&](std::uint32_t n) { return times[n] > 1; });
            if (spare) {
                // The counts must drop before the next test: if two tickets both meet a draw that
                // no other does, removing the first leaves its count at 1 and so keeps the second.
                for (std::uint32_t n : meets[*it])
                    --times[n];
            } else {
                kept.push_back(tickets[*it]);
            }
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    };

    const auto elapsed
        = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    // This round runs whatever the budget, so there is a result even if building the lists used up
    // the time.
    result.tickets = round(request.seed);
    // The clock started before the lists were built: with 10 seconds, new rounds begin only until
    // 1 second has passed overall. The number of rounds therefore depends on the machine's speed,
    // even with a fixed seed.
    for (std::uint64_t r = 1; elapsed() < request.seconds * GreedyShare; ++r) {
        if (request.cancel && request.cancel->load()) {
            result.cancelled = true;
            return result;
        }
        std::vector<std::uint64_t> other = round(mix(request.seed + r));
        if (other.size() < result.tickets.size())
            result.tickets = std::move(other);
    }

    // The local search of the plain generator goes on from the smallest greedy cover, with
    // the same conditions: the draws no allowed ticket meets are not waited for.
    const double left = request.seconds - elapsed();
    // A set of one ticket or none cannot be made smaller, so the search is skipped.
    if (left <= 0 || result.tickets.size() <= 1)
        return result;
    GenerateRequest search;
    search.xuan = v;
    search.zhong = m;
    search.bao = t;
    search.seconds = left;
    search.seed = request.seed;
    search.threads = request.threads;
    search.cancel = request.cancel;
    search.start = designFromMasks(result.tickets);
    search.ticketAllowed
        = [&tickets](std::uint64_t ticket) { return std::binary_search(tickets.begin(), tickets.end(), ticket); };
    // Draws that no allowed ticket meets must be reported as not needed here, or the search could
    // never satisfy its conditions.
    search.drawNeeded = [&](std::uint64_t draw) {
        const std::int32_t n = neededIndex[colexRank(draw)];
        return n >= 0 && meetCount[std::size_t(n)] > 0;
    };
    const GenerateResult found = generate(search);
    // A cancelled search does not discard the greedy set; it stays unless a valid smaller formula
    // came back.
    if (found.cancelled)
        result.cancelled = true;
    if (found.ok() && found.design.rows.size() < result.tickets.size()) {
        result.tickets.clear();
        for (const auto &row : found.design.rows) {
            std::uint64_t ticket = 0;
            for (int ordinal : row)
                ticket |= std::uint64_t {1} << (ordinal - 1);
            result.tickets.push_back(ticket);
        }
        std::sort(result.tickets.begin(), result.tickets.end());
    }
    return result;
}

} // namespace wheel
