/*
 * Compares the ledger's texts whole with literals: the prize levels of a row, the cells of a table
 * row, signed amounts and the tip of a chart point. The figures are set by hand, and no bet is
 * settled here. The prize table supplies the level names, so it is passed in with each row.
 */
#include "history/LedgerText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LedgerTextTest, LevelsAreNamedFromThePrizeTableTopFirst)
{
    const PrizeTable prizes = todaysPrizeRules();
    struct Case
    {
        const char *name;
        QMap<int, qint64> levels;
        const char *text;
    };
    // The order of entry does not count: level 6 is written before level 5, yet level 5, the
    // higher prize, is named first.
    const Case cases[] = {
        {"two levels", {{6, 12}, {5, 3}}, "五等奖 3 注，六等奖 12 注"},
        {"nothing won", {}, "未中奖"},
        {"a level with no plays is left out", {{1, 0}, {6, 2}}, "六等奖 2 注"},
        {"a level the table no longer has", {{3, 1}, {9, 4}}, "三等奖 1 注，第 9 级奖 4 注"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LedgerText::levelsText(c.levels, prizes), QString::fromUtf8(c.text));
    }
    // Without a prize table the figures still stand.
    EXPECT_EQ(LedgerText::levelsText({{5, 1}}, PrizeTable()), QStringLiteral("第 5 级奖 1 注"));
}

TEST(LedgerTextTest, ARowShowsItsFiguresWithTheBalanceSigned)
{
    SavedBets::LedgerRow row;
    row.bet = 4;
    row.title = QStringLiteral("选10 中6保5");
    row.draws = 3;
    row.cost = 36;
    row.levels = {{5, 2}};
    // 20 - 36 gives the balance -16, and 20 / 36 the rate 55.6%. The floating play has no fixed
    // amount, so it enters neither and is only counted in the last column.
    row.fixedWinnings = 20;
    row.floatingPlays = 1;
    const PrizeTable prizes = todaysPrizeRules();
    EXPECT_EQ(LedgerText::rowTexts(row, prizes),
        (QStringList {QStringLiteral("选10 中6保5"), QStringLiteral("3"), QStringLiteral("36"), QStringLiteral("20"),
            QStringLiteral("-16"), QStringLiteral("55.6%"), QStringLiteral("五等奖 2 注"), QStringLiteral("1")}));
    EXPECT_EQ(LedgerText::rowTexts(row, prizes, true).first(), QStringLiteral("合计"));

    struct Case
    {
        const char *name;
        qint64 yuan;
        const char *text;
    };
    const Case cases[] = {{"a gain", 214, "+214"}, {"even", 0, "0"}, {"a loss", -16, "-16"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LedgerText::signedNumber(c.yuan), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(LedgerText::pointTip({2026150, 24, 230, 206}),
        QStringLiteral("第 2026150 期：投入 24 元，固定奖金 230 元，累计盈亏 +206 元"));
}

} // namespace
