#pragma once

#include "wheel/FormulaSource.h"
#include "wheel/Game.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wheel {

namespace search {
class SharedBest;
} // namespace search

struct GenerateProgress
{
    int bestSize = 0; // smallest formula found so far (0: none yet)
    int workingSize = 0; // ticket count the search works on now
    std::int64_t uncovered = 0; // draws the working tickets still miss
    double elapsedSeconds = 0;
};

// What the caller asks for: the figures, how long to look, and how it follows the search.
struct GenerateRequest
{
    int xuan = 0;
    int zhong = 0;
    int bao = 0;
    // Numbers a ticket holds: six for a formula; 1 to 5 for a cover (Cover.h), whose
    // figures follow coverFiguresError and whose tickets travel as bit masks (startBlocks,
    // onImprovedBlocks, GenerateResult::blocks) instead of rows. Such a generation runs a
    // single search whatever `threads` says.
    int block = game::TicketSize;
    // Time budget. The first formula of a search, a greedy one, is finished even past it
    // (it takes a fraction of a second for any 选 up to 33), so that a generation that is
    // not cancelled always hands out a formula; only a cancel stops it.
    double seconds = 10.0;
    std::uint64_t seed = 1; // same seed, same figures: same search (as long as the time budget is not the limit)
    int targetSize = 0; // stop as soon as a formula of this many tickets or fewer is found; 0: use the whole budget
    // Independent searches run side by side (each with its own seed) and the smallest
    // formula of all is kept; 0: one per core. Only a single search repeats itself exactly.
    int threads = 1;
    // Which of the default generation's differently tuned rounds comes first (taken modulo
    // their number); searches side by side each start with another, so that they differ in
    // more than their seeds.
    int firstRound = 0;
    // Optional formula (rows of ordinals 1..选) keeping the guarantee to improve on;
    // the search then starts from it instead of building one greedily.
    std::vector<std::array<int, 6>> start;
    // The same for another block size: bit masks of `block` numbers (bit i: number i+1).
    std::vector<std::uint64_t> startBlocks;
    // Optional conditions, for a wheel whose guarantee holds over some draws only
    // (ConditionalSearch.h): only the draws of 中 numbers `drawNeeded` marks must be met,
    // and only tickets `ticketAllowed` passes may be used (masks: bit i is number i+1).
    // Six numbers a ticket only. The search then builds no tickets of its own, so `start`
    // must be allowed tickets meeting every needed draw; the lower bounds of the plain
    // guarantee do not hold, and the result is checked against the conditions. Called
    // from every search side by side at once: they must only read.
    std::function<bool(std::uint64_t ticket)> ticketAllowed;
    std::function<bool(std::uint64_t draw)> drawNeeded;
    // Set by the searches side by side (ParallelSearch.h): the local searches go on from
    // the smallest formula posted there whenever it is smaller than their own best, and
    // the look at symmetric formulas is split among them (this search is `searchIndex`
    // of `searchCount`), as its findings reach all of them.
    search::SharedBest *shared = nullptr;
    int searchIndex = 0;
    int searchCount = 1;

    // Polled often when set (a generation ends well within half a second of it);
    // cancelling still returns the best formula found so far, if any. With several
    // searches it stops all of them.
    const std::atomic<bool> *cancel = nullptr;
    // Called (from the calling thread) whenever the best size improves and about twice a
    // second otherwise.
    std::function<void(const GenerateProgress &)> onProgress;
    // Called (from the calling thread) with every new smallest formula found.
    std::function<void(const Design &)> onImproved;
    // The same for another block size: the tickets as bit masks, not yet checked.
    std::function<void(const std::vector<std::uint64_t> &)> onImprovedBlocks;

    bool conditional() const { return ticketAllowed || drawNeeded; }
};

enum class SearchMethod {
    Annealing, // simulated annealing with random swaps
    Weighted, // draw weights and short-term memory, best swap each move
    Mixed, // spells of both in turn
    Auto, // rounds of differently tuned searches, each going on from the best so far
};

// How the search goes about it. The defaults suit every 选 up to 33; the command-line
// tool can set each of them for experiments.
struct SearchTuning
{
    SearchMethod method = SearchMethod::Auto;

    // Annealing (with Auto: what the annealing rounds keep of these besides their temperatures).
    double startTemperature = 0.6;
    double endTemperature = 0.08;
    double cooling = 0.998; // factor applied every `stepsPerTemperature` moves
    int stepsPerTemperature = 0; // 0: chosen from the size of the problem
    int tries = 1; // candidate swaps weighed per move

    // Weighted search.
    int candidates = 200; // swaps weighed per move at most
    int tabuTenure = 2; // moves a newly placed number stays put

    // Optional symmetry group, given by generators (each a permutation of 0..选-1,
    // perm[x] the image of x). When set, only formulas the whole group maps onto
    // themselves are searched (see SymmetricSearch.h) and the settings above go unused.
    std::vector<std::vector<int>> group;
};

struct GenerateResult
{
    std::string error; // non-empty for impossible figures; nothing else is filled in then
    bool found = false; // a formula keeping the guarantee was found
    bool cancelled = false;
    Design design; // the smallest formula found, checked before it is handed out
    // For another block size than six: the smallest cover found as sorted bit masks (bit
    // i: number i+1), checked the same way; `design` stays empty then.
    std::vector<std::uint64_t> blocks;
    double seconds = 0; // time used
    double secondsToBest = 0;
    std::uint64_t moves = 0; // search moves made
    bool ok() const { return error.empty() && found; }
    // Tickets of the result, whichever way it holds them.
    std::size_t size() const { return blocks.empty() ? design.rows.size() : blocks.size(); }
};

// Empty when a formula 选 xuan 中 zhong 保 bao can be generated, else why not (in English;
// Figures.h holds the rule).
std::string generateParameterError(int xuan, int zhong, int bao);

// The same for a request: generateParameterError for six numbers a ticket, else
// coverFiguresError of its figures.
std::string requestError(const GenerateRequest &request);

// A ticket count no formula 选 xuan 中 zhong 保 bao can go below (0 for impossible
// figures). It is proven, not always reached: at least one ticket; each ticket meets
// only so many of the draws in 保 numbers; for 中 = 保 the Schönheim bound on coverings;
// for 保 1 the tickets must hold all but 中-1 of the numbers. The searches stop as soon
// as their formula is this small. With another `block`, the same for tickets of that many
// numbers (0 when coverFiguresError refuses the figures).
int ticketLowerBound(int xuan, int zhong, int bao, int block = game::TicketSize);

// The size at which a search of the request stops, as none can be smaller: the lower
// bound above, or one ticket for a conditional request.
int searchFloor(const GenerateRequest &request);

// Looks for a small formula keeping 中/保 within the request's time budget. 保 6 leaves
// no choice: every ticket of six numbers is the formula, built at once (likewise every
// block-set when 中 = 保 = block). By default
// (SearchMethod::Auto) larger 选 first get a short look at formulas kept by a few cyclic
// permutations, then rounds of differently tuned local searches over a fixed ticket
// count (see AnnealingSearch.h) go on from the best formula so far, each lowering the
// count after every success.
// With threads other than 1, see ParallelSearch.h.
GenerateResult generate(const GenerateRequest &request, const SearchTuning &tuning = {});

// The number of searches `threads` stands for: itself, or one per core for 0.
int searchThreads(int threads);

} // namespace wheel
