/*
 * Checks how text from a player's file becomes draws ready to store, without the window or a
 * database. The tests follow the path of an import: readLine judges one line, prepareText sorts
 * the lines against the stored draws, decode finds the encoding of raw bytes, and prepareFile puts
 * a file through the whole way or refuses it. The outcome is a Preview that holds the new draws,
 * the counts of lines passed over and the bad lines with their reasons; nothing is stored here.
 */
#include "history/DrawImport.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds an expected or known draw in one call. The reds are taken in the order given, so they are
// written ascending, as a draw that was read has them; without a date the field is an empty
// string.
StoredDraw stored(qint64 issue, std::array<int, 6> reds, int blue, const char *date = "")
{
    return StoredDraw {issue, QString::fromUtf8(date), Draw {reds, blue}};
}

// Every line form a player's file may hold, read alone.
TEST(DrawImportTest, ReadsEveryLineFormAndGivesTheReasonForBadOnes)
{
    struct Case
    {
        const char *name;
        const char *line;
        // Whether a line of column names may still be passed over. The same header text is skipped
        // when this is true and bad when it is false, after the first draw.
        bool headerAllowed;
        DrawImport::LineKind kind;
        // Set for a draw alone; bad and skipped lines have 0 here, and the loop does not look at
        // it.
        qint64 issue; // for a draw
        const char *date;
        const char *numbers; // Draw::text() for a draw
        const char *reason; // a part of the reason for a bad line
    };
    using K = DrawImport::LineKind;
    // Separators may be mixed, but a plus sign fixes the blue, so "01 to 07 + 08" is seven reds
    // and not eight loose numbers. A five-digit number is a year and a draw: 24153 becomes 2024153
    // and 03001 becomes 2003001, with zeros in front dropped first, so 0024002 is 2024002. Four
    // and six digits stay as written. "2O23012" is bad even where a header is allowed, so a
    // mistyped first draw is not lost as a heading.
    const Case cases[] = {
        {"spaces with date", "2023001 2023-01-03 01 02 03 04 05 06 07", false, K::Draw, 2023001, "2023-01-03",
            "01 02 03 04 05 06 + 07", ""},
        {"commas", "2023002,2023-01-05,3,8,12,17,21,25,9", false, K::Draw, 2023002, "2023-01-05",
            "03 08 12 17 21 25 + 09", ""},
        {"tabs without date", "2023003\t05\t10\t15\t20\t25\t30\t16", false, K::Draw, 2023003, "",
            "05 10 15 20 25 30 + 16", ""},
        {"bars between all", "2023004|2023-01-10|01|02|03|04|05|33|01", false, K::Draw, 2023004, "2023-01-10",
            "01 02 03 04 05 33 + 01", ""},
        {"plus before blue, reds in any order", "2023005 33 21 08 12 03 17+09", false, K::Draw, 2023005, "",
            "03 08 12 17 21 33 + 09", ""},
        {"plus among bars", "2023006|01|02|03|04|05|06+07", false, K::Draw, 2023006, "", "01 02 03 04 05 06 + 07", ""},
        {"full-width", "２０２３００７，０１，０２，０３，０４，０５，０６＋０７", false, K::Draw, 2023007, "",
            "01 02 03 04 05 06 + 07", ""},
        {"carriage return and blanks", "  2023008 01 02 03 04 05 06 07 \r", false, K::Draw, 2023008, "",
            "01 02 03 04 05 06 + 07", ""},
        {"blank", "   \r", false, K::Skipped, 0, "", "", ""},
        {"empty spreadsheet row", ",,,,,,,,", false, K::Skipped, 0, "", "", ""},
        {"comment", "# 2023 年的开奖号码", false, K::Skipped, 0, "", "", ""},
        {"header", "期号,日期,红1,红2,红3,红4,红5,红6,蓝", true, K::Skipped, 0, "", "", ""},
        {"header after the first draw", "期号,日期,红1,红2,红3,红4,红5,红6,蓝", false, K::Bad, 0, "", "",
            "期号“期号”应为数字"},
        {"seven reds", "2023009 01 02 03 04 05 06 07 + 08", false, K::Bad, 0, "", "", "红球应为 6 个，读到 7 个"},
        {"eight numbers", "2023009 01 02 03 04 05 06 07 08", false, K::Bad, 0, "", "", "读到 8 个号码"},
        {"blue 17", "2023010 01 02 03 04 05 06 17", false, K::Bad, 0, "", "", "蓝球 17 不在 1 到 16 之间"},
        {"red 34", "2023010 01 02 03 04 05 34 16", false, K::Bad, 0, "", "", "红球 34 不在 1 到 33 之间"},
        {"red twice", "2023011 01 01 03 04 05 06 07", false, K::Bad, 0, "", "", "红球 01 重复"},
        {"30-digit number", "123456789012345678901234567890 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "有 30 位数字：期号最多 12 位"},
        {"number 0", "0000 01 02 03 04 05 06 07", false, K::Bad, 0, "", "", "期号不能为 0"},
        {"number with a letter", "2O23012 01 02 03 04 05 06 07", true, K::Bad, 0, "", "", "期号“2O23012”应为数字"},
        {"no day like that", "2023013 2023-02-30 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "日期“2023-02-30”不是有效的日期：可写作 2024-01-02、2024/1/2 或 2024年1月2日"},
        // The forms of a date players' files hold, each kept as YYYY-MM-DD.
        {"date with slashes", "2024001 2024/01/02 01 02 03 04 05 06 07", false, K::Draw, 2024001, "2024-01-02",
            "01 02 03 04 05 06 + 07", ""},
        {"date with slashes, one-digit month and day", "2024001,2024/1/2,01,02,03,04,05,06,07", false, K::Draw, 2024001,
            "2024-01-02", "01 02 03 04 05 06 + 07", ""},
        {"date with dots", "2024001 2024.01.02 01 02 03 04 05 06 07", false, K::Draw, 2024001, "2024-01-02",
            "01 02 03 04 05 06 + 07", ""},
        {"date with its weekday", "2024001 2024-01-02(二) 01 02 03 04 05 06 07", false, K::Draw, 2024001, "2024-01-02",
            "01 02 03 04 05 06 + 07", ""},
        {"date with its weekday in full-width brackets", "2024001 2024-01-02（二） 01 02 03 04 05 06 07", false,
            K::Draw, 2024001, "2024-01-02", "01 02 03 04 05 06 + 07", ""},
        {"date and weekday apart", "2024001 2024-01-07 周日 01 02 03 04 05 06 07", false, K::Draw, 2024001,
            "2024-01-07", "01 02 03 04 05 06 + 07", ""},
        {"date in Chinese", "2024001 2024年01月02日 01 02 03 04 05 06 07", false, K::Draw, 2024001, "2024-01-02",
            "01 02 03 04 05 06 + 07", ""},
        {"date in Chinese, one-digit month and day, weekday", "2024001,2024年1月2日星期二,01,02,03,04,05,06,07", false,
            K::Draw, 2024001, "2024-01-02", "01 02 03 04 05 06 + 07", ""},
        {"date in full-width digits", "2024001 ２０２４／０１／０２ 01 02 03 04 05 06 07", false, K::Draw, 2024001,
            "2024-01-02", "01 02 03 04 05 06 + 07", ""},
        {"weekday not the date's", "2024001 2024-01-02(三) 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "日期“2024-01-02(三)”有误：2024-01-02 是星期二，不是星期三"},
        {"weekday apart not the date's", "2024001 2024-01-02 周三 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "2024-01-02 是星期二，不是星期三"},
        {"two separators in one date", "2024001 2024-01/02 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "日期“2024-01/02”不是有效的日期"},
        {"two-digit year", "2024001 24-01-02 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "日期“24-01-02”不是有效的日期"},
        {"no day in Chinese", "2024001 2024年2月30日 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "日期“2024年2月30日”不是有效的日期"},
        // Five digits: the short form of the lottery's own numbers.
        {"five-digit number", "24001 2024-01-02 01 02 03 04 05 06 07", false, K::Draw, 2024001, "2024-01-02",
            "01 02 03 04 05 06 + 07", ""},
        {"five-digit number without date", "24153 01 02 03 04 05 06 07", false, K::Draw, 2024153, "",
            "01 02 03 04 05 06 + 07", ""},
        {"five-digit number of 2003", "03001,2003-02-23,01,02,03,04,05,06,07", false, K::Draw, 2003001, "2003-02-23",
            "01 02 03 04 05 06 + 07", ""},
        {"five-digit number, date of another year", "24001 2023-12-31 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "期号 24001 是 2024 年的第 001 期（即 2024001 期），日期却是 2023-12-31"},
        {"five-digit number of draw 000", "24000 01 02 03 04 05 06 07", false, K::Bad, 0, "", "", "期号 24000 有误"},
        {"five digits after zeros", "0024002 01 02 03 04 05 06 07", false, K::Draw, 2024002, "",
            "01 02 03 04 05 06 + 07", ""},
        {"four digits as written", "3001 01 02 03 04 05 06 07", false, K::Draw, 3001, "", "01 02 03 04 05 06 + 07", ""},
        {"six digits as written", "240001 01 02 03 04 05 06 07", false, K::Draw, 240001, "", "01 02 03 04 05 06 + 07",
            ""},
        {"superscript digits", "2024001 ¹ ² ³ 04 05 06 07", false, K::Bad, 0, "", "", "无法识别的字符“¹”（U+00B9）"},
        {"a zero-width space", "2024001 01 02\u200B 03 04 05 06 07", false, K::Bad, 0, "", "", "无法识别的字符 U+200B"},
        {"number alone", "2023014", false, K::Bad, 0, "", "", "缺少开奖号码"},
        {"words after the number", "2023015 周二 01 02 03 04 05 06 07", false, K::Bad, 0, "", "",
            "无法识别的字符“周”（U+5468）"},
        {"starts with a separator", "+01 02 03 04 05 06 07", false, K::Bad, 0, "", "", "行首缺少期号"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each line is read by itself, so no case depends on the one before; whether a header may
        // appear is passed in, not remembered.
        const DrawImport::LineReading r = DrawImport::readLine(QString::fromUtf8(c.line), c.headerAllowed);
        // Compared as int so that a mismatch prints a number. A wrong kind ends the test, since
        // the fields checked below have a meaning for one kind each.
        ASSERT_EQ(int(r.kind), int(c.kind)) << r.reason.toStdString();
        if (c.kind == K::Draw) {
            EXPECT_EQ(r.draw.issue, c.issue);
            EXPECT_EQ(r.draw.date, QString::fromUtf8(c.date));
            // The text form has the reds ascending with two digits each, so "33 21 08 12 03 17+09"
            // must come out as "03 08 12 17 21 33 + 09".
            EXPECT_EQ(r.draw.draw.text(), QString::fromUtf8(c.numbers));
        } else if (c.kind == K::Bad) {
            // A part of the reason is enough here; the tests on whole files compare full
            // sentences.
            EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.reason))) << r.reason.toStdString();
        }
    }
}

// One file against what is stored: what would be stored, skipped and refused, and why.
TEST(DrawImportTest, PreviewSortsLinesIntoNewSkippedAndBadWithConflicts)
{
    // The second draw has no date, which must not keep its number and figures from being compared.
    const QList<StoredDraw> known = {
        stored(2023001, {1, 2, 3, 4, 5, 6}, 7, "2023-01-01"),
        stored(2023002, {2, 3, 4, 5, 6, 7}, 8),
    };
    QHash<qint64, StoredDraw> byIssue;
    for (const StoredDraw &d : known)
        byIssue.insert(d.issue, d);
    const QString text = QStringLiteral("期号 日期 红球 蓝球\n" // 1 header
                                        "2023001 01 02 03 04 05 06 07\n" // 2 stored, same numbers
                                        "2023002 01 02 03 04 05 06 07\n" // 3 stored with other numbers
                                        "\n" // 4
                                        "2023003 2023-01-05 10 11 12 13 14 15 16\n" // 5 new
                                        "# 注释\n" // 6
                                        "2023004 20 21 22 23 24 25 01\n" // 7 new
                                        "2023003 10 11 12 13 14 15 16\n" // 8 repeats line 5
                                        "2023004 20 21 22 23 24 26 01\n" // 9 conflicts with line 7
                                        "2023005 01 02 03 04 05 06 17\r\n" // 10 blue 17
                                        "2023006 01 02 03 04 05 06 16"); // 11 new, no line end
    // The eleven lines come out as 3 new, 1 already stored, 1 repeated, 3 skipped and 3 bad, so
    // each line is counted once.
    const DrawImport::Preview p = DrawImport::prepareText(text, byIssue);
    ASSERT_FALSE(p.refused());
    // The last line counts although no line end follows it.
    EXPECT_EQ(p.lines, 11);
    QList<qint64> newIssues;
    for (const StoredDraw &d : p.toStore)
        newIssues << d.issue;
    // New draws keep the order of the file.
    EXPECT_EQ(newIssues, (QList<qint64> {2023003, 2023004, 2023006}));
    EXPECT_EQ(p.toStore.at(0), stored(2023003, {10, 11, 12, 13, 14, 15}, 16, "2023-01-05"));
    EXPECT_EQ(p.alreadyStored, 1);
    EXPECT_EQ(p.repeated, 1);
    // The header, the empty line and the comment.
    EXPECT_EQ(p.skipped, 3);

    struct Bad
    {
        int line;
        const char *reason;
    };
    const Bad bad[] = {
        {3, "与已存的第 2023002 期冲突：已存号码为 02 03 04 05 06 07 + 08"},
        {9, "第 2023004 期与文件第 7 行冲突：那里的号码为 20 21 22 23 24 25 + 01"},
        {10, "蓝球 17 不在 1 到 16 之间"},
    };
    // Checked first, because the loop below uses the same index for both lists.
    ASSERT_EQ(p.bad.size(), qsizetype(std::size(bad)));
    for (qsizetype i = 0; i < p.bad.size(); ++i) {
        SCOPED_TRACE(bad[i].line);
        EXPECT_EQ(p.bad.at(i).line, bad[i].line);
        EXPECT_EQ(p.bad.at(i).reason, QString::fromUtf8(bad[i].reason));
    }
    const QString shown = DrawImport::previewText(p);
    // The headline has no figure for the repeated line; the 1 in it is the draw already stored.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("可导入 3 期；已存有相同号码而跳过 1 期；有问题的行 3 行。")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("第 10 行：蓝球 17 不在 1 到 16 之间"))) << shown.toStdString();
}

// A file against a history that holds seven-digit numbers, an old five-digit one and a
// damaged row: a draw stored under another way of writing its number is already stored, and
// a number that is stored at all, damaged or not, is never offered for storing.
TEST(DrawImportTest, PreviewKnowsEveryStoredNumberAndEveryWayOfWritingIt)
{
    // Valid draws and damaged rows are kept apart: the first can be compared with a line, while of
    // the second just the number and the reason are known.
    DrawImport::Known known;
    // 24005 stands for an old row stored in the short form; read anew it would become 2024005, so
    // both forms have to be looked up.
    for (const StoredDraw &d : {stored(2024001, {1, 2, 3, 4, 5, 6}, 7, "2024-01-02"),
             stored(2024002, {2, 3, 4, 5, 6, 7}, 8), stored(24005, {5, 6, 7, 8, 9, 10}, 11)})
        known.draws.insert(d.issue, d);
    // This reason is quoted word for word in the message for a line that uses the number.
    known.damaged.insert(2024003, QStringLiteral("红球 05 重复"));

    // StoredUnderOtherNumber is a special case of Stored: such a line adds to both counts.
    enum class Outcome { New, Stored, StoredUnderOtherNumber, Repeated, Bad };
    struct Line
    {
        const char *name;
        const char *text;
        Outcome outcome;
        const char *reason; // for Bad: the whole reason; for New: the number to store
    };
    using O = Outcome;
    // What makes two draws under different numbers the same is day and figures together. 2024099
    // matches 2024001 in both and counts as stored; 2024010 has the same figures on another day
    // and is new. 2024098 has the figures of 2024002, but that draw has no stored date, so
    // sameness cannot be shown and the line is new. 24011 is new as 2024011, and the next line,
    // with the full number, repeats it.
    const Line lines[] = {
        {"five digits, stored as seven", "24001 2024-01-02 01 02 03 04 05 06 07", O::Stored, ""},
        {"five digits without date, stored as seven", "24002 02 03 04 05 06 07 08", O::Stored, ""},
        {"five digits stored as written", "24005 05 06 07 08 09 10 11", O::Stored, ""},
        {"same day and numbers under another number", "2024099 2024/1/2 01 02 03 04 05 06 07",
            O::StoredUnderOtherNumber, ""},
        {"five digits, other numbers", "24001 01 02 03 04 05 06 08", O::Bad,
            "与已存的第 2024001 期冲突：已存号码为 01 02 03 04 05 06 + 07"},
        {"five digits stored as written, other numbers", "24005 05 06 07 08 09 10 12", O::Bad,
            "与已存的第 24005 期冲突：已存号码为 05 06 07 08 09 10 + 11"},
        {"number of a damaged row", "2024003 2024-01-07 03 05 07 09 11 13 15", O::Bad,
            "第 2024003 期已存在，但存着的那一行无效（红球 05 重复）：请先在开奖记录中删除无效的行"},
        {"five digits of a damaged row", "24003 03 05 07 09 11 13 15", O::Bad,
            "第 2024003 期已存在，但存着的那一行无效（红球 05 重复）：请先在开奖记录中删除无效的行"},
        {"same numbers, other day", "2024010 2024-01-30 01 02 03 04 05 06 07", O::New, "2024010"},
        {"new five digits", "24011 2024年2月1日 10 11 12 13 14 15 16", O::New, "2024011"},
        {"the same draw written in full", "2024011 2024-02-01 10 11 12 13 14 15 16", O::Repeated, ""},
        {"same day and numbers without a stored date", "2024098 2024-01-03 02 03 04 05 06 07 08", O::New, "2024098"},
    };
    QStringList text;
    for (const Line &l : lines)
        text << QString::fromUtf8(l.text);
    // Joined into one text, so the entry at index i is line i + 1 of the file.
    const DrawImport::Preview p = DrawImport::prepareText(text.join(QLatin1Char('\n')), known);

    QList<qint64> expectedNew;
    QStringList expectedBad;
    int expectedStored = 0;
    int expectedUnderOther = 0;
    int expectedRepeated = 0;
    // The expected lists are gathered in table order, which is file order, so the comparisons
    // below also check that order is kept. The table gives 3 new, 4 stored, of which 1 under
    // another number, 1 repeated and 4 bad.
    for (int i = 0; i < int(std::size(lines)); ++i) {
        const Line &l = lines[i];
        switch (l.outcome) {
        case O::New:
            // For a new draw the reason field holds the number it should be stored under, such as
            // 2024011 for a line that says 24011.
            expectedNew << QByteArray(l.reason).toLongLong();
            break;
        case O::StoredUnderOtherNumber:
            ++expectedUnderOther;
            [[fallthrough]];
        case O::Stored:
            ++expectedStored;
            break;
        case O::Repeated:
            ++expectedRepeated;
            break;
        case O::Bad:
            // Line and reason are put into one string, so a right reason given for a wrong line
            // fails too.
            expectedBad << QStringLiteral("%1: %2").arg(i + 1).arg(QString::fromUtf8(l.reason));
            break;
        }
    }
    QList<qint64> newIssues;
    for (const StoredDraw &d : p.toStore)
        newIssues << d.issue;
    QStringList bad;
    for (const DrawImport::BadLine &b : p.bad)
        bad << QStringLiteral("%1: %2").arg(b.line).arg(b.reason);
    EXPECT_EQ(newIssues, expectedNew);
    EXPECT_EQ(bad, expectedBad);
    EXPECT_EQ(p.alreadyStored, expectedStored);
    EXPECT_EQ(p.storedUnderOtherNumber, expectedUnderOther);
    EXPECT_EQ(p.repeated, expectedRepeated);
    // The short number is stored in full and the Chinese date as 2024-02-01, not as they were
    // typed.
    EXPECT_EQ(p.toStore.at(1), stored(2024011, {10, 11, 12, 13, 14, 15}, 16, "2024-02-01"));
    EXPECT_TRUE(DrawImport::previewText(p).contains(
        QStringLiteral("其中 1 期的日期和号码与已存的某一期相同，只是期号写法不同，视为已存。")));
}

// The same history in each encoding a player's file may come in gives the same draws;
// what is not text is refused with a reason.
TEST(DrawImportTest, DecodesUtf8AndGb18030AndRefusesWhatIsNotText)
{
    // The Chinese words matter: digits and commas alone have the same bytes in UTF-8 and GB18030,
    // so they could not show which encoding was recognised.
    const QString history
        = QStringLiteral("期号,日期,红球,蓝球\n# 双色球开奖\n2023001,2023-01-03,01,02,03,04,05,06,07\n");
    QStringEncoder gb("GB18030");
    // Qt may be built without support for GB18030; the test then stops here and not with a
    // puzzling mismatch later.
    ASSERT_TRUE(gb.isValid());
    const QByteArray gbBytes = gb(history);
    // Makes sure the GB18030 case really differs from the UTF-8 one.
    ASSERT_NE(gbBytes, history.toUtf8());
    // The encoder is told to write the byte order mark, by which the case is to be recognised as
    // UTF-16.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16Bytes = utf16(history);

    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *encoding; // empty: refused
        const char *error;
    };
    // A UTF-8 mark is binding: GB18030 bytes after it are refused and not tried in the other
    // encoding, though the same bytes without the mark are read. The binary sample is given its
    // length because it contains zeros.
    const Case cases[] = {
        {"UTF-8", history.toUtf8(), "UTF-8", ""},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + history.toUtf8(), "UTF-8", ""},
        {"GB18030", gbBytes, "GB18030", ""},
        {"UTF-16 with its mark", utf16Bytes, "UTF-16", ""},
        {"binary", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "", "二进制数据"},
        {"UTF-8 mark, then other bytes", QByteArray("\xEF\xBB\xBF") + gbBytes, "", "不是 UTF-8 的字节"},
        {"neither", QByteArray("2023001 \xFF\xFE\xFF 01"), "", "无法识别文件的编码"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawImport::Decoded d = DrawImport::decode(c.bytes);
        if (!*c.encoding) {
            // A refusal is an absent text with an error, which differs from a file that decodes to
            // an empty text.
            EXPECT_FALSE(d.text);
            EXPECT_TRUE(d.error.contains(QString::fromUtf8(c.error))) << d.error.toStdString();
            continue;
        }
        ASSERT_TRUE(d.text) << d.error.toStdString();
        EXPECT_EQ(d.encoding, QString::fromUtf8(c.encoding));
        // Equality with the original also shows that a leading mark has been removed; left in, it
        // would stick to the first field of the first line.
        EXPECT_EQ(*d.text, history);
    }
}

// Files that are no history are refused as a whole, before anything is read line by line.
TEST(DrawImportTest, RefusesFilesThatAreNoHistory)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    {
        // The inner block closes the file before it is read by its path; the same holds for the
        // small file below.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024)); // sparse: takes no room
    }
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2023001,01,02,03,04,05,06,07\n");
    }
    struct Case
    {
        const char *name;
        QString path;
        const char *error; // empty: read
    };
    // The last case is an ordinary file, to show that the refusals come from the other three paths
    // and not from prepareFile as such.
    const Case cases[] = {
        {"50 MB", big, "文件太大（50.0 MB）"},
        {"missing", dir.filePath(QStringLiteral("missing.txt")), "无法读取文件"},
        {"a folder", dir.path(), "是文件夹"},
        {"a history", good, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty braces mean that nothing is stored yet, so the one draw in the good file is
        // new.
        const DrawImport::Preview p = DrawImport::prepareFile(c.path, {});
        if (!*c.error) {
            EXPECT_FALSE(p.refused());
            EXPECT_EQ(p.toStore.size(), 1);
            continue;
        }
        EXPECT_TRUE(p.refused());
        // A refused file must not offer draws beside its error.
        EXPECT_TRUE(p.toStore.isEmpty());
        EXPECT_TRUE(p.fileError.contains(QString::fromUtf8(c.error))) << p.fileError.toStdString();
    }
}

// Stopping a long read gives no half preview.
TEST(DrawImportTest, ACancelledReadPreparesNothing)
{
    QString text;
    for (int i = 1; i <= 5000; ++i)
        text += QStringLiteral("%1 01 02 03 04 05 06 07\n").arg(2000000 + i);
    // Starts at a value progress cannot have, so a callback that is never called would be noticed.
    qint64 lastDone = -1;
    // The callback's answer decides whether reading goes on: true continues, false stops it.
    const DrawImport::Preview all = DrawImport::prepareText(text, {}, [&](qint64 done, qint64) {
        lastDone = done;
        return true;
    });
    EXPECT_EQ(all.toStore.size(), 5000);
    // Progress is counted in characters, not lines: each line has 29 with its line end, so 5000
    // lines end at 145000, and the last report must reach the full size.
    EXPECT_EQ(lastDone, text.size());
    // Stops at the first report. Draws read up to then must be dropped, since a partial list could
    // be taken for the whole file and confirmed.
    const DrawImport::Preview stopped = DrawImport::prepareText(text, {}, [](qint64, qint64) { return false; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.toStore.isEmpty());
}

} // namespace
