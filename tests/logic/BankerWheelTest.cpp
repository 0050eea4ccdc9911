/*
 * Checks tickets built from chosen reds of which some, the bankers, stand in every ticket while
 * the others, the 拖码, fill the remaining places. Tickets come from full(), which takes every
 * combination, or from withBlocks(), which turns bit masks over the sorted 拖码 into reds; both
 * answer with tickets or a refusal and its text. betOf() then joins tickets and a guarantee over
 * the 拖码 into a Bet whose zhong and bao count the bankers too. keepsItsPromise() tests such a Bet
 * by walking the draws itself, so a wheel is not judged by the code that made it. In the ticket
 * masks bit n stands for red n, whereas in a block bit i stands for place i.
 */
#include "logic/BankerWheel.h"
#include "logic/Bet.h"

#include <QSet>

#include <algorithm>
#include <bit>

#include <gtest/gtest.h>

namespace {

TEST(BankerWheelTest, TheFullBankerWheelIsEveryChoiceOfTheOthersBesideTheBankers)
{
    struct Case
    {
        QList<int> chosen;
        QList<int> bankers;
    };
    // With v 拖码 beside d bankers there are C(v, 6 − d) tickets: C(6, 4) = 15, C(6, 5) = 6, C(1, 1)
    // = 1 and C(18, 4) = 3060. The second case is given out of order, so the tickets have to be
    // sorted by the wheel.
    const Case cases[] = {
        {{3, 8, 12, 17, 21, 25, 28, 30}, {8, 21}},
        {{33, 1, 5, 9, 13, 17, 21}, {17}},
        {{2, 4, 6, 8, 10, 12}, {2, 4, 6, 8, 10}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen.size() << " reds, " << c.bankers.size() << " bankers");
        const BankerWheel::Made made = BankerWheel::full(c.chosen, c.bankers);
        ASSERT_TRUE(made.tickets) << made.reasonText().toStdString();
        EXPECT_EQ(made.tickets->size(), BetCounts::bankerTickets(int(c.chosen.size()), int(c.bankers.size())));
        QSet<quint64> seen;
        for (const Ticket &t : *made.tickets) {
            // Reds go up to 33, so a 64-bit mask holds them. A red repeated within a ticket would
            // set the same bit twice and leave fewer than six bits.
            quint64 mask = 0;
            for (int red : t) {
                EXPECT_TRUE(c.chosen.contains(red));
                mask |= quint64(1) << red;
            }
            EXPECT_TRUE(std::is_sorted(t.cbegin(), t.cend()));
            EXPECT_EQ(std::popcount(mask), 6); // six different reds
            for (int banker : c.bankers)
                EXPECT_TRUE(mask >> banker & 1);
            seen.insert(mask);
        }
        // Together with the count above this shows the wheel is complete: that many different
        // valid tickets leave no combination out.
        EXPECT_EQ(seen.size(), made.tickets->size()); // no ticket twice
    }
}

TEST(BankerWheelTest, BadBankersAreRefusedWithAReason)
{
    const QList<int> eight = {3, 8, 12, 17, 21, 25, 28, 30};
    struct Case
    {
        const char *name;
        QList<int> chosen;
        QList<int> bankers;
        BankerWheel::Refusal refusal;
        QString text;
    };
    using BankerWheel::Refusal;
    // Each case breaks one rule, and the text is compared whole because the player reads it. In
    // the third case 8 is among the chosen and 9 is not, so the message must name 09, with two
    // digits.
    const Case cases[] = {
        {"no banker", eight, {}, Refusal::NoBankers, QStringLiteral("请先在所选的红球中选定 1 到 5 个胆码")},
        {"six bankers", eight, {3, 8, 12, 17, 21, 25}, Refusal::TooManyBankers,
            QStringLiteral("胆码最多 5 个：每注 6 个红球中至少要留一个给拖码")},
        {"a banker not chosen", eight, {8, 9}, Refusal::BankerNotChosen, QStringLiteral("胆码 09 不在所选的红球中")},
        {"five reds in all", {1, 2, 3, 4, 5}, {1}, Refusal::TooFewReds,
            QStringLiteral("胆码加拖码至少要有 6 个红球，且胆码之外至少要有一个拖码")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BankerWheel::Made made = BankerWheel::full(c.chosen, c.bankers);
        EXPECT_FALSE(made.tickets);
        EXPECT_EQ(made.refusal, c.refusal);
        EXPECT_EQ(made.reasonText(), c.text);
    }
}

// The guarantees offered beside d bankers and v 拖码: every 1 <= t' <= m' <= min(6 − d, v),
// the full 胆拖 first.
TEST(BankerWheelTest, TheGuaranteesOfferedAreEveryOneThatCanHold)
{
    using G = BankerWheel::TuoGuarantee;
    struct Case
    {
        const char *name;
        int bankers, tuo;
        QList<G> offered;
    };
    // The order matters: m' falls, and within each m' t' falls. Four bankers leave two places, so
    // m' starts at min(2, 8) = 2 and gives {2, 2}, {2, 1}, {1, 1}. Two bankers and three 拖码 make
    // only five reds, so nothing is offered although min(4, 3) is 3.
    const Case cases[] = {
        {"five bankers", 5, 3, {{1, 1}}},
        {"four bankers", 4, 8, {{2, 2}, {2, 1}, {1, 1}}},
        {"three 拖码 beside two bankers leave no ticket", 2, 3, {}},
        {"four 拖码 beside two bankers", 2, 4,
            {{4, 4}, {4, 3}, {4, 2}, {4, 1}, {3, 3}, {3, 2}, {3, 1}, {2, 2}, {2, 1}, {1, 1}}},
        {"no banker", 0, 10, {}},
        {"six bankers", 6, 10, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BankerWheel::guaranteesFor(c.bankers, c.tuo), c.offered);
    }
    // Full means that m' and t' both equal the places left beside the bankers, here 6 − 2 = 4.
    EXPECT_TRUE(BankerWheel::isFull(2, G {4, 4}));
    EXPECT_FALSE(BankerWheel::isFull(2, G {4, 3}));
    EXPECT_FALSE(BankerWheel::canHold(2, 20, G {3, 4})); // t' > m'
    EXPECT_FALSE(BankerWheel::canHold(2, 20, G {5, 4})); // m' > 6 − d
    // The text promises reds of the whole ticket: two bankers and three 拖码 make five.
    EXPECT_EQ(BankerWheel::guaranteeText(2, G {4, 3}), QStringLiteral("胆码全中且拖码中 4 个时，至少一注中 5 个红球"));
}

// Place i of a block is the (i + 1)-th smallest 拖码; bankers join every ticket.
TEST(BankerWheelTest, BlocksOverThe拖码BecomeTicketsBesideTheBankers)
{
    // Chosen reds and bankers are both given out of order, so the places must come from the sorted
    // 拖码 and not from the order of choice.
    const QList<int> chosen = {30, 3, 8, 12, 17, 21, 25, 28};
    // 拖码 beside 08 and 21: 03 12 17 25 28 30, places 0..5.
    const std::vector<std::uint64_t> blocks = {0b001111, 0b110011};
    const BankerWheel::Made made = BankerWheel::withBlocks(chosen, {21, 8}, blocks);
    ASSERT_TRUE(made.tickets) << qPrintable(made.reasonText());
    // 0b001111 takes places 0 to 3, 03 12 17 25, and 0b110011 takes places 0, 1, 4 and 5, 03 12 28
    // 30. Bankers 08 and 21 are then sorted in among them.
    EXPECT_EQ(*made.tickets, (QList<Ticket> {{3, 8, 12, 17, 21, 25}, {3, 8, 12, 21, 28, 30}}));

    struct Case
    {
        const char *name;
        std::vector<std::uint64_t> blocks;
    };
    // Two bankers need blocks of exactly four places. The first mask has three bits; the second
    // has four, but its bit 6 lies past the last place, 5.
    const Case wrong[] = {
        {"a block of three", {0b000111}},
        {"a block beyond the 拖码", {0b1000111}},
    };
    for (const Case &c : wrong) {
        SCOPED_TRACE(c.name);
        const BankerWheel::Made refused = BankerWheel::withBlocks(chosen, {8, 21}, c.blocks);
        EXPECT_FALSE(refused.tickets);
        EXPECT_EQ(refused.refusal, BankerWheel::Refusal::WrongBlocks);
        EXPECT_EQ(refused.reasonText(), QStringLiteral("拖码的组合有误：每组必须是拖码中的 4 个"));
    }
    // The bankers' own refusals come first.
    EXPECT_EQ(BankerWheel::withBlocks(chosen, {8, 9}, blocks).refusal, BankerWheel::Refusal::BankerNotChosen);
}

TEST(BankerWheelTest, TheBetNamesThe胆拖AndPromisesWithItsBankers)
{
    const QList<int> chosen = {1, 2, 3, 4, 5, 6, 7, 8};
    // Bankers out of order and a blue given twice: the bet must hold both lists sorted and the
    // blue once, or the number of plays below would be wrong.
    const Bet full = BankerWheel::betOf(chosen, {2, 1}, {4, 4}, *BankerWheel::full(chosen, {1, 2}).tickets, {16, 3, 3});
    EXPECT_EQ(full.kind, Bet::Kind::Banker);
    EXPECT_EQ(full.title, QStringLiteral("胆拖 2 胆 6 拖 全部组合"));
    EXPECT_EQ(full.bankers, (QList<int> {1, 2}));
    EXPECT_EQ(full.blues, (QList<int> {3, 16}));
    EXPECT_EQ(std::pair(full.zhong, full.bao), std::pair(6, 6));
    // C(6, 4) = 15 tickets, each played with the two different blues 3 and 16.
    EXPECT_EQ(full.plays(), 15 * 2);

    // Title and figures come from the reds, bankers and guarantee, so no tickets are needed here.
    // Two bankers with {4, 3} give zhong 2 + 4 = 6 and bao 2 + 3 = 5.
    const Bet cover = BankerWheel::betOf(chosen, {1, 2}, {4, 3}, {}, {});
    EXPECT_EQ(cover.title, QStringLiteral("胆拖 2 胆 6 拖 拖码中4保3"));
    EXPECT_EQ(std::pair(cover.zhong, cover.bao), std::pair(6, 5));
}

// Every draw that holds all the bankers and m' of the 拖码 meets some ticket in d + t' reds:
// walked draw by draw over every m' of the 拖码 (the other drawn reds, outside the chosen,
// cannot add to a ticket's hits).
::testing::AssertionResult keepsItsPromise(const Bet &bet)
{
    quint64 bankers = 0;
    for (int b : bet.bankers)
        bankers |= quint64(1) << b;
    QList<int> tuo;
    for (int red : bet.chosen)
        if (!bet.bankers.contains(red))
            tuo << red;
    QList<quint64> tickets;
    for (const Ticket &t : bet.tickets) {
        quint64 mask = 0;
        for (int red : t)
            mask |= quint64(1) << red;
        // A ticket lacking a banker is not a banker ticket at all, so it fails here even if its
        // hits would be enough.
        if ((mask & bankers) != bankers)
            return ::testing::AssertionFailure() << "a ticket without every banker";
        tickets << mask;
    }
    // zhong counts the bankers, so they are taken off again to get m'.
    const int m = bet.zhong - int(bet.bankers.size());
    // Every subset of the 拖码 is visited and those of the wrong size skipped, so the work doubles
    // with each 拖码: 20 of them give 1,048,576 masks, of which C(20, 4) = 4845 are draws of four.
    for (quint64 pick = 0; pick < (quint64(1) << tuo.size()); ++pick) {
        if (std::popcount(pick) != m)
            continue;
        // The draw starts with all the bankers, so the hits counted below include them and can be
        // compared with bao directly. With no tickets at all the first draw already fails.
        quint64 drawn = bankers;
        for (int i = 0; i < tuo.size(); ++i)
            if (pick >> i & 1)
                drawn |= quint64(1) << tuo.at(i);
        const bool met = std::any_of(
            tickets.cbegin(), tickets.cend(), [&](quint64 t) { return std::popcount(t & drawn) >= bet.bao; });
        if (!met)
            return ::testing::AssertionFailure() << "no ticket holds " << bet.bao << " of draw mask " << drawn;
    }
    return ::testing::AssertionSuccess();
}

TEST(BankerWheelTest, ABankerWheelKeepsItsPromiseDrawByDraw)
{
    // Leaves five 拖码, so a draw of four misses exactly one. If it misses 32 the block 04 11 16 28
    // is met in four, otherwise in three; with two bankers that is at least the promised five.
    const QList<int> chosen = {4, 9, 11, 16, 23, 28, 32};
    const QList<int> bankers = {9, 23};
    // 拖码 04 11 16 28 32: one block of four meets every four of the five in three.
    const Bet cover = BankerWheel::betOf(
        chosen, bankers, {4, 3}, *BankerWheel::withBlocks(chosen, bankers, {0b01111}).tickets, {1});
    EXPECT_TRUE(keepsItsPromise(cover));
    const Bet full = BankerWheel::betOf(chosen, bankers, {4, 4}, *BankerWheel::full(chosen, bankers).tickets, {1});
    EXPECT_TRUE(keepsItsPromise(full));
    // The same one block cannot keep 拖码中4保4, and the walk says so.
    Bet tooFew = cover;
    // A draw that misses 04 meets the block in three and the bankers in two, five in all, so a
    // promise of six must be found broken. This proves that the check can fail.
    tooFew.bao = 6;
    EXPECT_FALSE(keepsItsPromise(tooFew));
}

// The wheels over the 拖码 the library ships, played beside the bankers, keep their promise
// draw by draw.
TEST(BankerWheelTest, ShippedWheelsOverThe拖码KeepTheirPromise)
{
    struct Case
    {
        int bankers, tuo;
        BankerWheel::TuoGuarantee guarantee;
    };
    const Case cases[] = {
        {2, 20, {4, 3}}, {1, 12, {5, 4}}, {3, 15, {3, 2}}, {2, 4, {4, 3}}, // one ticket holds every 拖码
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bankers << " bankers, " << c.tuo << " 拖码, 拖码中" << c.guarantee.zhong
                                        << "保" << c.guarantee.bao);
        QList<int> chosen;
        // The longest case has 22 reds and ends at 22 + 5 = 27, inside the range of 33.
        for (int n = 1; n <= c.bankers + c.tuo; ++n)
            chosen << n + n / 4; // spread, distinct and ascending
        // Taken from the middle, so 拖码 lie on both sides of the bankers and a place in a block is
        // not simply an index into the chosen reds. For 2 and 20 the bankers are 13 and 15.
        const QList<int> bankers = chosen.mid(c.tuo / 2, c.bankers);
        const std::optional<std::vector<std::uint64_t>> blocks
            = BankerWheel::shippedBlocks(c.bankers, c.tuo, c.guarantee);
        ASSERT_TRUE(blocks);
        const BankerWheel::Made made = BankerWheel::withBlocks(chosen, bankers, *blocks);
        ASSERT_TRUE(made.tickets) << qPrintable(made.reasonText());
        EXPECT_TRUE(keepsItsPromise(BankerWheel::betOf(chosen, bankers, c.guarantee, *made.tickets, {1})));
    }
    // A wheel the library lacks is generated, checked, and kept as well.
    const BankerWheel::Generated g = BankerWheel::generateBlocks(1, 26, {2, 2}, 0.2);
    ASSERT_TRUE(g.found) << qPrintable(g.error);
    // With 27 as the banker the 拖码 are 1 to 26, and place i is red i + 1.
    QList<int> chosen;
    for (int n = 1; n <= 27; ++n)
        chosen << n;
    const BankerWheel::Made made = BankerWheel::withBlocks(chosen, {27}, g.blocks);
    ASSERT_TRUE(made.tickets);
    EXPECT_TRUE(keepsItsPromise(BankerWheel::betOf(chosen, {27}, {2, 2}, *made.tickets, {1})));
    // Two bankers leave four places, so five 拖码 can never be met in one ticket; the request must
    // come back with an error text.
    EXPECT_FALSE(BankerWheel::generateBlocks(2, 20, {5, 4}, 0.2).error.isEmpty());
}

} // namespace
