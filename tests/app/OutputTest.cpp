/*
 * Drives the main window's export and print buttons and checks what comes out: a text file in the
 * picked folder, a print preview, or a message. The fixtures add a formula, open the windows, pick
 * the formula, click reds and compute, in that order, since the buttons work from that result.
 * Answers are queued in dialogs before a click, and captions, texts and preview counts are read
 * from it afterwards. Print tests also look at the database file, whose own scratch table must
 * stay as it was.
 */
#include "FileSystemPlaces.h"
#include "MainWindowFixture.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "drawcheck/DrawCheckText.h"
#include "logic/BetSheet.h"
#include "widgets/LotteryApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

class OutputTest : public MainWindowFixture
{
protected:
    // A computed result of `tickets` rows: ticket r holds 1..5 and 6 + r % 2.
    void computeTickets(int tickets)
    {
        std::vector<std::array<int, 6>> formula;
        formula.reserve(static_cast<std::size_t>(tickets));
        // The last column alternates between positions 6 and 7, so neighbouring tickets differ and
        // two tickets already use all seven reds.
        for (int i = 0; i < tickets; ++i)
            formula.push_back({1, 2, 3, 4, 5, 6 + (i % 2)});
        app.addFormula(QStringLiteral("选7"), 7, 6, 5, formula);
        createWindows();
        pick(1);
        // The 9 is clicked last, yet formula positions count through the reds in ascending order:
        // 3 5 9 12 20 28 33. Positions 1 to 6 give 3 5 9 12 20 28, and a 7 in the last place gives
        // 33.
        for (int n : {3, 5, 12, 20, 28, 33, 9})
            clickBall(n);
        main->btnCompute->click();
    }
};

TEST_F(OutputTest, ExportWritesTheGridIntoThePickedFolder)
{
    computeTickets(3);
    QTemporaryDir out;
    // The answer must be queued before the click, because the export asks for the folder while the
    // click is being handled. A test that queues none plays a cancelled picker.
    dialogs->directories = {out.path()};
    main->btnExport->click();
    EXPECT_EQ(dialogs->directoryCaptions, QStringList {QStringLiteral("选择保存路径")});
    EXPECT_TRUE(dialogs->shown.isEmpty());

    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The name holds the ticket count and the time of the export, so only the shape of the time
    // can be matched.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^双色球\\[3注\\]\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt$"))
                    .match(files[0])
                    .hasMatch())
        << qPrintable(files[0]);
    QFile f(out.path() + QLatin1Char('/') + files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // header, three tickets, and the empty text after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("注数 红球1 红球2 红球3 红球4 红球5 红球6 "));
    EXPECT_EQ(lines[1], QStringLiteral(" 1  3   5   9   12  20  28 "));
}

TEST_F(OutputTest, ExportDoesNothingForACancelledPicker)
{
    computeTickets(2);
    main->btnExport->click(); // cancelled
    EXPECT_EQ(dialogs->directoryCaptions.size(), 1);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(OutputTest, AnUnwritableFolderIsReportedWithTheFileName)
{
    computeTickets(2);
    // The parent folders do not exist either, so the file cannot be opened whatever rights the
    // user has.
    dialogs->directories = {app.path() + QStringLiteral("/no/such/folder")};
    // The counter is static and may already hold failures of earlier tests, so it is compared with
    // its value before the click, not with zero.
    const int escaped = LotteryApplication::escapedFailures();
    QTest::mouseClick(main->btnExport, Qt::LeftButton); // a real click: the handler reports, Qt never sees the failure
    EXPECT_EQ(LotteryApplication::escapedFailures(), escaped);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].icon, DialogHandler::Icon::Critical);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("双色球[2注]"))) << qPrintable(dialogs->shown[0].text);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OutputTest, PrintShowsTheSheetAndLeavesThePlayersFileAlone)
{
    computeTickets(29);
    const QString pdf = app.path() + QStringLiteral("/sheet.pdf");
    dialogs->previewPdf = pdf;
    const auto fileBytes = [&] {
        QFile f(app.dataPath(QStringLiteral("lottery.mdb")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    main->btnPrintResult->click();
    // The second print must not add to the first one's tickets: 58 of them would need more than
    // two pages of 28.
    main->btnPrintResult->click();
    EXPECT_EQ(dialogs->previews, 2);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(fileBytes(), before);

    // 28 tickets on the first page, the last one alone on the second.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    // The text /Type /Page is also the beginning of /Type /Pages, the page tree's entry, so the
    // second count takes those matches away again. Two pages and one tree node give 3 - 1 = 2.
    EXPECT_EQ(content.count("/Type /Page") - content.count("/Type /Pages"), 2);
}

// The print's scratch rows are its connection's own: in the order inserted, the blue
// empty, and none of the rows that the file's own scratch table may hold.
TEST_F(OutputTest, TheScratchRowsAreTheConnectionsOwnInTheOrderInserted)
{
    // Ticket 7 lies in the file's own table, so a session working on that table would read it back
    // or delete it.
    ASSERT_TRUE(ADOHelper::ExecInsert(
        {QStringLiteral("insert into tb_TempResult (zhu, blue) values (7, '')"), {}}, DatabaseKind));
    report::DataSet tickets;
    ASSERT_TRUE(ADOHelper::execScratch(DatabaseKind, [&](Session &s) {
        s.exec(BetSheet::clearTickets());
        // Ticket 2 goes in before ticket 1, so that reading back by ticket number would give a
        // different order from the one inserted.
        s.exec(BetSheet::insertTicket(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
            QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("33"), QString()));
        s.exec(BetSheet::insertTicket(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
            QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("28"), QString()));
        tickets = BetSheet::readTickets(s);
    }));
    ASSERT_EQ(tickets.records.size(), 2);
    EXPECT_EQ(tickets.records[0],
        (QStringList {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("9"),
            QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("33"), QString()}));
    EXPECT_EQ(tickets.records[1].value(0), QStringLiteral("1"));
    EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 1); // the file's own, untouched
}

TEST_F(OutputTest, ADatabaseThatCanOnlyBeReadOrIsOnAFullDiskStillPrints)
{
    computeTickets(5);
    struct Case
    {
        const char *name;
        bool fullDisk;
    };
    const Case cases[] = {{"read-only folder", false}, {"full disk", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        const int previews = dialogs->previews;
        // Both are declared outside the branches so that the one filled in stays in force during
        // the print. It is destroyed at the end of the pass, before the next case sets up its own.
        std::optional<ReadOnlyPlace> readOnly;
        std::optional<FullDisk> disk;
        if (c.fullDisk) {
            disk.emplace(app.dataPath(QString()).chopped(1));
            if (!disk->mounted())
                continue; // mounting a small file system needs the super-user
            disk->fill();
        } else {
            readOnly.emplace(app.dataPath(QString()));
            if (!readOnly->holds())
                continue; // the file system cannot make the folder read-only for this user
        }
        main->btnPrintResult->click();
        EXPECT_EQ(dialogs->previews, previews + 1);
        EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    }
}

// While the print fills the scratch table, a click on the editor's 增加 is ignored: it
// would otherwise wait on the fill's transaction and report the program's own lock.
TEST_F(OutputTest, TheEditorIgnoresInputWhileThePrintFillsTheScratchTable)
{
    computeTickets(30);
    // The typed formula is complete: with six numbers, the single ticket 1 to 6 meets 中6保6. The
    // last click of the test stores it, which shows that the earlier click was ignored for its
    // timing and not for its content.
    editor->OpenForAdd();
    editor->edtTitle->setText(QStringLiteral("打印时保存"));
    editor->edtXuan->setText(QStringLiteral("6"));
    editor->edtZhong->setText(QStringLiteral("6"));
    editor->edtBao->setText(QStringLiteral("6"));
    for (int c = 1; c <= 6; ++c)
        editor->sgMathContent->SetCell(c, 1, QString::number(c));
    int clicks = 0;
    // A zero timer fires when events are next processed, which happens inside the print's click
    // handler, so this click lands in the middle of the print.
    QTimer::singleShot(0, editor, [&] {
        ++clicks;
        QTest::mouseClick(editor->btnAdd, Qt::LeftButton);
    });
    main->btnPrintResult->click();
    // If the timer had not fired during the print, the checks below would prove nothing.
    ASSERT_EQ(clicks, 1);
    EXPECT_EQ(dialogs->previews, 1);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1);

    QTest::mouseClick(editor->btnAdd, Qt::LeftButton); // afterwards the click counts
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 2);
}

TEST_F(OutputTest, AFailedFillShowsNoSheetOfOlderTickets)
{
    computeTickets(3);
    main->btnPrintResult->click();
    ASSERT_EQ(dialogs->previews, 1);
    // The database can no longer be read: the next print has nothing to fill from.
    {
        // The inner scope closes the file, so the overwritten bytes are on disk before the print
        // opens the database.
        QFile f(app.dataPath(QStringLiteral("lottery.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    main->btnPrintResult->click();
    EXPECT_EQ(dialogs->previews, 1);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(QStringLiteral("函数名：ExecScratch\r")))
        << qPrintable(dialogs->shown[0].text);
}

// Export and print hand out only what 开始计算 made of the picked formula and the chosen
// reds: a grid another pick or choice has changed, or none at all, is refused with a hint.
enum class ResultStep { NothingComputed, AnotherPickAfterTheComputation, ARedUnchosenAfterTheComputation, Computed };

const char *const NotComputed = "还没有计算结果：请先选好公式和红球，按【开始计算】。";

struct ResultCase
{
    const char *name;
    ResultStep step;
    const char *hint; // nullptr: handed out
};

class ResultOutputTest : public MainWindowFixture, public ::testing::WithParamInterface<ResultCase>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        std::vector<std::array<int, 6>> fourteen = {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}};
        for (int i = 0; i < 12; ++i)
            fourteen.push_back({1, 3, 5, 7, 9, 10});
        app.addFormula(QStringLiteral("选10 中6保5 14注"), 10, 6, 5, fourteen);
        app.addFormula(QStringLiteral("选7 7注"), 7, 6, 5, rows(7));
        createWindows();
        // The list shows the formula added last at the top, so the one added first is number 2.
        pick(2); // the fourteen tickets
        for (int n : {3, 8, 12, 17, 21, 25, 28, 30, 31, 33})
            clickBall(n);
        switch (GetParam().step) {
        case ResultStep::NothingComputed:
            break;
        case ResultStep::AnotherPickAfterTheComputation:
            main->btnCompute->click();
            pick(1);
            break;
        case ResultStep::ARedUnchosenAfterTheComputation:
            main->btnCompute->click();
            // Ball 33 is already chosen, so this click takes it away and leaves nine reds against
            // a result made from ten.
            clickBall(33);
            break;
        case ResultStep::Computed:
            main->btnCompute->click();
            break;
        }
        dialogs->clear();
    }

    // The list is empty where the result is handed out. Comparing it with all the texts shown
    // makes an unexpected extra message fail too.
    QStringList expectedHints() const
    {
        if (!GetParam().hint)
            return {};
        return {QString::fromUtf8(GetParam().hint)};
    }
};

TEST_P(ResultOutputTest, ExportHandsOutOnlyTheWholeComputation)
{
    QTemporaryDir out;
    dialogs->directories = {out.path()};
    main->btnExport->click();
    EXPECT_EQ(dialogs->texts(), expectedHints());
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    if (GetParam().hint) {
        // The refusal comes before the folder question, so the queued answer stays unused.
        EXPECT_TRUE(dialogs->directoryCaptions.isEmpty());
        EXPECT_TRUE(files.isEmpty());
        return;
    }
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("双色球[14注]"))) << qPrintable(files[0]);
    QFile f(out.path() + QLatin1Char('/') + files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 16); // header, fourteen tickets, the empty text after the last CR LF
    // Ticket 14 takes positions 1 3 5 7 9 10 of the ten reds, which are 3 12 21 28 31 33.
    // Splitting at spaces leaves the column padding out of the check.
    EXPECT_EQ(lines[14].split(QLatin1Char(' '), Qt::SkipEmptyParts),
        (QStringList {QStringLiteral("14"), QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("21"),
            QStringLiteral("28"), QStringLiteral("31"), QStringLiteral("33")}));
}

TEST_P(ResultOutputTest, PrintShowsOnlyTheWholeComputation)
{
    // This row makes the count telling: 0 afterwards would mean the table was cleared, more than 1
    // that the sheet's tickets were written into it.
    ASSERT_TRUE(ADOHelper::ExecInsert(
        {QStringLiteral("insert into tb_TempResult (zhu, blue) values (7, '')"), {}}, DatabaseKind));
    main->btnPrintResult->click();
    EXPECT_EQ(dialogs->texts(), expectedHints());
    if (GetParam().hint) {
        EXPECT_EQ(dialogs->previews, 0);
        EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 1); // the scratch table is not touched
        return;
    }
    EXPECT_EQ(dialogs->previews, 1);
    EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 1); // the sheet's rows are the print's own
}

// Picking another formula gets the same hint as no computation at all, while a changed red gets
// the one about a mismatch. The names become test name suffixes, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ResultOutputTest,
    ::testing::Values(ResultCase {"NothingComputed", ResultStep::NothingComputed, NotComputed},
        ResultCase {"AnotherPickAfterTheComputation", ResultStep::AnotherPickAfterTheComputation, NotComputed},
        ResultCase {"ARedUnchosenAfterTheComputation", ResultStep::ARedUnchosenAfterTheComputation,
            "缩水计算结果与当前选用的公式或所选的红球不一致，请先按【开始计算】。"},
        ResultCase {"Computed", ResultStep::Computed, nullptr}),
    [](const ::testing::TestParamInfo<ResultCase> &info) { return std::string(info.param.name); });

} // namespace
