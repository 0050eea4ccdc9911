/*
 * Checks the figures behind the trend grid without any window. twentyDraws builds a short history
 * whose hits are easy to count, TrendTable::compute turns it into rows, cells and statistics for a
 * span, and columnText flattens one column so that it can be compared with a hand-written line.
 * The history goes in newest first, while the rows come out oldest first.
 */
#include "history/TrendTable.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Twenty draws, oldest first, counted by hand below: red 01 comes in draws 3, 4, 5, 10 and
// 20; red 02 in every draw; red 14 whenever red 01 does not; red 33 never; blue 16 in draws
// 1 and 20; blue 01 in draws 18 and 19.
QList<StoredDraw> twentyDraws()
{
    const int blues[] = {16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 3, 1, 1, 16};
    QList<StoredDraw> newestFirst;
    for (int i = 1; i <= 20; ++i) {
        const bool one = i == 3 || i == 4 || i == 5 || i == 10 || i == 20;
        StoredDraw d;
        d.issue = 2024000 + i;
        d.date = QStringLiteral("2024-02-%1").arg(i, 2, 10, QLatin1Char('0'));
        d.draw.reds = one ? std::array {1, 2, 10, 11, 12, 13} : std::array {2, 10, 11, 12, 13, 14};
        d.draw.blue = blues[i - 1];
        // The loop runs from the oldest draw to the newest, so prepending yields the newest-first
        // order that compute is given.
        newestFirst.prepend(d);
    }
    return newestFirst;
}

// A column as the grid shows it, oldest first: "*" a hit, else the 遗漏.
QString columnText(const TrendTable::Table &table, int column)
{
    QStringList cells;
    for (int row = 0; row < table.rows.size(); ++row) {
        const int v = table.at(row, column);
        cells << (v == TrendTable::Hit ? QStringLiteral("*") : QString::number(v));
    }
    return cells.join(QLatin1Char(' '));
}

TEST(TrendTableTest, CellsAndStatisticsMatchTheHandCountedHistory)
{
    struct Case
    {
        const char *name;
        bool blue;
        int number;
        // The span in draws; 0 takes the whole history, as does a number larger than the history.
        int last;
        const char *cells;
        // The expected meanGap is the misses shown divided by the hits plus one, rounded down: red
        // 01 over all draws has 2 + 4 + 9 = 15 misses and 5 hits, and 15 / 6 gives 2. longestGap
        // is the largest cell value, so it includes misses from before the span: red 33 over the
        // last 5 has a meanGap of 5 but a longestGap of 20.
        TrendTable::NumberStatistics figures; // count, meanGap, longestGap, longestRun
    };
    const Case cases[] = {
        {"red 01 over all draws", false, 1, 0, "1 2 * * * 1 2 3 4 * 1 2 3 4 5 6 7 8 9 *", {5, 2, 9, 3}},
        {"red 01 over the last 10: the misses before the span count", false, 1, 10, "1 2 3 4 5 6 7 8 9 *",
            {1, 4, 9, 1}},
        {"red 02 in every draw", false, 2, 0, "* * * * * * * * * * * * * * * * * * * *", {20, 0, 0, 20}},
        {"red 14, nine in a row", false, 14, 0, "* * 1 2 3 * * * * 1 * * * * * * * * * 1", {15, 0, 3, 9}},
        {"red 14 over the last 10", false, 14, 10, "* * * * * * * * * 1", {9, 0, 1, 9}},
        {"red 33 never drawn counts from the first stored draw", false, 33, 0,
            "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", {0, 20, 20, 0}},
        {"red 33 over the last 5", false, 33, 5, "16 17 18 19 20", {0, 5, 20, 0}},
        {"blue 16 at both ends", true, 16, 0, "* 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 *", {2, 6, 18, 1}},
        {"blue 16 over the last 5", true, 16, 5, "15 16 17 18 *", {1, 2, 18, 1}},
        {"blue 01 twice in a row", true, 1, 0, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 * * 1", {2, 6, 17, 2}},
        {"blue 01 over the last 3", true, 1, 3, "* * 1", {2, 0, 1, 2}},
        {"a span longer than the history shows it all", true, 1, 50, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 * * 1",
            {2, 6, 17, 2}},
    };
    const QList<StoredDraw> draws = twentyDraws();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TrendTable::Table table = TrendTable::compute(draws, c.last);
        // Blues sit after the reds, so blue 16 is RedColumns + 15. The two assertions below map
        // the column back, so a wrong layout stops the test before any cell is compared.
        const int column = c.blue ? TrendTable::RedColumns + c.number - 1 : c.number - 1;
        ASSERT_EQ(TrendTable::numberOf(column), c.number);
        ASSERT_EQ(TrendTable::isBlue(column), c.blue);
        EXPECT_EQ(columnText(table, column), QString::fromUtf8(c.cells));
        EXPECT_EQ(table.statistics.at(std::size_t(column)), c.figures);
    }
}

TEST(TrendTableTest, RowsAreTheSpanOldestFirst)
{
    const TrendTable::Table table = TrendTable::compute(twentyDraws(), 3);
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows.at(0).issue, 2024018);
    EXPECT_EQ(table.rows.at(2).issue, 2024020);
    // The cells form one flat store with a full set of columns for each row.
    EXPECT_EQ(table.cells.size(), std::size_t(3 * TrendTable::Columns));
}

// With no draws there is nothing to count or divide, so every column must keep its default
// statistics.
TEST(TrendTableTest, AnEmptyHistoryHasNoRowsAndNoFigures)
{
    const TrendTable::Table table = TrendTable::compute({}, 30);
    EXPECT_TRUE(table.rows.isEmpty());
    EXPECT_TRUE(table.cells.empty());
    for (const TrendTable::NumberStatistics &s : table.statistics)
        EXPECT_EQ(s, TrendTable::NumberStatistics {});
}

} // namespace
