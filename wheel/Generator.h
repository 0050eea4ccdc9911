#pragma once

#include "FormulaSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wheel {

enum class SearchMethod
{
    Annealing, // simulated annealing with random swaps
    Weighted,  // draw weights and short-term memory, best swap each move
    Mixed,     // spells of both in turn
    Auto,      // rounds of differently tuned searches, each going on from the best so far
};

struct GenerateOptions
{
    int xuan = 0;
    int zhong = 0;
    int bao = 0;
    double seconds = 10.0;   // time budget
    std::uint64_t seed = 1;  // same seed, same figures: same search (as long as the time budget is not the limit)
    int targetSize = 0;      // stop as soon as a formula of this many tickets or fewer is found; 0: use the whole budget
    // Optional formula (rows of ordinals 1..选) keeping the guarantee to improve on;
    // the search then starts from it instead of building one greedily.
    std::vector<std::array<int, 6>> start;

    // Called (from the calling thread) with every new smallest formula found.
    std::function<void(const Design &)> onImproved;

    // Annealing settings (the defaults suit every 选 up to 33).
    double startTemperature = 0.6;
    double endTemperature = 0.08;
    double cooling = 0.998;      // factor applied every `stepsPerTemperature` moves
    int stepsPerTemperature = 0; // 0: chosen from the size of the problem
    int tries = 1;               // candidate swaps weighed per move
    SearchMethod method = SearchMethod::Auto;
    int candidates = 200;        // weighted search: swaps weighed per move at most
    int tabuTenure = 2;          // weighted search: moves a newly placed number stays put

    // Optional symmetry group, given by generators (each a permutation of 0..选-1,
    // perm[x] the image of x). When set, only formulas the whole group maps onto
    // themselves are searched (see SymmetricSearch.h).
    std::vector<std::vector<int>> group;
};

struct GenerateProgress
{
    int bestSize = 0;           // smallest formula found so far (0: none yet)
    int workingSize = 0;        // ticket count the search works on now
    std::int64_t uncovered = 0; // draws the working tickets still miss
    double elapsedSeconds = 0;
};

struct GenerateResult
{
    std::string error;     // non-empty for impossible figures; nothing else is filled in then
    bool found = false;    // a formula keeping the guarantee was found
    bool cancelled = false;
    Design design;         // the smallest formula found, checked before it is handed out
    double seconds = 0;    // time used
    double secondsToBest = 0;
    std::uint64_t moves = 0; // annealing moves made
    bool ok() const { return error.empty() && found; }
};

// Empty when a formula 选 xuan 中 zhong 保 bao can be generated, else why not (in English;
// Figures.h holds the rule).
std::string generateParameterError(int xuan, int zhong, int bao);

// A ticket count no formula 选 xuan 中 zhong 保 bao can go below (0 for impossible
// figures). It is proven, not always reached: at least one ticket; each ticket meets
// only so many of the draws in 保 numbers; for 中 = 保 the Schönheim bound on coverings;
// for 保 1 the tickets must hold all but 中-1 of the numbers. The searches stop as soon
// as their formula is this small.
int ticketLowerBound(int xuan, int zhong, int bao);

// Looks for a small formula keeping 中/保 by simulated annealing over a fixed ticket
// count, lowering the count after each success. `cancel` (may be null) is polled
// often; cancelling still returns the best formula found so far. `progress` (may be
// empty) is called from the calling thread whenever the best size improves and about
// twice a second otherwise.
GenerateResult generate(const GenerateOptions &options, const std::atomic<bool> *cancel = nullptr,
                        const std::function<void(const GenerateProgress &)> &progress = {});

} // namespace wheel
