/*
 * Drives the program's windows through their menu actions, buttons and handlers, then checks what
 * the user would see: captions, grid headers, sizes, focus, and the boxes and web addresses
 * recorded by the scripted dialogs. Anything that has to affect start-up, such as a stored formula
 * or a deleted picture or database, is arranged before createWindows(), because the windows read
 * it while being created. Expectations on recorded boxes first assert how many there are, then
 * look into them. Tests about activation or layout run the event loop between the action and the
 * check, since the platform answers through events.
 */
#include "MainWindowFixture.h"
#include "db/DatabaseKind.h"
#include "drawcheck/DrawCheckWindow.h"
#include "history/DrawHistoryWindow.h"
#include "widgets/WheelCheckWindow.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace {

using MainWindowTest = MainWindowFixture;

// Reads row 0 from left to right; Cell takes the column first and the row second. Comparing the
// whole list also catches a missing, extra or swapped column.
QStringList headerRow(const StringGrid *grid)
{
    QStringList h;
    for (int c = 0; c < grid->ColCount(); ++c)
        h << grid->Cell(c, 0);
    return h;
}

// Gives the column widths in column order, so one comparison covers both the number of columns and
// each width.
QList<int> widths(const StringGrid *grid)
{
    QList<int> w;
    for (int c = 0; c < grid->ColCount(); ++c)
        w << grid->ColWidth(c);
    return w;
}

TEST_F(MainWindowTest, OpensWithItsStepsGridsAndCaptions)
{
    createWindows();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("岚川易组-双色球版 V1.1"));
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("grp1"))->title(), QStringLiteral("第一步: 选择旋转矩阵公式(右键修改)"));
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("grpAllBalls"))->title(), QStringLiteral("第二步: 选择心水号码"));
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("grp3"))->title(), QStringLiteral("第三步: 计算结果"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblMsg"))->text(), QStringLiteral("共计 0 注，金额 0 元"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblRedBallMsg"))->text(), QStringLiteral("已选择 0 个红球"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("btnCompute"))->text(), QStringLiteral("开始计算"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("btnPrintResult"))->text(), QStringLiteral("打印结果"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("btnExport"))->text(), QStringLiteral("导出结果"));
    auto *pages = find<QTabWidget>(QStringLiteral("pgResult"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("stbshtMathContent"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("当前旋转矩阵公式"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("缩水计算结果"));
    // isVisible() is also false for a child of a window that is not shown. The red panel's check
    // on the next line proves the window is up, so this result means the blue panel itself is
    // hidden.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("gpnlBlueBalls"))->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("gpnlRedBalls"))->isVisible());
    // The number is padded to two digits, so 1 looks up imgRed01 and 33 looks up imgRed33. The
    // sample takes the first ball, the last one and one in between.
    for (int n : {1, 7, 33})
        EXPECT_NE(find<BallImage>(QStringLiteral("imgRed%1").arg(n, 2, 10, QLatin1Char('0'))), nullptr);

    auto *title = find<StringGrid>(QStringLiteral("sgMathTitle"));
    auto *content = find<StringGrid>(QStringLiteral("sgMathContent"));
    auto *result = find<StringGrid>(QStringLiteral("sgResult"));
    EXPECT_EQ(headerRow(title),
        (QStringList {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("选"), QStringLiteral("中"),
            QStringLiteral("保"), QStringLiteral("注数"), QStringLiteral("id")}));
    // The id column comes last with width 0: it takes no room on screen, yet it stays a real
    // column of the grid and is counted by ColCount().
    EXPECT_EQ(widths(title), (QList<int> {40, 220, 50, 50, 50, 50, 0}));
    EXPECT_EQ(headerRow(content),
        (QStringList {QStringLiteral("注数"), QStringLiteral("序数1"), QStringLiteral("序数2"), QStringLiteral("序数3"),
            QStringLiteral("序数4"), QStringLiteral("序数5"), QStringLiteral("序数6")}));
    EXPECT_EQ(headerRow(result),
        (QStringList {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"), QStringLiteral("红球3"),
            QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6")}));
    // With parentheses this is seven entries of 70; braces would make a list of the two numbers 7
    // and 70.
    EXPECT_EQ(widths(content), QList<int>(7, 70));
    EXPECT_EQ(widths(result), QList<int>(7, 70));
    // The grids have just the header row here, yet one of the two index pairs below lies beyond
    // it. Centring therefore has to be answered for rows that have not been filled yet.
    for (const StringGrid *g : {title, content, result}) {
        EXPECT_EQ(g->RowCount(), 1) << "header row only";
        EXPECT_EQ(g->CellAlignment(0, 3), Qt::AlignHCenter | Qt::AlignVCenter);
        EXPECT_EQ(g->CellAlignment(5, 0), Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

TEST_F(MainWindowTest, MenusHoldExactlyTheirItems)
{
    createWindows();
    QStringList top;
    for (QAction *a : main->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList {QStringLiteral("什么是旋转矩阵"), QStringLiteral("官方网站")}));

    QStringList popup;
    // Separators are written as "-" so that the grouping of the items is compared too, not just
    // their texts and order.
    for (QAction *a : main->pmMath->actions())
        popup << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(popup,
        (QStringList {QStringLiteral("增加公式"), QStringLiteral("修改公式"), QStringLiteral("删除公式"),
            QStringLiteral("校验公式"), QStringLiteral("生成公式"), QStringLiteral("-"), QStringLiteral("清空所有公式"),
            QStringLiteral("-"), QStringLiteral("开奖历史与回测")}));
}

TEST_F(MainWindowTest, RestoredSizeAndHelpWindowShownOnce)
{
    createWindows();
    // 984 × 532 of client area, widened where the steps need more, as far as the screen
    // allows: the count label keeps its start text, the balls their 38-pixel cells, and
    // step one its 500 pixels where there is room for them.
    EXPECT_EQ(main->centralWidget()->height(), 532);
    EXPECT_GE(main->centralWidget()->width(), 984);
    // The starting width guarantees the smaller bound for step one; the larger one is tested after
    // the window has been widened below.
    EXPECT_GE(main->grp1->width(), TfrmMain::Step1LeastWidth);
    EXPECT_GE(main->lblMsg->width(), QFontMetrics(main->lblMsg->font()).horizontalAdvance(main->lblMsg->text()));
    // Starting from the window's minimum, where step one may be at its least width, the window
    // grows by exactly the difference between the two bounds. That extra room has to reach step
    // one for the check below to hold.
    main->resize(main->minimumWidth() + TfrmMain::Step1Width - TfrmMain::Step1LeastWidth, main->height());
    // Lets pending layout work finish before the new widths and positions are read.
    QCoreApplication::processEvents();
    EXPECT_GE(main->grp1->width(), TfrmMain::Step1Width);
    // Ball 6 lies one 38-pixel cell below ball 1, and ball 2 one cell to its right.
    EXPECT_EQ(ball(6)->y() - ball(1)->y(), 38);
    EXPECT_EQ(ball(2)->x() - ball(1)->x(), 38);

    main->mniAboutMatrix->trigger();
    main->mniAboutMatrix->trigger();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets().count(about), 1);
    // The changed text serves as a mark: it survives close() and reopening only if the same
    // window, with its contents, is shown again.
    about->edt1->setPlainText(QStringLiteral("改过的文字"));
    about->close();
    main->mniAboutMatrix->trigger();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->edt1->toPlainText(), QStringLiteral("改过的文字"));
}

TEST_F(MainWindowTest, HomePageOpensTheConfiguredWebAddressOnly)
{
    createWindows();
    main->mniHomePage->trigger();
    ASSERT_EQ(dialogs->openedUrls.size(), 1);
    EXPECT_EQ(dialogs->openedUrls.first().scheme(), QStringLiteral("https"));

    // The address is changed while the program runs. The second click must go by the new file
    // content; an address remembered from the first click would be opened again and fail the test.
    QFile config(app.dataPath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(config.open(QIODevice::Append));
    // The leading line break keeps the section header on a line of its own even if the file's last
    // line has no ending. The value is a plain path without a web scheme, which must not be handed
    // to the browser.
    config.write("\n[app]\nHomePage=/usr/bin/xterm\n");
    // Closing flushes the appended text to disk, so that the next click can read it.
    config.close();
    dialogs->openedUrls.clear();
    main->mniHomePage->trigger();
    EXPECT_TRUE(dialogs->openedUrls.isEmpty());
}

TEST_F(MainWindowTest, AMissingPictureIsReportedAndTheWindowStillOpensWithAnEmptyList)
{
    // With a formula stored, a list holding just its header row shows that loading was skipped,
    // not that there was nothing to load.
    app.addFormula(QStringLiteral("f"), 7, 6, 6, rows(1));
    QFile::remove(app.dataPath(QStringLiteral("balls/white05.png")));
    createWindows();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.first().text.contains(QStringLiteral("white05.png")));
    EXPECT_EQ(main->sgMathTitle->RowCount(), 1); // the list load was skipped
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindowTest, AMissingDatabaseIsReportedAndTheListStaysEmpty)
{
    QFile::remove(app.dataPath(QStringLiteral("lottery.mdb")));
    createWindows();
    // One report: the reason, and no second box about the closed query after it.
    ASSERT_EQ(dialogs->shown.size(), 1) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    EXPECT_TRUE(dialogs->shown.first().text.startsWith(QStringLiteral("函数名：GetQuery\r")));
    EXPECT_TRUE(dialogs->shown.first().text.contains(QStringLiteral("数据库文件不存在")));
    EXPECT_EQ(main->sgMathTitle->RowCount(), 1);
    // The failed opening must not leave a new, empty database file behind.
    EXPECT_FALSE(QFile::exists(app.dataPath(QStringLiteral("lottery.mdb"))));
}

TEST_F(MainWindowTest, AHomePageNoBrowserOpensIsGivenAsAHint)
{
    createWindows();
    // The scripted opener still records the address but reports failure, so one opened address and
    // one hint are both expected.
    dialogs->openUrlAnswer = false;
    main->mniHomePage->trigger();
    ASSERT_EQ(dialogs->openedUrls.size(), 1);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("提示"));
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("https://lottery-wheel.example.org/")))
        << qPrintable(dialogs->shown[0].text);
}

// A window asked for again comes back from the task bar, in front.
TEST_F(MainWindowTest, AWindowAskedForAgainIsRestoredAndRaised)
{
    app.addFormula(QStringLiteral("选7 中6保5 1注"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}});
    createWindows();
    // Row 0 is the header, so row 1 is the formula stored above.
    pick(1);
    struct Case
    {
        const char *name;
        // Triggers the command first and fetches the window afterwards; the loop calls it twice,
        // once to open the window and once to ask for it again.
        std::function<QWidget *()> ask;
    };
    const Case cases[] = {
        {"开奖历史与回测",
            [this]() -> QWidget * {
                main->mniDrawHistory->trigger();
                return main->HistoryWindow();
            }},
        {"增加公式",
            [this]() -> QWidget * {
                main->mniAddMath->trigger();
                return editor;
            }},
        {"什么是旋转矩阵",
            [this]() -> QWidget * {
                main->mniAboutMatrix->trigger();
                return about;
            }},
        {"开奖核对",
            [this]() -> QWidget * {
                main->btnDrawCheck->click();
                return main->CheckDrawWindow();
            }},
        {"校验公式",
            [this]() -> QWidget * {
                main->mniCheckMath->trigger();
                return main->CheckWindow();
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.ask();
        ASSERT_TRUE(window->isVisible());
        // As the window manager minimises it: showMinimized() would show it again.
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(window->isMinimized());
        // Moves the focus to the main window and confirms it below. Without this the final check
        // could pass although the second request had raised nothing.
        main->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), main);
        // The same pointer shows that the window was reused and no second one created.
        EXPECT_EQ(c.ask(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), window);
    }
}

// A box stands over the window it answers: the window the player works in, or the modal
// dialog on top of it, never the main window behind them.
TEST_F(MainWindowTest, BoxesBelongToTheWindowTheyAnswer)
{
    createWindows();
    // Fetched before the cases are built, because two lambdas below capture it by reference and
    // run later in this test.
    DrawHistoryWindow *history = main->HistoryWindow();
    struct Case
    {
        const char *name;
        std::function<QWidget *()> open; // shows the window the player works in
        std::function<void()> ask; // a handler there that shows a box
    };
    const Case cases[] = {
        {"the main window", [this]() -> QWidget * { return main; }, [this] { main->btnCompute->click(); }},
        {"the draw history",
            [&]() -> QWidget * {
                main->mniDrawHistoryClick();
                return history;
            },
            [&] { history->btnDeleteDrawsClick(); }},
        {"the formula editor",
            [this]() -> QWidget * {
                main->mniAddMathClick();
                return editor;
            },
            [this] {
                // Fills in a small complete formula: 6 in each of the three figures and a single
                // ticket, 1 to 6, in row 1. Column 0 is left alone, as the numbers start in column
                // 1.
                editor->edtTitle->setText(QStringLiteral("选6"));
                for (QLineEdit *figure : {editor->edtXuan, editor->edtZhong, editor->edtBao})
                    figure->setText(QStringLiteral("6"));
                for (int c = 1; c <= 6; ++c)
                    editor->sgMathContent->SetCell(c, 1, QString::number(c));
                editor->btnAdd->click(); // 完成
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.open();
        window->activateWindow();
        QCoreApplication::processEvents(); // the platform's activation arrives as an event
        ASSERT_EQ(QApplication::activeWindow(), window);
        // Drops boxes left from the previous case or from opening this window, so that first()
        // below is one that ask() caused.
        dialogs->clear();
        c.ask();
        ASSERT_FALSE(dialogs->shown.isEmpty());
        EXPECT_EQ(dialogs->shown.first().owner, window)
            << qPrintable(dialogs->shown.first().text) << ' '
            << qPrintable(dialogs->shown.first().owner ? dialogs->shown.first().owner->objectName() : QString());
    }
}

// Two copies importing at once: the second meets the first's lock while its progress
// dialog is up, or due to show. The failure box stands over that dialog, so it is in
// front and answers; a box below an application-modal dialog shown later is blocked.
TEST_F(MainWindowTest, AFailureReportedUnderAProgressDialogStandsOverIt)
{
    createWindows();
    DrawHistoryWindow *history = main->HistoryWindow();
    history->showWindow();
    // Both states matter: a dialog already on screen, and one whose timer is still running and
    // which would appear later, above a box owned by the history window.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "due to show");
        // Lives for one pass of the loop and is a child of the history window, so each state is
        // tested with a single progress dialog. The owner has to be compared before the pass ends.
        QProgressDialog progress(QStringLiteral("正在导入 5000 期开奖号码……"), QString(), 0, 5000, history);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        if (shown)
            progress.show();
        else
            progress.setValue(0); // as the import starts it: shown when its timer fires
        dialogs->clear();
        // A statement on a table that does not exist fails at once, standing in for the lock.
        // ExecSql shows the box itself and returns false, without being told which window is in
        // front.
        EXPECT_FALSE(ADOHelper::ExecSql({QStringLiteral("insert into no_such_table values (1)"), {}}, DatabaseKind));
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].owner, &progress);
    }
}

// Every control of every window stays reachable on a 1280 × 800 screen with a task bar:
// no window needs more than 1280 × 760.
TEST_F(MainWindowTest, EveryWindowFitsASmallScreen)
{
    createWindows();
    struct Case
    {
        const char *name;
        std::function<QWidget *()> open;
    };
    const Case cases[] = {
        {"the main window", [this]() -> QWidget * { return main; }},
        {"the formula editor",
            [this]() -> QWidget * {
                main->mniAddMathClick();
                return editor;
            }},
        {"the help window",
            [this]() -> QWidget * {
                main->mniAboutMatrixClick();
                return about;
            }},
        {"the draw history",
            [this]() -> QWidget * {
                main->mniDrawHistoryClick();
                return main->HistoryWindow();
            }},
        {"the draw check",
            [this]() -> QWidget * {
                main->btnDrawCheckClick();
                return main->CheckDrawWindow();
            }},
        {"the formula check", [this]() -> QWidget * { return main->CheckWindow(); }},
    };
    // 800 pixels of height less 40 for the task bar leaves 760.
    const QSize screen(1280, 760);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.open();
        // The formula check is fetched without being opened by its case, so its style and layout
        // may not have been applied yet. Polishing and activating the layout by hand makes the
        // size hints below current.
        window->ensurePolished();
        if (window->layout())
            window->layout()->activate();
        // Takes the larger value in each direction: a hint of 900 × 700 and a set minimum of 984 ×
        // 532 would give 984 × 700. Checking one of the two alone could miss a limit.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), screen.width()) << least.width() << " x " << least.height();
        EXPECT_LE(least.height(), screen.height()) << least.width() << " x " << least.height();
        // And it opens no larger than that either (this screen is smaller still).
        EXPECT_LE(window->width(), screen.width());
        EXPECT_LE(window->height(), screen.height());
    }
}

} // namespace
