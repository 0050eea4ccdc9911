/*
 * Compares the odds computed by WinTable::of with a plain count over every possible draw, then
 * checks which prize level it guarantees for a given number of chosen reds drawn. Both tests build
 * the same wheel with sevenWheel and apply todaysPrizeRules. The count takes just the bet and the
 * rules as input and meets WinTable's figures in the final comparisons.
 */
#include "drawcheck/WinTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace {

// 选7 中6保5: the seven sixes of 02 05 09 14 20 27 31 with blues 07 and 16.
Bet sevenWheel()
{
    Bet bet;
    bet.chosen = {2, 5, 9, 14, 20, 27, 31};
    bet.zhong = 6;
    bet.bao = 5;
    bet.blues = {7, 16};
    // Each ticket leaves out one chosen number: skip = 0 gives 5 9 14 20 27 31, skip = 6 gives 2 5
    // 9 14 20 27.
    for (int skip = 0; skip < 7; ++skip) {
        Ticket t {};
        std::size_t k = 0;
        for (int i = 0; i < 7; ++i)
            if (i != skip)
                t[k++] = bet.chosen.at(i);
        bet.tickets << t;
    }
    return bet;
}

// Every red draw and every blue walked one by one, against the table's counts by chosen reds.
TEST(WinTableTest, TheTableAgreesWithEveryDrawWalkedOneByOne)
{
    const Bet bet = sevenWheel();
    const PrizeTable prizes = todaysPrizeRules();
    const WinTable::Table table = WinTable::of(bet, prizes);
    const QList<PrizeRule> levels = prizes.levels();
    // The array won below has eight counters indexed by level, so a ninth level would write past
    // its end.
    ASSERT_LE(levels.size(), 8);

    QList<double> wins(levels.size(), 0); // draws winning each level at least once
    QList<double> plays(levels.size(), 0);
    double any = 0;
    double money = 0;
    QList<quint64> tickets;
    for (const Ticket &t : bet.tickets) {
        quint64 m = 0;
        for (int r : t)
            m |= quint64(1) << r;
        tickets << m;
    }
    // [hits][blue hit]: the index of the level won, −1 for none.
    int levelOf[7][2];
    for (int h = 0; h <= 6; ++h)
        for (int b = 0; b < 2; ++b) {
            levelOf[h][b] = -1;
            // Levels are matched by number because conditions can share one: 5+0 and 4+1 both map
            // to index 3.
            if (const PrizeRule *rule = prizes.find(h, b == 1))
                for (int i = 0; i < levels.size(); ++i)
                    if (levels.at(i).level == rule->level)
                        levelOf[h][b] = i;
        }
    for (quint64 places = 0b111111; places < (quint64(1) << 33);) {
        // Number r sits in bit r of a ticket mask, while places starts at bit 0; the shift lines
        // them up, so 0b111111 stands for reds 1 to 6.
        const quint64 reds = places << 1;
        int hits[7];
        for (int t = 0; t < 7; ++t)
            hits[t] = std::popcount(tickets.at(t) & reds);
        for (int blue = 1; blue <= 16; ++blue) {
            std::array<qint64, 8> won {};
            for (int t = 0; t < 7; ++t)
                for (int played : bet.blues)
                    if (const int i = levelOf[hits[t]][played == blue ? 1 : 0]; i >= 0)
                        ++won[i];
            bool some = false;
            for (int i = 0; i < levels.size(); ++i) {
                // A draw adds at most 1 here however many plays win the level, while plays adds
                // each winning play.
                wins[i] += won[i] > 0;
                plays[i] += double(won[i]);
                // Floating prizes have no amount and count as 0 yuan.
                money += double(won[i]) * double(levels.at(i).amount.value_or(0));
                some = some || won[i] > 0;
            }
            any += some;
        }
        // Steps to the next larger value with six bits set: 0b0111111 gives low 1 and ripple
        // 0b1000000, and then 0b1011111.
        const quint64 low = places & -places;
        const quint64 ripple = places + low;
        places = ripple | (((places ^ ripple) >> 2) / low);
    }
    const double draws = 1107568.0 * 16;
    EXPECT_EQ(table.draws, 17721088u);
    ASSERT_EQ(table.levels.size(), levels.size());
    for (int i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels.at(i).name.toStdString());
        EXPECT_NEAR(table.levels.at(i).probability, wins.at(i) / draws, 1e-12);
        EXPECT_NEAR(table.levels.at(i).expectedPlays, plays.at(i) / draws, 1e-12);
    }
    EXPECT_NEAR(table.probabilityOfAnyPrize, any / draws, 1e-12);
    // Seven tickets with two blues at 2 yuan cost 28 yuan a draw; the last factor scales the
    // return to a 2 yuan stake.
    EXPECT_NEAR(table.returnPer2Yuan, money / draws / (7 * 2 * 2) * 2, 1e-12);
}

// With six of the seven drawn every draw wins 一等奖 when the blue is played, 二等奖 when not;
// with five, 三等奖 or 四等奖 at least.
TEST(WinTableTest, WhatEachCountOfChosenRedsDrawnGuarantees)
{
    const WinTable::Table table = WinTable::of(sevenWheel(), todaysPrizeRules());
    struct Case
    {
        int k;
        bool blue;
        int level;
    };
    const Case cases[]
        = {{6, true, 1}, {6, false, 2}, {5, true, 3}, {5, false, 4}, {4, false, 5}, {2, false, 0}, {0, true, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << (c.blue ? " with" : " without") << " the blue");
        const auto row = std::find_if(table.rows.cbegin(), table.rows.cend(),
            [&](const WinTable::Row &r) { return r.drawnAmongChosen == c.k && r.blueHit == c.blue; });
        ASSERT_NE(row, table.rows.cend());
        // Level 0 means that no prize is guaranteed, as with two reds and no blue.
        EXPECT_EQ(row->guaranteedLevel, c.level);
    }
}

} // namespace
