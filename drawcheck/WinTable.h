#pragma once

#include "drawcheck/PrizeRules.h"
#include "logic/Bet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The honest table of a bet's wins, counted over every draw: what a draw's hits among the
// chosen reds guarantee and bring on average, and over all 17,721,088 draws the chance of
// each level and the expected return. A draw's red hits with any ticket depend only on which
// chosen reds it holds, so the draws are counted by those: one set of the chosen reds stands
// for every draw holding exactly it among the chosen.
namespace WinTable {

// What a draw holding k of the chosen reds (all bankers among them for a 胆拖) brings, with
// the drawn blue among the bet's blues (blueHit) or not.
struct Row
{
    int drawnAmongChosen = 0; // k
    bool blueHit = false;
    std::uint64_t sets = 0; // the sets of k chosen reds counted
    // The best level every such draw wins, or 0 when some such draw wins nothing.
    int guaranteedLevel = 0;
    // The expected number of plays won per level (index: level − 1), over those draws.
    QList<double> expectedPlays;
};

struct Level
{
    PrizeRule rule; // the level's first rule: its name and amount (none: floating)
    double probability = 0; // that the bet wins the level at least once on a draw
    double expectedPlays = 0; // per draw
};

struct Table
{
    QList<Row> rows; // by k ascending, each first without and then with the blue
    QList<Level> levels; // every level of the prize table
    std::uint64_t draws = 0; // 17,721,088: every red draw with every blue
    double probabilityOfAnyPrize = 0;
    // Expected fixed winnings per draw divided by the bet's price, times 2 元: what a 2 元
    // play brings back on average (floating prizes left out, as they cannot be counted).
    double returnPer2Yuan = 0;
    bool cancelled = false;
};

// The table of bet with its blues (none: as one blue, the player's choice being unknown) and
// the prize table. Tickets hold only chosen reds. May take a second for 1,000 tickets over
// 20 reds; cancel is polled.
Table of(const Bet &bet, const PrizeTable &prizes, const std::atomic<bool> *cancel = nullptr);

// The table as the windows show it.
struct Text
{
    QStringList headers;
    QList<QStringList> rows;
};
// Per count of chosen reds drawn, without and with the blue: 开出, 蓝球, 保底奖级 and the plays
// expected per level.
Text guaranteeText(const Table &table);
// Per level: its name, its chance on a draw ("1/17721088" beside the percentage) and the plays
// expected per draw.
Text levelText(const Table &table);
// The chance of any prize and the return per 2 元, floating prizes left out.
QString summaryText(const Table &table);

} // namespace WinTable
