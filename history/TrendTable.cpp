/*
 * Builds the grid in one pass from the oldest stored draw to the newest, carrying two counters per
 * column. The gap counter runs over the whole history, while cells, rows and statistics are filled
 * only from the first shown draw on.
 */
#include "history/TrendTable.h"

#include <algorithm>

namespace TrendTable {

Table compute(const QList<StoredDraw> &newestFirst, int last)
{
    const int total = int(newestFirst.size());
    const int shown = last > 0 && last < total ? last : total;
    const int first = total - shown; // the first shown row, counted from the oldest draw
    Table table;
    table.rows.reserve(shown);
    table.cells.resize(std::size_t(shown) * Columns);

    std::array<int, Columns> gap {}; // the 遗漏 so far; 0 right after a hit
    std::array<int, Columns> run {}; // hits in a row within the span
    for (int i = 0; i < total; ++i) {
        // The input is newest first, so the index is mirrored: with 100 draws and last 30, first
        // is 70, and i = 70 reads newestFirst.at(29).
        const StoredDraw &d = newestFirst.at(total - 1 - i);
        std::array<bool, Columns> hit {};
        for (int r : d.draw.reds)
            if (r >= 1 && r <= game::MaxRed)
                hit[std::size_t(r - 1)] = true;
        if (d.draw.blue >= 1 && d.draw.blue <= game::MaxBlue)
            hit[std::size_t(RedColumns + d.draw.blue - 1)] = true;
        const bool inSpan = i >= first;
        for (int c = 0; c < Columns; ++c) {
            const auto k = std::size_t(c);
            gap[k] = hit[k] ? 0 : gap[k] + 1;
            // Skipping here keeps run at 0 until the span begins, whereas gap has already counted
            // this draw.
            if (!inSpan)
                continue;
            NumberStatistics &s = table.statistics[k];
            table.cells[std::size_t(i - first) * Columns + k] = hit[k] ? Hit : gap[k];
            if (hit[k]) {
                ++s.count;
                s.longestRun = std::max(s.longestRun, ++run[k]);
            } else {
                run[k] = 0;
                s.longestGap = std::max(s.longestGap, gap[k]);
            }
        }
        if (inSpan)
            table.rows << d;
    }
    // Ten shown draws with 3 hits leave 7 misses over 4 runs, so 1; the + 1 also keeps the divisor
    // above zero.
    for (NumberStatistics &s : table.statistics)
        s.meanGap = (shown - s.count) / (s.count + 1);
    return table;
}

} // namespace TrendTable
