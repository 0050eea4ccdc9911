#include "wheel/Generator.h"

#include "wheel/AnnealingSearch.h"
#include "wheel/Combinatorics.h"
#include "wheel/Figures.h"
#include "wheel/Game.h"
#include "wheel/ParallelSearch.h"
#include "wheel/SearchSupport.h"
#include "wheel/SymmetricSearch.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace wheel {

std::string generateParameterError(int xuan, int zhong, int bao)
{
    return describeFiguresProblem(figuresProblem(xuan, zhong, bao), xuan, zhong, bao);
}

std::string requestError(const GenerateRequest &request)
{
    if (request.conditional() && (request.block != game::TicketSize || request.start.empty()))
        return "a conditional search needs six numbers a ticket and starting tickets";
    if (request.block == game::TicketSize)
        return generateParameterError(request.xuan, request.zhong, request.bao);
    return describeCoverProblem(request.xuan, request.block, request.zhong, request.bao);
}

int ticketLowerBound(int xuan, int zhong, int bao, int block)
{
    const bool usable = block == game::TicketSize ? figuresProblem(xuan, zhong, bao) == FiguresProblem::None
                                                  : describeCoverProblem(xuan, block, zhong, bao).empty();
    if (!usable)
        return 0;
    const int v = xuan, m = zhong, t = bao, k = block;
    auto ceilDiv = [](std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; };
    std::uint64_t bound = 1;
    // counting: one ticket meets sum over j >= t of C(k, j) C(v-k, m-j) draws in t or
    // more numbers, and every one of the C(v, m) draws needs a ticket meeting it so
    std::uint64_t perTicket = 0;
    for (int j = t; j <= std::min(m, k); ++j)
        perTicket += binom(k, j) * binom(v - k, m - j);
    bound = std::max(bound, ceilDiv(binom(v, m), perTicket));
    if (m == t) {
        // the tickets cover every t-set: ceil(v/k ceil((v-1)/(k-1) ... ceil((v-t+1)/(k-t+1)))),
        // as the tickets through one number, without it, cover the (t-1)-sets of the rest
        std::uint64_t s = 1;
        for (int i = t - 1; i >= 0; --i)
            s = ceilDiv(static_cast<std::uint64_t>(v - i) * s, static_cast<std::uint64_t>(k - i));
        bound = std::max(bound, s);
    }
    if (t == 1) // the numbers on no ticket must be fewer than 中, or they alone make a missed draw
        bound = std::max(bound, ceilDiv(static_cast<std::uint64_t>(v - m) + 1, k));
    return static_cast<int>(bound);
}

int searchFloor(const GenerateRequest &request)
{
    if (request.conditional())
        return 1;
    return ticketLowerBound(request.xuan, request.zhong, request.bao, request.block);
}

namespace {

using Clock = std::chrono::steady_clock;

// From this 选 on, generation starts with a look at symmetric formulas (the small
// formulas of larger 选 often have symmetry).
constexpr int SymmetricStartFromXuan = 14;

// Share of the whole budget the look at symmetric formulas may take, split evenly among
// the symmetries: the rounds that go on from its best formula need the most.
constexpr double SymmetricStartShare = 0.3;

// The rounds, taken in turn, as no single setting suits every 选/中/保: annealing that
// cools from warm to cool (the default schedule), annealing held hot, the weighted
// search, and annealing held cool.
struct Round
{
    SearchMethod method;
    double startTemperature, endTemperature; // annealing only
};
constexpr Round Rounds[] = {
    {SearchMethod::Annealing, 0.6, 0.08},
    {SearchMethod::Annealing, 0.85, 0.85},
    {SearchMethod::Weighted, 0, 0},
    {SearchMethod::Annealing, 0.35, 0.35},
};

// The first rounds get a quarter of the budget each, so that every kind of round has its
// turn; from then on a round takes all that is left.
constexpr int QuarterRounds = 3;
constexpr double Quarter = 0.25;

// Each round's seed lies this far (a prime) from the last, so no two rounds make the
// same random choices.
constexpr std::uint64_t RoundSeedStride = 7919;

// Cyclic permutations of 1..v whose symmetric formulas come close to the best known
// sizes for many figures: one long cycle, one with a number fixed, two and three equal
// cycles (the numbers left over stay fixed).
std::vector<std::vector<int>> startingSymmetries(int v)
{
    std::vector<std::vector<int>> out;
    for (const int parts : {1, 1, 2, 3}) {
        const int length = parts == 1 && !out.empty() ? v - 1 : v / parts;
        std::vector<int> perm(static_cast<std::size_t>(v));
        for (int x = 0; x < v; ++x)
            perm[static_cast<std::size_t>(x)] = x < length * parts ? x / length * length + (x + 1) % length : x;
        out.push_back(perm);
    }
    return out;
}

// The default generation: for larger 选 a short look at formulas kept by a few cyclic
// permutations, then rounds of differently tuned searches, each going on from the best
// formula so far.
GenerateResult generateInRounds(const GenerateRequest &request, const SearchTuning &tuning)
{
    const auto begin = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
    const int leastPossible = searchFloor(request);
    GenerateResult best;
    std::uint64_t moves = 0;
    std::string error;
    // Runs one search, keeps its formula when it is the smallest so far; false when the
    // whole generation is over (cancelled, target reached, refused).
    auto runStage = [&](GenerateRequest stage, const auto &search) {
        const double offset = elapsed();
        const int bestSoFar = best.found ? static_cast<int>(best.size()) : 0;
        // the caller sees one generation: its time, and the best formula of all stages
        stage.onProgress = [&](const GenerateProgress &p) {
            GenerateProgress q = p;
            q.elapsedSeconds += offset;
            if (bestSoFar > 0 && (q.bestSize == 0 || q.bestSize > bestSoFar))
                q.bestSize = bestSoFar;
            if (request.onProgress)
                request.onProgress(q);
        };
        GenerateResult res = search(stage);
        if (!res.error.empty()) {
            error = res.error;
            return false;
        }
        moves += res.moves;
        if (res.found && (!best.found || res.size() < best.size())) {
            best.found = true;
            best.design = std::move(res.design);
            best.blocks = std::move(res.blocks);
            best.secondsToBest = offset + res.secondsToBest;
        }
        if (res.cancelled) {
            best.cancelled = true;
            return false;
        }
        const int size = best.found ? static_cast<int>(best.size()) : 0;
        return !(best.found && (size <= leastPossible || (request.targetSize > 0 && size <= request.targetSize)));
    };

    // For larger 选 the small formulas often have symmetry: a short look at formulas kept
    // by a few cyclic permutations gives the annealing a far better start.
    bool goOn = true;
    if (request.xuan >= SymmetricStartFromXuan && request.start.empty() && request.startBlocks.empty()) {
        const auto symmetries = startingSymmetries(request.xuan);
        // searches side by side share what they find, so each looks at its own symmetries
        const auto count = static_cast<std::size_t>(std::max(1, request.searchCount));
        const auto first = static_cast<std::size_t>(std::max(0, request.searchIndex)) % count;
        for (std::size_t g = first; g < symmetries.size() && goOn; g += count) {
            GenerateRequest stage = request;
            stage.seconds = std::min(request.seconds - elapsed(),
                request.seconds * SymmetricStartShare / static_cast<double>(symmetries.size()));
            goOn = runStage(stage, [&](const GenerateRequest &r) { return generateSymmetric(r, {symmetries[g]}); });
        }
    }
    for (int r = 0; goOn; ++r) {
        const double left = request.seconds - elapsed();
        if (left <= 0 && (r > 0 || best.found))
            break;
        const Round &round = Rounds[static_cast<std::size_t>(r + std::max(0, request.firstRound)) % std::size(Rounds)];
        SearchTuning roundTuning = tuning;
        roundTuning.method = round.method;
        if (round.method == SearchMethod::Annealing) {
            roundTuning.startTemperature = round.startTemperature;
            roundTuning.endTemperature = round.endTemperature;
        }
        GenerateRequest stage = request;
        stage.seed = request.seed + static_cast<std::uint64_t>(r) * RoundSeedStride;
        stage.seconds = r < QuarterRounds ? std::min(left, request.seconds * Quarter) : left;
        if (best.found) {
            stage.start = best.design.rows;
            stage.startBlocks = best.blocks;
        }
        goOn = runStage(stage, [&](const GenerateRequest &s) { return generateByAnnealing(s, roundTuning); });
        if (r >= QuarterRounds && elapsed() >= request.seconds)
            break;
    }
    if (!error.empty()) {
        GenerateResult refused;
        refused.error = error;
        return refused;
    }
    best.seconds = elapsed();
    best.moves = moves;
    return best;
}

} // namespace

int searchThreads(int threads)
{
    if (threads > 0)
        return threads;
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

namespace {

// 保 6 leaves no choice: every draw of six numbers must itself be a ticket. Built at once
// rather than searched (选33: 1,107,568 tickets), and checked as every result is. The same
// for a cover with 中 = 保 = block: every block-set.
GenerateResult everyTicket(const GenerateRequest &request)
{
    const auto begin = Clock::now();
    GenerateResult result;
    const int v = request.xuan;
    std::vector<search::Mask> tickets;
    tickets.reserve(static_cast<std::size_t>(binom(v, request.block)));
    // the block-subsets of 0..v-1 by the next-combination rule on masks
    const search::Mask end = search::Mask {1} << v;
    for (search::Mask d = (search::Mask {1} << request.block) - 1; d < end;) {
        tickets.push_back(d);
        const search::Mask low = d & (~d + 1);
        const search::Mask ripple = d + low;
        d = ripple | (((d ^ ripple) >> 2) / low);
    }
    search::SearchRun run(request);
    if (run.cancelled()) {
        result.cancelled = true;
        return result;
    }
    run.finish(result, tickets);
    result.cancelled = run.cancelled(); // a stop while it was checked: said so, the formula kept
    if (result.found) {
        result.secondsToBest = std::chrono::duration<double>(Clock::now() - begin).count();
        GenerateProgress p;
        p.bestSize = p.workingSize = static_cast<int>(tickets.size());
        p.elapsedSeconds = result.secondsToBest;
        if (request.onProgress)
            request.onProgress(p);
        if (request.block != game::TicketSize && request.onImprovedBlocks)
            request.onImprovedBlocks(result.blocks);
        else if (request.block == game::TicketSize && request.onImproved)
            request.onImproved(result.design);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return result;
}

} // namespace

GenerateResult generate(const GenerateRequest &request, const SearchTuning &tuning)
{
    const bool sixes = request.block == game::TicketSize;
    const bool usable = requestError(request).empty();
    if (usable && request.bao == request.block && request.zhong == request.block && tuning.group.empty()
        && request.start.empty() && request.startBlocks.empty())
        return everyTicket(request);
    if (sixes && searchThreads(request.threads) > 1 && usable)
        return generateInParallel(request, tuning);
    if (!tuning.group.empty() && !request.conditional())
        return generateSymmetric(request, tuning.group);
    if (tuning.method == SearchMethod::Auto && usable)
        return generateInRounds(request, tuning);
    return generateByAnnealing(request, tuning);
}

} // namespace wheel
