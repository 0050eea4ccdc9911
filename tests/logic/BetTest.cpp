/*
 * Checks how tickets and blues become plays, what they cost, and how they are written out. Bet::of
 * takes the tickets of a Computation and cleans the list of blues, and plays and price follow from
 * the two. BetCounts works out ticket numbers by formula, without listing tickets, and sets a
 * wheel beside the full bet of the same reds, while FullBet::of does list them, within a limit.
 * BetText turns a finished bet into lines of text. The tests are independent of each other.
 */
#include "logic/Bet.h"

#include <QSet>

#include <gtest/gtest.h>

#include <bit>

namespace {

// All tickets are the same, as only their number counts here. The formula and the chosen reds stay
// at their defaults; a test that needs them sets them itself.
Computation computationOf(qsizetype tickets)
{
    Computation c;
    c.tickets = QList<Ticket>(tickets, Ticket {3, 8, 12, 17, 21, 25});
    return c;
}

// Plays are tickets times kept blues, at 2 yuan each: 20000 tickets with all 16 blues are 320000
// plays for 640000 yuan.
TEST(BetTest, EveryTicketIsPlayedOncePerBlue)
{
    struct Case
    {
        const char *name;
        qsizetype tickets;
        QList<int> blues;
        QList<int> keptBlues;
        qint64 plays;
        qint64 price;
    };
    const Case cases[] = {
        {"no blue: nothing played yet", 14, {}, {}, 0, 0},
        {"one blue", 14, {7}, {7}, 14, 28},
        {"blues in any order", 3, {16, 1, 9}, {1, 9, 16}, 9, 18},
        {"every blue (全包)", 20000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 320000, 640000},
        {"repeats and numbers that are not blues left out", 2, {5, 5, 0, 17, -3, 2}, {2, 5}, 4, 8},
        {"no tickets", 0, {1, 2}, {1, 2}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Bet::of sorts the blues, drops repeats and drops what lies outside 1 to 16: {5, 5, 0,
        // 17, -3, 2} becomes {2, 5}, so two tickets give 4 plays. The blues are kept even when
        // there are no tickets.
        const Bet bet = Bet::of(computationOf(c.tickets), c.blues);
        EXPECT_EQ(bet.blues, c.keptBlues);
        EXPECT_EQ(bet.plays(), c.plays);
        EXPECT_EQ(bet.price(), c.price);
    }
}

// Bankers are in every ticket, so only the other places are free: 10 reds with 2 bankers leave
// C(8, 4) = 70 tickets against C(10, 6) = 210. A banker count of 0 or 6 gives 0 banker tickets
// while the full count stands, and fewer than 6 or more than 33 reds give 0 for both.
TEST(BetTest, FullAndBankerCountsFollowTheirFormulas)
{
    struct Case
    {
        int chosen;
        int bankers;
        qint64 full; // C(chosen, 6)
        qint64 banker; // C(chosen − bankers, 6 − bankers)
    };
    const Case cases[] = {
        {6, 1, 1, 1},
        {8, 2, 28, 15},
        {10, 2, 210, 70},
        {16, 5, 8008, 11},
        {20, 1, 38760, 11628},
        {33, 3, 1107568, 4060},
        // Outside the game: nothing to play.
        {5, 1, 0, 0},
        {34, 1, 0, 0},
        {10, 0, 210, 0},
        {10, 6, 210, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " reds, " << c.bankers << " bankers");
        EXPECT_EQ(BetCounts::fullTickets(c.chosen), c.full);
        EXPECT_EQ(BetCounts::bankerTickets(c.chosen, c.bankers), c.banker);
    }
}

// 复式 is made only as far as it can be listed; its tickets are every six, each once.
TEST(BetTest, TheFullBetIsEverySixOfTheChosenUpToWhatCanBeListed)
{
    struct Case
    {
        const char *name;
        QList<int> chosen;
        // Empty when FullBet::of must return no bet. The limit lies between C(22, 6) = 74,613
        // tickets, still listed, and C(23, 6) = 100,947, refused.
        std::optional<qsizetype> tickets;
    };
    const Case cases[] = {
        {"six reds", {6, 5, 4, 3, 2, 1}, 1},
        {"eight reds, a repeat", {1, 3, 5, 7, 9, 11, 13, 15, 15}, 28},
        {"22 reds: C(22, 6) = 74,613", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
            74613},
        {"23 reds: too many to list",
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, std::nullopt},
        {"five reds", {1, 2, 3, 4, 5}, std::nullopt},
        {"a red outside the game", {0, 1, 2, 3, 4, 5}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bet> bet = FullBet::of(c.chosen, {2, 1});
        // Both sides agree on having a value from here on, so after the check of bet the expected
        // count can be dereferenced as well.
        ASSERT_EQ(bet.has_value(), c.tickets.has_value());
        if (!bet)
            continue;
        EXPECT_EQ(bet->kind, Bet::Kind::Full);
        EXPECT_EQ(bet->tickets.size(), *c.tickets);
        EXPECT_EQ(bet->plays(), *c.tickets * 2);
        // Each ticket becomes a mask with bit n set for red n, which needs 64 bits as reds go up
        // to 33. Six set bits mean six different numbers, and as many distinct masks as tickets
        // mean that no ticket comes twice, whatever the order of its reds.
        QSet<quint64> distinct;
        for (const Ticket &t : bet->tickets) {
            quint64 mask = 0;
            for (int red : t)
                mask |= quint64(1) << red;
            EXPECT_EQ(std::popcount(mask), 6);
            distinct.insert(mask);
        }
        EXPECT_EQ(distinct.size(), *c.tickets);
    }
    // The title counts the reds, in whatever order they were given, and is there without any blue.
    EXPECT_EQ(FullBet::of({8, 1, 2, 3, 4, 5}, {})->title, QStringLiteral("复式 6 码"));
}

// Eight reds make C(8, 6) = 28 full tickets against the wheel's 7. Both are multiplied by the
// blues, and no blue counts as one, so 0 and 1 give the same plays; 16 blues give 448 against 112.
TEST(BetTest, TheWheelIsComparedWithTheFullBetOfTheSameReds)
{
    Computation c = computationOf(7);
    c.formula.title = QStringLiteral("选8 中6保5 7注");
    c.formula.zhong = 6;
    c.formula.bao = 5;
    c.chosen = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        int blues;
        qint64 fullPlays;
        qint64 wheelPlays;
    };
    for (const Case &k : {Case {0, 28, 7}, Case {1, 28, 7}, Case {2, 56, 14}, Case {16, 448, 112}}) {
        SCOPED_TRACE(k.blues);
        const QList<BetCounts::Way> ways = BetCounts::ways(c, k.blues);
        ASSERT_EQ(ways.size(), 2);
        EXPECT_EQ(ways.at(0).plays, k.fullPlays);
        EXPECT_EQ(ways.at(0).price, 2 * k.fullPlays);
        EXPECT_EQ(ways.at(1).plays, k.wheelPlays);
        EXPECT_EQ(ways.at(1).price, 2 * k.wheelPlays);
    }
    // With two bankers the full 胆拖 stands between: C(6, 4) = 15 tickets.
    const QList<BetCounts::Way> withBankers = BetCounts::ways(c, 2, 2);
    ASSERT_EQ(withBankers.size(), 3);
    EXPECT_EQ(withBankers.at(1).name, QStringLiteral("胆拖（2 胆 6 拖）"));
    // 15 tickets with two blues make 30 plays.
    EXPECT_EQ(withBankers.at(1).plays, 30);
    EXPECT_EQ(withBankers.at(1).guarantee, QStringLiteral("胆码全中且拖码中 4 个时，至少一注中 6 个红球"));
    EXPECT_EQ(BetCounts::ways(c, 1, 6).size(), 2); // six bankers are no 胆拖

    const QList<BetCounts::Way> ways = BetCounts::ways(c, 1);
    EXPECT_EQ(ways.at(0).guarantee, QStringLiteral("开出的 6 个红球都在所选的 8 个之中时，必有一注中 6 个红球"));
    EXPECT_EQ(ways.at(1).name, QStringLiteral("旋转矩阵（选8 中6保5 7注）"));
    EXPECT_EQ(ways.at(1).guarantee, QStringLiteral("所选红球中开出 6 个时，至少一注中 5 个红球（中6保5）"));
}

// Each line has the reds ascending in two digits, then "+" and the blue, and ends in CR LF; the
// blues run inside each ticket.
TEST(BetTest, OnePlayALineAsCountersTakeIt)
{
    Bet bet;
    bet.tickets = {{25, 3, 17, 8, 21, 12}, {1, 2, 3, 4, 5, 33}};
    bet.blues = {7, 16};
    EXPECT_EQ(BetText::playLines(bet),
        QStringLiteral("03 08 12 17 21 25+07\r\n03 08 12 17 21 25+16\r\n"
                       "01 02 03 04 05 33+07\r\n01 02 03 04 05 33+16\r\n"));
    const QByteArray file = BetText::playFile(bet);
    // The literal is split after the byte-order mark because a hex escape takes every hex digit
    // that follows: unsplit, the "03" would become part of "\xBF".
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"
                                "03 08 12 17 21 25+07\r\n"));
    bet.blues.clear();
    // Without a blue there is no complete play, so no line is written, though the bet sheet does
    // list such tickets.
    EXPECT_TRUE(BetText::playLines(bet).isEmpty());
}

} // namespace
