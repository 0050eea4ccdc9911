/*
 * Tests the formula list of the main window: loading it, picking a formula, deleting, opening the
 * editor, and coping with damaged or replaced data. Formulas are stored before the windows are
 * created, and the newest is listed first, so list rows run against the order of the addFormula
 * calls. A pick copies the formula from the database into the main window, sizes the content and
 * result grids and clears old results; much of what is checked is how that copy, the list and the
 * tables agree after each action.
 */
#include "MainWindowFixture.h"
#include "db/DatabaseKind.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <QPushButton>
#include <QTabWidget>

namespace {

using FormulaListTest = MainWindowFixture;

// Row 0 is the header and is left out, so a grid without entries gives an empty list.
QStringList column(const StringGrid *grid, int col)
{
    QStringList values;
    for (int r = 1; r < grid->RowCount(); ++r)
        values << grid->Cell(col, r);
    return values;
}

TEST_F(FormulaListTest, NewestFormulaFirstWithRowNumbersAndHiddenKeys)
{
    const qint64 a = app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(1));
    const qint64 b = app.addFormula(QStringLiteral("乙"), 8, 6, 5, rows(2));
    const qint64 c = app.addFormula(QStringLiteral("丙"), 9, 6, 4, rows(3));
    createWindows();
    const StringGrid *list = main->sgMathTitle;
    EXPECT_EQ(column(list, 0), (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column(list, 1), (QStringList {QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲")}));
    // Column 6 carries the database key of each row, which ties a list row to its formula. The
    // keys come back in reverse order of storing.
    EXPECT_EQ(column(list, 6), (QStringList {QString::number(c), QString::number(b), QString::number(a)}));
    EXPECT_EQ(list->Cell(2, 1), QStringLiteral("9"));
    EXPECT_EQ(list->Cell(5, 1), QStringLiteral("3"));
    // The width of zero hides the keys from the player while Cell can still read them.
    EXPECT_EQ(list->ColWidth(6), 0);
}

TEST_F(FormulaListTest, PickingLoadsRowsInNumericOrderAndSizesTheResultGrid)
{
    // Twelve rows are needed to tell numeric from text order: sorted as text, 10, 11 and 12 would
    // come before 2.
    std::vector<std::array<int, 6>> twelve;
    twelve.reserve(12);
    for (int i = 0; i < 12; ++i)
        twelve.push_back({1, 2, 3, 4, 5, (i % 2) + 6});
    app.addFormula(QStringLiteral("选7 十二注"), 7, 6, 5, twelve);
    createWindows();
    // The result tab is brought to the front first, so that the check below proves the pick
    // switches to the formula's content.
    main->pgResult->setCurrentWidget(main->stbshtResult);
    pick(1);

    EXPECT_EQ(main->pgResult->currentWidget(), main->stbshtMathContent);
    const Formula &head = main->CurrentFormula();
    EXPECT_EQ(head.title, QStringLiteral("选7 十二注"));
    EXPECT_EQ(head.xuan, 7);
    EXPECT_EQ(head.zhong, 6);
    EXPECT_EQ(head.bao, 5);
    EXPECT_EQ(head.zhu, 12);
    EXPECT_EQ(head.rows.size(), 12);
    // Twelve tickets and the header row make 13; the result grid gets the same size before
    // anything is computed.
    EXPECT_EQ(main->sgMathContent->RowCount(), 13);
    EXPECT_EQ(main->sgResult->RowCount(), 13);
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QString::number(i);
    EXPECT_EQ(column(main->sgMathContent, 0), expected);
    EXPECT_EQ(column(main->sgResult, 0), expected);
    // The last ordinal alternates between 6 and 7, starting with 6, so row 2 must hold 7.
    EXPECT_EQ(main->sgMathContent->Cell(6, 2), QStringLiteral("7"));
}

// Another program may write anything into the formula tables: a damaged head is named once
// and left out of the list, a damaged row is named when its formula is picked, and the
// others stay usable.
TEST_F(FormulaListTest, DamagedFormulasAreNamedAndTheOthersStayUsable)
{
    app.addFormula(QStringLiteral("好"), 7, 6, 6, rows(1));
    const qint64 badRow = app.addFormula(QStringLiteral("坏注"), 7, 6, 6, rows(2));
    const qint64 badHead = app.addFormula(QStringLiteral("坏头"), 7, 6, 6, rows(1));
    // Writes past the editor's checks: a head with a text where a number belongs, and a ticket
    // with an empty ordinal.
    ASSERT_TRUE(ADOHelper::ExecInTransaction(QStringLiteral("access"), [&](Session &s) {
        s.exec({QStringLiteral("update tb_MathTitle set xuan = '七' where id = ?"), {badHead}});
        s.exec({QStringLiteral("update tb_MathContent set red2 = '' where TitleID = ? and zhu = 2"), {badRow}});
    }));
    createWindows();
    // Only the head is reported at this point. The damaged ticket is not noticed until its formula
    // is picked, which is why 坏注 is still in the list.
    EXPECT_EQ(dialogs->texts(),
        QStringList {
            QStringLiteral("tb_MathTitle 中有 1 个公式的数据无效，未列入公式列表：%1（选“七”不是整数）").arg(badHead)});
    EXPECT_EQ(column(main->sgMathTitle, 1), (QStringList {QStringLiteral("坏注"), QStringLiteral("好")}));
    main->LoadFormulaList(); // the same damage is not named again
    // Still the one message from the first loading; a repeated one would raise the count to two.
    EXPECT_EQ(dialogs->shown.size(), 1);

    dialogs->clear();
    RunHandler([this] { pick(1); }); // as the grid's click runs it
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("公式“坏注”已损坏：第 2 注的序数2“”不是整数")))
        << qPrintable(dialogs->shown[0].text);
    // A xuan of 0 means that no formula is picked, so the damaged one has not been taken over in
    // part.
    EXPECT_EQ(main->CurrentFormula().xuan, 0);
    pick(2);
    EXPECT_EQ(main->CurrentFormula().title, QStringLiteral("好"));
}

TEST_F(FormulaListTest, AKeyboardMoveToAnotherRowPicksIt)
{
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(1));
    app.addFormula(QStringLiteral("乙"), 8, 6, 6, rows(2));
    createWindows();
    pick(1);
    main->sgMathTitle->setFocus();
    QTest::keyClick(main->sgMathTitle, Qt::Key_Down);
    // Row 1 is 乙, the newer one, so one step down reaches 甲 with its single ticket: two grid rows
    // with the header.
    EXPECT_EQ(main->CurrentFormula().title, QStringLiteral("甲"));
    EXPECT_EQ(main->sgMathContent->RowCount(), 2);
}

TEST_F(FormulaListTest, AnEmptyListIgnoresClicksChangesAndDeletes)
{
    createWindows();
    EXPECT_EQ(main->sgMathTitle->RowCount(), 1);
    // The handlers are called directly, because an empty list has no row that could be clicked.
    main->sgMathTitleClick();
    main->mniUpdateMathClick();
    main->mniDeleteMathClick();
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->CurrentFormula().xuan, 0);
}

TEST_F(FormulaListTest, DeletingOneFormulaAsksAndRemovesHeadAndRowsTogether)
{
    const qint64 keep = app.addFormula(QStringLiteral("留"), 7, 6, 6, rows(2));
    const qint64 gone = app.addFormula(QStringLiteral("删"), 8, 6, 6, rows(3));
    createWindows();
    pick(1); // the newest, 删

    struct Case
    {
        QMessageBox::StandardButton answer;
        int headsLeft;
    };
    // No comes first: it must leave both formulas in place, so that the following Yes still has
    // one to delete.
    for (const Case &c : {Case {QMessageBox::No, 2}, Case {QMessageBox::Yes, 1}}) {
        dialogs->clear();
        dialogs->answers = {c.answer};
        main->mniDeleteMath->trigger();
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("确认"));
        EXPECT_EQ(dialogs->shown[0].icon, DialogHandler::Icon::Question);
        EXPECT_EQ(dialogs->shown[0].text,
            QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作"));
        EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), c.headsLeft);
    }
    // Looks at the tickets rather than the heads: the deleted formula must leave no rows behind,
    // and the kept one must still have its own.
    EXPECT_EQ(app.rows(QStringLiteral("select distinct TitleID from tb_MathContent")),
        (QList<QStringList> {{QString::number(keep)}}));
    EXPECT_EQ(main->sgMathTitle->RowCount(), 2);
    EXPECT_EQ(main->sgMathTitle->Cell(6, 1), QString::number(keep));
    // The picked formula's copy stays, with the deleted key.
    EXPECT_EQ(main->CurrentFormula().id, gone);
    // The three tickets of the deleted formula and the header are still shown, since deleting does
    // not touch the picked copy.
    EXPECT_EQ(main->sgMathContent->RowCount(), 4);
}

TEST_F(FormulaListTest, DeletingAllAsksAndLeavesTheScratchTableAlone)
{
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(2));
    app.addFormula(QStringLiteral("乙"), 8, 6, 6, rows(3));
    // One row in the scratch table, to show afterwards that clearing the formulas did not reach
    // it.
    ASSERT_TRUE(ADOHelper::ExecInsert(
        {QStringLiteral("insert into tb_TempResult (zhu, blue) values (1, '')"), {}}, DatabaseKind));
    createWindows();

    dialogs->answers = {QMessageBox::No};
    main->mniClearAll->trigger();
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 2);

    dialogs->answers = {QMessageBox::Yes};
    main->mniClearAll->trigger();
    // The recorder was not cleared after the first question, so the second one is the last entry.
    EXPECT_EQ(dialogs->shown.last().text,
        QStringLiteral("此操作将删除所有公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作"));
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 0);
    EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 1);
    EXPECT_EQ(main->sgMathTitle->RowCount(), 1);
}

TEST_F(FormulaListTest, AddAndChangeOpenTheEditorInTheirModes)
{
    app.addFormula(
        QStringLiteral("选8 中6保5 3注"), 8, 6, 5, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 7, 8}, {3, 4, 5, 6, 7, 8}});
    createWindows();

    pick(1);
    // The editor is filled from the picked formula, so the pick has to come first.
    main->mniUpdateMath->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改旋转矩阵公式"));
    EXPECT_TRUE(editor->btnUpdate->isEnabled());
    EXPECT_EQ(editor->EditingId, QString::number(main->CurrentFormula().id));
    EXPECT_EQ(editor->edtTitle->text(), QStringLiteral("选8 中6保5 3注"));
    EXPECT_EQ(editor->edtXuan->text(), QStringLiteral("8"));
    EXPECT_EQ(editor->edtZhong->text(), QStringLiteral("6"));
    EXPECT_EQ(editor->edtBao->text(), QStringLiteral("5"));
    EXPECT_EQ(editor->edtZhu->text(), QStringLiteral("3"));
    EXPECT_EQ(editor->sgMathContent->RowCount(), 4);
    // Ticket 2 is 1 2 3 4 7 8, so its fifth ordinal is 7.
    EXPECT_EQ(editor->sgMathContent->Cell(5, 2), QStringLiteral("7"));
    EXPECT_EQ(editor->sgMathContent->Cell(0, 3), QStringLiteral("3"));

    // Switches the editor, still open for a change, to adding. The update button must go off, as
    // there is no stored formula to update in this mode.
    main->mniAddMath->trigger();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("增加旋转矩阵公式"));
    EXPECT_FALSE(editor->btnUpdate->isEnabled());
    EXPECT_EQ(editor->edtTitle->text(), QStringLiteral("选8 中6保5 3注")); // input untouched
}

TEST_F(FormulaListTest, ChangeBeforeAnyPickGivesAHint)
{
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(1));
    createWindows();
    {
        const QSignalBlocker block(main->sgMathTitle); // a current row without a pick
        main->sgMathTitle->SetCurrentCell(1, 1);
    }
    main->mniUpdateMathClick();
    // A current row is not enough: the change works on the picked formula, and none has been
    // picked.
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("提示"));
}

// A formula is picked only when the player makes a row current with the left button or
// the keys; focus, reloads, removed rows and right-clicks pick nothing.
enum class PickAction { Start, FocusAfterAMessageBox, DeleteTheLastRow, DeleteAll, RightClick, LeftClick, ArrowKeys };

// One way of touching the list and the state expected after it. The name becomes part of the
// test's name, so it may hold letters and digits only.
struct PickCase
{
    const char *name;
    PickAction action;
    const char *picked; // the picked title afterwards, empty when none
    int contentRows; // rows of "当前旋转矩阵公式", header included
};

class FormulaPickTest : public MainWindowFixture, public ::testing::WithParamInterface<PickCase>
{
protected:
    // Grid row 1 is model row 0, because the header is not part of the model, hence row - 1.
    // Column 1 is used as it is visible, and the click goes to the viewport because visualRect is
    // given in its coordinates.
    void clickRow(int row, Qt::MouseButton button)
    {
        StringGrid *list = main->sgMathTitle;
        QTest::mouseClick(list->viewport(), button, {}, list->visualRect(list->model()->index(row - 1, 1)).center());
    }
    // Sends the event by hand, so the test does not depend on the window system giving the window
    // focus.
    void focusList()
    {
        QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(main->sgMathTitle, &focus);
    }
};

TEST_P(FormulaPickTest, OnlyThePlayersClickOrKeysPickAFormula)
{
    // Listed as 丙, 乙, 甲 from row 1 to row 3. The ticket counts differ, so the content grid tells
    // which one was picked: 2 rows for 甲, 3 for 乙 and 4 for 丙, header included.
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(1));
    app.addFormula(QStringLiteral("乙"), 8, 6, 6, rows(2));
    app.addFormula(QStringLiteral("丙"), 9, 6, 6, rows(3));
    createWindows();
    switch (GetParam().action) {
    case PickAction::Start:
        // An item view without a current item may make its first one current when it gains the
        // focus; that must not count as a pick.
        focusList();
        break;
    case PickAction::FocusAfterAMessageBox:
        ShowHint(QStringLiteral("提示一下"));
        focusList();
        break;
    case PickAction::DeleteTheLastRow:
        // 甲 is the last row. After its deletion the focus must not pick a neighbour, so the copy
        // of 甲 with its one ticket stays.
        pick(3);
        dialogs->answers = {QMessageBox::Yes};
        main->mniDeleteMathClick();
        focusList();
        break;
    case PickAction::DeleteAll:
        // The copy of 乙 outlives the emptied list, which is why the case expects its title and 3
        // content rows.
        pick(2);
        dialogs->answers = {QMessageBox::Yes};
        main->mniClearAllClick();
        break;
    case PickAction::RightClick:
        clickRow(2, Qt::RightButton);
        break;
    case PickAction::LeftClick:
        clickRow(2, Qt::LeftButton);
        break;
    case PickAction::ArrowKeys:
        // The click picks 丙 in row 1, and each key press picks the next row, ending at 甲 in row 3.
        clickRow(1, Qt::LeftButton);
        QTest::keyClick(main->sgMathTitle, Qt::Key_Down);
        QTest::keyClick(main->sgMathTitle, Qt::Key_Down);
        break;
    }
    // For the cases without a pick the expected title is empty, which compares equal to the title
    // of an unset formula.
    EXPECT_EQ(main->CurrentFormula().title, QString::fromUtf8(GetParam().picked));
    EXPECT_EQ(main->sgMathContent->RowCount(), GetParam().contentRows);
    // The highlighted row, if any, is the picked formula's.
    if (const int row = main->sgMathTitle->Row(); row > 0) {
        EXPECT_EQ(main->sgMathTitle->Cell(6, row), QString::number(main->CurrentFormula().id));
    }
}

// The generator takes each test's name from its case, so a failure shows the action instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, FormulaPickTest,
    ::testing::Values(PickCase {"Start", PickAction::Start, "", 1},
        PickCase {"FocusAfterAMessageBox", PickAction::FocusAfterAMessageBox, "", 1},
        PickCase {"DeleteTheLastRow", PickAction::DeleteTheLastRow, "甲", 2},
        PickCase {"DeleteAll", PickAction::DeleteAll, "乙", 3}, PickCase {"RightClick", PickAction::RightClick, "", 1},
        PickCase {"LeftClick", PickAction::LeftClick, "乙", 3}, PickCase {"ArrowKeys", PickAction::ArrowKeys, "甲", 2}),
    [](const ::testing::TestParamInfo<PickCase> &info) { return std::string(info.param.name); });

TEST_F(FormulaListTest, CheckingDoesNothingOnAnEmptyListAndAsksForAPickAfterADelete)
{
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(1));
    app.addFormula(QStringLiteral("乙"), 8, 6, 6, rows(2));
    createWindows();
    pick(1);
    dialogs->answers = {QMessageBox::Yes};
    main->mniDeleteMathClick();
    dialogs->clear();
    // 甲 is still listed, so the player can be asked to pick a formula; the check must not run on
    // the leftover copy of the deleted 乙.
    main->mniCheckMathClick(); // the picked formula is gone
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先单击选用一个公式，再校验公式")});

    dialogs->clear();
    dialogs->answers = {QMessageBox::Yes};
    main->mniClearAllClick();
    // Drops the question asked by the deletion, so that a message after it could only come from
    // the check.
    dialogs->clear();
    main->mniCheckMathClick();
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(main->findChild<QDialog *>(QStringLiteral("frmCheckMath")), nullptr);
}

// After 开始计算 a pick of another formula, larger or smaller, leaves none of the old
// tickets in the result grid, and the caption no longer counts them.
TEST_F(FormulaListTest, APickClearsTheResultAndItsCaption)
{
    // The last ordinal runs through 6 to 10 again and again. Ticket 14 has i = 13, and 6 + 13 % 5
    // = 9; with the reds 1 to 10 chosen, ordinal 9 is the number 9, which proves below that the
    // old result was really there.
    std::vector<std::array<int, 6>> fourteen;
    fourteen.reserve(14);
    for (int i = 0; i < 14; ++i)
        fourteen.push_back({1, 2, 3, 4, 5, 6 + i % 5});
    app.addFormula(QStringLiteral("选10 14注"), 10, 6, 5, fourteen);
    app.addFormula(QStringLiteral("选7 7注"), 7, 6, 5, rows(7));
    app.addFormula(QStringLiteral("选7 30注"), 7, 6, 5, rows(30));
    createWindows();
    for (int row : {2, 1}) { // the 7 rows, then the 30
        SCOPED_TRACE(row);
        // Each round starts from the 14 tickets, so the grid once shrinks to 7 and once grows to
        // 30. Old tickets could survive in the rows that both sizes share.
        pick(3);
        for (int n = 1; n <= 10; ++n)
            clickBall(n);
        main->btnCompute->click();
        ASSERT_EQ(main->sgResult->Cell(6, 14), QStringLiteral("9"));
        pick(row);
        // Unchooses the reds, because in the next round a click on a ball still chosen would take
        // it back instead of choosing it.
        main->btnCleanRedSelectedClick();
        EXPECT_EQ(main->sgResult->RowCount(), main->sgMathContent->RowCount());
        for (int r = 1; r < main->sgResult->RowCount(); ++r)
            for (int c = 1; c <= 6; ++c)
                ASSERT_EQ(main->sgResult->Cell(c, r), QString()) << r << ' ' << c;
        // The row numbers must be filled in again although the tickets are blank.
        EXPECT_EQ(column(main->sgResult, 0), column(main->sgMathContent, 0));
        EXPECT_EQ(main->lblMsg->text(), TfrmMain::StartCaption());
    }
}

// The database file may be replaced while the list is up: a pick of a formula whose rows
// or head are gone says so, instead of showing an empty formula as if it were picked.
struct StaleListCase
{
    const char *name;
    const char *change; // run on the file after the list was loaded; ? is the formula's id
    const char *hint;
    bool stillPicked; // the formula, with no rows, is the current one afterwards
};

class StaleListTest : public MainWindowFixture, public ::testing::WithParamInterface<StaleListCase>
{
};

TEST_P(StaleListTest, APickOfAFormulaThatIsGoneSaysSo)
{
    app.addFormula(QStringLiteral("甲"), 7, 6, 6, rows(3));
    const qint64 id = app.addFormula(QStringLiteral("乙"), 7, 6, 6, rows(4));
    createWindows();
    // A case may need several statements, separated by semicolons; each is run by itself and in
    // order.
    for (const QString &statement : QString::fromUtf8(GetParam().change).split(QLatin1Char(';')))
        ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
            // Binds the same id once for each question mark, so a statement may use it as often as
            // it needs.
            s.exec({statement, QVariantList(statement.count(QLatin1Char('?')), id)});
        }));
    pick(1); // 乙, as listed before the change
    EXPECT_EQ(dialogs->texts(), QStringList {QString::fromUtf8(GetParam().hint)});
    // Just the header is left in both grids, even where the formula itself stays the picked one.
    EXPECT_EQ(main->sgMathContent->RowCount(), 1);
    EXPECT_EQ(main->sgResult->RowCount(), 1);
    EXPECT_EQ(main->CurrentFormula().title, GetParam().stillPicked ? QStringLiteral("乙") : QString());
    // The list shows the file as it is now.
    QStringList titles;
    // Reads the titles straight from the file in the list's order, newest first. After the second
    // case only 甲 remains, after the third the list is 丙 and 甲.
    for (const QStringList &row : app.rows(QStringLiteral("select title from tb_MathTitle order by id desc")))
        titles << row.value(0);
    EXPECT_EQ(column(main->sgMathTitle, 1), titles);

    // Enough reds for a formula of seven, so the refusal cannot be blamed on a missing number.
    for (int n = 1; n <= 7; ++n)
        clickBall(n);
    dialogs->clear();
    main->btnCompute->click(); // nothing to compute
    // Only the number of messages is checked, since the reason differs: one case still has a
    // picked formula without tickets, the others have none.
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(main->lblMsg->text(), TfrmMain::StartCaption());
}

// In the last case the id still exists and its head agrees with the single ticket left, so looking
// up the id alone would find a sound formula. It can be told from the listed one only by its title
// and ticket count, 丙 with 1 instead of 乙 with 4.
INSTANTIATE_TEST_SUITE_P(Cases, StaleListTest,
    ::testing::Values(StaleListCase {"ItsRowsAreGone", "delete from tb_MathContent where TitleID = ?",
                          "公式“乙”的 4 注在数据库中已不存在（数据库文件可能已被替换或损坏），这个公式无法计算", true},
        StaleListCase {"TheFormulaIsGone",
            "delete from tb_MathContent where TitleID = ?;delete from tb_MathTitle where id = ?",
            "公式“乙”已不在数据库中（数据库文件可能已被替换），公式列表已重新载入，请重新选择公式", false},
        StaleListCase {"AnotherFormulaHasItsId",
            "update tb_MathTitle set title = '丙', zhu = 1 where id = ?;delete from tb_MathContent where TitleID = ? "
            "and zhu > 1",
            "公式“乙”已不在数据库中（数据库文件可能已被替换），公式列表已重新载入，请重新选择公式", false}),
    [](const ::testing::TestParamInfo<StaleListCase> &info) { return std::string(info.param.name); });

} // namespace
