#pragma once

#include "logic/Computation.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a player buys: red tickets, each played once with every blue number chosen. The red
// tickets come from the chosen reds by a wheel, by 复式 (every six of them) or by 胆拖 (the
// bankers, 胆码, in every ticket beside a wheel over the others, the 拖码). The bet keeps what
// it is and what it promises, so that the check after the draw and the replay judge exactly
// what was bought.
struct Bet
{
    enum class Kind { Wheel, Full, Banker }; // 旋转矩阵, 复式, 胆拖
    Kind kind = Kind::Wheel;
    QString title; // what the tickets are, e.g. "选10 中6保5 14注" or "胆拖 2 胆 8 拖 拖码中4保3"
    QList<int> chosen; // the reds the tickets are made of, ascending
    QList<int> bankers; // ascending, among chosen; part of every ticket
    // The promise: when every banker is drawn and at least zhong of the chosen reds (bankers
    // included), some ticket holds at least bao of the drawn reds. 0 and 0: no promise.
    int zhong = 0;
    int bao = 0;
    QList<Ticket> tickets;
    QList<int> blues; // ascending, distinct, 1 to 16

    // Tickets × blues: with no blue chosen nothing is played yet.
    qint64 plays() const;
    qint64 price() const; // yuan

    // The bet of a computation's tickets with blues (given in any order; repeats and numbers
    // outside 1 to 16 are left out), promising the formula's 中/保.
    static Bet of(const Computation &computation, const QList<int> &blues);
    // The blues as a bet keeps them: ascending, distinct, within 1 to 16.
    static QList<int> bluesOf(const QList<int> &blues);
};

// 复式: every six of the chosen reds, a ticket each, in colex order.
namespace FullBet {

// The most tickets a 复式 is listed with (C(22, 6) = 74,613 fits; C(23, 6) = 100,947 does not):
// beyond it the count and price are shown, but the plays are not made.
inline constexpr qint64 MaxTickets = 100000;

// The 复式 bet of chosen (any order, repeats once) with blues; nothing with fewer than six
// reds, more than 33, or more than MaxTickets tickets.
std::optional<Bet> of(const QList<int> &chosen, const QList<int> &blues);

} // namespace FullBet

// The other ways to play the same reds, for the comparison with the wheel.
namespace BetCounts {

// 复式: every six of the chosen reds. chosen from 6 to 33; 0 otherwise.
qint64 fullTickets(int chosen);
// 胆拖: the bankers with every 6 − bankers of the others (拖码). bankers from 1 to 5 and at
// least 6 of the chosen reds in all; 0 otherwise.
qint64 bankerTickets(int chosen, int bankers);
// What the full 胆拖 of so many bankers guarantees: "胆码全中且拖码中 m' 个时，至少一注中 6 个红球".
QString bankerGuarantee(int bankers);
// What a 胆拖 guarantees whose wheel over the 拖码 is 中tuoZhong保tuoBao:
// "胆码全中且拖码中 tuoZhong 个时，至少一注中 bankers + tuoBao 个红球".
QString bankerGuarantee(int bankers, int tuoZhong, int tuoBao);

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

// The rows of that comparison one by one, each with blueCount blues counted as ways() does:
// 复式 of so many chosen reds (counted, not made), and a bet's own row: a wheel's, a 胆拖's
// (with its guarantee over the 拖码) or a 复式's.
Way fullWay(int chosen, int blueCount);
Way wayOf(const Bet &bet, int blueCount);

} // namespace BetCounts

// The bet as lottery counters and apps take it: one play a line, "01 02 03 04 05 06+07",
// the reds of each ticket ascending, ticket by ticket and each ticket's blues ascending.
namespace BetText {

// The lines, each ending with CR LF; empty with no blue.
QString playLines(const Bet &bet);
// playLines as an export file holds it (UTF-8 with a byte-order mark).
QByteArray playFile(const Bet &bet);

} // namespace BetText
