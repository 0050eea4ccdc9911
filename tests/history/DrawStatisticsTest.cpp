#include "history/DrawStatistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four draws, newest first, with counts and gaps worked out by hand.
const QList<StoredDraw> History = {
    {2023004, {}, Draw {{1, 2, 3, 4, 5, 6}, 1}},
    {2023003, {}, Draw {{1, 7, 8, 9, 10, 11}, 2}},
    {2023002, {}, Draw {{1, 2, 12, 13, 14, 15}, 1}},
    {2023001, {}, Draw {{20, 21, 22, 23, 24, 25}, 3}},
};

TEST(DrawStatisticsTest, CountsWithinTheWindowAndGapsOverTheWholeHistory)
{
    struct Case
    {
        const char *name;
        int last;
        bool blue;
        int number;
        int count;
        int gap;
        bool seen;
    };
    const Case cases[] = {
        {"red in three draws", 0, false, 1, 3, 0, true},
        {"red in two", 0, false, 2, 2, 0, true},
        {"red once, one draw ago", 0, false, 7, 1, 1, true},
        {"red once, two draws ago", 0, false, 12, 1, 2, true},
        {"red in the oldest draw", 0, false, 20, 1, 3, true},
        {"red never drawn", 0, false, 33, 0, 4, false},
        {"blue twice", 0, true, 1, 2, 0, true},
        {"blue in the oldest", 0, true, 3, 1, 3, true},
        {"blue never", 0, true, 16, 0, 4, false},
        {"last two: counted twice", 2, false, 1, 2, 0, true},
        {"last two: older draws not counted, gap kept", 2, false, 12, 0, 2, true},
        {"last two: blue outside the window", 2, true, 3, 0, 3, true},
        {"more than there are: all", 100, false, 1, 3, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawStatistics::Figures f = DrawStatistics::compute(History, c.last);
        EXPECT_EQ(f.total, 4);
        EXPECT_EQ(f.window, c.last == 2 ? 2 : 4);
        const DrawStatistics::NumberFigures &n = c.blue ? f.blue.at(c.number) : f.red.at(c.number);
        EXPECT_EQ(n.count, c.count);
        EXPECT_EQ(n.gap, c.gap);
        EXPECT_EQ(n.seen, c.seen);
    }
}

TEST(DrawStatisticsTest, HottestAndColdestBreakTiesByGapThenNumber)
{
    const DrawStatistics::Figures all = DrawStatistics::compute(History, 0);
    const DrawStatistics::Figures lastTwo = DrawStatistics::compute(History, 2);
    struct Case
    {
        const char *name;
        const DrawStatistics::Figures &figures;
        bool hottest;
        int n;
        QList<int> reds;
    };
    const Case cases[] = {
        {"two hottest", all, true, 2, {1, 2}},
        // after 1 and 2, drawn once each: 3..6 came in the newest draw
        {"four hottest", all, true, 4, {1, 2, 3, 4}},
        // never drawn: 16..19 and 26..33, all four draws ago
        {"three coldest", all, false, 3, {16, 17, 18}},
        // none of 12..33 came in the last two draws; the never-drawn come before 20..25 and 12..15
        {"coldest of the last two", lastTwo, false, 8, {16, 17, 18, 19, 26, 27, 28, 29}},
        {"none", all, true, 0, {}},
        {"more than there are", all, true, 40, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> reds
            = c.hottest ? DrawStatistics::hottestReds(c.figures, c.n) : DrawStatistics::coldestReds(c.figures, c.n);
        if (c.n > 33) {
            EXPECT_EQ(reds.size(), 33);
            continue;
        }
        // As vectors: Qt 6.4 compares an empty list that holds memory with one that never did
        // by handing memcmp a null pointer, which the sanitized run reports.
        EXPECT_EQ(std::vector<int>(reds.cbegin(), reds.cend()), std::vector<int>(c.reds.cbegin(), c.reds.cend()));
    }
}

} // namespace
