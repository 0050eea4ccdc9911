#pragma once

#include "history/DrawImport.h"
#include "wheel/Game.h"

#include <QList>

#include <array>
#include <vector>

// The 走势图 of the stored draws: one row a draw, oldest first, one column a number (the
// 33 reds, then the 16 blues). A cell holds a hit, or the 遗漏: the draws since the number
// last came, this draw counted (1 in the draw after a hit). The draws before the first
// stored one are unknown, so a number that has not come yet in the history counts its 遗漏
// from the first stored draw: 1 in that draw, as if it had come just before. The 遗漏 of a
// shown row is always counted over the whole history, also where the span shows only the
// last draws.
namespace TrendTable {

constexpr int RedColumns = game::MaxRed;
constexpr int BlueColumns = game::MaxBlue;
constexpr int Columns = RedColumns + BlueColumns;
// What a cell holds for a hit; any other value is the 遗漏.
constexpr int Hit = 0;

// The figures of a number over the shown span.
struct NumberStatistics
{
    int count = 0; // 出现次数: the draws of the span it came in
    // 平均遗漏: the draws of the span it missed, shared among the runs of misses its hits
    // cut the span into (count + 1 of them, empty ones included), rounded down.
    int meanGap = 0;
    // 最大遗漏: the largest 遗漏 a cell of the span shows; a run of misses that began before
    // the span counts whole.
    int longestGap = 0;
    int longestRun = 0; // 最大连出: the most draws in a row of the span it came in

    bool operator==(const NumberStatistics &) const = default;
};

struct Table
{
    QList<StoredDraw> rows; // the draws of the span, oldest first
    std::vector<int> cells; // rows × Columns, row by row: Hit or the 遗漏
    std::array<NumberStatistics, Columns> statistics {};

    int at(int row, int column) const { return cells[std::size_t(row) * Columns + std::size_t(column)]; }
};

// The number a column stands for (1 to 33 for the reds, 1 to 16 for the blues).
constexpr bool isBlue(int column)
{
    return column >= RedColumns;
}
constexpr int numberOf(int column)
{
    return isBlue(column) ? column - RedColumns + 1 : column + 1;
}

// newestFirst: the history, newest draw first (as DrawStore::loadAll gives it). last: the
// newest draws to show, 0 or more than there are for all of them.
Table compute(const QList<StoredDraw> &newestFirst, int last);

} // namespace TrendTable
