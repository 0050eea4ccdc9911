/*
 * Checks the Chinese texts the player reads about a wheel formula: the verdict on its guarantee,
 * the complaint about unusable figures, the distribution table and the message after generating.
 * Rows given as text cells go through checkRows, and its report feeds both verdict and
 * distribution. figuresProblem needs the bare figures alone, and generationOutcome gets results
 * filled in by hand, so no search runs here. The tests share only rowsOf and keep no state between
 * them.
 */
#include "logic/WheelCheckText.h"

#include <gtest/gtest.h>

namespace {

// Cells are strings because checkRows takes them as text. A cell that is no number can't be made
// this way, so that case spells out its row itself.
QList<QStringList> rowsOf(std::initializer_list<std::array<int, 6>> rows)
{
    QList<QStringList> out;
    for (const auto &r : rows) {
        QStringList row;
        for (int v : r)
            row << QString::number(v);
        out << row;
    }
    return out;
}

TEST(WheelCheckTextTest, VerdictsNameTheGuaranteeAndWhatBreaksIt)
{
    struct Case
    {
        const char *name;
        int xuan, zhong, bao;
        QList<QStringList> rows;
        QString startsWith;
        QString contains;
    };
    // With 选7 a draw of six leaves out one number, so the ticket 1 to 6 shares at least five with
    // it and 中6保5 holds. With 选8 the draw 3 4 5 6 7 8 shares only four, so it fails. Bad rows make
    // the guarantee fail (不成立), while bad figures or no rows at all make it uncheckable (无法校验).
    // The 选 5 row also repeats an ordinal, yet the figures are what gets reported.
    const Case cases[] = {
        {"holds", 7, 6, 5, rowsOf({{1, 2, 3, 4, 5, 6}}), QStringLiteral("中6保5 成立"),
            QStringLiteral("必有一注至少含其中 5 个")},
        {"fails with a missed draw", 8, 6, 5, rowsOf({{1, 2, 3, 4, 5, 6}}), QStringLiteral("中6保5 不成立"),
            QStringLiteral("全部开出时")},
        {"a repeated ordinal", 7, 6, 5, rowsOf({{1, 1, 3, 4, 5, 6}}), QStringLiteral("中6保5 不成立"),
            QStringLiteral("不是由 1 到 7 之间六个不同的序数组成")},
        {"a cell that is no number", 7, 6, 5,
            {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                QStringLiteral("x")}},
            QStringLiteral("中6保5 不成立"), QStringLiteral("第 1 注")},
        {"保 above 中", 7, 4, 5, rowsOf({{1, 2, 3, 4, 5, 6}}), QStringLiteral("无法校验："),
            QStringLiteral("【保】（5）不能大于【中】（4）")},
        {"中 above 选", 7, 8, 5, rowsOf({{1, 2, 3, 4, 5, 6}}), QStringLiteral("无法校验："),
            QStringLiteral("【中】必须在 1 到 6 之间")},
        {"选 too small", 5, 4, 3, rowsOf({{1, 2, 3, 4, 5, 5}}), QStringLiteral("无法校验："),
            QStringLiteral("【选】必须在 6 到 33 之间")},
        {"no rows", 7, 6, 5, {}, QStringLiteral("无法校验："), QStringLiteral("公式没有任何一注")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString v = WheelCheckText::verdict(WheelCheckText::checkRows(c.xuan, c.zhong, c.bao, c.rows));
        EXPECT_TRUE(v.startsWith(c.startsWith)) << qPrintable(v);
        EXPECT_TRUE(v.contains(c.contains)) << qPrintable(v);
    }
}

TEST(WheelCheckTextTest, FiguresProblemsInThePlayersWords)
{
    struct Case
    {
        const char *name;
        int xuan, zhong, bao, rows; // rows < 0: figures alone, as for generating
        QString text;
    };
    // An empty text means the figures are usable. The last row has two faults and expects the one
    // in the figures, so these are judged before the number of rows. A negative count skips the
    // complaint about rows, whereas 0 triggers it.
    const Case cases[] = {
        {"usable", 10, 6, 5, 14, QString()},
        {"usable, to generate", 33, 6, 1, -1, QString()},
        {"选 5", 5, 4, 3, 1, QStringLiteral("【选】必须在 6 到 33 之间（现在是 5）")},
        {"选 34", 34, 6, 5, -1, QStringLiteral("【选】必须在 6 到 33 之间（现在是 34）")},
        {"中 7", 10, 7, 5, 1, QStringLiteral("【中】必须在 1 到 6 之间（现在是 7）")},
        {"保 0", 10, 6, 0, -1, QStringLiteral("【保】至少为 1（现在是 0）")},
        {"保 above 中", 10, 4, 5, 1, QStringLiteral("【保】（5）不能大于【中】（4）")},
        {"no rows", 10, 6, 5, 0, QStringLiteral("公式没有任何一注")},
        {"no rows and unusable figures", 10, 4, 5, 0, QStringLiteral("【保】（5）不能大于【中】（4）")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WheelCheckText::figuresProblem(c.xuan, c.zhong, c.bao, c.rows), c.text);
    }
}

TEST(WheelCheckTextTest, DistributionShowsOnlyATrueHundredAsHundred)
{
    // 选33 with one ticket: almost no draw of 2 numbers shares 2 with it, but some do.
    const auto report = WheelCheckText::checkRows(33, 6, 1, rowsOf({{1, 2, 3, 4, 5, 6}}));
    // Rows start at 中2 and columns at 保1, so cells[m][k] is the share for 中(m+2)保(k+1):
    // cells[0][1] is 中2保2 and cells[4][0] is 中6保1.
    const auto table = WheelCheckText::distribution(report);
    ASSERT_EQ(table.rowHeaders.first(), QStringLiteral("中2"));
    ASSERT_EQ(table.rowHeaders.last(), QStringLiteral("中6"));
    EXPECT_EQ(table.columnHeaders.size(), 6);
    EXPECT_EQ(table.cells[0][1], QStringLiteral("2.8%")); // 15 of 528 pairs
    EXPECT_EQ(table.cells[0][2], QString()); // 保3 > 中2
    EXPECT_NE(table.cells[4][0], QStringLiteral("100%")); // some draws of six miss the ticket entirely

    // The one ticket holds all six numbers of 选6, so a draw of two to six of them shares at least
    // one with it, and the 保1 column must read 100% in each row.
    const auto full = WheelCheckText::distribution(WheelCheckText::checkRows(6, 6, 6, rowsOf({{1, 2, 3, 4, 5, 6}})));
    for (const QStringList &row : full.cells)
        EXPECT_EQ(row[0], QStringLiteral("100%"));
}

TEST(WheelCheckTextTest, GenerationOutcomeSaysWhoEndedIt)
{
    // The results differ only in found, cancelled, error and rows. A default result stands for
    // time running out, so an error text is what tells refused figures from it, and cancelled is
    // what tells a stopped search from one that ended by itself.
    wheel::GenerateResult found;
    found.found = true;
    // Fourteen equal rows are enough, as the expected text shows only their number.
    found.design.rows.assign(14, {1, 2, 3, 4, 5, 6});
    wheel::GenerateResult stoppedWithFormula = found;
    stoppedWithFormula.cancelled = true;
    wheel::GenerateResult stoppedEmpty;
    stoppedEmpty.cancelled = true;
    wheel::GenerateResult refused;
    refused.error = "保 (5) cannot exceed 中 (4)";
    struct Case
    {
        const char *name;
        wheel::GenerateResult result;
        QString contains; // empty: no text at all
        // A player who stopped the search must not be told to allow more time, and one whose time
        // ran out must not read that it was stopped.
        QString notContains;
    };
    const Case cases[] = {
        {"stopped by the player with a formula", stoppedWithFormula, QStringLiteral("停止之前找到的最好公式（14注）"),
            QStringLiteral("延长计算时间")},
        {"stopped by the player before any formula", stoppedEmpty, QStringLiteral("已停止生成公式"),
            QStringLiteral("延长计算时间")},
        {"the time ran out", wheel::GenerateResult {}, QStringLiteral("请延长计算时间"), QStringLiteral("停止")},
        {"ran its course", found, QString(), QString()},
        {"refused figures", refused, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = WheelCheckText::generationOutcome(c.result);
        // This case has to leave the loop early: contains() with an empty string is true for any
        // text, so the first check below would prove nothing and the second would fail.
        if (c.contains.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << qPrintable(text);
            continue;
        }
        EXPECT_TRUE(text.contains(c.contains)) << qPrintable(text);
        EXPECT_FALSE(text.contains(c.notContains)) << qPrintable(text);
    }
}

} // namespace
