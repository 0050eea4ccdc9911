/*
 * Reduces the settlements to what the table and chart need: the distinct settled draw numbers, a
 * span picked from their end, and a running balance with one point per draw. The functions keep no
 * state. settledIssues must come first, as newest reads its list by position and relies on its
 * ascending order.
 */
#include "history/LedgerSeries.h"

#include "drawcheck/PrizeRules.h"

#include <QMap>

#include <algorithm>

namespace LedgerSeries {

QList<qint64> settledIssues(const QList<SavedBets::Settlement> &settlements)
{
    QList<qint64> issues;
    issues.reserve(settlements.size());
    for (const SavedBets::Settlement &s : settlements)
        issues << s.issue;
    std::sort(issues.begin(), issues.end());
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
    return issues;
}

std::optional<Span> newest(const QList<qint64> &settledIssues, int count)
{
    if (settledIssues.isEmpty())
        return std::nullopt;
    // With 30 settled draws and a count of 10, first is 20 and the span covers positions 20 to 29.
    const qsizetype first = count <= 0 || count >= settledIssues.size() ? 0 : settledIssues.size() - count;
    return Span {settledIssues.at(first), settledIssues.last()};
}

QList<Point> balance(const QList<SavedBets::Settlement> &settlements, const Span &span)
{
    QMap<qint64, Point> byIssue;
    for (const SavedBets::Settlement &s : settlements) {
        if (s.issue < span.fromIssue || s.issue > span.toIssue)
            continue;
        Point &p = byIssue[s.issue];
        p.issue = s.issue;
        p.cost = PrizeRules::sum(p.cost, s.cost);
        p.fixedWinnings = PrizeRules::sum(p.fixedWinnings, s.fixedWinnings);
    }
    QList<Point> points;
    points.reserve(byIssue.size());
    // Both sums are checked and never negative, so their difference cannot wrap.
    qint64 cost = 0;
    qint64 won = 0;
    // QMap iterates in ascending draw number, which makes the totals run forward in time: costs 4
    // and 2 with winnings 0 and 5 give balances -4 and -1.
    for (Point &p : byIssue) {
        cost = PrizeRules::sum(cost, p.cost);
        won = PrizeRules::sum(won, p.fixedWinnings);
        p.balance = won - cost;
        points << p;
    }
    return points;
}

} // namespace LedgerSeries
