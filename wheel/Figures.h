#pragma once

#include <cstddef>
#include <string>

namespace wheel {

// Why the figures 选/中/保 of a formula (or its row count) cannot be used. The figures are
// looked at in this order and the first problem found is the one given.
enum class FiguresProblem {
    None,
    XuanOutOfRange, // 选 outside 6..33
    ZhongOutOfRange, // 中 outside 1..6
    BaoBelowOne, // 保 below 1
    BaoAboveZhong, // 保 above 中
    NoRows, // a formula to check has no rows
};

// The one rule for the figures a formula may have; the checker and the generator both
// go by it. They accept exactly the same figures: the checker walks every draw of up to
// six numbers and the searches keep a count for every draw of 中 numbers, and both
// manage that for any 选 up to 33. Only the checker needs rows (the searches build
// their own), so it asks formulaProblem.
//
// 中 is never above 选 once both are within their ranges (中 <= 6 <= 选), so that needs
// no rule of its own.
FiguresProblem figuresProblem(int xuan, int zhong, int bao);

// The figures as above, then the rows: a formula to check needs at least one.
FiguresProblem formulaProblem(int xuan, int zhong, int bao, std::size_t rows);

// The problem in English, as the checker's report and the command-line tools give it,
// e.g. "保 (5) cannot exceed 中 (4)"; empty for FiguresProblem::None.
std::string describeFiguresProblem(FiguresProblem problem, int xuan, int zhong, int bao);

// The rule for the figures of a cover (Cover.h) with blocks of `block` numbers out of
// `points`: 1 <= block <= 6, block < points <= 33, 1 <= bao <= zhong <= 6, bao <= block and
// zhong <= points. Empty when they hold, else the first one broken, in English.
std::string describeCoverProblem(int points, int block, int zhong, int bao);

} // namespace wheel
