/*
 * Checks the text export of a ticket grid, from the layout of a line to the file on disk.
 * ExportText::gridText turns rows of cells, header first, into UTF-8 bytes with a byte-order mark,
 * CR LF line ends and columns of fixed width. ExportText::fileName builds the target's name from
 * folder, ticket count and time, and ExportText::writeFile puts the bytes there or reports why it
 * could not. The small builders at the top make the grids that the layout and writing tests share.
 */
#include "logic/ExportText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QStringList kHeader = {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
    QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6")};

// Cells hold plain numbers without padding; the spacing seen in the output is all added by
// gridText.
QStringList ticket(int number, const QList<int> &reds)
{
    QStringList row {QString::number(number)};
    for (int red : reds)
        row << QString::number(red);
    return row;
}

// A grid of `count` tickets, each 1 2 3 4 5 6.
QList<QStringList> grid(int count)
{
    QList<QStringList> rows {kHeader};
    for (int i = 1; i <= count; ++i)
        rows << ticket(i, {1, 2, 3, 4, 5, 6});
    return rows;
}

// The text without its byte-order mark, split into lines at CR LF (last, empty piece dropped).
QStringList linesOf(const QByteArray &bytes)
{
    // The byte-order mark takes three bytes in UTF-8. The text ends in CR LF, so the split leaves
    // an empty last piece, which is no line.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "·" in the expected lines stands for a space.
QString dots(const char *utf8)
{
    // Leading and trailing spaces are part of the layout; written as dots they can be seen and
    // counted in the source.
    return QString::fromUtf8(utf8).replace(QStringLiteral("·"), QStringLiteral(" "));
}

struct LineCase
{
    const char *name;
    QList<QStringList> rows;
    int line; // line index in the output (0 = header)
    const char *expected; // with "·" for spaces
};

// GoogleTest calls this to show a parameter. It is found through the namespace of LineCase, so it
// must stay in the same one.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportLineTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(ExportLineTest, LaysOutTheLine)
{
    const LineCase &c = GetParam();
    const QStringList lines = linesOf(ExportText::gridText(c.rows));
    // Guards the access by index below, which needs a line at that position.
    ASSERT_GT(lines.size(), c.line);
    EXPECT_EQ(lines.at(c.line).toStdString(), dots(c.expected).toStdString());
}

// Ten tickets bring the number to two digits, and the first and last mix reds of one and two
// digits, so both kinds of padding show.
QList<QStringList> smallGrid()
{
    QList<QStringList> rows {kHeader, ticket(1, {3, 5, 12, 20, 28, 33})};
    for (int i = 2; i <= 9; ++i)
        rows << ticket(i, {1, 2, 3, 4, 5, 6});
    rows << ticket(10, {2, 4, 6, 8, 11, 13});
    return rows;
}

// The second ticket has an empty cell and then stops after three of the seven cells.
QList<QStringList> withEmptyRed()
{
    return {
        kHeader, ticket(1, {3, 5, 12, 20, 28, 33}), QStringList {QStringLiteral("2"), QString(), QStringLiteral("7")}};
}

// Each field is followed by one space. A red takes three characters: "3" stands in the middle,
// "12" has its spare space on the left. The number column is as wide as the longest number but at
// least two, for its heading; with 100 tickets it grows to three and all later columns move by
// one. The lambda gives each case its name, which GoogleTest allows to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Grid, ExportLineTest,
    testing::Values(LineCase {"Header", smallGrid(), 0, "注数·红球1·红球2·红球3·红球4·红球5·红球6·"},
        LineCase {"TicketOne", smallGrid(), 1, "·1··3···5···12··20··28··33·"},
        LineCase {"TicketTen", smallGrid(), 10, "10··2···4···6···8···11··13·"},
        LineCase {"HeaderOfHundred", grid(100), 0, "·注数·红球1·红球2·红球3·红球4·红球5·红球6·"},
        LineCase {"TicketOneOfHundred", grid(100), 1, "·1···1···2···3···4···5···6··"},
        LineCase {"TicketHundred", grid(100), 100, "100··1···2···3···4···5···6··"},
        // A missing or empty cell still takes its whole field.
        LineCase {"EmptyAndMissingCells", withEmptyRed(), 2, "·2······7··················"},
        LineCase {"HeaderOnly", QList<QStringList> {kHeader}, 0, "注数·红球1·红球2·红球3·红球4·红球5·红球6·"}),
    [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// Six red fields of 3 + 1 characters make 24, and the number field adds its width and a space: 2 +
// 1 up to 99 tickets gives 27, 4 + 1 at 1000 gives 29. The header must have the same length as the
// tickets.
TEST(ExportGridText, EveryLineHasTheColumnWidthsOfItsGrid)
{
    struct
    {
        int tickets;
        qsizetype lineLength;
    } const cases[] = {{1, 27}, {99, 27}, {100, 28}, {999, 28}, {1000, 29}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tickets);
        const QStringList lines = linesOf(ExportText::gridText(grid(c.tickets)));
        ASSERT_EQ(lines.size(), c.tickets + 1);
        for (const QString &line : lines)
            ASSERT_EQ(line.size(), c.lineLength) << line.toStdString();
    }
}

TEST(ExportGridText, StartsWithByteOrderMarkAndEndsEveryLineWithCrLf)
{
    const QByteArray bytes = ExportText::gridText(grid(3));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Three tickets and the header make four lines. Equal counts of CR LF, LF and CR show that
    // neither character occurs without the other.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes.count('\n'), 4); // no bare line feeds
    EXPECT_EQ(bytes.count('\r'), 4);
}

TEST(ExportGridText, NoRowsGiveOnlyTheByteOrderMark)
{
    // The mark is written even without rows, so that linesOf can always cut off three bytes.
    EXPECT_EQ(ExportText::gridText({}), QByteArray("\xEF\xBB\xBF"));
}

// A separator is added only when the folder does not already end in one, and "/" counts as one
// besides the native separator. An empty folder gives the bare name, not a path from the root.
// Month, day and time parts have two digits each.
TEST(ExportFileName, FollowsTheNamePattern)
{
    const QDateTime june(QDate(2015, 6, 26), QTime(14, 5, 9));
    const QDateTime newYearsEve(QDate(2024, 12, 31), QTime(23, 59, 58));
    const QString name = QStringLiteral("双色球[28注]2015-06-26_14-05-09.txt");
    const QString sep = QDir::separator();
    struct
    {
        QString folder;
        int tickets;
        QDateTime when;
        QString expected;
    } const cases[] = {
        {QStringLiteral("/out"), 28, june, QStringLiteral("/out") + sep + name},
        {QStringLiteral("/out/"), 28, june, QStringLiteral("/out/") + name},
        {QStringLiteral("/out") + sep, 28, june, QStringLiteral("/out") + sep + name},
        {QStringLiteral("/"), 28, june, QStringLiteral("/") + name},
        {QString(), 28, june, name},
        {QStringLiteral("/out"), 1000, newYearsEve,
            QStringLiteral("/out") + sep + QStringLiteral("双色球[1000注]2024-12-31_23-59-58.txt")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportText::fileName(c.folder, c.tickets, c.when).toStdString(), c.expected.toStdString())
            << c.folder.toStdString();
}

// A file that cannot be opened reads as empty, so comparing with content that is not empty fails
// in that case too.
QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteExportFile, WritesAndReplacesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("双色球[3注]2015-06-26_14-05-09.txt"));
    // The longer text is written first, so that a file overwritten without being cut to length
    // would show the old tail after the shorter one.
    const QByteArray longer = ExportText::gridText(grid(3));
    const QByteArray shorter = ExportText::gridText(grid(1));

    // Starts with a text in it, as success must clear the error and not just leave it alone.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(ExportText::writeFile(fileName, longer, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readAll(fileName), longer);

    ASSERT_TRUE(ExportText::writeFile(fileName, shorter, nullptr));
    EXPECT_EQ(readAll(fileName), shorter);
}

TEST(WriteExportFile, FailureNamesTheFileAndLeavesNothingBehind)
{
    // Full disks and read-only folders: WriteFailureTest.cpp.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An existing folder at the target path is an obstacle to writing on every platform, without
    // any change of permissions.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));

    const QStringList targets = {dir.filePath(QStringLiteral("missing/sub/out.txt")),
        dir.filePath(QStringLiteral("taken"))}; // a folder in the way
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(ExportText::writeFile(target, ExportText::gridText(grid(2)), &error));
        // The message starts with the full target path, and the reason follows after the colon.
        const QString start = QStringLiteral("无法写入文件 ") + target + QStringLiteral("：");
        EXPECT_TRUE(error.startsWith(start)) << error.toStdString();
        EXPECT_GT(error.size(), start.size()); // carries the reason too
        EXPECT_FALSE(ExportText::writeFile(target, QByteArray("x"), nullptr)); // no error sink is fine
    }
    // Hidden entries are listed too, so a leftover temporary file would be found. Only the folder
    // made above may remain, which also shows that the missing parent folders were not created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList {QStringLiteral("taken")});
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir()); // the folder was not replaced
}

} // namespace
