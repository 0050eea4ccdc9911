/*
 * Drives the trend page of the history window through its real widgets, starting from the main
 * window. Made-up draws go into DrawStore, openTrend opens the page, and the tests then change the
 * span, click column heads or press buttons. They read the outcome back from the view's models,
 * the page's signal, the main window's selection, the messages recorded by dialogs and the files
 * written. Because madeUpDraws follows a fixed rule, the expected rows, numbers and pixels can be
 * worked out by hand. A test that needs draws stores them before it opens the page.
 */
#include "history/TrendChart.h"
#include "MainWindowFixture.h"
#include "history/DrawHistoryWindow.h"
#include "history/DrawStore.h"
#include "history/TrendModel.h"
#include "history/TrendPainter.h"
#include "logic/NumberText.h"
#include "widgets/Look.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TrendChartTest : public MainWindowFixture
{
protected:
    // The window is fetched after its action has been triggered. A widget counts as visible when
    // its ancestors are shown too, so the one check covers both the window and the chosen page.
    TrendChart *openTrend()
    {
        createWindows();
        main->mniDrawHistory->trigger();
        DrawHistoryWindow *h = main->HistoryWindow();
        h->pgHistory->setCurrentWidget(h->tsTrend);
        EXPECT_TRUE(h->tsTrend->isVisible());
        return h->tsTrend;
    }

    // A click on the column head of a red, as the player makes it.
    static void clickHead(TrendChart *t, int red)
    {
        QHeaderView *header = t->tvTrend->horizontalHeader();
        const int column = red - 1;
        // A head cut off at either edge is scrolled into view first, since a click outside the
        // viewport would miss it. sectionPosition is a pixel offset, so this relies on the view
        // scrolling sideways by pixels rather than by columns.
        if (header->sectionViewportPosition(column) < 0
            || header->sectionViewportPosition(column) + header->sectionSize(column) > header->viewport()->width())
            t->tvTrend->horizontalScrollBar()->setValue(header->sectionPosition(column));
        // Worked out after the scrolling, which moves the section within the viewport.
        const QPoint at(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    static QString selected(const TfrmMain &w)
    {
        QStringList s;
        for (int n : w.SelectedReds())
            s << QString::number(n);
        return s.join(QLatin1Char(','));
    }
};

// count made-up draws, newest first: draw i holds the reds i to i + 5 (wrapping at 33).
QList<StoredDraw> madeUpDraws(int count)
{
    QList<StoredDraw> draws;
    // Counting down puts the newest first: 120 draws run from issue 2010120 to 2010001.
    for (int i = count - 1; i >= 0; --i) {
        StoredDraw d;
        d.issue = 2010001 + i;
        d.date = QStringLiteral("2010-01-01");
        // Six successive numbers modulo 33 cannot repeat. Draw 30 gives 31, 32, 33, 1, 2, 3, which
        // the sort turns into 1, 2, 3, 31, 32, 33.
        for (int k = 0; k < 6; ++k)
            d.draw.reds.at(std::size_t(k)) = (i + k) % 33 + 1;
        std::sort(d.draw.reds.begin(), d.draw.reds.end());
        d.draw.blue = i % 16 + 1;
        draws << d;
    }
    return draws;
}

TEST_F(TrendChartTest, TheSpanChoosesTheNewestDrawsShownOldestFirst)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(120)));
    TrendChart *t = openTrend();
    struct Case
    {
        const char *span;
        int rows;
        qint64 first;
    };
    // The newest of 120 draws is issue 2010120, so 30 rows start at 2010120 - 29 = 2010091.
    const Case cases[]
        = {{"近 30 期", 30, 2010091}, {"近 50 期", 50, 2010071}, {"近 100 期", 100, 2010021}, {"全部", 120, 2010001}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.span);
        // findText gives -1 for a missing entry, which would clear the choice and show up in the
        // row count below.
        t->cbTrendSpan->setCurrentIndex(t->cbTrendSpan->findText(QString::fromUtf8(c.span)));
        QAbstractItemModel *model = t->tvTrend->model();
        ASSERT_EQ(model->rowCount(), c.rows);
        EXPECT_EQ(model->columnCount(), 49);
        EXPECT_TRUE(model->headerData(0, Qt::Vertical).toString().startsWith(QString::number(c.first)));
        // The last row is the same draw for every span, so the cell checks below hold for all four
        // cases.
        EXPECT_TRUE(model->headerData(c.rows - 1, Qt::Vertical).toString().startsWith(QStringLiteral("2010120")));
        // The newest draw holds reds 21 to 26 and blue 08; red 20 came a draw before, red 01
        // twenty draws before.
        EXPECT_EQ(model->data(model->index(c.rows - 1, 20)).toString(), QStringLiteral("21"));
        EXPECT_EQ(model->data(model->index(c.rows - 1, 19)).toString(), QStringLiteral("1"));
        EXPECT_EQ(model->data(model->index(c.rows - 1, 0)).toString(), QStringLiteral("20"));
        // The blues follow the 33 red columns, so 33 + 7 is blue 08: the newest draw has i = 119,
        // and 119 % 16 + 1 = 8. The role gives the raw cell; as text a hit shows its own number
        // and could pass for a count of misses.
        EXPECT_EQ(model->data(model->index(c.rows - 1, 33 + 7), TrendModel::ValueRole).toInt(), TrendTable::Hit);
        EXPECT_EQ(t->tvTrendStatistics->model()->rowCount(), 4);
    }
}

// Reds picked on the column heads reach the main window through its own picker, whose
// rules apply; a blue head picks nothing and a second click drops a red.
TEST_F(TrendChartTest, HeadClicksPickRedsForTheMainWindow)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(40)));
    app.addFormula(QStringLiteral("选3"), 3, 3, 3, {{1, 2, 3, 1, 2, 3}});
    TrendChart *t = openTrend();
    pick(1);
    struct Step
    {
        const char *what;
        QList<int> heads; // 34 to 49: the blues' heads
        const char *picked;
        const char *selection;
        const char *hint;
    };
    // Picks carry over from step to step: 02 and 08, then 08 drops out while 30 and 05 join, then
    // 07 makes four. The formula takes three, so the main window keeps 2, 5, 7 and says why.
    const Step steps[] = {
        {"nothing picked yet", {}, "", "", "请先单击走势图上方的红球号码选择红球"},
        {"two reds and a blue", {8, 2, 40}, "02 08", "2,8", ""},
        {"one dropped, two more", {8, 30, 5}, "02 05 30", "2,5,30", ""},
        {"more than the formula takes", {7}, "02 05 07 30", "2,5,7", "您选择的旋转矩阵公式只需要: 3 个红球"},
    };
    // The newest draw at the bottom, where the clicks leave it.
    QScrollBar *rows = t->tvTrend->verticalScrollBar();
    // Without a scroll range the checks on the bottom position would compare 0 with 0 and prove
    // nothing.
    ASSERT_GT(rows->maximum(), 0);
    EXPECT_EQ(rows->value(), rows->maximum());
    QList<int> got;
    QObject::connect(t, &TrendChart::redsWanted, t, [&](const QList<int> &reds) { got = reds; });
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        for (int head : s.heads)
            clickHead(t, head);
        EXPECT_EQ(NumberText::listed(t->pickedReds()), QString::fromUtf8(s.picked));
        dialogs->clear();
        // The button only offers itself with a pick; the handler still says why without one.
        if (t->btnTrendPick->isEnabled())
            t->btnTrendPick->click();
        else
            t->btnTrendPickClick();
        EXPECT_EQ(selected(*main), QString::fromUtf8(s.selection));
        EXPECT_EQ(dialogs->texts(), *s.hint ? QStringList {QString::fromUtf8(s.hint)} : QStringList {});
        if (!t->pickedReds().isEmpty()) {
            // The signal carries the whole pick, four reds in the last step, though the main
            // window then selects three. The pick differs in each step, so a value left in got
            // from the step before would not match.
            EXPECT_EQ(got, t->pickedReds());
        }
    }
    EXPECT_EQ(rows->value(), rows->maximum());
    // Columns count from 0: column 1 is red 02, still picked, and column 2 is red 03, which no
    // step clicked.
    EXPECT_TRUE(t->tvTrend->model()->headerData(1, Qt::Horizontal, TrendModel::PickedRole).toBool());
    EXPECT_FALSE(t->tvTrend->model()->headerData(2, Qt::Horizontal, TrendModel::PickedRole).toBool());
}

TEST_F(TrendChartTest, SavesTheGridAsAPicture)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(40)));
    TrendChart *t = openTrend();
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QString answer; // the file picked; empty: cancelled
        QString written; // the file expected, empty for none
        const char *message; // the start of what the player is told
    };
    // The folder does not exist in the fresh temporary directory, so the write has to fail.
    const QString missing = dir.filePath(QStringLiteral("no such folder/走势图.png"));
    const Case cases[] = {
        {"cancelled", {}, {}, ""},
        {"no extension given", dir.filePath(QStringLiteral("走势图")), dir.filePath(QStringLiteral("走势图.png")),
            "走势图已保存："},
        {"a folder that is not there", missing, {}, "无法写入文件"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        if (!c.answer.isEmpty())
            dialogs->filesToSave = {c.answer};
        t->btnTrendSave->click();
        // The queued answer must have been used up, which shows that the button really asked for a
        // file.
        EXPECT_TRUE(dialogs->filesToSave.empty());
        if (*c.message) {
            ASSERT_EQ(dialogs->shown.size(), 1);
            EXPECT_TRUE(dialogs->shown.at(0).text.contains(QString::fromUtf8(c.message)))
                << dialogs->shown.at(0).text.toStdString();
        } else {
            EXPECT_TRUE(dialogs->shown.isEmpty());
        }
        if (c.written.isEmpty())
            continue;
        const QImage picture(c.written);
        ASSERT_FALSE(picture.isNull());
        // Forty draws are stored but the picture has 30 rows, because it follows the span the page
        // opens with.
        EXPECT_EQ(picture.size(), TrendPainter::gridSize(30));
        // The newest draw holds reds 07 to 12: red 07 is a ball (above its number, the red of
        // the balls), red 06 a grey number on white.
        const QPoint ball(TrendPainter::HeadWidth + 6 * TrendPainter::CellWidth + TrendPainter::CellWidth / 2,
            TrendPainter::HeaderHeight + 29 * TrendPainter::RowHeight + TrendPainter::RowHeight / 2 - 7);
        // Row 29 is the last of 30 and column 6 is red 07: the newest draw has i = 39, and 39 % 33
        // + 1 = 7. One cell to the left is red 06.
        EXPECT_EQ(picture.pixelColor(ball), Look::RedBall);
        EXPECT_EQ(picture.pixelColor(ball - QPoint(TrendPainter::CellWidth, 0)), QColor(Qt::white));
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(TrendChartTest, PrintsEveryDrawOnAsManyPagesAsItTakes)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(300)));
    TrendChart *t = openTrend();
    t->cbTrendSpan->setCurrentIndex(t->cbTrendSpan->findText(QStringLiteral("全部")));
    QTemporaryDir dir;
    dialogs->previewPdf = dir.filePath(QStringLiteral("trend.pdf"));
    t->btnTrendPrint->click();
    EXPECT_EQ(dialogs->previews, 1);
    QFile pdf(dialogs->previewPdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so binary parts of the PDF cannot upset the
    // search. The [^s] in the pattern keeps the /Pages tree nodes out of the count.
    const QString text = QString::fromLatin1(pdf.readAll());
    // 300 rows of 22 pixels and the figures do not fit on fewer than four pages.
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 4);
}

TEST_F(TrendChartTest, WithoutDrawsPrintAndSaveSayWhy)
{
    TrendChart *t = openTrend();
    for (QPushButton *b : {t->btnTrendPrint, t->btnTrendSave}) {
        SCOPED_TRACE(b->objectName().toStdString());
        dialogs->clear();
        // A file name stands ready, so a save that went ahead would not be stopped by a missing
        // answer.
        dialogs->filesToSave = {QStringLiteral("unused.png")};
        b->click();
        EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("还没有开奖记录：请先导入开奖历史文件")});
        EXPECT_EQ(dialogs->previews, 0);
    }
}

} // namespace
