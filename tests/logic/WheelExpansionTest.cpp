#include "logic/WheelExpansion.h"

#include <gtest/gtest.h>

namespace {

const QList<int> Ten = {3, 8, 12, 17, 21, 25, 28, 30, 31, 33};

TEST(WheelExpansionTest, OrdinalsPointIntoTheAscendingChoice)
{
    struct Case
    {
        QStringList ordinals;
        QStringList ticket;
    };
    const Case cases[] = {
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
             QStringLiteral("6")},
            {QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("17"), QStringLiteral("21"),
                QStringLiteral("25")}},
        {{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
             QStringLiteral("10")},
            {QStringLiteral("21"), QStringLiteral("25"), QStringLiteral("28"), QStringLiteral("30"),
                QStringLiteral("31"), QStringLiteral("33")}},
        // Repeats and any order are expanded as they stand.
        {{QStringLiteral("10"), QStringLiteral(" 1 "), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
             QStringLiteral("3")},
            {QStringLiteral("33"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("8"),
                QStringLiteral("12")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WheelExpansion::check({c.ordinals}, Ten).row, 0);
        EXPECT_EQ(WheelExpansion::expandRow(c.ordinals, Ten), c.ticket);
    }
}

TEST(WheelExpansionTest, TheFirstBadCellIsNamedBeforeAnythingIsWritten)
{
    const QStringList good = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6")};
    struct Case
    {
        QString bad;
        int column;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("0"), 3, QStringLiteral("第 2 注的序数3 为 0，超出了 1 到 10 的范围，无法计算")},
        {QStringLiteral("11"), 6, QStringLiteral("第 2 注的序数6 为 11，超出了 1 到 10 的范围，无法计算")},
        {QStringLiteral("-1"), 1, QStringLiteral("第 2 注的序数1 为 -1，超出了 1 到 10 的范围，无法计算")},
        {QStringLiteral("x"), 2, QStringLiteral("第 2 注的序数2“x”不是整数，无法计算")},
        {QString(), 4, QStringLiteral("第 2 注的序数4“”不是整数，无法计算")},
        {QStringLiteral("99999999999"), 5, QStringLiteral("第 2 注的序数5“99999999999”不是整数，无法计算")},
    };
    for (const Case &c : cases) {
        QStringList bad = good;
        bad[c.column - 1] = c.bad;
        const auto fault = WheelExpansion::check({good, bad, {QStringLiteral("x")}}, Ten);
        EXPECT_EQ(fault.row, 2);
        EXPECT_EQ(fault.column, c.column);
        EXPECT_EQ(fault.message, c.message);
    }
}

TEST(WheelExpansionTest, CaptionCountsTicketsAtTwoYuan)
{
    EXPECT_EQ(WheelExpansion::resultCaption(QStringLiteral("09:05:01"), 14),
        QStringLiteral("计算成功 09:05:01\r共计 14 注|金额 28 元"));
    EXPECT_EQ(WheelExpansion::resultCaption(QStringLiteral("23:59:59"), 0),
        QStringLiteral("计算成功 23:59:59\r共计 0 注|金额 0 元"));
}

} // namespace
