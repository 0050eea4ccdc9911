/*
 * Replays a wheel of tickets against stored draws and compares prizes, cost and promises with
 * results worked out by hand. A formula and the chosen reds pass through computationOf, which
 * yields the tickets or a reason for refusing. replay then scores each ticket on each draw, both
 * per draw and in total. The tests share one two-ticket formula and vary the blues, the bankers,
 * the prize table, the number of tickets and the progress callback.
 */
#include "history/WheelReplay.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two tickets over eight chosen reds: ordinals 1-6 give 02 04 06 08 10 12, ordinals 3-8
// give 06 08 10 12 14 16. Its 中6保5 is a false promise, which the replay must catch.
Formula twoTicketFormula()
{
    Formula f;
    f.title = QStringLiteral("两注");
    f.xuan = 8;
    f.zhong = 6;
    f.bao = 5;
    f.zhu = 2;
    f.rows = {{1, {1, 2, 3, 4, 5, 6}}, {2, {3, 4, 5, 6, 7, 8}}};
    return f;
}

// 16 comes first on purpose: ordinals count through the reds in ascending order, not in the order
// chosen, so ordinal 1 is 02 and ordinal 8 is 16.
const QList<int> EightReds = {16, 2, 4, 6, 8, 10, 12, 14};

Computation twoTicketWheel()
{
    // The pick holds a pointer to the formula; being static, the formula outlives this call.
    static const Formula formula = twoTicketFormula();
    return *WheelReplay::computationOf({&formula, EightReds}, nullptr);
}

TEST(WheelReplayTest, PrizeLevelsAndPromisesOnDrawsWorkedOutByHand)
{
    const Formula formula = twoTicketFormula();
    QString error;
    const std::optional<Computation> wheel = WheelReplay::computationOf({&formula, EightReds}, &error);
    ASSERT_TRUE(wheel) << error.toStdString();
    EXPECT_EQ(DrawCheck::masksOf(*wheel),
        (QList<DrawCheck::TicketMask> {
            DrawCheck::maskOf({2, 4, 6, 8, 10, 12}), DrawCheck::maskOf({6, 8, 10, 12, 14, 16})}));

    const QList<StoredDraw> draws = {
        {4, {}, Draw {{2, 4, 6, 8, 10, 12}, 5}}, // 6+1 and 4+1: 一等奖, 四等奖
        {3, {}, Draw {{2, 4, 6, 8, 14, 16}, 9}}, // 4+0 twice: 五等奖 ×2; k = 6, best 4: promise broken
        {2, {}, Draw {{1, 3, 5, 7, 9, 11}, 5}}, // 0+1 twice: 六等奖 ×2
        {1, {}, Draw {{6, 8, 10, 20, 21, 22}, 1}}, // 3+0 twice: nothing
    };
    // The 5 is the blue played on both tickets, so draws 4 and 2 match it.
    const WheelReplay::Result r = WheelReplay::replay(*wheel, 5, draws, todaysPrizeRules());
    ASSERT_FALSE(r.cancelled);

    struct PerDraw
    {
        int best;
        int k;
        bool promised;
        bool kept;
        qint64 fixed;
        const char *won;
    };
    // A draw promises something once six of the chosen reds are drawn, and the promise is kept
    // when the best ticket has at least five. A draw without a promise still has kept set. The
    // first prize is left out of the fixed amount, so the first draw brings just the 200 of its
    // 四等奖.
    const PerDraw expected[] = {
        {6, 6, true, true, 200, "一等奖×1 四等奖×1"},
        {4, 6, true, false, 20, "五等奖×2"},
        {0, 0, false, true, 10, "六等奖×2"},
        {3, 3, false, true, 0, ""},
    };
    ASSERT_EQ(r.draws.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WheelReplay::DrawResult &d = r.draws.at(i);
        EXPECT_EQ(d.draw, draws.at(i));
        EXPECT_EQ(d.bestRedHits, expected[i].best);
        EXPECT_EQ(d.drawnAmongChosen, expected[i].k);
        EXPECT_EQ(d.promised, expected[i].promised);
        EXPECT_EQ(d.kept, expected[i].kept);
        EXPECT_EQ(d.fixedWinnings, expected[i].fixed);
        QStringList won;
        for (const DrawCheck::LevelTally &t : d.won)
            won << QStringLiteral("%1×%2").arg(t.rule.name).arg(t.plays);
        EXPECT_EQ(won.join(QLatin1Char(' ')), QString::fromUtf8(expected[i].won));
    }
    QList<qint64> byLevel;
    for (const DrawCheck::LevelTally &t : r.levels)
        byLevel << t.plays;
    // One entry per prize level, first to sixth, added up over the four draws.
    EXPECT_EQ(byLevel, (QList<qint64> {1, 0, 0, 1, 2, 2}));
    EXPECT_EQ(r.plays, 8);
    EXPECT_EQ(r.cost, 16);
    EXPECT_EQ(r.fixedWinnings, 230);
    EXPECT_EQ(r.floatingPlays, 1);
    // Two tickets on four draws make 8 plays at 2 each, a cost of 16. The fixed prizes are 200 +
    // 20 + 10 = 230, which leaves 214; the floating first prize is counted as a play, not as
    // money.
    EXPECT_EQ(r.balance(), 214);
    EXPECT_EQ(r.promised, 2);
    // The total takes in promised draws alone, so it is 1 although three draws have kept set.
    EXPECT_EQ(r.kept, 1);
}

// A bet replays as bought: each ticket once per blue of the bet, the promise judged with its
// bankers (02 04 beside the others, 中6保6 with both drawn).
TEST(WheelReplayTest, ABetIsReplayedWithItsBluesAndBankers)
{
    // Two tickets with two blues make four plays a draw, hence 8 plays and a cost of 16 over the
    // two draws.
    Bet bet = Bet::of(twoTicketWheel(), {5, 9});
    bet.kind = Bet::Kind::Banker;
    bet.bankers = {2, 4};
    bet.zhong = 6;
    bet.bao = 6;
    const QList<StoredDraw> draws = {
        {2, {}, Draw {{2, 4, 6, 8, 10, 12}, 5}}, // both bankers, kept: 6+1 and 6+0, 4+1 and 4+0
        {1, {}, Draw {{4, 6, 8, 10, 12, 14}, 9}}, // 02 not drawn: nothing promised though k = 6
    };
    const WheelReplay::Result r = WheelReplay::replay(bet, draws, todaysPrizeRules());
    ASSERT_EQ(r.draws.size(), 2);
    EXPECT_EQ(r.plays, 8);
    EXPECT_EQ(r.cost, 16);
    EXPECT_TRUE(r.draws.at(0).promised);
    EXPECT_TRUE(r.draws.at(0).kept);
    EXPECT_EQ(r.draws.at(1).drawnAmongChosen, 6);
    EXPECT_FALSE(r.draws.at(1).promised);
    EXPECT_EQ(r.promised, 1);
    EXPECT_EQ(r.kept, 1);
    // The second draw adds nothing to the top two levels, since each ticket has just five of its
    // reds.
    EXPECT_EQ(r.levels.at(0).plays, 1); // 6+1 once: the first ticket with blue 05
    EXPECT_EQ(r.levels.at(1).plays, 1); // 6+0 with blue 09
}

// Sums far beyond 32 bits come out exact: 1,000 tickets on 400 draws, every play winning
// the largest fixed prize a table may hold.
TEST(WheelReplayTest, LargeSumsAreExact)
{
    Computation wheel = twoTicketWheel();
    // A copy of the first pair, because wheel.tickets grows in the loop. The pair plus 499 more
    // makes 1,000 tickets.
    const QList<Ticket> two = wheel.tickets;
    for (int i = 1; i < 500; ++i)
        wheel.tickets += two;
    QList<PrizeRule> rules = todaysPrizeRules().rules();
    for (PrizeRule &rule : rules)
        if (rule.level == 1 || rule.level == 4)
            rule.amount = PrizeRules::MaxAmount;
    // 6+1 for the first ticket, 4+1 for the second.
    const QList<StoredDraw> draws(400, StoredDraw {1, {}, Draw {{2, 4, 6, 8, 10, 12}, 5}});
    const WheelReplay::Result r = WheelReplay::replay(wheel, 5, draws, PrizeTable(rules));
    EXPECT_EQ(r.plays, 400'000);
    // The cast makes the multiplication 64 bits wide; the product is 4,000,000,000,000.
    EXPECT_EQ(r.fixedWinnings, qint64(400'000) * PrizeRules::MaxAmount);
    EXPECT_EQ(r.levels.at(0).plays, 200'000);
    EXPECT_EQ(
        PrizeRules::levelTotalText(r.levels.at(0).rule, r.levels.at(0).plays), QStringLiteral("2000000000000 元"));
}

TEST(WheelReplayTest, RefusesAWheelWithoutItsReds)
{
    struct Case
    {
        const char *name;
        WheelReplay::Pick pick;
        const char *reason;
    };
    const Formula formula = twoTicketFormula();
    // Picks point to their formulas, so each altered formula is a named local that lives until the
    // loop is done.
    const WheelReplay::Pick noFormula {nullptr, EightReds};
    const WheelReplay::Pick tooFew {&formula, EightReds.mid(0, 7)};
    Formula badFormula = formula;
    // The formula chooses 8 reds, so ordinal 9 has no red to stand for. The case looks for the 9
    // in the message and leaves the rest of the wording open.
    badFormula.rows[1].ordinals[5] = 9;
    const WheelReplay::Pick badRow {&badFormula, EightReds};
    Formula noRows = formula;
    noRows.rows.clear();
    const WheelReplay::Pick empty {&noRows, EightReds};
    const Case cases[] = {
        {"a formula without rows", empty, "请先在主窗口第一步选用一个旋转矩阵公式"},
        {"no formula", noFormula, "请先在主窗口第一步选用一个旋转矩阵公式"},
        {"seven of eight reds", tooFew, "公式“两注”需要 8 个红球，主窗口第二步已选 7 个"},
        {"ordinal beyond 选", badRow, "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // A refusal is an empty result together with a reason in error.
        EXPECT_FALSE(WheelReplay::computationOf(c.pick, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(WheelReplayTest, CancellingStopsWithTheDrawsDoneSoFar)
{
    const Computation wheel = twoTicketWheel();
    QList<StoredDraw> draws;
    for (int i = 0; i < 200; ++i)
        draws << StoredDraw {i + 1, {}, Draw {{1, 2, 3, 4, 5, 6}, 1}};
    // The callback returns true to go on and refuses once 64 draws are done. The result holds
    // exactly 64 only if the replay asks at that point and keeps what it has finished.
    const WheelReplay::Result r
        = WheelReplay::replay(wheel, 1, draws, todaysPrizeRules(), [](qsizetype done, qsizetype) { return done < 64; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.draws.size(), 64);
}

} // namespace
