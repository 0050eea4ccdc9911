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

} // namespace
