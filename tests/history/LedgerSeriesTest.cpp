/*
 * Checks how single settlements of bets become a running balance per draw, and how a span of the
 * newest settled draws is chosen. One shared list, deliberately unsorted and with several bets on
 * some draws, feeds both; the balance is also held against the total that SavedBets::ledger gives
 * for the same span. Sums too large for qint64 must end in a LotteryError.
 */
#include "history/LedgerSeries.h"
#include "db/Errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

SavedBets::Settlement settled(qint64 bet, qint64 issue, qint64 cost, qint64 fixed)
{
    SavedBets::Settlement s;
    s.bet = bet;
    s.issue = issue;
    s.cost = cost;
    s.fixedWinnings = fixed;
    return s;
}

// Three bets over five draws, the last in the next year, given out of order. By draw:
//   2026001  cost 10  won   0  balance  -10
//   2026002  cost 14  won 205  balance  181
//   2026003  cost 10  won   0  balance  171
//   2026004  cost 10  won  10  balance  171
//   2027001  cost  2  won   0  balance  169
const QList<SavedBets::Settlement> Settlements = {
    settled(2, 2026004, 4, 0),
    settled(1, 2026002, 10, 5),
    settled(3, 2027001, 2, 0),
    settled(1, 2026001, 10, 0),
    settled(2, 2026002, 4, 200),
    settled(1, 2026003, 10, 0),
    settled(3, 2026004, 6, 10),
};

TEST(LedgerSeriesTest, TheBalanceRunsOverTheSettledDrawsOfTheSpan)
{
    using P = LedgerSeries::Point;
    struct Case
    {
        const char *name;
        LedgerSeries::Span span;
        QList<P> points;
    };
    // Both ends of a span are inclusive and need not be settled draws themselves. Nothing is
    // carried in from before it: from 2026003 the balance starts at 0 - 10 = -10, not 171, and
    // 2026004 adds 10 - 10, leaving -10. A span that holds no settled draw, or runs backwards,
    // gives no points.
    const Case cases[] = {
        {"every draw", {2026001, 2027001},
            {{2026001, 10, 0, -10}, {2026002, 14, 205, 181}, {2026003, 10, 0, 171}, {2026004, 10, 10, 171},
                {2027001, 2, 0, 169}}},
        {"a span cut after the win starts again from nothing", {2026003, 2026004},
            {{2026003, 10, 0, -10}, {2026004, 10, 10, -10}}},
        {"one draw", {2026002, 2026002}, {{2026002, 14, 205, 191}}},
        {"ends between draws", {2025001, 2026150},
            {{2026001, 10, 0, -10}, {2026002, 14, 205, 181}, {2026003, 10, 0, 171}, {2026004, 10, 10, 171}}},
        {"no settled draw", {2026005, 2026999}, {}},
        {"reversed", {2026004, 2026001}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<P> points = LedgerSeries::balance(Settlements, c.span);
        EXPECT_EQ(points, c.points);
        // The chart ends where the ledger's total stands.
        const SavedBets::Ledger l = SavedBets::ledger({}, Settlements, c.span.fromIssue, c.span.toIssue);
        // Without points there is no last balance to read, and the ledger's total must then be 0.
        EXPECT_EQ(points.isEmpty() ? 0 : points.last().balance, l.total.balance());
    }
}

TEST(LedgerSeriesTest, TheNewestSpanCountsSettledDrawsNotDrawNumbers)
{
    // Seven settlements yield five issues: each draw appears once, in ascending order, however
    // many bets it settled.
    const QList<qint64> issues = LedgerSeries::settledIssues(Settlements);
    EXPECT_EQ(issues, (QList<qint64> {2026001, 2026002, 2026003, 2026004, 2027001}));
    struct Case
    {
        const char *name;
        int count;
        std::optional<LedgerSeries::Span> span;
    };
    // A count of 0 means all. Three back from 2027001 reaches 2026003, which subtracting from the
    // issue number could not find across the year's end.
    const Case cases[] = {
        {"more than there are", 10, LedgerSeries::Span {2026001, 2027001}},
        {"all", 0, LedgerSeries::Span {2026001, 2027001}},
        {"the newest three, over the year's end", 3, LedgerSeries::Span {2026003, 2027001}},
        {"the newest one", 1, LedgerSeries::Span {2027001, 2027001}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LedgerSeries::newest(issues, c.count), c.span);
    }
    // With nothing settled there is no span at all, rather than an empty one.
    EXPECT_FALSE(LedgerSeries::newest({}, 10));
}

TEST(LedgerSeriesTest, ABalanceBeyondTheRangeOfSumsThrowsRatherThanWraps)
{
    // This is 2^62, so two of them make 2^63, one more than qint64 can hold. Winnings reach it
    // inside a single draw, costs only across two; the costs must throw even though a balance of
    // -2^63 would itself still fit.
    const qint64 half = std::numeric_limits<qint64>::max() / 2 + 1;
    struct Case
    {
        const char *name;
        QList<SavedBets::Settlement> settlements;
    };
    const Case cases[] = {
        {"within one draw", {settled(1, 2026001, 0, half), settled(2, 2026001, 0, half)}},
        {"over two draws", {settled(1, 2026001, half, 0), settled(1, 2026002, half, 0)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LedgerSeries::balance(c.settlements, {2026001, 2026002}), LotteryError);
    }
}

} // namespace
