/*
 * Works the draw history window as a player would: importing files, typing draws, deleting rows,
 * saving charts, sending picks to the main window and replaying a wheel. Each test fills the
 * temporary database or writes a file, opens the window from the main window's menu, clicks its
 * buttons, then compares labels, tables and scripted dialogs with what tb_Draw holds. Answers to
 * questions are queued in dialogs->answers before the click, and the dialogs are cleared before a
 * step whose messages are counted.
 */
#include "history/DrawHistoryWindow.h"
#include "MainWindowFixture.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "history/DrawHistoryCharts.h"
#include "history/DrawStore.h"
#include "history/SavedBets.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class DrawHistoryWindowTest : public MainWindowFixture
{
protected:
    // Goes through the main window's menu action, so the window is wired to the main window as in
    // use. Tests that need stored draws or damaged rows put them in the database before calling
    // this.
    DrawHistoryWindow *openHistory()
    {
        createWindows();
        main->mniDrawHistory->trigger();
        DrawHistoryWindow *h = main->HistoryWindow();
        EXPECT_TRUE(h->isVisible());
        return h;
    }

    // Returns the full path. The file is closed when f goes out of scope, so its bytes are on disk
    // before the caller reads them; a second call with the same name replaces the contents.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QString path = app.dataPath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Joins the main window's chosen reds with commas, in the order SelectedReds gives them, for
    // instance "2,6,8"; an empty choice gives an empty string.
    static QString selected(const TfrmMain &w)
    {
        QStringList s;
        for (int n : w.SelectedReds())
            s << QString::number(n);
        return s.join(QLatin1Char(','));
    }
};

// Eight chosen reds, two tickets: 02 04 06 08 10 12 and 06 08 10 12 14 16.
const QList<StoredDraw> FourDraws = {
    {2023004, QStringLiteral("2023-01-10"), Draw {{2, 4, 6, 8, 10, 12}, 5}},
    {2023003, {}, Draw {{2, 4, 6, 8, 14, 16}, 9}},
    {2023002, {}, Draw {{1, 3, 5, 7, 9, 11}, 5}},
    {2023001, {}, Draw {{6, 8, 10, 20, 21, 22}, 1}},
};

TEST_F(DrawHistoryWindowTest, ImportShowsAPreviewAndStoresOnlyWhenConfirmed)
{
    DrawHistoryWindow *h = openHistory();
    const QString path = writeFile(QStringLiteral("history.csv"),
        "期号,日期,红1,红2,红3,红4,红5,红6,蓝\n"
        "2023001,2023-01-03,01,02,03,04,05,06,07\n"
        "2023002,2023-01-05,01,02,03,04,05,06,07,08\n"
        "2023003,2023-01-08,10,11,12,13,14,15,16\n");
    h->importFile(path);
    // Reading the file must not touch the table; the rows arrive with the confirming click.
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    const QString preview = h->memImportPreview->toPlainText();
    EXPECT_TRUE(preview.contains(QStringLiteral("可导入 2 期；已存有相同号码而跳过 0 期；有问题的行 1 行。")))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("第 3 行：读到 8 个号码"))) << preview.toStdString();
    ASSERT_TRUE(h->btnConfirmImport->isEnabled());

    dialogs->clear();
    h->btnConfirmImport->click();
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 2);
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("已导入 2 期开奖号码")});
    // With its draws stored, the preview is used up, so a second click cannot store them again.
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());
    ASSERT_EQ(h->draws().size(), 2);
    // The list runs from the newest draw down, so the last line of the file comes first. Column 2
    // of the table holds the reds as two-digit figures.
    EXPECT_EQ(h->draws().first().issue, 2023003);
    EXPECT_EQ(
        h->tvDraws->model()->data(h->tvDraws->model()->index(0, 2)).toString(), QStringLiteral("10 11 12 13 14 15"));

    // The same file again: everything is already there.
    h->importFile(path);
    EXPECT_TRUE(h->memImportPreview->toPlainText().contains(QStringLiteral("可导入 0 期；已存有相同号码而跳过 2 期")));
    // The bad line is still reported, but with no new draw there is nothing to confirm.
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());

    // A file that is no text: the reason, and nothing to confirm.
    dialogs->clear();
    // The length 16 is given because the bytes contain zeros; without it QByteArray would stop at
    // the first one and the sample would be cut short.
    h->importFile(writeFile(QStringLiteral("picture.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("二进制数据")));
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 2);
}

// The player may copy a backup over the database while a long import is being stored.
TEST_F(DrawHistoryWindowTest, ABackupCopiedOverTheFileDuringAnImportIsKeptAndTheImportIsNotCalledDone)
{
    DrawHistoryWindow *h = openHistory();
    QByteArray lines;
    // Enough draws for the store to take a while, so that its progress dialog gives the timer
    // below a chance to run.
    for (int i = 1; i <= 5000; ++i)
        lines += QStringLiteral("%1 01 02 03 04 05 06 07\n").arg(2000000 + i).toUtf8();
    h->importFile(writeFile(QStringLiteral("many.txt"), lines));
    ASSERT_TRUE(h->btnConfirmImport->isEnabled());
    const QString db = app.dataPath(QStringLiteral("lottery.mdb"));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray backup = file.readAll(); // a backup from before the next formula
    file.close();
    // Makes the live database differ from the backup, so the comparison at the end can tell the
    // two apart.
    app.addFormula(QStringLiteral("after the backup"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});

    dialogs->clear();
    // Runs while the store is under way (its progress dialog lets events through): once
    // the store has begun on its copy, the backup goes over the file.
    QTimer poll;
    bool copied = false;
    QObject::connect(&poll, &QTimer::timeout, h, [&] {
        // The "-saving" file is the sign that the store has begun on its copy. Overwriting earlier
        // would merely give the store a different file to start from and would not test a
        // replacement in mid-store.
        if (copied || !QFile::exists(db + QStringLiteral("-saving")))
            return;
        QFile over(db);
        // A failed assertion in the lambda leaves the lambda alone, not the test; copied then
        // stays false and the check after the click ends the test.
        ASSERT_TRUE(over.open(QIODevice::WriteOnly | QIODevice::Truncate));
        over.write(backup);
        copied = true;
    });
    // An interval of 0 fires whenever the event loop has nothing else to do, so the short time in
    // which the copy exists is not missed.
    poll.start(0);
    h->btnConfirmImport->click();
    poll.stop();
    // Had the backup not been written during the store, the checks below would say nothing about a
    // replaced file.
    ASSERT_TRUE(copied);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the backup: the finished import must not be moved over a file that changed
    // meanwhile. The backup was taken before any draw was stored, hence the 0 rows.
    EXPECT_EQ(file.readAll(), backup);
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    EXPECT_FALSE(dialogs->texts().contains(QStringLiteral("已导入 5000 期开奖号码")));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("在保存期间被替换")))
        << dialogs->shown.at(0).text.toStdString();
    EXPECT_TRUE(h->memImportPreview->toPlainText().contains(QStringLiteral("导入失败")));
}

TEST_F(DrawHistoryWindowTest, ATypedDrawIsStoredOnceAndALineThatIsNoDrawOrClashesIsRefusedWithTheReason)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    struct Case
    {
        const char *name;
        const char *line;
        bool byEnter; // the Enter key in the line instead of the button
        const char *told; // what lblEnterDraw starts with
        qint64 listed; // the draw number stored and listed, 0 when nothing is stored
        const char *date;
    };
    // The cases run in order on one table. The first two add to the four stored draws, giving 5
    // and then 6 rows; the rest must change nothing. In the second, the short number 26151 is
    // stored as 2026151. The last two tell a repeated draw from the same day and numbers under
    // another number, and each is refused in its own words.
    const Case cases[] = {
        {"a new draw with its date", "2026150 2026-12-17 03 08 12 19 25 31 + 07", false,
            "已存入第 2026150 期：03 08 12 19 25 31 + 07。没有为这一期保存的方案。", 2026150, "2026-12-17"},
        {"a short number and no date, by Enter", "26151,01,02,03,04,05,06,16", true,
            "已存入第 2026151 期：01 02 03 04 05 06 + 16。", 2026151, ""},
        {"nothing typed", "   ", false, "请输入一期开奖号码：期号、日期（可省略）、6 个红球、1 个蓝球", 0, ""},
        {"a blue too many", "2026152 01 02 03 04 05 06 07 08", true, "未存入：读到 8 个号码", 0, ""},
        {"a number that is no number", "第152期 01 02 03 04 05 06 07", false, "未存入：期号“第152期”应为数字", 0, ""},
        {"a red out of range", "2026152 01 02 03 04 05 34 07", false, "未存入：红球 34 不在 1 到 33 之间", 0, ""},
        {"a number stored with other numbers", "2023004 01 02 03 04 05 06 07", false,
            "未存入：第 2023004 期已存有不同的开奖号码：02 04 06 08 10 12 + 05", 0, ""},
        {"the same draw again", "2023004 2023-01-10 02 04 06 08 10 12 05", true,
            "第 2023004 期已存有相同的开奖号码，无需再存", 0, ""},
        {"the same day and numbers under another number", "2023104 2023-01-10 02 04 06 08 10 12 05", false,
            "这组号码已存为第 2023004 期，无需再存", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole table is kept, not just its size, so a refused line that altered an existing
        // row would show as well.
        const QList<QStringList> before = app.rows(QStringLiteral("select * from tb_Draw order by issue"));
        dialogs->clear();
        h->edtNewDraw->setText(QString::fromUtf8(c.line));
        if (c.byEnter)
            QTest::keyClick(h->edtNewDraw, Qt::Key_Return);
        else
            h->btnEnterDraw->click();
        // The answer to a typed line goes to the label beside it; no dialog may interrupt the
        // typing.
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
        const QString told = h->lblEnterDraw->text();
        // Compared by its start, since the label may go on, for example with a note on saved bets.
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << told.toStdString();
        const QList<QStringList> after = app.rows(QStringLiteral("select * from tb_Draw order by issue"));
        if (!c.listed) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(h->edtNewDraw->text(), QString::fromUtf8(c.line)); // kept to be put right
            continue;
        }
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(h->edtNewDraw->text().isEmpty());
        // Ends the test on a wrong size, so that first() below is not called on an empty list.
        ASSERT_EQ(h->draws().size(), after.size());
        EXPECT_EQ(h->draws().first().issue, c.listed); // the newest, at the top
        EXPECT_EQ(h->draws().first().date, QString::fromUtf8(c.date));
        EXPECT_EQ(h->lblDrawCount->text(), QStringLiteral("共 %1 期").arg(after.size()));
    }
}

// Whichever way a draw is stored, the saved bets for it are settled with it, the window
// words what they won and the main window hears of it; a draw no bet is for says nothing.
TEST_F(DrawHistoryWindowTest, StoringADrawSettlesTheSavedBetsForItAndSendsWhatTheyWon)
{
    // Three tickets with blues 1 and 2, kept for 2026150 and 2026151: on 01 02 03 04 20 21 + 01
    // they win 4+1 (200 元), 4+0 (10 元), 3+1 (10 元) and 0+1 (5 元).
    SavedBets::Saved saved;
    saved.bet.kind = Bet::Kind::Wheel;
    saved.bet.title = QStringLiteral("选15 三注");
    for (int r = 1; r <= 15; ++r)
        saved.bet.chosen << r;
    saved.bet.tickets = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 7, 8, 9}, {10, 11, 12, 13, 14, 15}};
    saved.bet.blues = {1, 2};
    saved.issue = 2026150;
    // The bet runs for two draws from 2026150, so 2026151 is its last and 2026152 lies outside it.
    saved.draws = 2;
    const std::optional<qint64> bet = SavedBets::save(saved);
    ASSERT_TRUE(bet);
    DrawHistoryWindow *h = openHistory();
    QSignalSpy spy(h, &DrawHistoryWindow::drawsSettled);

    struct Case
    {
        const char *name;
        bool typed; // else imported from a file of these lines
        const char *lines;
        QList<qint64> settled; // the draw numbers sent
    };
    // The bet's two draws arrive by different ways, the first typed and the second from a file.
    // That file also holds 2026152 with the same winning numbers, which must not be settled
    // because the bet has run out by then.
    const Case cases[] = {
        {"a typed draw the bet is for", true, "2026150 2026-12-17 01 02 03 04 20 21 + 01", {2026150}},
        {"a typed draw no bet is for", true, "2026149 01 02 03 04 20 21 + 01", {}},
        {"an import with the bet's second draw", false, "2026151 01 02 03 04 20 21 01\n2026152 01 02 03 04 20 21 01\n",
            {2026151}},
        {"an import no bet is for", false, "2026153 01 02 03 04 20 21 01\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The spy keeps every signal since it was made, so it is emptied to count those of this
        // case alone.
        spy.clear();
        dialogs->clear();
        QString told;
        if (c.typed) {
            h->edtNewDraw->setText(QString::fromUtf8(c.lines));
            h->btnEnterDraw->click();
            told = h->lblEnterDraw->text();
        } else {
            h->importFile(writeFile(QStringLiteral("draws.txt"), c.lines));
            h->btnConfirmImport->click();
            told = h->memImportPreview->toPlainText();
            EXPECT_TRUE(dialogs->texts().value(0).startsWith(QStringLiteral("已导入")));
            EXPECT_TRUE(told.contains(QStringLiteral("已导入"))) << told.toStdString();
        }
        // The main window tells what was settled at once, and only then.
        const QStringList shown = dialogs->texts();
        // Counts just the settlement notices, because an import shows its own message as well. One
        // store gives at most one notice, from the main window.
        const auto notices = std::count_if(
            shown.begin(), shown.end(), [](const QString &t) { return t.contains(QStringLiteral("期已开奖")); });
        EXPECT_EQ(notices, c.settled.isEmpty() ? 0 : 1);
        if (c.settled.isEmpty()) {
            EXPECT_EQ(spy.count(), 0);
            EXPECT_FALSE(told.contains(QStringLiteral("已开奖"))) << told.toStdString();
            continue;
        }
        ASSERT_EQ(spy.count(), 1);
        // The signal carries its result by draw number: the keys are the draws settled, and each
        // value lists the bets settled for that draw.
        const auto sent = spy.at(0).at(0).value<SavedBets::Settled>();
        EXPECT_EQ(sent.keys(), c.settled);
        for (qint64 issue : c.settled) {
            const QList<SavedBets::Settlement> one = sent.value(issue);
            ASSERT_EQ(one.size(), 1);
            EXPECT_EQ(one.first().bet, *bet);
            // Three tickets with two blues are six plays at 2 元, so 12 for one draw. The winnings
            // are 200 + 10 + 10 + 5 = 225, from four of the six plays.
            EXPECT_EQ(one.first().cost, 12);
            EXPECT_EQ(one.first().fixedWinnings, 225);
            const QString summary = QStringLiteral("第 %1 期已开奖：1 个方案，中奖 4 注，共 225 元").arg(issue);
            EXPECT_EQ(SavedBets::summaryText(issue, one), summary);
            // The same sentence must reach the label for a typed draw and the preview box for an
            // import.
            EXPECT_TRUE(told.contains(summary)) << told.toStdString();
        }
    }
    // Two rows in all: the draws without a bet, among them 2026152, left nothing behind.
    EXPECT_EQ(app.rows(QStringLiteral("select issue, fixed from tb_Settlement order by issue")),
        (QList<QStringList> {
            {QStringLiteral("2026150"), QStringLiteral("225")}, {QStringLiteral("2026151"), QStringLiteral("225")}}));
}

TEST_F(DrawHistoryWindowTest, DeletingTheSelectedDrawsAsksFirst)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    auto *selection = h->tvDraws->selectionModel();
    // The list is newest first, so rows 0 and 2 are draws 2023004 and 2023002, which leaves
    // 2023001 and 2023003 after the deletion.
    for (int row : {0, 2})
        selection->select(h->tvDraws->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    dialogs->answers = {QMessageBox::No};
    h->btnDeleteDraws->click();
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 4);
    // Selected anew so that the second half does not depend on what the refused deletion did to
    // the selection; adding rows already selected changes nothing.
    for (int row : {0, 2})
        selection->select(h->tvDraws->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs->answers = {QMessageBox::Yes};
    h->btnDeleteDraws->click();
    EXPECT_EQ(app.rows(QStringLiteral("select issue from tb_Draw order by issue")),
        (QList<QStringList> {{QStringLiteral("2023001")}, {QStringLiteral("2023003")}}));
    // The question is the last text shown, so no further message follows a deletion that went
    // through.
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("此操作将删除选择的 2 期开奖记录")));
}

// Rows of a table made elsewhere that are no draw are named with what is wrong, never
// counted in silence; an import that reuses their numbers says so in its preview, and
// deleting them, after asking, lets it through.
TEST_F(DrawHistoryWindowTest, DamagedRowsAreNamedKeptOutOfImportsAndDeletedOnRequest)
{
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop table tb_Draw"), {}});
        // The number columns have neither type nor constraint, so SQLite takes a null, a word and
        // figures out of range, as a table made elsewhere may hold them.
        s.exec({QStringLiteral("create table tb_Draw (issue integer primary key, drawdate text, red1, red2, red3,"
                               " red4, red5, red6, blue)"),
            {}});
        s.exec({QStringLiteral("insert into tb_Draw values"
                               " (2024001, '2024-01-02', 1, 2, 3, 4, 5, 6, 7),"
                               " (2024002, '2024-01-04', 5, 5, 7, 8, 9, 10, 7),"
                               " (2024003, '', 1, 2, 3, 4, 5, 6, 17),"
                               " (2024004, '', 6, 5, 4, 3, 2, 1, 7),"
                               " (2024005, '', 1, 2, 3, 4, 5, null, 7),"
                               " (2024006, '', 1, 2, 3, 4, 5, 'x', 7)"),
            {}});
    }));
    DrawHistoryWindow *h = openHistory();
    // Only 2024001 is a proper draw. The other five each have one fault: a red twice, blue 17,
    // reds in falling order, a missing red and a red that is text.
    EXPECT_EQ(h->draws().size(), 1);
    EXPECT_EQ(h->lblDrawCount->text(), QStringLiteral("共 1 期（另有 5 行无效）"));
    EXPECT_FALSE(h->lblDamagedDraws->isHidden());
    EXPECT_FALSE(h->btnDeleteDamaged->isHidden());
    // Damaged rows are listed from the highest number down, each with its own reason, and the
    // whole sentence is compared so that none can drop out.
    EXPECT_EQ(h->lblDamagedDraws->text().toStdString(),
        QStringLiteral("tb_Draw 中有 5 行无效，未计入开奖记录：2024006（红球 6“x”不是整数）、2024005（红球 6 为空）、"
                       "2024004（红球没有从小到大排列）、2024003（蓝球 17 不在 1 到 16 之间）、2024002（红球 05 重复）")
            .toStdString());

    const QString path = writeFile(QStringLiteral("history.txt"),
        "2024002 2024-01-04 05 06 07 08 09 10 07\n"
        "2024003 01 02 03 04 05 06 16\n"
        "2024010 2024-01-23 11 12 13 14 15 16 01\n");
    dialogs->clear();
    h->importFile(path);
    QString preview = h->memImportPreview->toPlainText();
    EXPECT_TRUE(preview.contains(QStringLiteral("可导入 1 期；已存有相同号码而跳过 0 期；有问题的行 2 行。")))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral(
        "第 1 行：第 2024002 期已存在，但存着的那一行无效（红球 05 重复）：请先在开奖记录中删除无效的行")))
        << preview.toStdString();
    h->btnConfirmImport->click();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("已导入 1 期开奖号码")});

    dialogs->clear();
    dialogs->answers = {QMessageBox::No};
    h->btnDeleteDamaged->click();
    // Six rows made above and one imported; the answer No must leave all seven.
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 7);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("此操作将删除这 5 行，删除后无法恢复！")));
    dialogs->clear();
    dialogs->answers = {QMessageBox::Yes};
    h->btnDeleteDamaged->click();
    // Just the five damaged rows go. The good 2024001 and the imported 2024010 stay.
    EXPECT_EQ(app.rows(QStringLiteral("select issue from tb_Draw order by issue")),
        (QList<QStringList> {{QStringLiteral("2024001")}, {QStringLiteral("2024010")}}));
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("已删除无效的行"));
    EXPECT_EQ(h->lblDrawCount->text(), QStringLiteral("共 2 期"));
    EXPECT_TRUE(h->lblDamagedDraws->isHidden());
    EXPECT_TRUE(h->btnDeleteDamaged->isHidden());

    // The numbers are free now: the same file stores the two it could not.
    dialogs->clear();
    h->importFile(path);
    preview = h->memImportPreview->toPlainText();
    // This time 2024010 is the one skipped and the other two are new, which makes four draws with
    // 2024001.
    EXPECT_TRUE(preview.contains(QStringLiteral("可导入 2 期；已存有相同号码而跳过 1 期；有问题的行 0 行。")))
        << preview.toStdString();
    h->btnConfirmImport->click();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("已导入 2 期开奖号码")});
    EXPECT_EQ(h->draws().size(), 4);
}

// A chart saved over an earlier picture where the write fails leaves that picture whole and
// says why; where it succeeds the file is the chart's picture.
TEST_F(DrawHistoryWindowTest, SavingAChartThatCannotBeWrittenKeepsTheEarlierPicture)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    h->pgHistory->setCurrentIndex(1);
    BarChartView *chart = h->cvRedFrequency;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("charts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + QStringLiteral("/红球出现次数.png");
    chart->savePng(picture);
    const QImage saved(picture);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), chart->grab().size());
    QFile earlierFile(picture);
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    // Kept as bytes, since an image that still loads could nevertheless have been rewritten.
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();

    struct Case
    {
        const char *name;
        const char *reason;
    };
    const Case cases[] = {{"full disk", "磁盘空间不足"}, {"read-only folder", "没有写入权限"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards belong to one round of the loop, so the one made for a case is destroyed
        // before the next case begins.
        std::unique_ptr<FullDisk> disk;
        std::unique_ptr<ReadOnlyPlace> readOnly;
        // Wrapped in QByteArray to compare the characters; two plain pointers would be compared by
        // address.
        if (QByteArray(c.name) == "full disk") {
            disk = std::make_unique<FullDisk>(folder);
            if (!disk->mounted())
                continue; // mounting needs the super-user
            disk->fill();
        } else {
            readOnly = std::make_unique<ReadOnlyPlace>(folder);
            // Where the folder can still be written to, the failure cannot be brought about, so
            // the case is passed over.
            if (!readOnly->holds())
                continue;
        }
        try {
            chart->savePng(picture);
            // Reached when savePng returns without an error, which would mean the failed write
            // went unreported.
            ADD_FAILURE() << "saved";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("无法写入文件 %1：%2")
                    .arg(QDir::toNativeSeparators(picture), QString::fromUtf8(c.reason)));
        }
        QFile after(picture);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), earlier);
        // Hidden files are listed too, so a half-written temporary file with .png in its name
        // would be found beside the picture.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".png")),
            QStringList {QFileInfo(picture).fileName()});
    }
}

TEST_F(DrawHistoryWindowTest, PickingADrawSendsItOut)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    QList<Draw> picked;
    QObject::connect(h, &DrawHistoryWindow::drawPicked, h, [&](const Draw &d) { picked << d; });
    dialogs->clear();
    h->btnCheckDraw->click();
    // Without a selected row the button explains itself and sends no signal.
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先在列表中选择一期开奖号码")});
    h->tvDraws->selectRow(1);
    h->btnCheckDraw->click();
    // FourDraws is written newest first like the list, so row 1 and entry 1 are the same draw,
    // 2023003.
    EXPECT_EQ(picked, QList<Draw> {FourDraws.at(1).draw});
}

// The hottest reds reach the picker through its own click handler: its refusals apply.
TEST_F(DrawHistoryWindowTest, HotRedsGoThroughThePickersRules)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    app.addFormula(QStringLiteral("选3"), 3, 3, 3, {{1, 2, 3, 1, 2, 3}});
    DrawHistoryWindow *h = openHistory();
    // Over all four draws 6 and 8 came three times, 2, 4 and 10 twice, each in the newest
    // draw; the picker takes them in ascending order.
    struct Step
    {
        const char *what;
        bool pickFormula;
        int count;
        const char *selection;
        const char *hint;
    };
    // The steps follow on from one another, and the formula picked in the second is still in use
    // in the third. For a count of 3 the picks are 6 and 8 and, of the reds drawn twice, the
    // smallest, 2. For 5 they are 2, 4, 6, 8, 10: the earlier choice is replaced, three fit, and
    // the hint comes once although two are left over.
    const Step steps[] = {
        {"no formula yet", false, 3, "", "请执行 第一步: 选择旋转矩阵公式"},
        {"three of three", true, 3, "2,6,8", ""},
        {"more than the formula takes", false, 5, "2,4,6", "您选择的旋转矩阵公式只需要: 3 个红球"},
    };
    h->cbStatWindow->setCurrentIndex(h->cbStatWindow->count() - 1); // all
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pickFormula)
            pick(1);
        h->sbPickCount->setValue(s.count);
        dialogs->clear();
        h->btnHotReds->click();
        EXPECT_EQ(selected(*main), QString::fromUtf8(s.selection));
        EXPECT_EQ(dialogs->texts(), *s.hint ? QStringList {QString::fromUtf8(s.hint)} : QStringList {});
    }
}

TEST_F(DrawHistoryWindowTest, ReplayPlaysTheMainWindowsWheel)
{
    ASSERT_TRUE(DrawStore::store(FourDraws));
    app.addFormula(QStringLiteral("两注"), 8, 6, 5, {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7, 8}});
    DrawHistoryWindow *h = openHistory();
    dialogs->clear();
    h->btnReplay->click();
    // The formula exists in the database but has not been chosen in the main window, and that is
    // what counts.
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先在主窗口第一步选用一个旋转矩阵公式")});

    // The formula comes first, because the picker takes no red before it knows how many are
    // needed. Its positions 1 to 8 then stand for 2, 4, up to 16, giving the two tickets named
    // above FourDraws.
    pick(1);
    for (int n : {2, 4, 6, 8, 10, 12, 14, 16})
        clickBall(n);
    h->sbReplayBlue->setValue(5);
    dialogs->clear();
    h->btnReplay->click();
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(h->tvReplay->rowCount(), 4);
    const QStringList firstRow
        = {QStringLiteral("2023004"), QStringLiteral("02 04 06 08 10 12 + 05"), QStringLiteral("6"),
            QStringLiteral("6"), QStringLiteral("一等奖 四等奖"), QStringLiteral("200"), QStringLiteral("兑现")};
    for (int c = 0; c < firstRow.size(); ++c)
        EXPECT_EQ(h->tvReplay->item(0, c)->text(), firstRow.at(c)) << c;
    // All six reds of 2023003 were among the chosen eight, yet each ticket holds just four of
    // them, short of the five the formula promises.
    EXPECT_EQ(h->tvReplay->item(1, 6)->text(), QStringLiteral("未兑现"));
    QStringList plays;
    for (int r = 0; r < h->tvReplayLevels->rowCount(); ++r)
        plays << h->tvReplayLevels->item(r, 1)->text();
    // Plays won per prize level, first to sixth: one first and one fourth in 2023004, two fifths
    // in 2023003, and two sixths in 2023002, where the blue alone matched.
    EXPECT_EQ(plays.join(QLatin1Char(',')), QStringLiteral("1,0,0,1,2,2"));
    const QString summary = h->lblReplaySummary->text();
    // Four draws with two tickets at 2 元 cost 16. The fixed prizes are 200 + 20 + 10 + 0 = 230,
    // and 230 - 16 = 214.
    EXPECT_TRUE(summary.contains(QStringLiteral("投入 16 元，固定奖金 230 元，盈亏 +214 元"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("其中 1 期没有命中 5 个红球"))) << summary.toStdString();
}

} // namespace
