#pragma once

#include "drawcheck/Draw.h"
#include "drawcheck/DrawCheck.h"
#include "drawcheck/PrizeRules.h"
#include "logic/Bet.h"
#include "logic/Computation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// The words, figures and text layout of a check of a computation's tickets against a draw:
// what the draw-check window shows, copies and exports.
namespace DrawCheckText {

// One ticket played with one blue (or with none).
struct Play
{
    int number = 0; // the ticket's place in the result grid, from 1
    std::array<int, 6> reds {}; // ascending
    int redHits = 0;
    int blue = 0; // 0 when no blue is played
    bool blueHit = false;
    const PrizeRule *rule = nullptr; // the level won, or nullptr
};

// A check of a bet's tickets against a draw with its blues. Plays are numbered ticket by
// ticket, each ticket's blues in the order given; with no blue played there is one play
// per ticket, winning nothing.
class Outcome
{
public:
    // prizes must not be null. Throws LotteryError rather than let a sum wrap
    // (PrizeRules::sum).
    Outcome(Bet bet, const Draw &draw, std::shared_ptr<const PrizeTable> prizes);
    // The computation's tickets played with blues, promising the formula's 中/保.
    Outcome(
        const Computation &computation, const Draw &draw, QList<int> blues, std::shared_ptr<const PrizeTable> prizes);

    const Bet &bet() const { return m_bet; }
    // The bet's tickets as red masks, in its order.
    const QList<DrawCheck::TicketMask> &tickets() const { return m_tickets; }
    const Draw &draw() const { return m_draw; }
    const QList<int> &blues() const { return m_bet.blues; }
    const PrizeTable &prizes() const { return *m_prizes; }
    const DrawCheck::Summary &summary() const { return m_summary; }
    const DrawCheck::Guarantee &guarantee() const { return m_guarantee; }

    qsizetype playCount() const;
    // Play i, 0 <= i < playCount(); its rule lives as long as this outcome's prize table.
    Play play(qsizetype i) const;
    // The plays that win a level, ascending.
    const QList<int> &winningPlays() const { return m_winning; }

private:
    Bet m_bet;
    QList<DrawCheck::TicketMask> m_tickets;
    Draw m_draw;
    std::shared_ptr<const PrizeTable> m_prizes;
    DrawCheck::Summary m_summary;
    DrawCheck::Guarantee m_guarantee;
    QList<int> m_winning;
};

// The columns of the play table: 注数, 红球1 .. 红球6, 蓝球, 红球命中, 蓝球命中, 奖级.
enum PlayColumn {
    NumberColumn = 0,
    FirstRedColumn = 1,
    BlueColumn = 7,
    RedHitsColumn = 8,
    BlueHitColumn = 9,
    LevelColumn = 10,
    PlayColumnCount = 11
};
const QStringList &playHeaders();
QString playCell(const Play &play, int column);
// Whether the cell shows a drawn number: such numbers are drawn in red.
bool isDrawnNumber(const Play &play, const Draw &draw, int column);

// "03 08 12 17 21 25"
QString numbersText(const QList<int> &numbers);

// What the formula 中m保t promised on this draw and whether the best ticket kept it;
// empty without tickets.
QString guaranteeStatement(const Outcome &outcome);

// The money: cost, fixed winnings and balance; or, with no blue played, that only the
// red hits are counted.
QString moneyStatement(const Outcome &outcome);

// The summary by level: a header row, one row per level of the prize table (its name,
// its conditions "5+0、4+1", the plays won, the prize of one play, the prize of all) and a
// total row. Empty with no blue played. A level that won nothing shows "0 元" as its prize,
// floating or not (PrizeRules::levelTotalText).
QList<QStringList> levelRows(const Outcome &outcome);

// The whole check as text: the draw, the formula and the numbers played ("开奖号码：…"),
// the statements, the summary by level and the plays (only the winning ones when
// onlyWinning); every line ends with CR LF. The two tables are laid out in fixed-width
// columns, centred like the ticket export's, but counted in the columns of a fixed-width font
// (a Chinese character takes two) and two wider than the column's widest text, so that they
// line up and no two texts stand closer than two spaces.
QString reportText(const Outcome &outcome, bool onlyWinning);

// <folder>/双色球开奖核对yyyy-MM-dd_hh-mm-ss.txt, the separator as ExportText::fileName() puts it.
QString exportFileName(const QString &folder, const QDateTime &when);

// Why there is no computation to hand out: none made since the formula was picked, the one
// made is for other reds than those chosen now, or its formula repeats a number in a ticket.
enum class NoComputation { NotComputed, Outdated, RepeatedNumbers };
// What the draw check says then.
QString noComputationText(NoComputation why);

// The bet in one line, as the window heads it: what it is, its tickets, its bankers and
// the chosen reds, e.g. "选7 中6保5 7注（中6保5），共 7 注；所选红球：01 02 03 04 05 06 07".
QString betLine(const Bet &bet);

} // namespace DrawCheckText
