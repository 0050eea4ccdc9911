/*
 * Feeds typed and pasted texts to DrawReader::read and expects either a draw in one uniform
 * written form or a refusal that names the reason. A table of cases drives a parameterised test,
 * and a separate test covers the length limit. In an accepted text the blue is the number after
 * the mark, or the seventh number when there is no mark.
 */
#include "drawcheck/Draw.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct ReadCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    const char *text; // UTF-8
    const char *expected; // Draw::text(), or empty when refused
    // Each text contains the empty string, so a refusal without this part would be checked for
    // being refused but not for its reason.
    const char *errorPart = ""; // part of the refusal's text
};

// GoogleTest finds this through the namespace of ReadCase, so the two must stay together.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class DrawReaderTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(DrawReaderTest, ReadsOrRefusesWithTheReason)
{
    const ReadCase &c = GetParam();
    const DrawReading r = DrawReader::read(QString::fromUtf8(c.text));
    // An empty expected text marks a case that must be refused.
    if (*c.expected) {
        ASSERT_TRUE(r.draw) << r.error.toStdString();
        EXPECT_EQ(r.draw->text(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(r.error.isEmpty());
    } else {
        // The message is evaluated only when the check fails, which is when there is a draw to
        // read.
        EXPECT_FALSE(r.draw) << r.draw->text().toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.errorPart))) << r.error.toStdString();
    }
}

// Numbers count by value, so 001 is 1 and 0016 is 16. One too large for an integer must still be
// reported as out of range, quoted by its first twelve digits.
const ReadCase cases[] = {
    {"Spaces", "03 08 12 17 21 25 09", "03 08 12 17 21 25 + 09"},
    {"CommasAndPlus", "3,8,12,17,21,25+9", "03 08 12 17 21 25 + 09"},
    {"Bar", "03 08 12 17 21 25 | 09", "03 08 12 17 21 25 + 09"},
    {"FullWidth", "０３，０８，１２，１７，２１，２５＋０９", "03 08 12 17 21 25 + 09"},
    {"IdeographicCommaAndSpace", "03、08、12、17、21、25　09", "03 08 12 17 21 25 + 09"},
    {"UnsortedTabsAndNewline", "\t25 3 21\n8 17 12 + 16\r\n", "03 08 12 17 21 25 + 16"},
    {"LeadingZerosAndBounds", "001 2 3 4 5 033 0016", "01 02 03 04 05 33 + 16"},
    {"Empty", "  ", "", "请输入开奖号码"},
    {"FiveReds", "1 2 3 4 5 + 6", "", "红球应为 6 个，读到 5 个"},
    {"SevenReds", "1 2 3 4 5 6 7 + 8", "", "红球应为 6 个，读到 7 个"},
    {"SixNumbersOnly", "1 2 3 4 5 6", "", "缺少蓝球"},
    {"EightNumbers", "1 2 3 4 5 6 7 8", "", "读到 8 个号码"},
    {"NothingAfterPlus", "1 2 3 4 5 6 +", "", "缺少蓝球"},
    {"TwoBlues", "1 2 3 4 5 6 + 7 8", "", "蓝球应为 1 个，读到 2 个"},
    {"TwoMarks", "1 2 3 4 5 6 + 7 | 8", "", "只能有一个"},
    {"RepeatedRed", "5 8 12 17 21 5 9", "", "红球 05 重复"},
    {"RedZero", "0 8 12 17 21 25 9", "", "红球 0 不在 1 到 33 之间"},
    {"RedAbove", "3 8 12 17 21 34 9", "", "红球 34 不在 1 到 33 之间"},
    {"BlueAbove", "3 8 12 17 21 25 17", "", "蓝球 17 不在 1 到 16 之间"},
    {"BlueZero", "3 8 12 17 21 25 + 0", "", "蓝球 0 不在 1 到 16 之间"},
    {"HugeNumber", "3 8 12 17 21 99999999999999999999999999 9", "", "红球 999999999999… 不在"},
    {"Letters", "3 8 12 17 21 25 9a", "", "无法识别的字符“a”"},
    {"Minus", "3 8 12 17 21 -25 9", "", "无法识别的字符“-”"},
    {"NonAsciiDigits", "٣ 8 12 17 21 25 9", "", "无法识别的字符“٣”（U+0663）"},
    {"NoBreakSpaces", "03\u00A008\u00A012 17 21 25 09", "03 08 12 17 21 25 + 09"},
    // Only ASCII and full-width digits are digits; any other character is named by its code
    // point, so that one the player cannot see shows in the message.
    {"Superscripts", "¹ ² ³ 4 5 6 7", "", "无法识别的字符“¹”（U+00B9）"},
    {"CircledNumbers", "①② 3 4 5 6 7", "", "无法识别的字符“①”（U+2460）"},
    {"ZeroWidthSpace", "03 08\u200B 12 17 21 25 09", "", "开奖号码中有无法识别的字符 U+200B："},
    {"ZeroWidthNoBreakSpace", "03 08 12\uFEFF 17 21 25 09", "", "无法识别的字符 U+FEFF"},
    {"CharacterBeyondTheBasicPlane", "03 08 12 17 21 25 09 😀", "", "无法识别的字符“😀”（U+1F600）"},
    {"FullWidthLetter", "03 08 12 17 21 25 ０９ｂ", "", "无法识别的字符“ｂ”（U+FF42）"},
};

// A text box cuts a paste at its own length without a word; the reader refuses anything
// longer than a draw is ever written, so such a paste never reads as a draw.
TEST(DrawReaderLengthTest, ATextLongerThanAnyDrawIsRefusedWhole)
{
    const QString draw = QStringLiteral("03 08 12 17 21 25 09");
    // Padded to exactly the limit, which is still accepted; spaces count towards the length.
    const QString longest = draw + QString(DrawReader::MaxTextLength - draw.size(), QLatin1Char(' '));
    EXPECT_TRUE(DrawReader::read(longest).draw);
    // One character over the limit, far over it, and a text that is no draw at all: each must be
    // refused for its length, before any complaint about its numbers.
    const QStringList tooLong
        = {longest + QLatin1Char(' '), draw + QString(32767, QLatin1Char(' ')), QString(40000, QLatin1Char('1'))};
    for (const QString &text : tooLong) {
        const DrawReading r = DrawReader::read(text);
        EXPECT_FALSE(r.draw);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("开奖号码的文字太长（超过 1000 个字符）")))
            << r.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DrawReaderTest, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

} // namespace
