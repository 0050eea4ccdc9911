/*
 * Drives the ledger window through its own controls, with bets and draws in a temporary database,
 * and compares its table, message and balance chart with figures worked out by hand. A test first
 * saves bets and then stores draws, which settles them; the window shows the settlements it finds
 * when opened, and later changes after refresh(). The fixture keeps the window, the scripted
 * dialogs and the application directory for the length of a test. The last test feeds points to
 * the chart alone, without window or database.
 */
#include "history/LedgerWindow.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"
#include "history/LedgerChart.h"
#include "history/LedgerText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const Ticket T1 {1, 2, 3, 4, 5, 6};
const Ticket T2 {1, 2, 3, 7, 8, 9};
const Ticket T3 {10, 11, 12, 13, 14, 15};

// Against DrawA, with blues 1 and 2: T1 wins 4+1 (四等奖, 200 元) and 4+0 (五等奖, 10 元), T2
// 3+1 (五等奖, 10 元), T3 0+1 (六等奖, 5 元).
const StoredDraw DrawA {2026150, QStringLiteral("2026-12-17"), Draw {{1, 2, 3, 4, 20, 21}, 1}};
StoredDraw blankDraw(qint64 issue)
{
    return {issue, QString(), Draw {{20, 21, 22, 23, 24, 25}, 3}};
}

// A draw costs tickets × blues × 2 元: three tickets with the two blues make 12 元, two tickets 8 元.
// The bet plays as many issues as draws says, counted from issue, so 2026140 with 11 runs to
// 2026150.
SavedBets::Saved bet(const QString &title, const QList<Ticket> &tickets, qint64 issue, int draws)
{
    SavedBets::Saved s;
    s.bet.kind = Bet::Kind::Wheel;
    s.bet.title = title;
    for (int r = 1; r <= 15; ++r)
        s.bet.chosen << r;
    s.bet.tickets = tickets;
    s.bet.blues = {1, 2};
    s.issue = issue;
    s.draws = draws;
    return s;
}

class LedgerWindowTest : public testing::Test
{
protected:
    void SetUp() override { dialogs = &ScriptedDialogs::install(); }

    // 选15 三注 (12 元 a draw) for the eleven draws 2026140 to 2026150, winning 225 元 on the
    // last; 两注 (8 元) for 2026150 alone, winning 220 元. Every draw is stored.
    void settleBets()
    {
        // The bets go in before the draws, because storing the draws is what settles them.
        ASSERT_TRUE(SavedBets::save(bet(QStringLiteral("选15 三注"), {T1, T2, T3}, 2026140, 11)));
        ASSERT_TRUE(SavedBets::save(bet(QStringLiteral("两注"), {T1, T2}, 2026150, 1)));
        QList<StoredDraw> draws;
        for (qint64 issue = 2026140; issue < 2026150; ++issue)
            draws << blankDraw(issue);
        draws << DrawA;
        const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
        ASSERT_TRUE(prizes);
        ASSERT_TRUE(SavedBets::storeDraws(draws, *prizes));
    }

    // The fixture owns the window; the pointer is good until the test ends or another open()
    // replaces it. ASSERT_TRUE cannot be used in a function that returns a value, so a hidden
    // window is reported and the test goes on.
    LedgerWindow *open()
    {
        window = std::make_unique<LedgerWindow>();
        window->showWindow();
        EXPECT_TRUE(window->isVisible());
        return window.get();
    }

    // Reads the cells as they are shown, so a comparison covers order and number format as well as
    // the figures. Each cell must hold an item, because item() gives null for an unset one and
    // text() is called on it directly.
    static QList<QStringList> rows(const QTableWidget *table)
    {
        QList<QStringList> all;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < table->columnCount(); ++c)
                texts << table->item(r, c)->text();
            all << texts;
        }
        return all;
    }

    // The y values of the balance line in draw order, one for each draw of the span.
    static QList<qreal> balances(const BalanceChart *chart)
    {
        QList<qreal> ys;
        for (const QPointF &p : chart->balanceLine()->points())
            ys << p.y();
        return ys;
    }

    ScriptedDialogs *dialogs = nullptr;
    TempAppDir app;
    // Declared after app and so destroyed before it: the window is gone by the time its directory
    // goes.
    std::unique_ptr<LedgerWindow> window;
};

// The eighth column, the floating plays, is fixed at 0, because the levels these bets win, 四等奖 to
// 六等奖, pay fixed amounts.
QStringList row(const char *title, const char *draws, const char *cost, const char *fixed, const char *balance,
    const char *rate, const char *levels)
{
    return {QString::fromUtf8(title), QString::fromUtf8(draws), QString::fromUtf8(cost), QString::fromUtf8(fixed),
        QString::fromUtf8(balance), QString::fromUtf8(rate), QString::fromUtf8(levels), QStringLiteral("0")};
}

// Worked by hand from the bets above: 近 10 期 leaves out 2026140, 2026140–2026149 is before
// the win.
TEST_F(LedgerWindowTest, EverySpanShowsItsBetsWithABoldTotalAndTheRunningBalance)
{
    settleBets();
    LedgerWindow *w = open();
    struct Case
    {
        const char *name;
        int choice; // cbLedgerSpan's item data, or -1 for the draw numbers below
        qint64 from, to;
        QList<QStringList> rows;
        QList<qreal> balances;
    };
    const char *const won = "四等奖 2 注，五等奖 4 注，六等奖 1 注";
    const char *const wheelWon = "四等奖 1 注，五等奖 2 注，六等奖 1 注";
    const char *const pairWon = "四等奖 1 注，五等奖 2 注";
    // 全部 in numbers: 选15 costs 11 × 12 = 132 and wins 225, so +93 and 225 / 132 = 170.5%. The line
    // falls by 12 a draw to -120 over ten blank draws; on the last both bets play, and -120 - 20 +
    // 445 = 305. The balance starts from zero in each span: 近 10 期 has only nine blank draws, so
    // it falls to -108 and ends at 317.
    const Case cases[] = {
        {"全部", 0, 2026140, 2026150,
            {row("选15 三注", "11", "132", "225", "+93", "170.5%", wheelWon),
                row("两注", "1", "8", "220", "+212", "2750.0%", pairWon),
                row("合计", "12", "140", "445", "+305", "317.9%", won)},
            {-12, -24, -36, -48, -60, -72, -84, -96, -108, -120, 305}},
        {"近 10 期", 10, 2026141, 2026150,
            {row("选15 三注", "10", "120", "225", "+105", "187.5%", wheelWon),
                row("两注", "1", "8", "220", "+212", "2750.0%", pairWon),
                row("合计", "11", "128", "445", "+317", "347.7%", won)},
            {-12, -24, -36, -48, -60, -72, -84, -96, -108, 317}},
        {"before the win", -1, 2026140, 2026149,
            {row("选15 三注", "10", "120", "0", "-120", "0.0%", "未中奖"),
                row("合计", "10", "120", "0", "-120", "0.0%", "未中奖")},
            {-12, -24, -36, -48, -60, -72, -84, -96, -108, -120}},
        {"the winning draw alone", -1, 2026150, 2026150,
            {row("选15 三注", "1", "12", "225", "+213", "1875.0%", wheelWon),
                row("两注", "1", "8", "220", "+212", "2750.0%", pairWon),
                row("合计", "2", "20", "445", "+425", "2225.0%", won)},
            {425}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The controls follow each other both ways: a choice from the list fills in the two draw
        // numbers, and a number set by hand turns the list to 自选期号.
        if (c.choice >= 0) {
            w->cbLedgerSpan->setCurrentIndex(w->cbLedgerSpan->findData(c.choice));
        } else {
            w->sbFromIssue->setValue(int(c.from));
            w->sbToIssue->setValue(int(c.to));
            EXPECT_EQ(w->cbLedgerSpan->currentText(), QStringLiteral("自选期号"));
        }
        EXPECT_EQ(w->sbFromIssue->value(), c.from);
        EXPECT_EQ(w->sbToIssue->value(), c.to);
        EXPECT_EQ(rows(w->tvLedger), c.rows);
        // The total is the last row, and the first row is a bet in each case, so the two can be
        // told apart by their font.
        const int last = w->tvLedger->rowCount() - 1;
        ASSERT_GE(last, 0);
        EXPECT_TRUE(w->tvLedger->item(last, 0)->font().bold());
        EXPECT_FALSE(w->tvLedger->item(0, 0)->font().bold());
        EXPECT_TRUE(w->lblLedgerMessage->isHidden());
        EXPECT_FALSE(w->cvBalance->isEmptyShown());
        EXPECT_EQ(balances(w->cvBalance), c.balances);
        // The x axis names the span's first and last draws; the zero line is in sight.
        const QStringList labels = w->cvBalance->axisLabels();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first(), QString::number(c.from));
        EXPECT_EQ(labels.last(), QString::number(c.to));
        const QList<QPointF> zero = w->cvBalance->zeroLine()->points();
        ASSERT_EQ(zero.size(), 2);
        EXPECT_EQ(zero.at(0).y(), 0.0);
        EXPECT_EQ(zero.at(1).y(), 0.0);
    }
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

// Two ways to an empty table, told apart by the message: a start after the end, and a span in good
// order that holds no settled draw. The label and the chart give the same reason.
TEST_F(LedgerWindowTest, ASpanThatShowsNothingSaysWhy)
{
    settleBets();
    LedgerWindow *w = open();
    struct Case
    {
        const char *name;
        qint64 from, to;
        QString why;
    };
    const Case cases[] = {
        {"reversed", 2026150, 2026140, LedgerText::reversedSpanText(2026150, 2026140)},
        {"after every settled draw", 2026151, 2026160, LedgerText::emptySpanText(2026151, 2026160)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // From first, then to: the reversed span is set the way a player sets it.
        w->sbToIssue->setValue(int(std::max(c.from, c.to)));
        // The end already stands at the larger number, so the start cannot pass it here. The span
        // becomes reversed only with the next line, when the end goes from 2026150 down to
        // 2026140.
        w->sbFromIssue->setValue(int(c.from));
        w->sbToIssue->setValue(int(c.to));
        EXPECT_EQ(w->tvLedger->rowCount(), 0);
        EXPECT_FALSE(w->lblLedgerMessage->isHidden());
        EXPECT_EQ(w->lblLedgerMessage->text(), c.why);
        EXPECT_TRUE(w->cvBalance->isEmptyShown());
        EXPECT_EQ(w->cvBalance->emptyText(), c.why);
    }
    // The cases above take their expected text from the same functions, so this literal is what
    // fixes the wording.
    EXPECT_TRUE(LedgerText::reversedSpanText(2026150, 2026140)
                    .contains(QStringLiteral("起始期号 2026150 大于结束期号 2026140")));
    // Back to a choice of the list: the table is there again.
    w->cbLedgerSpan->setCurrentIndex(w->cbLedgerSpan->findData(0));
    // Two bets and the total.
    EXPECT_EQ(w->tvLedger->rowCount(), 3);
    EXPECT_TRUE(w->lblLedgerMessage->isHidden());
}

// A saved bet enters the ledger only when a draw settles it. Until then there are no draw numbers
// to choose between, so the start box is disabled, and the empty chart is an ordinary state that
// opens no dialog.
TEST_F(LedgerWindowTest, WithNothingSettledTheChartSaysSo)
{
    ASSERT_TRUE(SavedBets::save(bet(QStringLiteral("未开奖"), {T1}, 2026150, 1)));
    LedgerWindow *w = open();
    EXPECT_EQ(w->tvLedger->rowCount(), 0);
    EXPECT_TRUE(w->cvBalance->isEmptyShown());
    EXPECT_EQ(w->cvBalance->emptyText(), QStringLiteral("还没有已开奖的方案"));
    EXPECT_FALSE(w->sbFromIssue->isEnabled());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();

    // The draw stored since: refresh() shows what it settled.
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
    ASSERT_TRUE(prizes);
    ASSERT_TRUE(SavedBets::storeDraws({DrawA}, *prizes));
    EXPECT_TRUE(w->refresh());
    // T1 with two blues costs 4 元 and wins 200 + 10, so 210 - 4 = +206 and 210 / 4 = 5250.0%. With
    // a single bet the total repeats its figures.
    EXPECT_EQ(rows(w->tvLedger),
        (QList<QStringList> {row("未开奖", "1", "4", "210", "+206", "5250.0%", "四等奖 1 注，五等奖 1 注"),
            row("合计", "1", "4", "210", "+206", "5250.0%", "四等奖 1 注，五等奖 1 注")}));
    EXPECT_FALSE(w->cvBalance->isEmptyShown());
}

// The two failures come to light at different depths. With 'abc' as a cost the query still runs
// and the value is refused when the row is read, so the window names table and column and no box
// appears. Without the table the query itself fails: the access layer shows a box and the window a
// general message. The cases share one file and need this order, because the update must find the
// table that the second case drops.
TEST_F(LedgerWindowTest, AFailureToReadLeavesAMessageInTheWindow)
{
    settleBets();
    LedgerWindow *w = open();
    ASSERT_EQ(w->tvLedger->rowCount(), 3);
    struct Case
    {
        const char *name;
        const char *sql;
        const char *message;
        qsizetype reported; // boxes shown by the access layer
    };
    const Case cases[] = {
        {"a damaged settlement", "update tb_Settlement set cost = 'abc' where issue = 2026150",
            "无法读取开奖结算记录：tb_Settlement 中的 cost 无效", 0},
        {"the settlements gone", "drop table tb_Settlement", "无法读取开奖结算记录，账本未能显示。", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the boxes of the case before, so that the number checked below is this case's
        // own.
        dialogs->clear();
        const QString sql = QString::fromUtf8(c.sql);
        ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) { s.exec({sql, {}}); }));
        EXPECT_FALSE(w->refresh());
        EXPECT_EQ(w->tvLedger->rowCount(), 0);
        EXPECT_EQ(w->lblLedgerMessage->text(), QString::fromUtf8(c.message));
        EXPECT_FALSE(w->lblLedgerMessage->isHidden());
        EXPECT_TRUE(w->cvBalance->isEmptyShown());
        EXPECT_EQ(dialogs->shown.size(), c.reported) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
        // The span's controls change nothing while the ledger is unread.
        w->cbLedgerSpan->setCurrentIndex(w->cbLedgerSpan->findData(10));
        EXPECT_EQ(w->tvLedger->rowCount(), 0);
    }
}

// A thousand draws name about ten of them, spread out, from the first to the last.
TEST(BalanceChartTest, TheAxisNamesFewDrawsFromTheFirstToTheLast)
{
    // The sizes step across the limit of eleven names: 10 or 11 draws could all be named, 12 could
    // not.
    for (const qsizetype n : {1, 2, 10, 11, 12, 101, 999, 1000}) {
        SCOPED_TRACE(n);
        QList<LedgerSeries::Point> points;
        // Each draw costs 2 and wins nothing, so the balance falls evenly from -2 to -2 * n.
        for (qsizetype i = 0; i < n; ++i)
            points << LedgerSeries::Point {2026001 + i, 2, 0, -2 * (i + 1)};
        BalanceChart chart;
        chart.setPoints(points);
        const QStringList labels = chart.axisLabels();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_LE(labels.size(), 11);
        EXPECT_EQ(labels.first(), QStringLiteral("2026001"));
        EXPECT_EQ(labels.last(), QString::number(2026001 + n - 1));
        // A name's place is the index of its draw, counted from 0, so 2026101 stands at 100. With
        // 1000 draws two neighbours must be at least 999 / 20 = 49.95 places apart, which makes
        // 50; with 12 draws one place is enough.
        for (qsizetype i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(chart.axisPlace(labels.at(i)), labels.at(i).toLongLong() - 2026001);
            // No two names closer than a twentieth of the axis, where they would overlap.
            EXPECT_GE(chart.axisPlace(labels.at(i)) - chart.axisPlace(labels.at(i - 1)), qreal(n - 1) / 20.0)
                << labels.at(i - 1).toStdString() << " " << labels.at(i).toStdString();
        }
        EXPECT_EQ(chart.balanceLine()->count(), n);
        EXPECT_FALSE(chart.isEmptyShown());
    }
}

} // namespace
