/*
 * Fixes the wording and layout in which a checked draw is shown and exported. sevenWheel builds a
 * computation, an Outcome joins it with a draw, the played blues and a prize table, and the
 * DrawCheckText functions turn that Outcome into statements, table rows, cells and the report. The
 * first tests spell out the exact texts; the report tests then hold the report to the same
 * functions, so a change of wording shows up in the former and a change of layout in the latter.
 */
#include "drawcheck/DrawCheckText.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using DrawCheck::maskOf;
using DrawCheck::TicketMask;

// Returns a copy of the loaded table in a shared pointer, so it outlives the temporary directory.
// It throws because the ASSERT macros of GoogleTest need a function that returns void.
std::shared_ptr<const PrizeTable> todaysRules()
{
    // Not named again below, but it has to be in scope while the rules are loaded.
    TempAppDir app;
    auto table = PrizeRules::load(DatabaseKind, nullptr);
    if (!table)
        throw std::runtime_error("no prize rules");
    return std::make_shared<const PrizeTable>(*table);
}

// 选7 中6保5: the seven chosen numbers without one, each in turn (ticket n leaves out the
// n-th chosen number).
const QList<int> Chosen = {2, 5, 9, 14, 20, 27, 31};

// By default this gives the full set of seven tickets, from 05 09 14 20 27 31 (without 02) to 02
// 05 09 14 20 27 (without 31). The arguments let a case promise more than its tickets can hold, or
// have no tickets. The count must not exceed 7, since each ticket removes one existing position of
// Chosen. The title stays the same whatever is passed.
Computation sevenWheel(int zhong = 6, int bao = 5, qsizetype tickets = 7)
{
    Computation c;
    c.formula.title = QStringLiteral("选7 中6保5 7注");
    c.formula.xuan = 7;
    c.formula.zhong = zhong;
    c.formula.bao = bao;
    c.chosen = Chosen;
    for (int skip = 0; skip < tickets; ++skip) {
        QList<int> t = Chosen;
        t.removeAt(skip);
        c.tickets << Ticket {t[0], t[1], t[2], t[3], t[4], t[5]};
    }
    return c;
}

// The columns of the export in a fixed-width font, where a Chinese character takes two.
qsizetype columns(const QString &line)
{
    qsizetype n = 0;
    // Code units from 0x2E80 upwards take in the Chinese characters and the full-width punctuation
    // of the report, so "奖级" counts 4 and "6+1" counts 3.
    for (QChar c : line)
        n += c.unicode() >= 0x2E80 ? 2 : 1;
    return n;
}

TEST(DrawCheckTextTest, GuaranteeStatementSaysWhatWasPromisedAndWhetherTheBestTicketKeptIt)
{
    struct Case
    {
        const char *name;
        Computation computation;
        Draw draw;
        QString statement;
    };
    // When several tickets share the best result, the first is named. In the second case 02 05 09
    // 14 are drawn, and tickets 5, 6 and 7, which leave out 20, 27 and 31, all hit four, so the
    // statement speaks of ticket 5.
    const Case cases[] = {
        {"six of the chosen drawn: promised and kept", sevenWheel(), Draw {{2, 5, 9, 14, 20, 27}, 1},
            QStringLiteral("开出的红球有 6 个在所选的 7 个号码之中，达到中6：公式保证至少有一注中 5 个红球。"
                           "中得最多的一注是第 7 注（02 05 09 14 20 27），中 6 个红球，保证兑现。")},
        {"four of the chosen drawn: nothing promised", sevenWheel(), Draw {{2, 5, 9, 14, 21, 33}, 1},
            QStringLiteral("开出的红球只有 4 个在所选的 7 个号码之中，不到中6，这一次公式没有保证。"
                           "中得最多的一注是第 5 注（02 05 09 14 27 31），中 4 个红球。")},
        // One ticket cannot keep 中6保6 for seven numbers: the draw shows it.
        {"promised and broken", sevenWheel(6, 6, 1), Draw {{2, 5, 9, 14, 20, 31}, 1},
            QStringLiteral("开出的红球有 6 个在所选的 7 个号码之中，达到中6：公式保证至少有一注中 6 个红球。"
                           "中得最多的一注是第 1 注（05 09 14 20 27 31），中 5 个红球，少于保证的 6 个："
                           "保证没有兑现，这组号码不符合公式的中6保6。")},
        {"no tickets: no statement", sevenWheel(6, 5, 0), Draw {{2, 5, 9, 14, 20, 27}, 1}, QString()},
    };
    const auto rules = todaysRules();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No blues are passed, as the statement deals with red hits alone.
        const DrawCheckText::Outcome outcome(c.computation, c.draw, {}, rules);
        EXPECT_EQ(DrawCheckText::guaranteeStatement(outcome), c.statement);
    }
}

// 02 05 09 30 31 33 + 09 against the seven tickets: the four tickets without 2, 5, 9 or 31
// hit three reds, the other three hit four.
TEST(DrawCheckTextTest, SummaryByLevelMoneyAndWinningPlays)
{
    const Draw draw {{2, 5, 9, 30, 31, 33}, 9};
    const DrawCheckText::Outcome outcome(sevenWheel(), draw, {1, 9}, todaysRules());
    // A play is one ticket with one blue, 7 × 2 = 14. Plays run through the blues of a ticket
    // before the next ticket, so play 11 is ticket index 5 with blue index 1: the sixth ticket
    // with 09.
    EXPECT_EQ(outcome.playCount(), 14);
    // Per ticket blue 01 then blue 09: 4+0 and 4+1 win, 3+1 wins, 3+0 does not.
    EXPECT_EQ(outcome.winningPlays(), (QList<int> {1, 3, 5, 6, 7, 8, 9, 10, 11, 13}));
    // The three tickets with four reds take 四等奖 with blue 09 (3 × 200 = 600) and 五等奖 with blue 01.
    // The four tickets with three reds add 五等奖 with 09, which makes 3 + 4 = 7 plays and 70 元. The
    // first row holds the headings and the last the totals.
    EXPECT_EQ(DrawCheckText::levelRows(outcome),
        (QList<QStringList> {
            {QStringLiteral("奖级"), QStringLiteral("中奖条件"), QStringLiteral("注数"), QStringLiteral("单注奖金"),
                QStringLiteral("奖金")},
            {QStringLiteral("一等奖"), QStringLiteral("6+1"), QStringLiteral("0"), QStringLiteral("浮动"),
                QStringLiteral("0 元")},
            {QStringLiteral("二等奖"), QStringLiteral("6+0"), QStringLiteral("0"), QStringLiteral("浮动"),
                QStringLiteral("0 元")},
            {QStringLiteral("三等奖"), QStringLiteral("5+1"), QStringLiteral("0"), QStringLiteral("3000 元"),
                QStringLiteral("0 元")},
            {QStringLiteral("四等奖"), QStringLiteral("5+0、4+1"), QStringLiteral("3"), QStringLiteral("200 元"),
                QStringLiteral("600 元")},
            {QStringLiteral("五等奖"), QStringLiteral("4+0、3+1"), QStringLiteral("7"), QStringLiteral("10 元"),
                QStringLiteral("70 元")},
            {QStringLiteral("六等奖"), QStringLiteral("2+1、1+1、0+1"), QStringLiteral("0"), QStringLiteral("5 元"),
                QStringLiteral("0 元")},
            {QStringLiteral("合计"), QString(), QStringLiteral("10"), QString(), QStringLiteral("670 元")},
        }));
    // Hits are counted per ticket but money per play: 14 plays at 2 元 cost 28, and 670 - 28 = 642.
    EXPECT_EQ(DrawCheckText::moneyStatement(outcome),
        QStringLiteral("红球：中 6 个 0 注，中 5 个 0 注，中 4 个 3 注，中 3 个 4 注，中 2 个 0 注，中 1 个 0 注，"
                       "中 0 个 0 注。投注 7 注 × 2 个蓝球 = 14 注，花费 28 元；固定奖金 670 元；盈亏 +642 元。"));

    // The sixth ticket leaves out 27: 02 05 09 14 20 31, blue 09 drawn.
    const DrawCheckText::Play p = outcome.play(11);
    QStringList cells;
    QList<int> drawn;
    // Column 0 is the ticket number, 1 to 6 are the reds, 7 is the blue, and the red hits, blue
    // hits and prize level follow.
    for (int c = 0; c < DrawCheckText::PlayColumnCount; ++c) {
        cells << DrawCheckText::playCell(p, c);
        if (DrawCheckText::isDrawnNumber(p, draw, c))
            drawn << c;
    }
    EXPECT_EQ(cells.join(QLatin1Char(' ')), QStringLiteral("6 02 05 09 14 20 31 09 4 1 四等奖"));
    // 02, 05 and 09 stand in columns 1 to 3, 31 in column 6 and the blue in column 7. 14 and 20 in
    // columns 4 and 5 were not drawn, and the hit counts and level are not numbers of the draw.
    EXPECT_EQ(drawn, (QList<int> {1, 2, 3, 6, 7}));

    // Floating prizes are counted, never added.
    const DrawCheckText::Outcome top(sevenWheel(), Draw {{2, 5, 9, 14, 20, 27}, 9}, {9}, todaysRules());
    // Ticket 7 hits all six reds and the blue, a floating prize. The other six hit five and the
    // blue: 6 × 3000 = 18000, less 7 × 2 = 14 for the plays, leaves 17986.
    EXPECT_TRUE(DrawCheckText::moneyStatement(top).endsWith(
        QStringLiteral("固定奖金 18000 元（另中浮动奖金 1 注，未计入）；盈亏 +17986 元。")));
    EXPECT_EQ(DrawCheckText::levelRows(top).last().last(), QStringLiteral("18000 元 + 浮动"));
}

TEST(DrawCheckTextTest, WithoutABluePlayedOnlyRedHitsAreCounted)
{
    const DrawCheckText::Outcome outcome(sevenWheel(), Draw {{2, 5, 9, 30, 31, 33}, 9}, {}, todaysRules());
    // Without a blue each ticket still counts as one play, so the list of plays has rows to show.
    EXPECT_EQ(outcome.playCount(), 7);
    // Three of these tickets hit four reds, which would win with any blue, yet no level is given
    // when none is played.
    EXPECT_TRUE(outcome.winningPlays().isEmpty());
    EXPECT_TRUE(DrawCheckText::levelRows(outcome).isEmpty());
    EXPECT_TRUE(DrawCheckText::moneyStatement(outcome).endsWith(
        QStringLiteral("中 0 个 0 注。没有选择蓝球：只核对红球，不计奖级和奖金。")));
    const DrawCheckText::Play p = outcome.play(0);
    EXPECT_EQ(DrawCheckText::playCell(p, DrawCheckText::BlueColumn), QString());
    EXPECT_EQ(DrawCheckText::playCell(p, DrawCheckText::LevelColumn), QString());
}

TEST(DrawCheckTextTest, ReportTextHoldsTheStatementsAndTheShownPlaysInFixedWidthLines)
{
    const DrawCheckText::Outcome outcome(sevenWheel(), Draw {{2, 5, 9, 30, 31, 33}, 9}, {1, 9}, todaysRules());
    struct Case
    {
        bool onlyWinning;
        int playLines;
    };
    for (const Case c : {Case {false, 14}, Case {true, 10}}) {
        SCOPED_TRACE(c.onlyWinning);
        const QString text = DrawCheckText::reportText(outcome, c.onlyWinning);
        // Asserted first because chopped(2) below relies on it. A line end left in place would
        // split into an extra empty line and upset the count of play lines.
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Finds a line feed that follows anything other than a carriage return.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.first(), QStringLiteral("双色球开奖核对"));
        EXPECT_TRUE(lines.contains(QStringLiteral("开奖号码：02 05 09 30 31 33 + 09")));
        EXPECT_TRUE(lines.contains(QStringLiteral("投注蓝球：01 09")));
        EXPECT_TRUE(lines.contains(DrawCheckText::guaranteeStatement(outcome)));
        EXPECT_TRUE(lines.contains(DrawCheckText::moneyStatement(outcome)));
        const qsizetype header = lines.indexOf(QStringLiteral(" 注数  红球1  红球2  红球3  红球4  红球5  红球6  蓝球  "
                                                              "红球命中  蓝球命中   奖级  "));
        ASSERT_GE(header, 0) << qPrintable(text);
        // The plays are the last part of the report, so each line after the heading must be one
        // play.
        EXPECT_EQ(lines.size() - header - 1, c.playLines);
        for (const QString &line : lines.mid(header))
            EXPECT_EQ(columns(line), columns(lines.at(header))) << qPrintable(line);
        // Ticket 1 hits 05, 09 and 31. With blue 01 that is 3+0, and the line ends after the hit
        // counts because its level is empty. With blue 09 it is 3+1, the first winning play and so
        // the first line of the shorter list.
        EXPECT_EQ(lines.at(header + 1).simplified(),
            c.onlyWinning ? QStringLiteral("1 05 09 14 20 27 31 09 3 1 五等奖")
                          : QStringLiteral("1 05 09 14 20 27 31 01 3 0"));
        EXPECT_EQ(lines.at(header - 1), c.onlyWinning ? QStringLiteral("只列出中奖的 10 注：") : QString());
    }
}

// The tables of the export line up in a fixed-width font, and no two texts stand closer
// than two spaces: "2 3000 元 6000 元" read as one column.
TEST(DrawCheckTextTest, ReportTablesLineUpAndNeverRunTogether)
{
    // Tickets 6 and 7 hit five reds with the blue: 三等奖 twice.
    const DrawCheckText::Outcome outcome(sevenWheel(), Draw {{2, 5, 9, 14, 20, 33}, 9}, {1, 9}, todaysRules());
    const QString text = DrawCheckText::reportText(outcome, false);
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    const qsizetype levels = lines.indexOf(QStringLiteral("  奖级     中奖条件     注数  单注奖金   奖金   "));
    ASSERT_GE(levels, 0) << qPrintable(text);
    // Three lines below the headings comes 三等奖: tickets 6 and 7 hold 02 05 09 14 20, and with blue
    // 09 that is 2 × 3000 = 6000.
    EXPECT_EQ(lines.at(levels + 3), QStringLiteral(" 三等奖       5+1        2    3000 元   6000 元 "));
    const qsizetype plays = lines.indexOf(QStringLiteral(" 注数  红球1  红球2  红球3  红球4  红球5  红球6  蓝球  "
                                                         "红球命中  蓝球命中   奖级  "));
    ASSERT_GE(plays, 0) << qPrintable(text);
    // The heading is followed by plays 0 to 13, so this is the last one: ticket 7 with blue 09.
    EXPECT_EQ(lines.at(plays + 14),
        QStringLiteral("  7     02     05     09     14     20     27     09      5         1      三等奖 "));

    const QList<QStringList> levelRows = DrawCheckText::levelRows(outcome);
    struct Table
    {
        const char *name;
        qsizetype first;
        qsizetype count;
    };
    // The level rows already include their headings and totals; the plays need 1 + 14 = 15 lines.
    for (const Table &table : {Table {"levels", levels, levelRows.size()}, Table {"plays", plays, 15}}) {
        SCOPED_TRACE(table.name);
        for (qsizetype i = 0; i < table.count; ++i) {
            const QString &line = lines.at(table.first + i);
            EXPECT_EQ(columns(line), columns(lines.at(table.first))) << qPrintable(line);
            EXPECT_TRUE(line.startsWith(QLatin1Char(' ')) && line.endsWith(QLatin1Char(' '))) << qPrintable(line);
        }
    }
    // Cut at every run of two spaces, a line of the summary gives back its cells.
    for (qsizetype r = 0; r + 1 < levelRows.size(); ++r) {
        // A single space, as in "3000 元", stays inside its cell. The loop stops before the 合计 row,
        // whose empty cells would melt into one run of spaces and give fewer than five pieces.
        EXPECT_EQ(lines.at(levels + r).trimmed().split(QRegularExpression(QStringLiteral(" {2,}"))), levelRows.at(r));
    }
    EXPECT_EQ(lines.at(levels + levelRows.size()), QString()); // the table ends with a blank line
}

// The text's table of plays holds what the window's table shows, play by play.
TEST(DrawCheckTextTest, ReportPlaysAreTheWindowsCells)
{
    // Twelve tickets (the seven, then five again), so that numbers take two digits.
    Computation twelve = sevenWheel();
    twelve.tickets += twelve.tickets.mid(0, 5);
    const Draw draw {{2, 5, 9, 14, 20, 33}, 9};
    // Shares no red with the chosen numbers, and blue 16 is not the drawn 9, so nothing wins and
    // the heading must stand with no line under it.
    const Draw nothing {{1, 3, 4, 6, 7, 8}, 9};
    struct Case
    {
        const char *name;
        Draw draw;
        QList<int> blues;
        bool onlyWinning;
    };
    // Blue 16 alone still wins: tickets 6 and 7 hit five reds and the others four, which pays
    // without the blue. The blues 16, 9, 1 are given out of order; the expected lines follow
    // whatever order Outcome gives its plays.
    const Case cases[] = {
        {"no blue", draw, {}, false},
        {"three blues", draw, {16, 9, 1}, false},
        {"three blues, winning plays", draw, {16, 9, 1}, true},
        {"a blue not drawn, winning plays", draw, {16}, true},
        {"nothing won, winning plays", nothing, {16}, true},
    };
    const auto rules = todaysRules();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawCheckText::Outcome outcome(twelve, c.draw, c.blues, rules);
        const QStringList lines
            = DrawCheckText::reportText(outcome, c.onlyWinning).chopped(2).split(QStringLiteral("\r\n"));
        // indexOf with a regular expression matches whole strings, hence the trailing ".*". The
        // heading of the level table begins differently and is passed over.
        const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral(" 注数 .*")));
        ASSERT_GE(header, 0);
        QStringList expected;
        const qsizetype rows = c.onlyWinning ? outcome.winningPlays().size() : outcome.playCount();
        for (qsizetype r = 0; r < rows; ++r) {
            // In the shorter list r counts lines, and winningPlays turns it into the index of a
            // play.
            const DrawCheckText::Play p = outcome.play(c.onlyWinning ? outcome.winningPlays().at(r) : r);
            QStringList cells;
            for (int column = 0; column < DrawCheckText::PlayColumnCount; ++column)
                cells << DrawCheckText::playCell(p, column);
            // A play without a blue or level has empty cells. Simplifying both sides removes the
            // gaps they leave along with the padding, so just the text of the cells is compared.
            expected << cells.join(QLatin1Char(' ')).simplified();
        }
        QStringList shown;
        for (const QString &line : lines.mid(header + 1)) {
            EXPECT_EQ(columns(line), columns(lines.at(header))) << qPrintable(line);
            shown << line.simplified();
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST(DrawCheckTextTest, EveryReasonForNoComputationSaysWhatToDo)
{
    using DrawCheckText::NoComputation;
    // The reasons are listed by hand, so a new one is covered only once it is added here.
    for (NoComputation why : {NoComputation::NotComputed, NoComputation::Outdated, NoComputation::RepeatedNumbers})
        EXPECT_TRUE(DrawCheckText::noComputationText(why).contains(QStringLiteral("【开始计算】")));
}

} // namespace
