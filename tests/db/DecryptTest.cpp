#include "db/ADOHelper.h"

#include <gtest/gtest.h>

namespace {

class DecryptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ADOHelper::setFailureReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override { ADOHelper::setFailureReporter({}); }
    QStringList reports;
};

// Builds the scrambled pair for one character by hand, from the rule
// code = c - prev (c > prev) or c + 255 - prev, with c = pair XOR key character.
QString pairFor(int prev, int code, QChar keyChar)
{
    const int c = prev + code <= 255 ? prev + code : code - 255 + prev;
    return QStringLiteral("%1").arg(c ^ keyChar.unicode(), 2, 16, QLatin1Char('0'));
}

TEST_F(DecryptTest, LengthsAndWraps)
{
    const QString key = QStringLiteral("ABC");
    struct Case
    {
        const char *name;
        QString text;
        QString expected;
    };
    // "10" starts at 0x10; 'A' = 0x41.
    const Case cases[] = {
        // 0x51 ^ 'A' = 0x10 = prev, so c equals prev: the wrap by 255 gives code 255.
        {"c equal to prev gives 255", QStringLiteral("1051"), QString(QChar(255))},
        // 0x40 ^ 'A' = 0x01 < prev 0x10: 0x01 + 255 - 0x10 = 0xF0.
        {"c below prev wraps by 255", QStringLiteral("1040"), QString(QChar(0xF0))},
        // six characters: two results, the second offset by the first pair's scrambled value.
        {"six characters",
            QStringLiteral("10") + pairFor(0x10, 'x', QLatin1Char('A'))
                + pairFor((0x10 + 'x') ^ 'A', 'y', QLatin1Char('B')),
            QStringLiteral("xy")},
        // three characters: one result from the single digit in position 3 (0x1 ^ 'A' = 0x40; 0x40 - 0x10 = 0x30 '0').
        {"three characters", QStringLiteral("101"), QStringLiteral("0")},
        // five characters: one result, the last character ignored.
        {"five characters", QStringLiteral("1051Z"), QString(QChar(255))},
        // letter case of the digits does not matter.
        {"lower-case digits", QStringLiteral("0a") + pairFor(0x0a, 'k', QLatin1Char('A')).toUpper(),
            QStringLiteral("k")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ADOHelper::DecryptString(c.text, key), c.expected);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DecryptTest, KeyIsUsedCyclicallyAndScramblingRoundTrips)
{
    const QString key = QStringLiteral("Lc#Wheel!2015");
    for (const QString &plain : {QStringLiteral("mhrbvoxtan#5827"), QStringLiteral("a"),
             QStringLiteral("longer than the thirteen-character key ~!@#")}) {
        for (int start : {0, 0x5A, 0xFF}) {
            const QString scrambled = ADOHelper::encryptString(plain, key, start);
            EXPECT_EQ(ADOHelper::DecryptString(scrambled, key), plain) << qPrintable(plain) << " start " << start;
        }
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DecryptTest, FailuresAreReportedWithTheRoutineNameAndGiveNoResult)
{
    for (const QString &bad :
        {QStringLiteral("10"), QStringLiteral("1"), QString(), QStringLiteral("10G1"), QStringLiteral("XY41")}) {
        reports.clear();
        EXPECT_TRUE(ADOHelper::DecryptString(bad, QStringLiteral("ABC")).isEmpty()) << qPrintable(bad);
        ASSERT_EQ(reports.size(), 1) << qPrintable(bad);
        const QStringList lines = reports.first().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("函数名：DecryptString"));
        EXPECT_EQ(lines[1], QStringLiteral("异常类名：ConvertError"));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("异常信息：")));
    }
}

} // namespace
