/*
 * Checks a wheel whose promise covers only the draws that meet a set of conditions.
 * ConditionalWheel::make returns either a bet, with counts of what it had to cover, or a problem
 * in words. The first test takes the tickets made and recounts the promise by brute force, then
 * compares its counts with the reported ones. The second covers requests that give no bet.
 */
#include "logic/ConditionalWheel.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

// Sets bit r for red r, leaving bit 0 unused; 64 bits are needed for reds up to 33.
std::uint64_t maskOf(const Ticket &t)
{
    std::uint64_t m = 0;
    for (int r : t)
        m |= std::uint64_t {1} << r;
    return m;
}

// Every ticket passes, and every five of the chosen that a passing draw holds meets a ticket
// in four: walked over every five and every draw completing it.
TEST(ConditionalWheelTest, TheGuaranteeHoldsOverEveryPassingDraw)
{
    const QList<int> chosen = {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32};
    Conditions::ConditionSet set;
    set.sum = Conditions::Range {70, 130};
    set.noEmptyZone = true;
    const ConditionalWheel::Made made = ConditionalWheel::make(chosen, 5, 4, set, {1}, 0.2);
    // The bet is dereferenced next, so the test must stop here without one; the reported problem
    // then appears as the failure message.
    ASSERT_TRUE(made.bet) << qPrintable(made.problem);
    const QList<Ticket> &tickets = made.bet->tickets;
    for (const Ticket &t : tickets)
        EXPECT_TRUE(Conditions::passes(set, t));
    EXPECT_EQ(made.bet->zhong, 0); // no promise on every draw

    // Every five of the eleven, and the draws that complete it with one more red.
    std::uint64_t needed = 0;
    std::uint64_t met = 0;
    const auto n = int(chosen.size());
    // Bit i of pick stands for the i-th chosen red, not for its number. The walk starts at the
    // lowest five bits and ends once a bit beyond the eleven is reached, after C(11, 5) = 462
    // picks.
    for (std::uint64_t pick = 0b11111; pick < (std::uint64_t {1} << n);) {
        std::uint64_t five = 0;
        for (int i = 0; i < n; ++i)
            if (pick >> i & 1)
                five |= std::uint64_t {1} << chosen.at(i);
        // The five count as needed if a single sixth red makes a passing draw. That red may be any
        // of the other 28 in the game, not just one of the chosen.
        bool passing = false;
        for (int extra = 1; extra <= 33 && !passing; ++extra)
            if (!(five >> extra & 1)) {
                const std::uint64_t draw = five | std::uint64_t {1} << extra;
                passing = Conditions::passes(set, draw, Conditions::figuresOf(draw));
            }
        if (passing) {
            ++needed;
            // Adds 1 when at least one ticket shares four or more reds with the five.
            met += std::any_of(tickets.cbegin(), tickets.cend(),
                [&](const Ticket &t) { return std::popcount(maskOf(t) & five) >= 4; });
        }
        // Steps to the next larger number with the same count of set bits. From 0b11111, low is 1
        // and ripple 0b100000; the bits that changed, shifted by two and divided by low, give
        // 0b1111, so the next pick is 0b101111.
        const std::uint64_t low = pick & -pick;
        const std::uint64_t ripple = pick + low;
        pick = ripple | (((pick ^ ripple) >> 2) / low);
    }
    EXPECT_EQ(needed, made.needed);
    // Fives that no ticket meets must be exactly those the result reports as unreachable, so none
    // is missed in silence.
    EXPECT_EQ(met + made.unreachable, needed);
    EXPECT_TRUE(made.statement(5, 4).startsWith(QStringLiteral("条件旋转矩阵：开奖号码符合条件")))
        << qPrintable(made.statement(5, 4));
}

TEST(ConditionalWheelTest, WhatCannotBeMadeIsSaid)
{
    Conditions::ConditionSet impossible;
    // A sum of 21 needs 01 to 06, while the lowest six of the reds 07 to 13 used below already add
    // up to 57.
    impossible.sum = Conditions::Range {21, 21};
    struct Case
    {
        const char *name;
        QList<int> chosen;
        Conditions::ConditionSet set;
        QString problem;
    };
    const Case cases[] = {
        {"nothing passes", {7, 8, 9, 10, 11, 12, 13}, impossible,
            QStringLiteral("条件太严：没有一注红球符合条件，生成不了条件旋转矩阵，请放宽条件。")},
        {"too many reds", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {},
            QStringLiteral("条件旋转矩阵要选 6 到 20 个红球，现在选了 21 个")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConditionalWheel::Made made = ConditionalWheel::make(c.chosen, 5, 4, c.set, {}, 0.1);
        EXPECT_FALSE(made.bet);
        EXPECT_EQ(made.problem, c.problem);
    }
}

} // namespace
