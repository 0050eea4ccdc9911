/*
 * Finds, checks and looks up covers held as bit masks. A request for a new cover passes the
 * figures check, then either gets a direct construction (保 1) or goes to the generator, whose rows
 * or masks are brought into the one mask form. Improvements are checked again before the caller
 * hears of them. Shipped covers take another path: they are parsed from the built-in text on first
 * use and indexed by their four figures, and the index points into that one parsed list.
 */
#include "wheel/Cover.h"

#include "wheel/CoverSource.h"
#include "wheel/Figures.h"
#include "wheel/Game.h"
#include "wheel/Generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <map>
#include <tuple>

namespace wheel {

// The text of wheel/covers.txt, compiled in by the build (see CMakeLists.txt).
extern const char *const ShippedCoverText;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// 保 1: a draw misses every block only when it lies among the points no block holds, so
// the blocks must hold all but 中 - 1 points, which takes ceil((points - 中 + 1) / block)
// of them and no fewer. Blocks of consecutive points; the last one filled up from below.
std::vector<std::uint64_t> baoOneBlocks(const CoverFigures &f)
{
    // With 10 points, blocks of 6 and 中4, held is 7, so first takes 0 and 6. The second block
    // would run past point 10, so it starts at min(6, 4) = 4 and holds points 5 to 10.
    const int held = f.points - f.zhong + 1;
    std::vector<std::uint64_t> blocks;
    for (int first = 0; first < held; first += f.block) {
        const int start = std::min(first, f.points - f.block);
        blocks.push_back(((std::uint64_t {1} << f.block) - 1) << start);
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

// Six numbers a block is the formula generator's own case: its tickets come and go as rows.
std::vector<std::uint64_t> rowMasks(const std::vector<std::array<int, game::TicketSize>> &rows)
{
    // Ordinals must be at least 1, as p - 1 is the shift. The order inside a row is lost in the
    // mask, and sorting the masks makes the result independent of the order of the rows too.
    std::vector<std::uint64_t> out;
    out.reserve(rows.size());
    for (const auto &row : rows) {
        std::uint64_t m = 0;
        for (int p : row)
            m |= std::uint64_t {1} << (p - 1);
        out.push_back(m);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::array<int, game::TicketSize>> maskRows(const std::vector<std::uint64_t> &blocks)
{
    // The way back from rowMasks: b &= b - 1 clears the lowest set bit, so a row comes out
    // ascending. A block with fewer than six points leaves zeros at the end of its row; one with
    // more still has bits left after six steps, which is what the test after the loop catches.
    std::vector<std::array<int, game::TicketSize>> out;
    for (std::uint64_t b : blocks) {
        std::array<int, game::TicketSize> row {};
        std::size_t n = 0;
        // a block of another size is left for the generator to refuse: a zero is no ordinal
        for (; b && n < row.size(); b &= b - 1)
            row[n++] = std::countr_zero(b) + 1;
        if (b)
            row[0] = 0;
        out.push_back(row);
    }
    return out;
}

} // namespace

std::string coverFiguresError(const CoverFigures &figures)
{
    return describeCoverProblem(figures.points, figures.block, figures.zhong, figures.bao);
}

CheckReport checkCover(const Cover &cover)
{
    const CoverFigures &f = cover.figures;
    // The block size is the second argument here but the last one of ticketLowerBound below; all
    // are plain ints, so the compiler would not notice a swap.
    return checkBlocks(f.points, f.block, f.zhong, f.bao, cover.blocks);
}

int coverLowerBound(const CoverFigures &figures)
{
    return ticketLowerBound(figures.points, figures.zhong, figures.bao, figures.block);
}

CoverResult generateCover(const CoverRequest &request)
{
    const auto begin = Clock::now();
    CoverResult result;
    result.error = coverFiguresError(request.figures);
    if (!result.error.empty())
        return result;
    result.cover.figures = request.figures;
    // A cancel that is already set ends the call before any search, with found still false.
    // Relaxed order is enough because the flag is read only for its own value.
    if (request.cancel && request.cancel->load(std::memory_order_relaxed)) {
        result.cancelled = true;
        return result;
    }

    // This case is built directly, so the budget, seed, target size and start blocks of the
    // request play no part in it.
    if (request.figures.bao == 1) {
        Cover cover {request.figures, baoOneBlocks(request.figures)};
        if (checkCover(cover).holds) {
            result.found = true;
            result.cover = std::move(cover);
            result.secondsToFirst = secondsSince(begin);
            if (request.onImproved)
                request.onImproved(result.cover);
        }
        result.seconds = secondsSince(begin);
        return result;
    }

    GenerateRequest g;
    g.xuan = request.figures.points;
    g.block = request.figures.block;
    g.zhong = request.figures.zhong;
    g.bao = request.figures.bao;
    g.seconds = request.seconds;
    g.seed = request.seed;
    g.targetSize = request.targetSize;
    g.cancel = request.cancel;
    g.threads = 1;
    // The generator takes and returns six-number blocks as rows and other sizes as masks, so the
    // start, the callback and the final result must all follow this same flag.
    const bool sixes = request.figures.block == game::TicketSize;
    if (sixes)
        g.start = maskRows(request.start);
    else
        g.startBlocks = request.start;
    bool first = true;
    // The time of the first cover is taken even when nobody listens for improvements. The lambda
    // refers to locals of this call, which is enough because generate() is done with it before
    // they go out of scope.
    auto improved = [&](const std::vector<std::uint64_t> &blocks) {
        if (first) {
            first = false;
            result.secondsToFirst = secondsSince(begin);
        }
        if (!request.onImproved)
            return;
        Cover cover {request.figures, blocks};
        std::sort(cover.blocks.begin(), cover.blocks.end());
        // the searches hand over what they believe holds; the caller only sees what does
        if (checkCover(cover).holds)
            request.onImproved(cover);
    };
    if (sixes)
        g.onImproved = [&](const Design &d) { improved(rowMasks(d.rows)); };
    else
        g.onImprovedBlocks = improved;
    GenerateResult generated = generate(g);
    if (!generated.error.empty()) {
        result.error = generated.error;
        return result;
    }
    result.cancelled = generated.cancelled;
    result.found = generated.found;
    result.cover.blocks = sixes ? rowMasks(generated.design.rows) : std::move(generated.blocks);
    result.seconds = secondsSince(begin);
    return result;
}

const std::vector<Cover> &shippedCovers()
{
    // Built once, even if several threads ask first at the same moment, and not changed
    // afterwards. References and pointers into it therefore stay valid, which findShippedCover
    // relies on.
    static const std::vector<Cover> covers = [] {
        CoverParseResult parsed = parseCoverSource(ShippedCoverText);
        return parsed.ok() ? std::move(parsed.covers) : std::vector<Cover> {};
    }();
    return covers;
}

const Cover *findShippedCover(const CoverFigures &figures)
{
    using Key = std::tuple<int, int, int, int>;
    static const std::map<Key, const Cover *> smallest = [] {
        std::map<Key, const Cover *> out;
        for (const Cover &c : shippedCovers()) {
            const CoverFigures &f = c.figures;
            const Cover *&slot = out[Key {f.points, f.block, f.zhong, f.bao}];
            // Of two covers with equal figures and equal size the earlier one in the library
            // stays, because only a strictly smaller one replaces it.
            if (!slot || c.blocks.size() < slot->blocks.size())
                slot = &c;
        }
        return out;
    }();
    const auto it = smallest.find(Key {figures.points, figures.block, figures.zhong, figures.bao});
    return it == smallest.end() ? nullptr : it->second;
}

std::string coverTitle(const CoverFigures &f, std::size_t blocks)
{
    return "选" + std::to_string(f.points) + " " + std::to_string(f.block) + "码 中" + std::to_string(f.zhong) + "保"
        + std::to_string(f.bao) + " " + std::to_string(blocks) + "注";
}

std::vector<std::vector<int>> coverRows(const Cover &cover)
{
    std::vector<std::vector<int>> rows;
    rows.reserve(cover.blocks.size());
    for (std::uint64_t b : cover.blocks) {
        // Taking the lowest set bit each time gives ascending points: the mask 10110 in binary
        // becomes 2 3 5.
        std::vector<int> row;
        for (; b; b &= b - 1)
            row.push_back(std::countr_zero(b) + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace wheel
