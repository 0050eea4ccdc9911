#pragma once

// Covers: tickets of 1 to 6 numbers out of a few points such that every draw of 中 of the
// points shares at least 保 of them with some ticket. The bet window plays them over the
// 拖码 beside the bankers (胆码), each ticket the bankers and one block.

#include "wheel/Checker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wheel {

struct CoverFigures
{
    int points = 0;
    int block = 0;
    int zhong = 0;
    int bao = 0;
    friend bool operator==(const CoverFigures &, const CoverFigures &) = default;
};

// Blocks as bit masks: bit i is point i+1 (points 1..points).
struct Cover
{
    CoverFigures figures;
    std::vector<std::uint64_t> blocks;
};

// Empty when the figures can be covered/generated: 1 <= block <= 6, block < points <= 33,
// 1 <= bao <= zhong <= 6, bao <= block, zhong <= points; else why not (English).
std::string coverFiguresError(const CoverFigures &figures);

// Draw-by-draw check of the cover's own guarantee (like check(Design)): report.holds,
// report.counterExample (points of a zhong-set no block meets in bao), invalid blocks
// (wrong size, points outside 1..points) reported as invalidRows; a cover without blocks
// or with figures coverFiguresError refuses gets report.error.
CheckReport checkCover(const Cover &cover);

struct CoverRequest
{
    CoverFigures figures;
    double seconds = 2.0; // budget; the greedy cover is always finished (only a cancel stops it)
    std::uint64_t seed = 1; // same seed, same figures, one thread: same result
    int targetSize = 0; // stop at this size or below; 0: use the budget
    const std::atomic<bool> *cancel = nullptr;
    // Optional blocks of these figures keeping the guarantee (say, the shipped cover) to
    // improve on instead of starting from a greedy cover; refused (`error`) when a block is
    // not `block` different points from 1..points. 保 1 has its answer and ignores it.
    std::vector<std::uint64_t> start;
    // Each new smallest cover, checked, from the calling thread.
    std::function<void(const Cover &)> onImproved;
};

struct CoverResult
{
    std::string error; // coverFiguresError's reason; nothing else is filled in then
    bool found = false;
    bool cancelled = false;
    Cover cover; // blocks sorted, checked before it is handed out
    double seconds = 0;
    double secondsToFirst = 0; // until the first cover (the greedy one, or the answer itself)
    bool ok() const { return error.empty() && found; }
};

// A small cover within the request's budget, from one search (the generator of
// Generator.h with blocks of figures.block numbers). The cases without a choice are
// answered at once and are as small as can be: 保 1 takes blocks through all but 中 - 1 of
// the points (no fewer blocks can leave fewer than 中 points out), and 中 = 保 = block every
// block-set. Cancelling returns the smallest checked cover so far, if any.
CoverResult generateCover(const CoverRequest &request);

// A size no cover of these figures can go below (0 for bad figures): the counting bound,
// the Schönheim bound for 中 = 保, and the exact size for 保 1.
int coverLowerBound(const CoverFigures &figures);

// The shipped library (wheel/covers.txt, compiled into lottery_wheel), parsed once on
// first use; every cover in it checked by a test draw by draw. Empty only if the text
// compiled in were damaged, which that test would catch.
const std::vector<Cover> &shippedCovers();

// The smallest shipped cover for exactly these figures, or nullptr.
const Cover *findShippedCover(const CoverFigures &figures);

// The usual title of a cover, e.g. "选20 4码 中4保3 57注".
std::string coverTitle(const CoverFigures &figures, std::size_t blocks);

// The blocks as rows of points, ascending (each row `block` long).
std::vector<std::vector<int>> coverRows(const Cover &cover);

} // namespace wheel
