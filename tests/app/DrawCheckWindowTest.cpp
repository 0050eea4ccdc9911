/*
 * Drives the draw check window as a player would: tickets are computed in the main window, the
 * check window is opened from there, a draw is typed or handed over, and the labels, prize levels
 * and listed plays are compared with results worked out by hand. The tickets must be computed
 * before the window is opened, or it has nothing to check. Faults in a typed draw or in the prize
 * table appear on the window itself, while an outdated grid or a failed export is reported by a
 * message box.
 */
#include "drawcheck/DrawCheckWindow.h"
#include "MainWindowFixture.h"
#include "db/DatabaseKind.h"
#include "drawcheck/DrawCheckModel.h"
#include "drawcheck/DrawCheckText.h"
#include "history/DrawHistoryWindow.h"
#include "history/DrawStore.h"
#include "widgets/LotteryApplication.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

class DrawCheckWindowTest : public MainWindowFixture
{
protected:
    // The formula (list row 1) computed for 02 05 09 14 20 27 31.
    void compute()
    {
        app.addFormula(QStringLiteral("选7 中6保5 7注"), 7, 6, 5, sevenWheel());
        createWindows();
        pick(1);
        for (int n : Chosen)
            clickBall(n);
        main->btnCompute->click();
        // An ASSERT in a helper leaves only the helper, not the test that called it; a failure
        // here therefore explains the ones that follow in the test.
        ASSERT_EQ(main->sgResult->Cell(1, 1), QStringLiteral("5"));
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The window is
    // reached through the main window, so later calls can look at it without opening it again.
    DrawCheckWindow *open()
    {
        main->btnDrawCheck->click();
        DrawCheckWindow *w = main->CheckDrawWindow();
        EXPECT_TRUE(w->isVisible());
        return w;
    }

    // Finds a widget by its object name and type. A missing one is reported by name and comes back
    // as null, so the caller's next access would crash right after that message.
    template <typename T> static T *child(const QWidget *window, const char *name)
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void check(DrawCheckWindow *w, const QString &draw)
    {
        child<QLineEdit>(w, "edtDraw")->setText(draw);
        QTest::mouseClick(child<QPushButton>(w, "btnCheck"), Qt::LeftButton);
    }

    // Counts the rows of the model behind the table, so the winning-only filter lowers the result.
    static int rows(const DrawCheckWindow *w) { return child<QTableView>(w, "tblPlays")->model()->rowCount(); }

    // In ascending order, so that ordinal 1 of the formula means 2 and ordinal 7 means 31.
    static constexpr std::array<int, 7> Chosen = {2, 5, 9, 14, 20, 27, 31};
};

TEST_F(DrawCheckWindowTest, TheWayInOpensTheWindowAndSaysWhenThereIsNothingToCheck)
{
    app.addFormula(QStringLiteral("选7 中6保5 7注"), 7, 6, 5, sevenWheel());
    createWindows();
    auto *button = find<QPushButton>(QStringLiteral("btnDrawCheck"));
    EXPECT_EQ(button->text(), QStringLiteral("开奖核对"));
    EXPECT_FALSE(button->icon().isNull());
    // In step three, beside the tabs and no taller than they are.
    EXPECT_TRUE(main->grp3->isAncestorOf(button));
    EXPECT_LE(button->height(), main->pgResult->tabBar()->height());
    auto *menu = find<QMenu>(QStringLiteral("pmResult"));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("开奖核对"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("投注方案"));
    EXPECT_EQ(main->sgResult->contextMenuPolicy(), Qt::CustomContextMenu);

    // Nothing picked, then picked but not computed: the window opens and says so.
    for (const std::function<void()> &before :
        {std::function<void()>([] {}), std::function<void()>([this] { pick(1); })}) {
        before();
        main->mniDrawCheck->trigger();
        DrawCheckWindow *w = main->CheckDrawWindow();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->lblMessage->text(), DrawCheckText::noComputationText(DrawCheckText::NoComputation::NotComputed));
        // A well-formed draw must not hide the message: without tickets there is still nothing to
        // check it against.
        check(w, QStringLiteral("02 05 09 14 20 27 + 09"));
        EXPECT_EQ(w->lblMessage->text(), DrawCheckText::noComputationText(DrawCheckText::NoComputation::NotComputed));
        EXPECT_EQ(rows(w), 0);
        // Hidden again so that the visibility check of the next round proves that the menu entry
        // opened the window.
        w->hide();
    }
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

TEST_F(DrawCheckWindowTest, AGridThatIsNotTheComputationIsRefused)
{
    compute();
    app.addFormula(QStringLiteral("选7 中6保5 8注"), 7, 6, 5, [] {
        auto r = sevenWheel();
        r.push_back({1, 2, 3, 4, 5, 7});
        return r;
    }());
    main->LoadFormulaList(); // the newer formula is listed first
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    // The cases run in order on the same window. The first leaves six reds; the second brings them
    // back to seven with 33 in place of 31, so comparing the number of reds alone would not notice
    // the change.
    const Case cases[] = {
        {"the computed formula, one red unchosen", [this] { clickBall(31); }},
        {"another red chosen in its place", [this] { clickBall(33); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        dialogs->clear();
        main->btnDrawCheck->click();
        EXPECT_EQ(
            dialogs->texts(), QStringList {DrawCheckText::noComputationText(DrawCheckText::NoComputation::Outdated)});
        // The refusal comes as a message box and the window stays closed, unlike the case with no
        // computation at all, where the window opens and carries the text itself.
        EXPECT_FALSE(main->CheckDrawWindow()->isVisible());
    }
    // A larger formula picked: the pick empties the grid, so nothing of the old
    // computation is left to check.
    pick(1);
    dialogs->clear();
    DrawCheckWindow *w = open();
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(w->lblMessage->text(), DrawCheckText::noComputationText(DrawCheckText::NoComputation::NotComputed));
}

TEST_F(DrawCheckWindowTest, ChecksATypedDrawWithTheChosenBluesAndExportsWhatItShows)
{
    compute();
    DrawCheckWindow *w = open();
    EXPECT_TRUE(w->lblFormula->text().startsWith(QStringLiteral("选7 中6保5 7注（中6保5），共 7 注")));

    // No blue yet: red hits only.
    check(w, QStringLiteral("2,5,9,30,31,33+9"));
    // Without a blue there is one row for each of the seven tickets; prize levels cannot be told
    // yet, so their table stays empty.
    EXPECT_EQ(rows(w), 7);
    EXPECT_TRUE(w->lblMoney->text().contains(QStringLiteral("没有选择蓝球")));
    EXPECT_EQ(child<QTableWidget>(w, "tblLevels")->rowCount(), 0);
    EXPECT_TRUE(w->lblGuarantee->text().contains(QStringLiteral("这一次公式没有保证")));

    // Two blues: the check follows each click.
    for (const char *name : {"imgBlue09", "imgBlue01"})
        QTest::mouseClick(child<BallImage>(w, name), Qt::LeftButton);
    // The balls were clicked as 9 and then 1, but the selection is reported in ascending order.
    EXPECT_EQ(w->selectedBlues(), (QList<int> {1, 9}));
    EXPECT_TRUE(child<BallImage>(w, "imgBlue09")->pictureFile().endsWith(QStringLiteral("Data/balls/blue09.png")));
    EXPECT_TRUE(child<BallImage>(w, "imgBlue02")->pictureFile().endsWith(QStringLiteral("Data/balls/white02.png")));
    // Each ticket is played once with each chosen blue: 7 x 2 = 14 plays.
    EXPECT_EQ(rows(w), 14);
    auto *levels = child<QTableWidget>(w, "tblLevels");
    ASSERT_EQ(levels->rowCount(), 7);
    EXPECT_EQ(levels->item(3, 0)->text(), QStringLiteral("四等奖"));
    // Three tickets hold all four drawn reds and four hold three of them. With blue 09 the three
    // are 4+1, the fourth prize, and the four are 3+1, the fifth. With blue 01 the three are 4+0,
    // also the fifth prize, and the four win nothing. That makes 3 fourth and 7 fifth prizes: 3 x
    // 200 + 7 x 10 = 670 yuan.
    EXPECT_EQ(levels->item(3, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(levels->item(6, 4)->text(), QStringLiteral("670 元"));

    // Ticket 1 is 05 09 14 20 27 31: 05 is drawn, 14 is not.
    const QAbstractItemModel *model = child<QTableView>(w, "tblPlays")->model();
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("05"));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xd2, 0x1e, 0x1e));
    // An invalid value leaves the colour to the view, so a number that was not drawn keeps the
    // normal text colour.
    EXPECT_FALSE(model->data(model->index(0, 3), Qt::ForegroundRole).isValid());

    child<QCheckBox>(w, "chkOnlyWinning")->click();
    // The 3 fourth and 7 fifth prizes remain; the four plays with three reds and the wrong blue
    // drop out.
    EXPECT_EQ(rows(w), 10);
    EXPECT_EQ(model->data(model->index(0, DrawCheckText::LevelColumn)).toString(), QStringLiteral("五等奖"));

    // Copy and export give the same text: the shown plays only.
    QTest::mouseClick(child<QPushButton>(w, "btnCopy"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, DrawCheckText::reportText(*w->model()->currentOutcome(), true));
    QTemporaryDir out;
    dialogs->directories = {out.path()};
    QTest::mouseClick(child<QPushButton>(w, "btnExport"), Qt::LeftButton);
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("双色球开奖核对"))) << qPrintable(files[0]);
    QFile f(out.filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, which the clipboard text does not have;
    // after it the bytes must be identical.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + copied.toUtf8());

    // A stored draw handed over: six of the chosen drawn, the promise kept.
    w->setDraw(Draw {{2, 5, 9, 14, 20, 27}, 9});
    EXPECT_EQ(w->edtDraw->text(), QStringLiteral("02 05 09 14 20 27 + 09"));
    EXPECT_TRUE(w->lblGuarantee->text().endsWith(QStringLiteral("保证兑现。"))) << qPrintable(w->lblGuarantee->text());
    EXPECT_EQ(rows(w), 14); // still only the winning plays: every one wins
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

TEST_F(DrawCheckWindowTest, ABadDrawIsNamedOnTheWindowAndClearsTheEarlierCheck)
{
    compute();
    DrawCheckWindow *w = open();
    QTest::mouseClick(child<BallImage>(w, "imgBlue09"), Qt::LeftButton);
    for (const char *text : {"1 2 3 4 5 + 6", "3 8 12 17 21 25 17", "3 8 12 17 21 25 9a"}) {
        SCOPED_TRACE(text);
        // A good draw comes first in each round, so that there are seven plays which the bad one
        // has to clear.
        check(w, QStringLiteral("02 05 09 14 20 27 + 09"));
        ASSERT_EQ(rows(w), 7);
        check(w, QString::fromUtf8(text));
        // Compared with the reader's own error, so this test checks that the window passes the
        // text on, not its wording. The inputs have too few reds, a blue above 16 and a number
        // with a letter in it.
        EXPECT_EQ(w->lblMessage->text(), DrawReader::read(QString::fromUtf8(text)).error);
        EXPECT_EQ(rows(w), 0);
        EXPECT_TRUE(w->lblGuarantee->text().isEmpty());
        EXPECT_FALSE(child<QPushButton>(w, "btnExport")->isEnabled());
    }
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Without the 6+1 row a 6+1 play would win nothing without a word: the window names the
// fault and checks nothing, and reads the table again when it is opened again.
TEST_F(DrawCheckWindowTest, ABadPrizeTableIsNamedAndReadAgainOnTheNextOpening)
{
    compute();
    // Removed before the window is opened, because opening is when the table is read.
    ASSERT_TRUE(ADOHelper::ExecDelete(
        {QStringLiteral("delete from tb_PrizeLevel where red = 6 and blue = 1"), {}}, DatabaseKind));
    DrawCheckWindow *w = open();
    QTest::mouseClick(child<BallImage>(w, "imgBlue09"), Qt::LeftButton);
    check(w, QStringLiteral("02 05 09 14 20 27 + 09"));
    EXPECT_EQ(w->lblMessage->text(), QStringLiteral("奖级表缺少“6+1”一行（中 6 个红球和蓝球），这样的投注无法计奖"));
    EXPECT_EQ(rows(w), 0);
    EXPECT_FALSE(child<QPushButton>(w, "btnExport")->isEnabled());
    // The window has to be closed first, otherwise the next press would not count as a new
    // opening.
    w->hide();

    ASSERT_TRUE(ADOHelper::ExecSql(
        {QStringLiteral("insert into tb_PrizeLevel values (6, 1, 1, '一等奖', null)"), {}}, DatabaseKind));
    w = open();
    check(w, QStringLiteral("02 05 09 14 20 27 + 09"));
    EXPECT_EQ(rows(w), 7);
    // Only the ticket without 31 holds all six drawn reds, so there is a single first prize.
    EXPECT_EQ(child<QTableWidget>(w, "tblLevels")->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

TEST_F(DrawCheckWindowTest, AnExportThatCannotBeWrittenIsReportedWithTheFileName)
{
    compute();
    DrawCheckWindow *w = open();
    check(w, QStringLiteral("02 05 09 14 20 27 + 09"));
    QTemporaryDir out;
    ReadOnlyPlace readOnly(out.path());
    // A process with administrator rights, for example, may write despite the permissions; the
    // failure under test cannot be produced then.
    if (!readOnly.holds())
        GTEST_SKIP() << "this file system cannot refuse a write to this process";
    dialogs->directories = {out.path()};
    // Taken before the click and compared afterwards, so failures counted by earlier tests do not
    // matter and a new one shows that the export let its error escape.
    const int escaped = LotteryApplication::escapedFailures();
    QTest::mouseClick(child<QPushButton>(w, "btnExport"), Qt::LeftButton);
    EXPECT_EQ(LotteryApplication::escapedFailures(), escaped);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].icon, DialogHandler::Icon::Critical);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("双色球开奖核对")))
        << qPrintable(dialogs->shown[0].text);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("没有写入权限"))) << qPrintable(dialogs->shown[0].text);
    // A failed export must also take back a busy cursor, or it would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    readOnly.release();
    // Hidden files are listed too, so that a half-written temporary file would be noticed.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace

// The two windows reach each other: 开奖历史 on the draw check opens the stored draws, and
// a draw picked there is checked against the computed tickets.
TEST_F(DrawCheckWindowTest, AStoredDrawPickedInTheHistoryIsChecked)
{
    compute();
    ASSERT_TRUE(DrawStore::store({{2024001, QString(), Draw {{2, 5, 9, 14, 20, 27}, 9}}}));
    DrawCheckWindow *w = open();
    ASSERT_TRUE(w->btnHistory->isVisible());
    QTest::mouseClick(w->btnHistory, Qt::LeftButton);
    DrawHistoryWindow *h = main->HistoryWindow();
    ASSERT_TRUE(h->isVisible());
    // Hidden here so that its being visible after the pick proves that the history window brought
    // it back.
    w->hide();

    // The single stored draw is row 0. It is selected before the button is used, since the
    // selection tells which draw to hand over.
    h->tvDraws->selectRow(0);
    ASSERT_TRUE(h->btnCheckDraw->isVisible());
    QTest::mouseClick(h->btnCheckDraw, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtDraw->text(), QStringLiteral("02 05 09 14 20 27 + 09"));
    EXPECT_TRUE(w->lblGuarantee->text().endsWith(QStringLiteral("保证兑现。"))) << qPrintable(w->lblGuarantee->text());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}
