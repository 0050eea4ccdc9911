/*
 * Decides whether the figures of a formula or a cover can be used, and puts the first broken rule
 * into words. For formulas the decision is an enum value that a separate function turns into text,
 * while for covers the text itself is the answer. The order of the tests matters, since later ones
 * rely on the ranges settled by earlier ones.
 */
#include "wheel/Figures.h"

#include "wheel/Combinatorics.h"
#include "wheel/Game.h"

namespace wheel {

namespace {

// 选 takes at least the six numbers of one ticket; 中 is at most that many, as a draw is
// judged by the six numbers of a ticket.
constexpr int MinXuan = game::TicketSize;
constexpr int MaxZhong = game::TicketSize;
// Stops the build if the limits are ever changed so that a 中 could exceed a 选, as figuresProblem
// has no test for that.
static_assert(MaxZhong <= MinXuan, "a 中 within its range must never exceed a 选 within its range");

} // namespace

FiguresProblem figuresProblem(int xuan, int zhong, int bao)
{
    if (xuan < MinXuan || xuan > game::MaxRed)
        return FiguresProblem::XuanOutOfRange;
    if (zhong < 1 || zhong > MaxZhong)
        return FiguresProblem::ZhongOutOfRange;
    if (bao < 1)
        return FiguresProblem::BaoBelowOne;
    // 中 is known to be 1 to 6 here, so this also keeps 保 within 6.
    if (bao > zhong)
        return FiguresProblem::BaoAboveZhong;
    return FiguresProblem::None;
}

FiguresProblem formulaProblem(int xuan, int zhong, int bao, std::size_t rows)
{
    const FiguresProblem problem = figuresProblem(xuan, zhong, bao);
    // Bad figures win over missing rows: 选 5 without rows gives XuanOutOfRange, not NoRows.
    if (problem == FiguresProblem::None && rows == 0)
        return FiguresProblem::NoRows;
    return problem;
}

std::string describeFiguresProblem(FiguresProblem problem, int xuan, int zhong, int bao)
{
    switch (problem) {
    case FiguresProblem::None:
        return {};
    case FiguresProblem::XuanOutOfRange:
        return "选 must be from " + std::to_string(MinXuan) + " to " + std::to_string(game::MaxRed) + ", not "
            + std::to_string(xuan);
    case FiguresProblem::ZhongOutOfRange:
        return "中 must be from 1 to " + std::to_string(MaxZhong) + ", not " + std::to_string(zhong);
    case FiguresProblem::BaoBelowOne:
        return "保 must be at least 1, not " + std::to_string(bao);
    case FiguresProblem::BaoAboveZhong:
        return "保 (" + std::to_string(bao) + ") cannot exceed 中 (" + std::to_string(zhong) + ")";
    case FiguresProblem::NoRows:
        return "the formula has no rows";
    }
    return {};
}

std::string describeCoverProblem(int points, int block, int zhong, int bao)
{
    const auto n = [](int x) { return std::to_string(x); };
    // The block size comes first because the range of the points starts at block + 1.
    if (block < 1 || block > game::TicketSize)
        return "the block size must be from 1 to " + n(game::TicketSize) + ", not " + n(block);
    if (points <= block || points > game::MaxRed)
        return "the points must be from " + n(block + 1) + " to " + n(game::MaxRed) + ", not " + n(points);
    if (zhong < 1 || zhong > MaxZhong)
        return "中 must be from 1 to " + n(MaxZhong) + ", not " + n(zhong);
    // Unlike a formula, a cover can have fewer than six points, so this needs its own test: 4
    // points with blocks of 3 and 中5 stop here.
    if (zhong > points)
        return "中 (" + n(zhong) + ") cannot exceed the points (" + n(points) + ")";
    if (bao < 1)
        return "保 must be at least 1, not " + n(bao);
    if (bao > zhong)
        return "保 (" + n(bao) + ") cannot exceed 中 (" + n(zhong) + ")";
    // Not implied by the test before it: blocks of 3 with 中5保4 pass that one and fail here.
    if (bao > block)
        return "保 (" + n(bao) + ") cannot exceed the block size (" + n(block) + ")";
    return {};
}

} // namespace wheel
