#include "MainWindowFixture.h"
#include "ReportSupport.h"
#include "bet/FilterPage.h"
#include "bet/ufrmBet.h"
#include "drawcheck/DrawCheckWindow.h"
#include "history/DrawHistoryWindow.h"
#include "widgets/BallPanel.h"
#include "widgets/WinTableView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class BetWindowTest : public MainWindowFixture
{
protected:
    // 选7: seven tickets computed for 02 05 09 14 20 27 31.
    void compute()
    {
        app.addFormula(QStringLiteral("选7 中6保5 7注"), 7, 6, 5, sevenWheel());
        createWindows();
        pick(1);
        for (int n : {2, 5, 9, 14, 20, 27, 31})
            clickBall(n);
        main->btnCompute->click();
    }

    TfrmBet *open()
    {
        main->btnBet->click();
        TfrmBet *w = main->BetWindow();
        EXPECT_TRUE(w->isVisible());
        return w;
    }

    static QString count(const TfrmBet *w) { return w->lblCount->text(); }
};

TEST_F(BetWindowTest, BluesMakeTheCountAndPriceAtOnce)
{
    compute();
    TfrmBet *w = open();
    EXPECT_TRUE(
        w->lblComputation->text().startsWith(QStringLiteral("主窗口的计算结果：选7 中6保5 7注（选7 中6保5），共 7 注")))
        << qPrintable(w->lblComputation->text());
    struct Case
    {
        const char *name;
        std::function<void()> step;
        QString count;
    };
    const Case cases[] = {
        {"no blue yet", [] {}, QStringLiteral("7 注红球号码，请选择蓝球")},
        {"one blue", [w] { QTest::mouseClick(w->imgBlue.at(6), Qt::LeftButton); },
            QStringLiteral("7 注 × 1 个蓝球 = 共计 7 注，金额 14 元")},
        {"a second blue", [w] { QTest::mouseClick(w->imgBlue.at(15), Qt::LeftButton); },
            QStringLiteral("7 注 × 2 个蓝球 = 共计 14 注，金额 28 元")},
        {"every blue", [w] { w->btnAllBlues->click(); }, QStringLiteral("7 注 × 16 个蓝球 = 共计 112 注，金额 224 元")},
        {"cleared", [w] { w->btnCleanBlues->click(); }, QStringLiteral("7 注红球号码，请选择蓝球")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        EXPECT_EQ(count(w), c.count);
    }
    // 复式 beside the wheel, for one blue until blues are chosen.
    ASSERT_EQ(w->tblWays->rowCount(), 2);
    EXPECT_EQ(w->tblWays->item(0, 0)->text(), QStringLiteral("复式"));
    EXPECT_EQ(w->tblWays->item(0, 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(w->tblWays->item(1, 2)->text(), QStringLiteral("14 元"));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

TEST_F(BetWindowTest, ThePlaysAreExportedAndCopiedOneALine)
{
    compute();
    TfrmBet *w = open();
    QTest::mouseClick(w->imgBlue.at(6), Qt::LeftButton); // 07
    QTest::mouseClick(w->imgBlue.at(15), Qt::LeftButton); // 16

    w->btnCopyPlays->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15); // fourteen plays and the empty text after the last CR LF
    EXPECT_EQ(lines.at(0), QStringLiteral("05 09 14 20 27 31+07")); // the first ticket leaves out 02
    EXPECT_EQ(lines.at(1), QStringLiteral("05 09 14 20 27 31+16"));

    QTemporaryDir out;
    dialogs->directories = {out.path()};
    w->btnExportPlays->click();
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("双色球投注[14注]"))) << qPrintable(files.at(0));
    QFile f(out.path() + QLatin1Char('/') + files.at(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QGuiApplication::clipboard()->text().toUtf8());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

// Export and copy both refuse, and no folder is asked for.
struct RefusalCase
{
    const char *name;
    bool computed;
    const char *hint;
};

class BetRefusalTest : public BetWindowTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(BetRefusalTest, WithoutAComputationOrABlueNothingIsHandedOut)
{
    if (GetParam().computed)
        compute();
    else
        createWindows();
    TfrmBet *w = open();
    QTemporaryDir out;
    dialogs->directories = {out.path()};
    dialogs->clear();
    w->btnExportPlays->click();
    w->btnCopyPlays->click();
    const QString hint = QString::fromUtf8(GetParam().hint);
    EXPECT_EQ(dialogs->texts(), (QStringList {hint, hint}));
    EXPECT_TRUE(dialogs->directoryCaptions.isEmpty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BetRefusalTest,
    ::testing::Values(RefusalCase {"NothingComputedNorChosen", false, "复式至少要选 6 个红球，现在选了 0 个"},
        RefusalCase {"NoBlueChosen", true, "请先选择蓝球：每注红球号码都要配上蓝球才能投注。"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST_F(BetWindowTest, BankersStandInEveryTicketBesideEveryChoiceOfTheOthers)
{
    compute();
    TfrmBet *w = open();
    const auto banker = [w](int n) {
        auto *button = w->findChild<QPushButton *>(QStringLiteral("btnBanker%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_NE(button, nullptr) << n;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button;
    };
    QTest::mouseClick(w->imgBlue.at(6), Qt::LeftButton); // 07
    QPushButton *five = banker(5);
    banker(9);
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(five->isChecked());
    // C(5, 4) = 5 tickets of the two bankers and four of the other five.
    EXPECT_EQ(count(w), QStringLiteral("胆拖 5 注 × 1 个蓝球 = 共计 5 注，金额 10 元"));
    w->btnCopyPlays->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (const QString &line : lines) {
        const QStringList reds = line.section(QLatin1Char('+'), 0, 0).split(QLatin1Char(' '));
        EXPECT_TRUE(reds.contains(QStringLiteral("05")) && reds.contains(QStringLiteral("09"))) << qPrintable(line);
    }
    ASSERT_EQ(w->tblWays->rowCount(), 3);
    EXPECT_EQ(w->tblWays->item(1, 0)->text(), QStringLiteral("胆拖（2 胆 5 拖）"));
    EXPECT_EQ(w->tblWays->item(1, 3)->text(), QStringLiteral("胆码全中且拖码中 4 个时，至少一注中 6 个红球"));

    // Five bankers at most; the sixth is refused and stays unmarked.
    for (int n : {14, 20, 27})
        banker(n);
    EXPECT_EQ(count(w), QStringLiteral("胆拖 2 注 × 1 个蓝球 = 共计 2 注，金额 4 元"));
    dialogs->clear();
    QPushButton *sixth = banker(31);
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("胆码最多 5 个：每注 6 个红球中至少要留一个给拖码")});
    ASSERT_NE(sixth, nullptr);
    EXPECT_FALSE(sixth->isChecked());

    // Every banker unmarked: the wheel again.
    for (int n : {5, 9, 14, 20, 27})
        banker(n);
    EXPECT_EQ(count(w), QStringLiteral("7 注 × 1 个蓝球 = 共计 7 注，金额 14 元"));
}

TEST_F(BetWindowTest, AResultForOtherRedsIsNotOpened)
{
    compute();
    clickBall(31); // unchosen after the computation
    dialogs->clear();
    main->mniBet->trigger();
    EXPECT_EQ(dialogs->texts(),
        QStringList {QStringLiteral("缩水计算结果与当前选用的公式或所选的红球不一致，请先按【开始计算】。")});
    EXPECT_FALSE(main->BetWindow()->isVisible());
}

// The draw check and the replay get the bet as bought: its 胆拖 tickets, bankers and blues.
TEST_F(BetWindowTest, TheCheckAndTheReplayTakeTheBetAsBought)
{
    compute();
    TfrmBet *w = open();
    w->imgBlueClick(7);
    w->imgBlueClick(16);
    w->btnBankerClick(5);
    w->btnBankerClick(9);
    ASSERT_TRUE(w->problem().isEmpty()) << qPrintable(w->problem());
    w->btnCheckBet->click();
    DrawCheckWindow *check = main->CheckDrawWindow();
    ASSERT_TRUE(check->isVisible());
    EXPECT_EQ(check->selectedBlues(), (QList<int> {7, 16}));
    EXPECT_EQ(check->lblFormula->text(),
        QStringLiteral("胆拖 2 胆 5 拖 全部组合，共 5 注；胆码：05 09；所选红球：02 05 09 14 20 27 31"));
    check->edtDraw->setText(QStringLiteral("02 05 09 14 20 27 + 16"));
    check->btnCheckClick();
    EXPECT_TRUE(check->lblGuarantee->text().startsWith(QStringLiteral("胆码全中且拖码开出 4 个")))
        << qPrintable(check->lblGuarantee->text());

    dialogs->clear();
    w->btnReplayBet->click(); // no stored draw: said so, the bet is shown
    DrawHistoryWindow *history = main->HistoryWindow();
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(history->lblWheel->text().startsWith(
        QStringLiteral("回测投注方案：胆拖 2 胆 5 拖 全部组合（5 注，蓝球 07 16）")))
        << qPrintable(history->lblWheel->text());
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("还没有开奖记录：请先导入开奖历史文件")});
    history->btnReplayWheelClick();
    EXPECT_TRUE(history->lblWheel->text().startsWith(QStringLiteral("公式：选7 中6保5 7注")))
        << qPrintable(history->lblWheel->text());
}

// Without a computation the reds are chosen here and played as 复式, or as 胆拖 once a
// banker is marked; the wheel cannot be picked.
TEST_F(BetWindowTest, WithoutAComputationTheRedsArePlayedAsFullOrBanker)
{
    createWindows();
    TfrmBet *w = open();
    EXPECT_FALSE(w->rbWheel->isEnabled());
    EXPECT_TRUE(w->rbFull->isChecked());
    for (int n : {1, 3, 5, 7, 9, 11, 13})
        QTest::mouseClick(w->imgRed.at(n - 1), Qt::LeftButton);
    w->imgBlueClick(1);
    EXPECT_EQ(count(w), QStringLiteral("复式 7 注 × 1 个蓝球 = 共计 7 注，金额 14 元"));
    w->btnBankerClick(13);
    EXPECT_TRUE(w->rbBanker->isChecked());
    // 1 banker, 6 拖码: the full 胆拖 is every five of the six.
    EXPECT_EQ(count(w), QStringLiteral("胆拖 6 注 × 1 个蓝球 = 共计 6 注，金额 12 元"));
    for (const Ticket &t : w->currentBet().tickets)
        EXPECT_TRUE(std::find(t.begin(), t.end(), 13) != t.end());
    w->imgRedClick(13); // the banker unchosen: no 胆拖 left
    EXPECT_TRUE(w->rbFull->isChecked());
    EXPECT_EQ(count(w), QStringLiteral("复式 1 注 × 1 个蓝球 = 共计 1 注，金额 2 元"));
}

// The bet sheet prints every play with its blue; without a blue the player is asked first.
TEST_F(BetWindowTest, TheBetSheetPrintsEveryPlayWithItsBlue)
{
    compute();
    TfrmBet *w = open();
    QTemporaryDir out;
    dialogs->previewPdf = out.filePath(QStringLiteral("sheet.pdf"));
    dialogs->clear();
    dialogs->answers = {QMessageBox::No};
    w->btnPrintBet->click();
    EXPECT_EQ(dialogs->texts(),
        QStringList {QStringLiteral("还没有选择蓝球：投注单上的蓝球一栏将是空的，要到投注站再填。仍然打印吗？")});
    EXPECT_EQ(dialogs->previews, 0);

    w->imgBlueClick(7);
    w->imgBlueClick(16);
    dialogs->clear();
    w->btnPrintBet->click();
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    ASSERT_EQ(dialogs->previews, 1);
    QFile pdf(dialogs->previewPdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(report::test::pdfPageCount(pdf.readAll()), 1); // 14 plays fit one page
}

// 胆拖 with a guarantee over the 拖码: from the library at once, or generated on the spot
// when the library lacks it.
TEST_F(BetWindowTest, TheWheelOverThe拖码ComesFromTheLibraryOrIsGenerated)
{
    createWindows();
    TfrmBet *w = open();
    const auto pickGuarantee = [w](int zhong, int bao) {
        const int index = w->cbTuoGuarantee->findText(QStringLiteral("拖码中%1保%2").arg(zhong).arg(bao));
        ASSERT_GE(index, 0);
        w->cbTuoGuaranteeChange(index);
    };
    for (int n = 1; n <= 22; ++n)
        w->imgRedClick(n);
    w->btnBankerClick(1);
    w->btnBankerClick(2);
    w->imgBlueClick(3);
    pickGuarantee(4, 3);
    // As many tickets as the library's wheel of 20 拖码 拖码中4保3 has.
    const std::optional<std::vector<std::uint64_t>> shipped = BankerWheel::shippedBlocks(2, 20, {4, 3});
    ASSERT_TRUE(shipped);
    const auto size = qsizetype(shipped->size());
    EXPECT_EQ(count(w), QStringLiteral("胆拖 %1 注 × 1 个蓝球 = 共计 %1 注，金额 %2 元").arg(size).arg(size * 2));
    EXPECT_EQ(w->lblTuoGuarantee->text(), QStringLiteral("：胆码全中且拖码中 4 个时，至少一注中 5 个红球"));
    // Beside 复式 and the full 胆拖: C(22, 6) = 74,613 and C(20, 4) = 4,845.
    ASSERT_EQ(w->tblWays->rowCount(), 3);
    const QStringList plays {
        w->tblWays->item(0, 1)->text(), w->tblWays->item(1, 1)->text(), w->tblWays->item(2, 1)->text()};
    EXPECT_EQ(plays, (QStringList {QStringLiteral("74613"), QStringLiteral("4845"), QString::number(size)}));
    EXPECT_EQ(w->tblWays->item(2, 0)->text(), QStringLiteral("胆拖（2 胆 20 拖，拖码中4保3）"));
    EXPECT_FALSE(w->btnGenerateTuo->isVisibleTo(w));

    // 1 banker beside 26 拖码, 拖码中2保2: not in the library.
    w->btnBankerClick(2);
    for (int n = 23; n <= 27; ++n)
        w->imgRedClick(n);
    pickGuarantee(2, 2);
    EXPECT_EQ(count(w), QStringLiteral("内置的组合里没有 26 个拖码的拖码中2保2：请按【现场生成】"));
    ASSERT_TRUE(w->btnGenerateTuo->isVisibleTo(w));
    EXPECT_TRUE(w->currentBet().tickets.isEmpty());
    dialogs->clear();
    w->btnGenerateTuo->click();
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    EXPECT_TRUE(w->problem().isEmpty()) << qPrintable(w->problem());
    EXPECT_FALSE(w->currentBet().tickets.isEmpty());
    EXPECT_FALSE(w->btnGenerateTuo->isVisibleTo(w));
}

// 缩水 on the bet window's own list: what is kept and what it costs the promise, said in
// full; conditions that cannot be used or leave nothing are refused, never an empty bet.
TEST_F(BetWindowTest, FilterConditionsSayWhatTheyKeepAndCost)
{
    compute(); // 02 05 09 14 20 27 31, the seven sixes
    TfrmBet *w = open();
    w->imgBlueClick(7);
    FilterPage *f = w->pnlFilter;
    f->chkExcluded->setChecked(true);
    f->edtExcluded->setText(QStringLiteral("02"));
    w->btnApplyFilterClick();
    EXPECT_EQ(count(w), QStringLiteral("1 注（缩水后） × 1 个蓝球 = 共计 1 注，金额 2 元"));
    const QString said = f->lblFilterResult->text();
    EXPECT_TRUE(said.contains(QStringLiteral("按条件缩水：保留 1 注，去掉 6 注。"))) << qPrintable(said);
    // The one ticket left, 05 09 14 20 27 31, still meets every six of the seven in five.
    EXPECT_TRUE(said.contains(QStringLiteral("还有 7 种至少一注中 5 个红球（100.0%）"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("注意：杀号 02 是所选的红球"))) << qPrintable(said);
    EXPECT_EQ(w->currentBet().zhong, 6); // the promise still holds in full

    struct Case
    {
        const char *name;
        std::function<void()> change;
        QString problem;
    };
    const Case cases[] = {
        {"a reversed range",
            [f] {
                f->chkExcluded->setChecked(false);
                f->sum.check->setChecked(true);
                f->sum.low->setValue(130);
                f->sum.high->setValue(70);
            },
            QStringLiteral("缩水条件有误：和值的范围 130–70 颠倒了：下限不能大于上限")},
        {"nothing passes",
            [f] {
                f->sum.low->setValue(21);
                f->sum.high->setValue(21);
            },
            QStringLiteral("条件太严：全部 7 注都不符合，缩水后一注也不剩，请放宽条件。")},
        {"a number that is none",
            [f] {
                f->sum.check->setChecked(false);
                f->chkExcluded->setChecked(true);
                f->edtExcluded->setText(QStringLiteral("02 40"));
            },
            QStringLiteral("缩水条件有误：“40”不是 1 到 33 的红球号码")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(w->problem(), c.problem);
        EXPECT_TRUE(w->currentBet().tickets.isEmpty());
        dialogs->clear();
        w->btnCopyPlays->click();
        EXPECT_EQ(dialogs->texts(), QStringList {c.problem});
    }
    w->btnClearFilterClick();
    EXPECT_EQ(count(w), QStringLiteral("7 注 × 1 个蓝球 = 共计 7 注，金额 14 元"));

    // The wins of the bet as it stands, over every draw.
    w->btnWinTableClick();
    EXPECT_EQ(w->pnlWins->tblWinLevels->rowCount(), 6);
    EXPECT_TRUE(w->pnlWins->lblWinSummary->text().startsWith(QStringLiteral("选7 中6保5 7注：7 注 × 1 个蓝球。")))
        << qPrintable(w->pnlWins->lblWinSummary->text());

    // Every six of the seven whatever the order: the relabelled wheel is the same seven.
    f->edtExcluded->clear();
    f->chkExcluded->setChecked(false);
    f->odd.check->setChecked(true);
    w->btnKeepGuaranteeClick();
    EXPECT_EQ(w->filter(), TfrmBet::Filter::KeepGuarantee);
    EXPECT_EQ(w->currentBet().tickets.size(), 7);
    EXPECT_TRUE(f->lblFilterResult->text().contains(QStringLiteral("公式的中6保5 保证一点不丢")))
        << qPrintable(f->lblFilterResult->text());

    // The 条件旋转矩阵 of the same figures: passing tickets only, its guarantee said in words and
    // no promise claimed on every draw.
    w->btnConditionalWheelClick();
    EXPECT_EQ(w->filter(), TfrmBet::Filter::Conditional);
    ASSERT_FALSE(w->currentBet().tickets.isEmpty());
    for (const Ticket &t : w->currentBet().tickets)
        EXPECT_TRUE(Conditions::passes(f->conditions(), t));
    EXPECT_EQ(w->currentBet().zhong, 0);
    EXPECT_TRUE(
        f->lblFilterResult->text().contains(QStringLiteral("条件旋转矩阵：开奖号码符合条件、且所选红球开出 6 个时")))
        << qPrintable(f->lblFilterResult->text());
    // Other conditions: the wheel made for the old ones gives way to the plain filter.
    f->odd.high->setValue(5);
    EXPECT_EQ(w->filter(), TfrmBet::Filter::Plain);
    EXPECT_TRUE(f->lblFilterResult->text().contains(QStringLiteral("号码或条件已改动，改为按条件缩水")))
        << qPrintable(f->lblFilterResult->text());
}

// A set of conditions is kept by name in the database, comes back in a new window, and is
// deleted only once the player confirms it by name.
TEST_F(BetWindowTest, ConditionSetsAreKeptByName)
{
    compute();
    TfrmBet *w = open();
    FilterPage *f = w->pnlFilter;
    f->sum.check->setChecked(true);
    f->chkNoEmptyZone->setChecked(true);
    dialogs->clear();
    w->btnSaveConditionsClick();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先填上方案的名称。")});
    f->edtConditionSetName->setText(QStringLiteral("常用"));
    w->btnSaveConditionsClick();
    ASSERT_EQ(f->cbConditionSet->count(), 2);
    EXPECT_EQ(f->cbConditionSet->currentText(), QStringLiteral("常用"));

    f->setConditions({});
    main->btnBet->click(); // opened again: the list is read anew
    w->cbConditionSetChange(1);
    EXPECT_TRUE(f->sum.check->isChecked());
    EXPECT_EQ(f->sum.low->value(), 70);
    EXPECT_TRUE(f->chkNoEmptyZone->isChecked());

    dialogs->clear();
    dialogs->answers = {QMessageBox::No};
    w->btnDeleteConditionsClick();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("删除条件方案“常用”吗？")});
    EXPECT_EQ(f->cbConditionSet->count(), 2);
    dialogs->answers = {QMessageBox::Yes};
    w->btnDeleteConditionsClick();
    EXPECT_EQ(f->cbConditionSet->count(), 1);
    EXPECT_EQ(app.rows(QStringLiteral("select count(*) from tb_ConditionSet")).value(0).value(0), QStringLiteral("0"));
}

} // namespace
