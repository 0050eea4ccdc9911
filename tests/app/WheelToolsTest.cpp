#include "MainWindowFixture.h"
#include "wheel/Checker.h"
#include "widgets/WheelCheckWindow.h"
#include "widgets/WinTableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>

#include <functional>

namespace {

using WheelToolsTest = MainWindowFixture;

// 选7 中6保5 in one ticket: any 6 of 7 numbers share 5 with 1 2 3 4 5 6.
const std::vector<std::array<int, 6>> SevenOneTicket = {{1, 2, 3, 4, 5, 6}};

TEST_F(WheelToolsTest, CheckingThePickedFormulaShowsItsVerdictAndDistribution)
{
    app.addFormula(QStringLiteral("选7 中6保5 1注"), 7, 6, 5, SevenOneTicket);
    app.addFormula(QStringLiteral("选7 中6保6 1注"), 7, 6, 6, SevenOneTicket);
    createWindows();

    main->mniCheckMath->trigger(); // nothing picked yet
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先单击选用一个公式，再校验公式")});

    pick(2); // 中6保5: holds
    main->mniCheckMath->trigger();
    WheelCheckWindow *window = main->CheckWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblFormula->text(), QStringLiteral("选7 中6保5 1注"));
    EXPECT_TRUE(window->lblVerdict->text().startsWith(QStringLiteral("中6保5 成立")))
        << qPrintable(window->lblVerdict->text());
    // Rows 中2..中6, columns 保1..保6; a draw of 6 out of 7 always shares 5, shares 6 once in 7.
    ASSERT_EQ(window->tblDistribution->rowCount(), 5);
    EXPECT_EQ(window->tblDistribution->item(4, 4)->text(), QStringLiteral("100%"));
    EXPECT_EQ(window->tblDistribution->item(4, 5)->text(), QStringLiteral("14.3%"));
    EXPECT_EQ(window->tblDistribution->item(0, 2)->text(), QString()); // 保3 > 中2
    // The wins over every draw with one blue: six levels, and rows per count of the seven drawn.
    EXPECT_EQ(window->pnlWins->tblWinLevels->rowCount(), 6);
    EXPECT_EQ(window->pnlWins->tblWinGuarantee->rowCount(), 2 * 7); // 0..6 drawn, blue or not
    EXPECT_TRUE(window->pnlWins->lblWinSummary->text().contains(QStringLiteral("17721088 种开奖")))
        << qPrintable(window->pnlWins->lblWinSummary->text());

    pick(1); // 中6保6 with one ticket: fails, with a missed draw
    main->mniCheckMath->trigger();
    EXPECT_TRUE(window->lblVerdict->text().startsWith(QStringLiteral("中6保6 不成立")))
        << qPrintable(window->lblVerdict->text());
    EXPECT_TRUE(window->lblVerdict->text().contains(QStringLiteral("全部开出时")));
}

TEST_F(WheelToolsTest, GeneratingOpensAVerifiedFormulaInTheEditorForAdding)
{
    createWindows();
    dialogs->generateRequests = {GenerateRequest {8, 4, 3, 1}};
    main->mniGenerateMath->trigger();
    ASSERT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    EXPECT_FALSE(editor->btnUpdate->isEnabled());
    const int tickets = editor->edtZhu->text().toInt();
    EXPECT_EQ(editor->edtTitle->text(), QStringLiteral("选8 中4保3 %1注").arg(tickets));
    ASSERT_EQ(editor->sgMathContent->RowCount(), tickets + 1);

    std::vector<std::array<int, 6>> rows;
    for (int r = 1; r <= tickets; ++r) {
        std::array<int, 6> row {};
        for (int c = 1; c <= 6; ++c)
            row[size_t(c - 1)] = editor->sgMathContent->Cell(c, r).toInt();
        rows.push_back(row);
        EXPECT_EQ(editor->sgMathContent->Cell(0, r), QString::number(r));
    }
    EXPECT_TRUE(wheel::check(8, 4, 3, rows).ok());
}

TEST_F(WheelToolsTest, AFormulaTooLargeForTheEditorIsNamedNotOpened)
{
    createWindows();
    dialogs->generateRequests = {GenerateRequest {24, 6, 6, 1}}; // every six of 24: 134,596 tickets
    main->mniGenerateMath->trigger();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(
        dialogs->texts().first().startsWith(QStringLiteral("生成的公式有 134596 注，超过一个公式最多的 99999 注")))
        << qPrintable(dialogs->texts().first());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(WheelToolsTest, ImpossibleFiguresAndCancellingEndCleanly)
{
    createWindows();
    dialogs->generateRequests = {GenerateRequest {10, 4, 5, 5}};
    main->mniGenerateMath->trigger();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("【保】（5）不能大于【中】（4）")});
    EXPECT_FALSE(editor->isVisible());

    // Cancelled at once: either nothing was found yet (a hint) or the best so far opens.
    dialogs->clear();
    dialogs->cancelGeneration = true;
    dialogs->generateRequests = {GenerateRequest {33, 6, 5, 600}};
    main->mniGenerateMath->trigger();
    EXPECT_TRUE(dialogs->shown.size() == 1 || editor->isVisible());

    // The player closes the question: nothing happens.
    dialogs->clear();
    main->mniGenerateMath->trigger();
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Typed input in the editor is replaced by another formula only when the player agrees.
TEST_F(WheelToolsTest, OpeningAnotherFormulaAsksBeforeReplacingUnsavedInput)
{
    app.addFormula(QStringLiteral("选7 中6保6 1注"), 7, 6, 6, SevenOneTicket);
    createWindows();
    pick(1);
    struct Case
    {
        const char *what;
        std::function<void()> open;
        QMessageBox::StandardButton answer;
        QString titleAfter; // the editor's title box afterwards; empty: not the typed one
    };
    const QList<Case> cases = {
        {"generate, kept",
            [this] {
                dialogs->generateRequests = {GenerateRequest {8, 4, 3, 1}};
                main->mniGenerateMath->trigger();
            },
            QMessageBox::No, QStringLiteral("我的草稿")},
        {"generate, replaced",
            [this] {
                dialogs->generateRequests = {GenerateRequest {8, 4, 3, 1}};
                main->mniGenerateMath->trigger();
            },
            QMessageBox::Yes, QString()},
        {"change, kept", [this] { main->mniUpdateMath->trigger(); }, QMessageBox::No, QStringLiteral("我的草稿")},
        {"change, replaced", [this] { main->mniUpdateMath->trigger(); }, QMessageBox::Yes, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editor->btnCleanInputClick();
        editor->OpenForAdd();
        editor->edtTitle->setText(QStringLiteral("我的草稿"));
        dialogs->clear();
        dialogs->answers = {c.answer};
        c.open();
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("确认"));
        if (c.titleAfter.isEmpty()) {
            EXPECT_NE(editor->edtTitle->text(), QStringLiteral("我的草稿"));
        } else {
            EXPECT_EQ(editor->edtTitle->text(), c.titleAfter);
        }
    }
    // What was filled in is not typed input: opening another formula asks nothing.
    dialogs->clear();
    main->mniUpdateMath->trigger();
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

} // namespace
