/*
 * Checks how the results of a replay are put into words: one row for each draw, one for each prize
 * level, the summary and some small texts. The results are filled in by hand and no replay is run,
 * so money, counts and promise flags can be combined freely. Several cases put a place marker such
 * as %1 into a name or title, which has to come out unchanged.
 */
#include "history/ReplayText.h"

#include "wheel/Game.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

namespace {

// Without an amount the level is a floating one: its plays are counted, but no fixed winnings come
// from them.
PrizeRule rule(int red, bool blue, int level, const char *name, std::optional<qint64> amount)
{
    return PrizeRule {red, blue, level, QString::fromUtf8(name), amount};
}

// The hits and the level number are the same whatever the name, since the texts expected here come
// from name, amount and plays.
DrawCheck::LevelTally tally(const char *name, std::optional<qint64> amount, qint64 plays)
{
    return DrawCheck::LevelTally {rule(6, true, 1, name, amount), plays};
}

// One string per row keeps a failure readable, and the bars keep empty cells in sight: "3|3|||—"
// has two of them before the dash.
std::string joined(const QStringList &texts)
{
    return texts.join(QLatin1Char('|')).toStdString();
}

TEST(ReplayTextTest, DrawRowsNameTheLevelsWonAndWhetherThePromiseHeld)
{
    struct Case
    {
        const char *name;
        WheelReplay::DrawResult draw;
        const char *texts;
    };
    WheelReplay::DrawResult kept {{2023004, QStringLiteral("2023-01-10"), Draw {{2, 4, 6, 8, 10, 12}, 5}}, 6, 6, true,
        true, {tally("一等奖", std::nullopt, 1), tally("四等奖", 200, 1)}, 200, 1};
    // The one case where the two counts differ: 4 and 6 appear as 6|4, so the row shows the second
    // first. Two plays of 10 元 make the fixed 20.
    WheelReplay::DrawResult broken {
        {2023003, {}, Draw {{2, 4, 6, 8, 14, 16}, 9}}, 4, 6, true, false, {tally("五等奖", 10, 2)}, 20, 0};
    WheelReplay::DrawResult notPromised {{2023001, {}, Draw {{6, 8, 10, 20, 21, 22}, 1}}, 3, 3, false, true, {}, 0, 0};
    WheelReplay::DrawResult floatingOnly {
        {2023005, {}, Draw {{2, 4, 6, 8, 10, 12}, 7}}, 6, 6, true, true, {tally("二等奖", std::nullopt, 3)}, 0, 3};
    // Were the texts filled in by one arg() after another, a %1 inside the name would be taken for
    // a place to fill.
    WheelReplay::DrawResult markerInName {
        {2023006, {}, Draw {{1, 3, 5, 7, 9, 11}, 5}}, 0, 0, false, true, {tally("%1等奖", 5, 3)}, 15, 0};
    // A level gets its ×n only from two plays on. Fixed winnings of 0 leave their cell empty, even
    // where a floating level was won. The last cell is a dash when nothing was promised, although
    // the kept flag is true in those cases.
    const Case cases[] = {
        {"promise kept, two levels won once each", kept, "2023004|02 04 06 08 10 12 + 05|6|6|一等奖 四等奖|200|兑现"},
        {"promise broken, a level won twice", broken, "2023003|02 04 06 08 14 16 + 09|6|4|五等奖×2|20|未兑现"},
        {"not promised, nothing won", notPromised, "2023001|06 08 10 20 21 22 + 01|3|3|||—"},
        {"only a floating level: no fixed winnings", floatingOnly, "2023005|02 04 06 08 10 12 + 07|6|6|二等奖×3||兑现"},
        {"a level's name is taken as written", markerInName, "2023006|01 03 05 07 09 11 + 05|0|0|%1等奖×3|15|—"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(ReplayText::drawRowTexts(c.draw)), c.texts);
    }
}

// The draws are default ones, because the summary is expected to show only how many there are. The
// plays follow from the cost.
WheelReplay::Result result(qsizetype draws, qint64 cost, qint64 fixed, qint64 floating, int promised, int kept)
{
    WheelReplay::Result r;
    r.draws = QList<WheelReplay::DrawResult>(draws);
    r.plays = cost / game::PricePerPlay;
    r.cost = cost;
    r.fixedWinnings = fixed;
    r.floatingPlays = floating;
    r.promised = promised;
    r.kept = kept;
    return r;
}

TEST(ReplayTextTest, SummarySaysTheFormulaTheMoneyAndThePromise)
{
    struct Case
    {
        const char *name;
        WheelReplay::Result result;
        const char *title;
        const char *summary;
    };
    // Each case costs 4 元 a draw, as 16 over 4 draws. In the first, 230 - 16 = +214, and 2
    // promised less 1 kept leaves the one draw that broke the promise. The note on floating prizes
    // appears only if there was such a play. With nothing promised the text ends after the count
    // and does not say that a promise held.
    const Case cases[] = {
        {"promise broken, balance positive, a floating prize", result(4, 16, 230, 1, 2, 1), "两注",
            "公式“两注”（2 注）配蓝球 05，回测 4 期，每期 4 元。\n"
            "投入 16 元，固定奖金 230 元，盈亏 +214 元（另中浮动奖 1 注，未计入）。\n"
            "开出的红球有 6 个以上在所选红球中（中 6 条件）的共 2 期，其中 1 期没有命中 5 个红球：保证未兑现！"},
        {"promise kept, balance negative", result(3, 12, 10, 0, 2, 2), "两注",
            "公式“两注”（2 注）配蓝球 05，回测 3 期，每期 4 元。\n"
            "投入 12 元，固定奖金 10 元，盈亏 -2 元。\n"
            "开出的红球有 6 个以上在所选红球中（中 6 条件）的共 2 期，每期都至少命中 5 个红球，保证全部兑现。"},
        {"nothing promised, balance even", result(2, 8, 8, 0, 0, 0), "两注",
            "公式“两注”（2 注）配蓝球 05，回测 2 期，每期 4 元。\n"
            "投入 8 元，固定奖金 8 元，盈亏 0 元。\n"
            "开出的红球有 6 个以上在所选红球中（中 6 条件）的共 0 期。"},
        {"the title is taken as written", result(1, 4, 0, 0, 0, 0), "选8%2 %1",
            "公式“选8%2 %1”（2 注）配蓝球 05，回测 1 期，每期 4 元。\n"
            "投入 4 元，固定奖金 0 元，盈亏 -4 元。\n"
            "开出的红球有 6 个以上在所选红球中（中 6 条件）的共 0 期。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplayText::summary(c.result, QString::fromUtf8(c.title), 2, 6, 5, 5).toStdString(), c.summary);
    }
}

// The rows keep the order of levels, and a level nobody won still gets one. The last cell is
// amount times plays, 200 × 3 = 600 元. For a floating level that product is unknown and reads 浮动,
// except with no plays, when it is 0 元 whatever the amount.
TEST(ReplayTextTest, LevelRowsGiveThePrizeOfOnePlayAndOfAll)
{
    WheelReplay::Result r;
    r.levels = {tally("一等奖", std::nullopt, 1), tally("二等奖", std::nullopt, 0), tally("四等奖", 200, 3),
        tally("六等奖", 5, 0)};
    struct Case
    {
        const char *name;
        const char *row;
    };
    const Case cases[] = {
        {"a floating level won", "一等奖|1|浮动|浮动"},
        {"a floating level not won", "二等奖|0|浮动|0 元"},
        {"a fixed level won three times", "四等奖|3|200 元|600 元"},
        {"a fixed level not won", "六等奖|0|5 元|0 元"},
    };
    const QList<QStringList> rows = ReplayText::levelRows(r);
    // The loop reads a row for each case with at(), so the sizes must agree before it starts.
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(joined(rows.at(qsizetype(i))), cases[i].row);
    }
}

TEST(ReplayTextTest, SmallTexts)
{
    struct Case
    {
        const char *name;
        QString text;
        const char *expected;
    };
    // A plus is added for a gain only, and zero stays bare. The numbers are given out of order to
    // show that numbersText() sorts them.
    const Case cases[] = {
        {"a gain has its plus", ReplayText::signedYuan(214), "+214 元"},
        {"nothing won or lost", ReplayText::signedYuan(0), "0 元"},
        {"a loss", ReplayText::signedYuan(-16), "-16 元"},
        {"numbers ascending, two digits", ReplayText::numbersText({16, 2, 10, 4}), "02 04 10 16"},
        {"no numbers", ReplayText::numbersText({}), ""},
        {"a level's tip", ReplayText::levelTip(QStringLiteral("四等奖"), 3), "四等奖：3 注"},
        {"a level's tip keeps its name", ReplayText::levelTip(QStringLiteral("%2等奖"), 3), "%2等奖：3 注"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.toStdString(), c.expected);
    }
}

} // namespace
