#pragma once

#include "drawcheck/DrawCheck.h"
#include "history/WheelReplay.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words and figures of a wheel's replay over the draw history: what the replay page
// shows for every draw, for every prize level and in its summary. The formula comes as
// plain values (its title, its number of tickets, its 中m保t).
namespace ReplayText {

// The numbers ascending, two digits each, one space apart: "02 04 06 08 10 12".
QString numbersText(QList<int> numbers);

// A balance in yuan with its sign: "+214 元", "0 元", "-16 元".
QString signedYuan(qint64 yuan);

// The levels won on one draw, in the order given, a level won more than once with its
// plays: "一等奖 五等奖×2"; empty when nothing was won.
QString wonText(const QList<DrawCheck::LevelTally> &won);

// Whether the formula's promise held on a draw: "—" where nothing was promised (fewer than
// 中 of the drawn reds among the chosen), else "兑现" or "未兑现".
QString promiseText(const WheelReplay::DrawResult &draw);

// The texts of a draw's row, in the replay table's columns: 期号, 开奖号码, 所选开出,
// 最佳命中, 中奖 (wonText), 固定奖金 (empty when none), 保证 (promiseText).
QStringList drawRowTexts(const WheelReplay::DrawResult &draw);

// One row per level of the prize table: its name, the plays won, the prize of one play
// and the prize of all of them (PrizeRules::amountText, PrizeRules::levelTotalText).
// Throws like PrizeRules::levelTotalText.
QList<QStringList> levelRows(const WheelReplay::Result &result);

// The tip over a level's bar in the chart: "四等奖：3 注".
QString levelTip(const QString &level, qint64 plays);

// How many draws the promise 中zhong保bao applied to and whether it held on all of them;
// ends with its full stop.
QString promiseStatement(const WheelReplay::Result &result, int zhong, int bao);

// The cost, the fixed winnings and the balance, with the floating prizes counted but not
// added; without a full stop.
QString moneyStatement(const WheelReplay::Result &result);

// The whole summary of the replay of the formula title with ticketCount tickets and its
// 中zhong保bao, played with blue: the formula and the draws, the money, the promise, one
// line each.
QString summary(
    const WheelReplay::Result &result, const QString &title, qsizetype ticketCount, int zhong, int bao, int blue);

// A bet in one line: what it is, its tickets and blues, its bankers and chosen reds.
QString betText(const Bet &bet);

// The summary of the replay of a bet as it was bought: the bet and the draws, the money,
// the promise (with bankers, a 胆拖's), one line each.
QString summary(const WheelReplay::Result &result, const Bet &bet);

} // namespace ReplayText
