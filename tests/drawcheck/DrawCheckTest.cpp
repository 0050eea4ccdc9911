#include "drawcheck/DrawCheck.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

Draw draw(std::array<int, 6> reds, int blue)
{
    return Draw {reds, blue};
}

// Four tickets with 6, 5, 3 and 0 red hits against 01 02 03 04 05 06 + 07.
TEST(DrawCheckTest, SummaryCountsEveryTicketOncePerBlue)
{
    const QList<DrawCheck::TicketMask> tickets = {
        DrawCheck::maskOf({1, 2, 3, 4, 5, 6}),
        DrawCheck::maskOf({1, 2, 3, 4, 5, 33}),
        DrawCheck::maskOf({1, 2, 3, 30, 31, 32}),
        DrawCheck::maskOf({20, 21, 22, 23, 24, 25}),
    };
    const PrizeTable rules = todaysPrizeRules();
    const Draw d = draw({1, 2, 3, 4, 5, 6}, 7);

    struct Case
    {
        QList<int> blues;
        qint64 cost;
        qint64 fixed;
        qint64 floating;
        QList<qint64> byLevel; // plays per level 1..6
    };
    const Case cases[] = {
        // 6+1 (1st), 5+1 (3rd: 3000), 3+1 (5th: 10), 0+1 (6th: 5)
        {{7}, 8, 3015, 1, {1, 0, 1, 0, 1, 1}},
        // without the drawn blue: 6+0 (2nd), 5+0 (4th: 200); 3+0 and 0+0 win nothing
        {{8}, 8, 200, 1, {0, 1, 0, 1, 0, 0}},
        // both: each ticket twice
        {{8, 7}, 16, 3215, 2, {1, 1, 1, 1, 1, 1}},
        // no blue played: nothing bought, nothing won
        {{}, 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "blues " << c.blues.size());
        const DrawCheck::Summary s = DrawCheck::summarize(tickets, c.blues, d, rules);
        EXPECT_EQ(s.cost, c.cost);
        EXPECT_EQ(s.fixedWinnings, c.fixed);
        EXPECT_EQ(s.floatingPlays, c.floating);
        EXPECT_EQ(s.balance(), c.fixed - c.cost);
        QList<qint64> byLevel;
        for (const DrawCheck::LevelTally &t : s.levels)
            byLevel << t.plays;
        EXPECT_EQ(byLevel, c.byLevel);
        EXPECT_EQ(s.bestRedHits, 6);
        EXPECT_EQ(s.bestTicket, 0);
        EXPECT_EQ(s.ticketsByRedHits[5], 1);
        EXPECT_EQ(s.ticketsByRedHits[0], 1);
    }
}

TEST(DrawCheckTest, GuaranteeHoldsOnlyWhenEnoughDrawnRedsWereChosen)
{
    // 选7 中6保5: any six of the seven chosen, and a ticket must hit five of them.
    const QList<int> chosen = {2, 5, 9, 14, 20, 27, 31};
    QList<DrawCheck::TicketMask> wheel;
    for (int skip = 0; skip < 7; ++skip) {
        QList<int> t = chosen;
        t.removeAt(skip);
        wheel << DrawCheck::maskOf(t);
    }
    const DrawCheck::Guarantee hit = DrawCheck::checkGuarantee(chosen, 6, 5, draw({2, 5, 9, 14, 20, 27}, 1), wheel);
    EXPECT_EQ(hit.drawnAmongChosen, 6);
    EXPECT_TRUE(hit.promised());
    EXPECT_EQ(hit.bestRedHits, 6);
    EXPECT_TRUE(hit.kept());

    const DrawCheck::Guarantee missed = DrawCheck::checkGuarantee(chosen, 6, 5, draw({2, 5, 9, 14, 21, 33}, 1), wheel);
    EXPECT_EQ(missed.drawnAmongChosen, 4);
    EXPECT_FALSE(missed.promised());
    EXPECT_EQ(missed.bestRedHits, 4);
    EXPECT_TRUE(missed.kept());

    // A formula too small for its promise is caught on the draw.
    const DrawCheck::Guarantee broken
        = DrawCheck::checkGuarantee(chosen, 6, 6, draw({2, 5, 9, 14, 20, 31}, 1), wheel.mid(0, 1));
    EXPECT_TRUE(broken.promised());
    EXPECT_FALSE(broken.kept());
}

// A 胆拖 promises only when every banker is drawn: 02 05 as bankers beside 09 14 20 27 31,
// 拖码中3保3 (中5保5 over the chosen), with the full 胆拖's ten tickets.
TEST(DrawCheckTest, ABankerBetPromisesOnlyWithEveryBankerDrawn)
{
    const QList<int> chosen = {2, 5, 9, 14, 20, 27, 31};
    const QList<int> bankers = {2, 5};
    QList<DrawCheck::TicketMask> tickets;
    const QList<int> others = {9, 14, 20, 27, 31};
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            for (int c = b + 1; c < 5; ++c)
                for (int e = c + 1; e < 5; ++e)
                    tickets << DrawCheck::maskOf({2, 5, others[a], others[b], others[c], others[e]});
    struct Case
    {
        const char *name;
        std::array<int, 6> reds;
        bool promised;
        bool kept;
    };
    const Case cases[] = {
        {"both bankers and three 拖码", {2, 5, 9, 14, 20, 33}, true, true},
        {"one banker and four 拖码", {2, 9, 14, 20, 27, 33}, false, true},
        {"both bankers and two 拖码", {2, 5, 9, 14, 32, 33}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawCheck::Guarantee g = DrawCheck::checkGuarantee(chosen, 5, 5, draw(c.reds, 1), tickets, bankers);
        EXPECT_EQ(g.bankers, 2);
        EXPECT_EQ(g.promised(), c.promised);
        EXPECT_EQ(g.kept(), c.kept);
    }
    // One ticket is too few for the promise, and the check says so.
    const DrawCheck::Guarantee broken
        = DrawCheck::checkGuarantee(chosen, 5, 5, draw({2, 5, 20, 27, 31, 33}, 1), tickets.mid(0, 1), bankers);
    EXPECT_TRUE(broken.promised());
    EXPECT_FALSE(broken.kept());
}

} // namespace
