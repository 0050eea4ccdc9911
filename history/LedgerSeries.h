#pragma once

#include "history/SavedBets.h"

#include <QList>

#include <optional>

// The ledger's span and its balance over time, as plain values for the ledger window's
// table and chart.
namespace LedgerSeries {

// Draw numbers fromIssue to toIssue, both included.
struct Span
{
    qint64 fromIssue = 0;
    qint64 toIssue = 0;
    bool operator==(const Span &) const = default;
};

// The numbers of the draws that settled some bet, ascending, each once.
QList<qint64> settledIssues(const QList<SavedBets::Settlement> &settlements);

// The span of the newest count settled draws (every one when count is 0 or more than there
// are); nothing when no draw is settled.
std::optional<Span> newest(const QList<qint64> &settledIssues, int count);

// One settled draw of the span: what the bets for it cost and won, and the balance of the
// span up to and including it.
struct Point
{
    qint64 issue = 0;
    qint64 cost = 0; // yuan, of every bet for the draw
    qint64 fixedWinnings = 0;
    qint64 balance = 0; // the fixed winnings less the cost of the span's draws up to this one
    bool operator==(const Point &) const = default;
};

// One point per settled draw of the span, by draw number, in whatever order the settlements
// come. The last point's balance is the span's ledger total balance. Throws LotteryError
// rather than let a sum wrap.
QList<Point> balance(const QList<SavedBets::Settlement> &settlements, const Span &span);

} // namespace LedgerSeries
