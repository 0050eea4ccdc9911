#include "bet/SavedBetsWindow.h"
#include "MainWindowFixture.h"
#include "bet/ufrmBet.h"
#include "db/DatabaseKind.h"
#include "drawcheck/DrawCheckWindow.h"
#include "history/DrawStore.h"
#include "history/LedgerWindow.h"
#include "history/SavedBets.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The wheel of 选7 中6保5 over 02 05 09 14 20 27 31; this draw holds five of them and blue 07.
const StoredDraw Drawn {2026150, QStringLiteral("2026-12-17"), Draw {{2, 5, 9, 14, 20, 33}, 7}};

class SavedBetsWindowTest : public MainWindowFixture
{
protected:
    // The prize rules of the test's own database.
    static PrizeTable prizes() { return PrizeRules::load(DatabaseKind, nullptr).value(); }

    TfrmBet *computeAndOpen()
    {
        app.addFormula(QStringLiteral("选7 中6保5 7注"), 7, 6, 5, sevenWheel());
        createWindows();
        pick(1);
        for (int n : {2, 5, 9, 14, 20, 27, 31})
            clickBall(n);
        main->btnCompute->click();
        main->btnBet->click();
        return main->BetWindow();
    }

    // Saves the bet window's bet for 2026150 守号 3 期 and answers its id.
    qint64 saveFromWindow(TfrmBet *w, const QString &title = QStringLiteral("我的守号"))
    {
        dialogs->saveBetAnswers.push_back({title, 2026150, 3});
        w->btnSaveBet->click();
        const std::optional<SavedBets::Contents> stored = SavedBets::load();
        EXPECT_TRUE(stored && !stored->bets.isEmpty());
        return stored && !stored->bets.isEmpty() ? stored->bets.last().id : 0;
    }
};

TEST_F(SavedBetsWindowTest, TheBetWindowSavesTheBetAsItStands)
{
    TfrmBet *w = computeAndOpen();
    struct Case
    {
        const char *name;
        QList<int> blues;
        std::optional<SaveBetRequest> answer; // none: the player cancels
        int stored; // bets stored afterwards
        QString shown;
    };
    const Case cases[] = {
        {"no blue: a hint, no dialog", {}, SaveBetRequest {QString(), 2026150, 1}, 0,
            QStringLiteral("请先选择蓝球：每注红球号码都要配上蓝球才能投注。")},
        {"cancelled", {7}, std::nullopt, 0, QString()},
        {"saved for one draw", {7}, SaveBetRequest {QString(), 2026150, 1}, 1,
            QStringLiteral(
                "已保存方案“选7 中6保5 7注”：第 2026150 期，每期 7 注 14 元。开奖号码存入后自动核对，可在“我的方"
                "案”中查看。")},
        {"saved 守号 under a name", {7, 16}, SaveBetRequest {QStringLiteral("守号七码"), 2026151, 5}, 2,
            QStringLiteral(
                "已保存方案“守号七码”：第 2026151 期起守号 5 期，每期 14 注 28 元。开奖号码存入后自动核对，可在“我"
                "的方案”中查看。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        w->btnCleanBluesClick();
        for (int b : c.blues)
            w->imgBlueClick(b);
        if (c.answer)
            dialogs->saveBetAnswers.push_back(*c.answer);
        w->btnSaveBet->click();
        dialogs->saveBetAnswers.clear();
        const std::optional<SavedBets::Contents> stored = SavedBets::load();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->bets.size(), c.stored);
        EXPECT_EQ(dialogs->texts(), c.shown.isEmpty() ? QStringList() : QStringList {c.shown});
    }
    // Stored as bought: the very tickets, blues and promise, with the draws it is for.
    const SavedBets::Saved last = SavedBets::load().value().bets.last();
    EXPECT_EQ(last.bet.tickets, w->currentBet().tickets);
    EXPECT_EQ(last.bet.blues, (QList<int> {7, 16}));
    EXPECT_EQ(last.bet.zhong, 6);
    EXPECT_EQ(last.bet.bao, 5);
    EXPECT_EQ(last.issue, 2026151);
    EXPECT_EQ(last.draws, 5);
    // With no draw stored the dialog offers no draw number; with one, the next.
    ASSERT_GE(dialogs->saveBetOffers.size(), 2);
    EXPECT_EQ(dialogs->saveBetOffers.first().issue, 0);
    EXPECT_EQ(dialogs->saveBetOffers.first().title, QStringLiteral("选7 中6保5 7注"));
    ASSERT_TRUE(DrawStore::store({Drawn}));
    dialogs->saveBetOffers.clear();
    w->btnSaveBet->click(); // cancelled
    ASSERT_EQ(dialogs->saveBetOffers.size(), 1);
    EXPECT_EQ(dialogs->saveBetOffers.first().issue, 2026151);
}

TEST_F(SavedBetsWindowTest, MySavedBetsListsWhatEachWonAndOpensItAsBought)
{
    TfrmBet *w = computeAndOpen();
    w->imgBlueClick(7);
    const QList<Ticket> bought = w->currentBet().tickets;
    const qint64 id = saveFromWindow(w);
    SavedBets::Settled settled;
    ASSERT_TRUE(SavedBets::storeDraws({Drawn}, prizes(), &settled))
        << qPrintable(dialogs->texts().join(QLatin1Char(0x7c)));

    main->btnSavedBets->click();
    SavedBetsWindow *saved = main->SavedWindow();
    ASSERT_TRUE(saved->isVisible());
    ASSERT_EQ(saved->tblSavedBets->rowCount(), 1);
    const QStringList row = [&] {
        QStringList texts;
        for (int c = 0; c < saved->tblSavedBets->columnCount() - 1; ++c)
            texts << saved->tblSavedBets->item(0, c)->text();
        return texts;
    }();
    // Five of the reds and the blue: the two tickets without 27 or 31 hold all five (5+1, 3000
    // 元 each), the five others four (4+1, 200 元 each).
    EXPECT_EQ(row,
        (QStringList {QStringLiteral("我的守号"), QStringLiteral("旋转矩阵"),
            QStringLiteral("第 2026150–2026152 期（守号 3 期）"), QStringLiteral("7"), QStringLiteral("14 元"),
            QStringLiteral("已开 1 / 3 期"), QStringLiteral("7000 元")}));
    saved->selectBet(id);
    EXPECT_EQ(saved->memSettlements->toPlainText().toStdString(),
        QStringLiteral("我的守号（旋转矩阵，第 2026150–2026152 期（守号 3 期），每期 7 注 14 元）\n"
                       "第 2026150 期：中奖 7 注（三等奖 2 注、四等奖 5 注），奖金 7000 元")
            .toStdString());

    // Opened into the bet window: the tickets as bought, whatever the main window holds now.
    main->btnCleanRedSelectedClick();
    saved->btnOpenSavedClick();
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(w->savedBet());
    EXPECT_EQ(w->currentBet().tickets, bought);
    EXPECT_EQ(w->currentBet().blues, QList<int> {7});
    EXPECT_TRUE(w->lblComputation->text().startsWith(QStringLiteral("保存的方案：我的守号（旋转矩阵，")))
        << qPrintable(w->lblComputation->text());
    EXPECT_TRUE(w->rbWheel->isChecked());
    // Another blue plays the same tickets; a red changed leaves the saved bet for 复式.
    w->imgBlueClick(16);
    EXPECT_TRUE(w->savedBet());
    EXPECT_EQ(w->currentBet().tickets, bought);
    EXPECT_EQ(w->currentBet().plays(), 14);
    w->imgRedClick(33);
    EXPECT_FALSE(w->savedBet());
    EXPECT_EQ(w->currentBet().kind, Bet::Kind::Full);
    EXPECT_EQ(w->currentBet().tickets.size(), 28);

    // Checked against a draw as bought.
    saved->btnCheckSavedClick();
    EXPECT_TRUE(main->CheckDrawWindow()->isVisible());
    EXPECT_EQ(main->CheckDrawWindow()->selectedBlues(), QList<int> {7});
    // The ledger opens from here.
    saved->btnLedger->click();
    EXPECT_TRUE(main->BalanceWindow()->isVisible());
}

TEST_F(SavedBetsWindowTest, CopyDeleteAndExportWorkOnThePickedBet)
{
    TfrmBet *w = computeAndOpen();
    w->imgBlueClick(7);
    const qint64 id = saveFromWindow(w, QStringLiteral("七码/守号"));
    ASSERT_TRUE(SavedBets::storeDraws({Drawn}, prizes()));
    SavedBetsWindow *saved = main->SavedWindow();
    saved->showWindow();

    ASSERT_NE(saved->currentSaved(), nullptr); // the newest, picked on opening
    EXPECT_FALSE(saved->memSettlements->toPlainText().isEmpty());
    saved->tblSavedBets->clearSelection();
    dialogs->clear();
    saved->btnDeleteSavedClick(); // nothing picked
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先在列表中单击选中一个方案。")});

    saved->selectBet(id);
    saved->btnCopySavedClick();
    ASSERT_EQ(saved->tblSavedBets->rowCount(), 2);
    ASSERT_NE(saved->currentSaved(), nullptr);
    const qint64 copy = saved->currentSaved()->id;
    EXPECT_NE(copy, id);
    EXPECT_EQ(saved->tblSavedBets->item(0, 5)->text(), QStringLiteral("已开 0 / 3 期")); // newest first, unsettled

    // Exported one play a line, under a name with no character a file name cannot hold.
    QTemporaryDir out;
    dialogs->filesToSave.push_back(out.filePath(QStringLiteral("plays.txt")));
    saved->btnExportSavedClick();
    QFile file(out.filePath(QStringLiteral("plays.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll())
                                  .remove(QChar(0xFEFF))
                                  .split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.first(), QStringLiteral("05 09 14 20 27 31+07"));
    EXPECT_EQ(dialogs->saveCaptions.last(), QStringLiteral("导出投注号码"));

    // Deleted only once confirmed by name; its settlements go with it.
    saved->selectBet(id);
    dialogs->clear();
    dialogs->answers = {QMessageBox::No};
    saved->btnDeleteSavedClick();
    EXPECT_EQ(saved->tblSavedBets->rowCount(), 2);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(dialogs->texts().first(),
        QStringLiteral(
            "确定删除方案“七码/守号”（第 2026150–2026152 期（守号 3 期））吗？它的 1 期开奖核对记录也一并删除，"
            "盈亏账本中不再计入。"));
    dialogs->answers = {QMessageBox::Yes};
    saved->btnDeleteSavedClick();
    EXPECT_EQ(saved->tblSavedBets->rowCount(), 1);
    EXPECT_EQ(saved->currentSaved(), nullptr);
    EXPECT_TRUE(SavedBets::loadSettlements()->isEmpty());
}

TEST_F(SavedBetsWindowTest, EachSettledDrawIsToldOnce)
{
    TfrmBet *w = computeAndOpen();
    w->imgBlueClick(7);
    saveFromWindow(w);
    const QString told
        = QStringLiteral("第 2026150 期已开奖：1 个方案，中奖 7 注，共 7000 元\n\n要打开“我的方案”查看详情吗？");

    dialogs->clear();
    main->NoticeSettledDraws(); // nothing settled yet
    EXPECT_TRUE(dialogs->texts().isEmpty());
    ASSERT_TRUE(SavedBets::storeDraws({Drawn}, prizes()));
    dialogs->answers = {QMessageBox::No};
    main->NoticeSettledDraws();
    EXPECT_EQ(dialogs->texts(), QStringList {told});
    dialogs->clear();
    main->NoticeSettledDraws(); // told already
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // A draw stored while the program runs is told at once; 我的方案 opens on request.
    SavedBets::Settled settled;
    ASSERT_TRUE(
        SavedBets::storeDraws({StoredDraw {2026151, QString(), Draw {{1, 3, 4, 6, 7, 8}, 7}}}, prizes(), &settled));
    dialogs->answers = {QMessageBox::Yes};
    main->NoticeSettled(settled);
    EXPECT_EQ(dialogs->texts(),
        QStringList {
            QStringLiteral("第 2026151 期已开奖：1 个方案，中奖 7 注，共 35 元\n\n要打开“我的方案”查看详情吗？")});
    EXPECT_TRUE(main->SavedWindow()->isVisible());
    dialogs->clear();
    main->NoticeSettledDraws();
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
