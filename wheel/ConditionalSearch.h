#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wheel {

// A wheel whose guarantee holds over the draws that pass some conditions: only the draws of
// zhong numbers (ordinals 1..xuan) marked as needed must meet a ticket in bao, and only
// tickets allowed may be used. Masks: bit i is ordinal i + 1.
struct ConditionalRequest
{
    int xuan = 0; // 6 .. 20
    int zhong = 0;
    int bao = 0;
    std::function<bool(std::uint64_t ticket)> ticketAllowed; // six ordinals
    std::function<bool(std::uint64_t draw)> drawNeeded; // zhong ordinals
    // Tickets to start from (say, a plain wheel's): those allowed are taken first, the greedy
    // adds what they leave unmet, and the pruning may drop any of them.
    std::vector<std::uint64_t> start;
    // Time budget: a tenth for further greedy rounds with other tie-breaks, the rest for the
    // local search that goes on from the smallest of them.
    double seconds = 2.0;
    std::uint64_t seed = 1; // same seed, same search with one thread (unless the budget is the limit)
    int threads = 1; // local searches side by side (0: one per core), as for the plain generator
    const std::atomic<bool> *cancel = nullptr;
};

struct ConditionalResult
{
    std::string error; // figures out of range; nothing else is filled in then
    std::vector<std::uint64_t> tickets; // the smallest found, each allowed
    std::uint64_t needed = 0; // draws of zhong that must be met
    std::uint64_t unreachable = 0; // of those, draws no allowed ticket can meet: left uncovered
    bool cancelled = false;
};

// Greedy covers of the needed draws by allowed tickets (the ticket meeting the most draws
// not yet met first), each pruned of tickets no draw needs alone; rounds with other
// tie-breaks follow for a tenth of the budget, and the smallest is kept. The first round is
// always finished. The plain generator's local search (Generator.h, with the conditions as
// its filters) then goes on from it for the rest of the budget.
ConditionalResult generateConditional(const ConditionalRequest &request);

} // namespace wheel
