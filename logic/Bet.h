#pragma once

#include "logic/Computation.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a player buys: red tickets, each played once with every blue number chosen. The red
// tickets come from a computation (a wheel, or a wheel over the 拖码 beside the bankers);
// the bankers (胆码) stand in every ticket.
struct Bet
{
    QList<Ticket> tickets;
    QList<int> bankers; // ascending; part of every ticket
    QList<int> blues; // ascending, distinct, 1 to 16

    // Tickets × blues: with no blue chosen nothing is played yet.
    qint64 plays() const;
    qint64 price() const; // yuan

    // The bet of a computation's tickets with blues (given in any order; repeats and numbers
    // outside 1 to 16 are left out).
    static Bet of(const Computation &computation, const QList<int> &blues);
};

// The other ways to play the same reds, for the comparison with the wheel.
namespace BetCounts {

// 复式: every six of the chosen reds. chosen from 6 to 33; 0 otherwise.
qint64 fullTickets(int chosen);
// 胆拖: the bankers with every 6 − bankers of the others (拖码). bankers from 1 to 5 and at
// least 6 of the chosen reds in all; 0 otherwise.
qint64 bankerTickets(int chosen, int bankers);
// What the full 胆拖 of so many bankers guarantees: "胆码全中且拖码中 m' 个时，至少一注中 6 个红球".
QString bankerGuarantee(int bankers);

// One way to play the chosen reds with the blues: its name, 注数, 金额 and what it
// guarantees, as the comparison table shows it.
struct Way
{
    QString name;
    qint64 plays = 0;
    qint64 price = 0; // yuan
    QString guarantee;
};

// 复式 (every six of the chosen reds) beside the computation's wheel and, with 1 to 5
// bankers, the full 胆拖; each played with blueCount blues (at least one is counted, so that
// a comparison shows before a blue is chosen).
QList<Way> ways(const Computation &computation, int blueCount, int bankerCount = 0);

} // namespace BetCounts

// The bet as lottery counters and apps take it: one play a line, "01 02 03 04 05 06+07",
// the reds of each ticket ascending, ticket by ticket and each ticket's blues ascending.
namespace BetText {

// The lines, each ending with CR LF; empty with no blue.
QString playLines(const Bet &bet);
// playLines as an export file holds it (UTF-8 with a byte-order mark).
QByteArray playFile(const Bet &bet);

} // namespace BetText
