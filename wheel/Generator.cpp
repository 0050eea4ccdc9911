#include "Generator.h"

#include "AnnealingSearch.h"
#include "Combinatorics.h"
#include "Figures.h"
#include "SymmetricSearch.h"

#include <algorithm>
#include <chrono>

namespace wheel {

std::string generateParameterError(int xuan, int zhong, int bao)
{
    return describeFiguresProblem(figuresProblem(xuan, zhong, bao), xuan, zhong, bao);
}

int ticketLowerBound(int xuan, int zhong, int bao)
{
    if (figuresProblem(xuan, zhong, bao) != FiguresProblem::None)
        return 0;
    const int v = xuan, m = zhong, t = bao, k = kTicketSize;
    auto ceilDiv = [](std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; };
    std::uint64_t bound = 1;
    // counting: one ticket meets sum over j >= t of C(6, j) C(v-6, m-j) draws in t or
    // more numbers, and every one of the C(v, m) draws needs a ticket meeting it so
    std::uint64_t perTicket = 0;
    for (int j = t; j <= std::min(m, k); ++j)
        perTicket += binom(k, j) * binom(v - k, m - j);
    bound = std::max(bound, ceilDiv(binom(v, m), perTicket));
    if (m == t) {
        // the tickets cover every t-set: ceil(v/6 ceil((v-1)/5 ... ceil((v-t+1)/(7-t)))),
        // as the tickets through one number, without it, cover the (t-1)-sets of the rest
        std::uint64_t s = 1;
        for (int i = t - 1; i >= 0; --i)
            s = ceilDiv(static_cast<std::uint64_t>(v - i) * s, static_cast<std::uint64_t>(k - i));
        bound = std::max(bound, s);
    }
    if (t == 1) // the numbers on no ticket must be fewer than 中, or they alone make a missed draw
        bound = std::max(bound, ceilDiv(static_cast<std::uint64_t>(v - m + 1), k));
    return static_cast<int>(bound);
}

namespace {

using Clock = std::chrono::steady_clock;

// From this 选 on, generation starts with a look at symmetric formulas.
constexpr int kSymmetricStartFromXuan = 14;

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

// Rounds of differently tuned searches, each going on from the best formula so far:
// no single setting suits every 选/中/保.
GenerateResult generateInRounds(const GenerateRequest &request, const SearchTuning &tuning)
{
    struct Round
    {
        SearchMethod method;
        double t0, t1;
    };
    static constexpr Round rounds[] = {
        {SearchMethod::Annealing, 0.6, 0.08},
        {SearchMethod::Annealing, 0.85, 0.85},
        {SearchMethod::Weighted, 0, 0},
        {SearchMethod::Annealing, 0.35, 0.35},
    };
    const auto begin = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
    const int leastPossible = ticketLowerBound(request.xuan, request.zhong, request.bao);
    GenerateResult best;
    std::uint64_t moves = 0;
    std::string error;
    // Runs one search, keeps its formula when it is the smallest so far; false when the
    // whole generation is over (cancelled, target reached, refused).
    auto runStage = [&](GenerateRequest stage, const SearchTuning &stageTuning) {
        const double offset = elapsed();
        const int bestSoFar = best.found ? static_cast<int>(best.design.rows.size()) : 0;
        stage.onProgress = [&](const GenerateProgress &p) {
            GenerateProgress q = p;
            q.elapsedSeconds += offset;
            if (bestSoFar > 0 && (q.bestSize == 0 || q.bestSize > bestSoFar))
                q.bestSize = bestSoFar;
            if (request.onProgress)
                request.onProgress(q);
        };
        GenerateResult res = stageTuning.group.empty() ? generateByAnnealing(stage, stageTuning)
                                                       : generateSymmetric(stage, stageTuning.group);
        if (!res.error.empty()) {
            error = res.error;
            return false;
        }
        moves += res.moves;
        if (res.found && (!best.found || res.design.rows.size() < best.design.rows.size())) {
            best.found = true;
            best.design = std::move(res.design);
            best.secondsToBest = offset + res.secondsToBest;
        }
        if (res.cancelled) {
            best.cancelled = true;
            return false;
        }
        return !(best.found && (static_cast<int>(best.design.rows.size()) <= leastPossible
                                || (request.targetSize > 0 && static_cast<int>(best.design.rows.size()) <= request.targetSize)));
    };

    // For larger 选 the small formulas often have symmetry: a short look at formulas kept
    // by a few cyclic permutations gives the annealing a far better start.
    bool goOn = true;
    if (request.xuan >= kSymmetricStartFromXuan && request.start.empty()) {
        const auto groups = startingSymmetries(request.xuan);
        for (std::size_t g = 0; g < groups.size() && goOn; ++g) {
            GenerateRequest o = request;
            SearchTuning symmetric = tuning;
            symmetric.group = {groups[g]};
            o.seconds = std::min(request.seconds - elapsed(), request.seconds * 0.3 / static_cast<double>(groups.size()));
            goOn = runStage(o, symmetric);
        }
    }
    for (int r = 0; goOn; ++r) {
        const double left = request.seconds - elapsed();
        if (left <= 0 && (r > 0 || best.found))
            break;
        const Round &round = rounds[r % std::size(rounds)];
        GenerateRequest o = request;
        SearchTuning roundTuning = tuning;
        roundTuning.method = round.method;
        if (round.method == SearchMethod::Annealing) {
            roundTuning.startTemperature = round.t0;
            roundTuning.endTemperature = round.t1;
        }
        o.seed = request.seed + static_cast<std::uint64_t>(r) * 7919;
        // a quarter of the whole budget per round in the first pass, then what is left
        o.seconds = r < 3 ? std::min(left, request.seconds / 4) : left;
        if (best.found)
            o.start = best.design.rows;
        goOn = runStage(o, roundTuning);
        if (r >= 3 && elapsed() >= request.seconds)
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

GenerateResult generate(const GenerateRequest &request, const SearchTuning &tuning)
{
    if (!tuning.group.empty())
        return generateSymmetric(request, tuning.group);
    if (tuning.method == SearchMethod::Auto && figuresProblem(request.xuan, request.zhong, request.bao) == FiguresProblem::None)
        return generateInRounds(request, tuning);
    return generateByAnnealing(request, tuning);
}

} // namespace wheel
