/*
 * Checks how a formula's rows of ordinals become tickets of real red numbers. expand sorts the
 * chosen reds and replaces ordinal n by the nth of them, giving either a computation or a refusal
 * with its text. The later tests look at what the computation offers: price, first repeating
 * ticket and the caption shown with the result.
 */
#include "logic/WheelExpansion.h"

#include <gtest/gtest.h>

namespace {

// Must stay ascending, as it is also the expected order of the chosen reds. Ordinal 1 is 3,
// ordinal 5 is 21 and ordinal 10 is 33.
const QList<int> Ten = {3, 8, 12, 17, 21, 25, 28, 30, 31, 33};

// xuan is passed apart from the rows, so a case can ask for a number of reds, or hold ordinals,
// that don't fit. Rows are numbered from 1.
Formula formulaOf(int xuan, const QList<std::array<int, 6>> &rows)
{
    Formula f;
    f.id = 5;
    f.title = QStringLiteral("测试");
    f.xuan = xuan;
    f.zhong = 6;
    f.bao = 5;
    f.zhu = int(rows.size());
    int zhu = 0;
    for (const std::array<int, 6> &ordinals : rows)
        f.rows.append({++zhu, ordinals});
    return f;
}

TEST(WheelExpansionTest, OrdinalsPointIntoTheAscendingChoice)
{
    struct Case
    {
        const char *name;
        std::array<int, 6> ordinals;
        Ticket ticket;
    };
    // Tickets keep the order of their row and are not sorted: 10 1 1 2 2 3 gives 33 3 3 8 8 12.
    const Case cases[] = {
        {"the first six", {1, 2, 3, 4, 5, 6}, {3, 8, 12, 17, 21, 25}},
        {"the last six", {5, 6, 7, 8, 9, 10}, {21, 25, 28, 30, 31, 33}},
        // Repeats and any order are expanded as they stand.
        {"repeats in any order", {10, 1, 1, 2, 2, 3}, {33, 3, 3, 8, 8, 12}},
    };
    // The reds in the order they were clicked: ordinals count in the ascending choice.
    const QList<int> clicked = {33, 3, 31, 8, 30, 12, 28, 17, 25, 21};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Formula f = formulaOf(10, {c.ordinals});
        const WheelExpansion::Expansion e = WheelExpansion::expand(&f, clicked);
        // Fatal on purpose, since the checks below dereference the computation.
        ASSERT_TRUE(e.computation);
        EXPECT_EQ(e.computation->chosen, Ten);
        EXPECT_EQ(e.computation->tickets, QList<Ticket> {c.ticket});
        EXPECT_EQ(e.computation->formula.id, 5);
    }
}

TEST(WheelExpansionTest, ARefusalNamesWhatIsMissingOrTheFirstBadOrdinal)
{
    const Formula good = formulaOf(10, {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}});
    struct Case
    {
        const char *name;
        std::optional<Formula> formula;
        QList<int> chosen;
        WheelExpansion::Refusal refusal;
        QString text;
    };
    // column counts from 1, as the refusal text does. The third row is all zeros, so a check that
    // reported the last bad row instead of the first would name 第 3 注 and fail.
    const auto withBad = [&](std::size_t column, int ordinal) {
        Formula f = formulaOf(10, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}});
        f.rows[1].ordinals[column - 1] = ordinal;
        return f;
    };
    using WheelExpansion::Refusal;
    // Too few reds reports how many are still to be chosen, 10 - 7 = 3, while too many reports the
    // number the formula needs, 9, not the surplus. The formula without rows gets the ten reds it
    // asks for, so the rows are its only fault.
    const Case cases[] = {
        {"no formula", std::nullopt, Ten, Refusal::NoFormula, QStringLiteral("请执行 第一步: 选择旋转矩阵公式")},
        {"no rows", formulaOf(10, {}), Ten, Refusal::NoRows,
            QStringLiteral("公式“测试”没有任何一注，没有可以计算的号码，请选用其他公式")},
        {"too few reds", good, Ten.mid(0, 7), Refusal::TooFewReds, QStringLiteral("请继续选择: 3 个红球")},
        {"too many reds", formulaOf(9, {{1, 2, 3, 4, 5, 6}}), Ten, Refusal::TooManyReds,
            QStringLiteral("您选择的旋转矩阵公式只需要: 9 个红球")},
        {"zero", withBad(3, 0), Ten, Refusal::OrdinalOutOfRange,
            QStringLiteral("第 2 注的序数3 为 0，超出了 1 到 10 的范围，无法计算")},
        {"beyond 选", withBad(6, 11), Ten, Refusal::OrdinalOutOfRange,
            QStringLiteral("第 2 注的序数6 为 11，超出了 1 到 10 的范围，无法计算")},
        {"negative", withBad(1, -1), Ten, Refusal::OrdinalOutOfRange,
            QStringLiteral("第 2 注的序数1 为 -1，超出了 1 到 10 的范围，无法计算")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WheelExpansion::Expansion e = WheelExpansion::expand(c.formula ? &*c.formula : nullptr, c.chosen);
        EXPECT_FALSE(e.computation);
        EXPECT_EQ(e.refusal, c.refusal);
        EXPECT_EQ(e.reasonText(), c.text);
    }
}

TEST(WheelExpansionTest, TheComputationKnowsItsPriceMasksAndRepeatingTickets)
{
    // Three tickets at 2 yuan cost 6. Only the last row uses an ordinal twice, so the first
    // repeating ticket is at index 2, counted from 0; with it removed the answer is -1.
    const Formula f = formulaOf(10, {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}, {1, 1, 2, 3, 4, 5}});
    const WheelExpansion::Expansion e = WheelExpansion::expand(&f, Ten);
    ASSERT_TRUE(e.computation);
    EXPECT_EQ(e.computation->price(), 6);
    EXPECT_EQ(e.computation->tickets.value(1), (Ticket {21, 25, 28, 30, 31, 33}));
    EXPECT_EQ(e.computation->firstRepeatingTicket(), 2);
    Computation proper = *e.computation;
    proper.tickets.removeLast();
    EXPECT_EQ(proper.firstRepeatingTicket(), -1);
}

TEST(WheelExpansionTest, CaptionCountsTicketsAtTwoYuan)
{
    // The caption depends on the tickets alone, so no formula is set: 14 tickets make 28 yuan, and
    // an empty computation still gives a caption, with zeros.
    Computation c;
    c.tickets = QList<Ticket>(14, Ticket {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(WheelExpansion::resultCaption(QStringLiteral("09:05:01"), c),
        QStringLiteral("计算成功 09:05:01\r共计 14 注|金额 28 元"));
    EXPECT_EQ(WheelExpansion::resultCaption(QStringLiteral("23:59:59"), Computation()),
        QStringLiteral("计算成功 23:59:59\r共计 0 注|金额 0 元"));
}

} // namespace
