/*
 * Presses the editor's add, change and check buttons and compares what reached the database with
 * what was typed. The tests fill the boxes and the grid directly or through openForChange(),
 * click, and read the result back through heads(), ticketsOf() or snapshot(), next to the message
 * line and the recorded dialogs. Storing checks the input first, asks for confirmation where the
 * guarantee does not hold, and only then writes. A stored change gets a new key, while a failed
 * write leaves both the database and the input alone.
 */
#include "EditMathFixture.h"

#include "app/ufrmAboutMatrix.h"
#include "app/ufrmMain.h"
#include "widgets/WheelCheckWindow.h"

#include <QLabel>

namespace {

// Each ticket is the one before it shifted by one, and together they use 1 to 8, so 8 is the
// smallest 选 that accepts all three. A draw of 6 out of 8 leaves out two numbers, as does each
// ticket, so the two share at least 4: 保4 holds with any tickets, while 保5 depends on which ones
// are played.
const Ordinals ThreeTickets {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}};

class EditMathStoreTest : public EditMathFixture
{
};

TEST_F(EditMathStoreTest, AddingStoresHeadAndTicketsUnderTheNewKey)
{
    // The earlier formula gives the new key something to be larger than.
    const qint64 older = app.addFormula(QStringLiteral("旧的"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}});
    form->edtTitle->setText(QStringLiteral("8 选 6 保 4"));
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("4"));
    fill(ThreeTickets);

    click("btnAdd");

    const auto stored = heads();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_GT(stored.at(1).at(0).toLongLong(), older);
    // mid(1) drops the key, which is checked on its own above; the last text, 3, is the number of
    // tickets.
    EXPECT_EQ(stored.at(1).mid(1), texts({"8 选 6 保 4", "8", "6", "4", "3"}));
    EXPECT_EQ(ticketsOf(stored.at(1).at(0)), asTexts(ThreeTickets));
    EXPECT_EQ(form->EditingId, stored.at(1).at(0));
    // The whole list is compared, so a confirmation question would fail the test as well. None is
    // due, because 保4 holds for these tickets.
    EXPECT_EQ(dialogs->texts(), texts({"提示: 执行成功！"}));
    // The window stays open, cleared for the next formula.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(str(box("edtTitle")->text()), "");
    EXPECT_EQ(grid()->RowCount(), 2);
}

TEST_F(EditMathStoreTest, ATitleWithQuotesIsStoredWhole)
{
    // The apostrophe would end a string literal if the title were pasted into the SQL text, so an
    // exact match shows that the title travels as a plain value.
    const QString title = QStringLiteral("O'Neil's \"wheel\"; drop table tb_MathTitle; --");
    form->edtTitle->setText(title);
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
    fill(ThreeTickets);
    click("btnAdd");

    const auto stored = heads();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).at(1), title);
}

TEST_F(EditMathStoreTest, AnEmptyOrdinalIsShownWithItsPlaceAndNothingIsStored)
{
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
    fill(ThreeTickets);
    // SetCell() takes the column first: this blanks column 4 of row 2, the next line column 6 of
    // row 3. A lone space counts as not filled in, and of the two gaps only the first is reported.
    grid()->SetCell(4, 2, QStringLiteral(" "));
    grid()->SetCell(6, 3, QString());
    // The cursor starts away from both gaps, so finding it at row 2, column 4 afterwards proves
    // that the refusal moved it there.
    grid()->SetCurrentCell(1, 1);

    click("btnAdd");

    EXPECT_EQ(str(message()), "提示: 第 2 行， 第 4 列的序数没有填写！");
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(grid()->Col(), 4);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(EditMathStoreTest, AnOrdinalAboveXuanIsCaughtWhenStoring)
{
    // 选 starts at 10 so that the 9 is within range while the grid is filled. Lowering it to 8
    // leaves the cell as it is, which makes the check at storing time the one that has to catch
    // it.
    setFigures(QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("5"));
    fill({{1, 2, 3, 4, 5, 6}, {1, 2, 9, 4, 5, 6}});
    box("edtXuan")->setText(QStringLiteral("8")); // lowered after the 9 was typed

    for (const char *button : {"btnAdd", "btnUpdate"}) {
        // A key and an enabled button are set by hand because no formula was opened for changing;
        // a disabled Qt button would ignore the click.
        form->EditingId = QStringLiteral("1");
        form->btnUpdate->setEnabled(true);
        click(button);
        EXPECT_EQ(str(message()), "提示: 第 2 行， 第 3 列的序数必须在 1 到 8 之间！") << button;
        EXPECT_EQ(grid()->Row(), 2);
        EXPECT_EQ(grid()->Col(), 3);
        EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
    }
}

TEST_F(EditMathStoreTest, FiguresThatCannotBeStoredAreRefusedOnTheMessageLine)
{
    struct Case
    {
        const char *boxName;
        const char *text;
        const char *message;
    };
    // 34 is one above the largest 选. 99999999999 consists of digits only but exceeds 2147483647,
    // the largest 32-bit integer, so it gets the same message as an empty box.
    const Case cases[] = {
        {"edtXuan", "0", "提示: 【选】的心水红球号码数量不能为 0"},
        {"edtXuan", "", "提示: 【选】必须填写整数"},
        {"edtXuan", "34", "提示: 【选】的心水红球号码数量不能大于 33"},
        {"edtZhong", "", "提示: 【中】必须填写整数"},
        {"edtBao", "", "提示: 【保】必须填写整数"},
        {"edtBao", "99999999999", "提示: 【保】必须填写整数"},
    };
    for (const Case &c : cases) {
        for (const char *button : {"btnAdd", "btnUpdate"}) {
            // Clearing replaces the message of the previous round and resets the boxes, so each
            // round starts from valid input with a single figure spoiled afterwards.
            form->btnCleanInputClick();
            setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
            fill(ThreeTickets);
            form->EditingId = QStringLiteral("1");
            form->btnUpdate->setEnabled(true);
            box(c.boxName)->setText(QLatin1String(c.text));
            click(button);
            EXPECT_EQ(str(message()), c.message) << c.boxName << "=" << c.text << " " << button;
        }
    }
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 0);
    // A refusal for bad figures comes before the question about the guarantee, which 8, 6, 5 with
    // these tickets would otherwise raise, so no dialog may appear.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(EditMathStoreTest, ZhuZeroLeavesNoRowsAndIsRefused)
{
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
    // The grid follows the box at once: 0 tickets leave only the header row, hence a row count of
    // 1.
    box("edtZhu")->setText(QStringLiteral("0"));
    EXPECT_EQ(grid()->RowCount(), 1);
    click("btnAdd");
    EXPECT_EQ(str(message()), "提示: 【注数】不能为 0");
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
}

TEST_F(EditMathStoreTest, AChangeGetsANewLargestKeyAndTheOldOneIsGone)
{
    const qint64 changed = app.addFormula(QStringLiteral("要改的"), 8, 6, 4, ThreeTickets);
    // A second formula with a larger key than the changed one shows that the change takes a key
    // above all existing ones instead of keeping its place: the order becomes other, then changed.
    const qint64 other = app.addFormula(QStringLiteral("别的"), 7, 6, 5, {{1, 2, 3, 4, 5, 7}});
    openForChange(changed, QStringLiteral("要改的"), 8, 6, 4, ThreeTickets);
    form->edtTitle->setText(QStringLiteral("改好了"));
    grid()->SetCell(6, 2, QStringLiteral("8"));

    click("btnUpdate");

    const auto stored = heads();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).at(0).toLongLong(), other);
    const QString newId = stored.at(1).at(0);
    EXPECT_GT(newId.toLongLong(), other);
    EXPECT_EQ(stored.at(1).mid(1), texts({"改好了", "8", "6", "4", "3"}));
    Ordinals edited = ThreeTickets;
    // Grid column 6 of row 2 is index 5 of ticket 1 here, since the grid counts from 1 behind its
    // headers. The ticket 2 to 7 becomes 2, 3, 4, 5, 6, 8.
    edited[1][5] = 8;
    EXPECT_EQ(ticketsOf(newId), asTexts(edited));
    EXPECT_TRUE(ticketsOf(QString::number(changed)).isEmpty());
    // The editor follows the formula to its new key, as the key it was opened with no longer has
    // any tickets.
    EXPECT_EQ(form->EditingId, newId);
    EXPECT_EQ(dialogs->texts(), texts({"提示: 执行成功！"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(str(box("edtTitle")->text()), "");
}

TEST_F(EditMathStoreTest, XuanZeroInChangingModeKeepsTheStoredFormula)
{
    const qint64 id = app.addFormula(QStringLiteral("不动"), 8, 6, 5, ThreeTickets);
    openForChange(id, QStringLiteral("不动"), 8, 6, 5, ThreeTickets);
    // Taken after the formula is opened, so the comparison covers just the refused click.
    const auto before = snapshot();

    box("edtXuan")->setText(QStringLiteral("0"));
    click("btnUpdate");

    EXPECT_EQ(str(message()), "提示: 【选】的心水红球号码数量不能为 0");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(form->EditingId, QString::number(id));
}

TEST_F(EditMathStoreTest, AddingInChangingModeStoresASecondCopy)
{
    const qint64 id = app.addFormula(QStringLiteral("原件"), 8, 6, 5, ThreeTickets);
    openForChange(id, QStringLiteral("原件"), 8, 6, 5, ThreeTickets);
    click("btnAdd");

    const auto stored = heads();
    ASSERT_EQ(stored.size(), 2);
    // The copies differ in their key alone, so the comparison starts behind it.
    EXPECT_EQ(stored.at(0).mid(1), stored.at(1).mid(1));
    EXPECT_EQ(ticketsOf(stored.at(0).at(0)), ticketsOf(stored.at(1).at(0)));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EditMathStoreTest, ALoadedFormulaKeepsItsOwnFigures)
{
    // 注数 far beyond the old spinner limit of 100, and 中 and 保 beyond their spinners.
    Ordinals many(150, {1, 2, 3, 4, 5, 6});
    const qint64 id = app.addFormula(QStringLiteral("大公式"), 12, 40, 35, many);
    openForChange(id, QStringLiteral("大公式"), 12, 40, 35, many);
    EXPECT_EQ(str(box("edtZhu")->text()), "150");
    EXPECT_EQ(str(box("edtZhong")->text()), "40");
    EXPECT_EQ(str(box("edtBao")->text()), "35");
    // 150 tickets and the header row. The tickets are identical on purpose: duplicates are neither
    // merged nor refused, as the count of 150 after storing confirms.
    EXPECT_EQ(grid()->RowCount(), 151);

    click("btnUpdate");
    const auto stored = heads();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).mid(1), texts({"大公式", "12", "40", "35", "150"}));
    EXPECT_EQ(ticketsOf(stored.at(0).at(0)).size(), 150);
}

TEST_F(EditMathStoreTest, AFailureHalfWayThroughAnAddLeavesTheDatabaseAsItWas)
{
    app.addFormula(QStringLiteral("已有"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
    // Armed after the existing formula is in place and before the snapshot, so whatever arming
    // does to the database appears in both snapshots and cannot pass for a change.
    failTicket(3);
    const auto before = snapshot();
    const QString oldId = form->EditingId;

    form->edtTitle->setText(QStringLiteral("会失败的"));
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("4"));
    // Five tickets with the failure set at the third put it in the middle of the write. With 保4 no
    // confirmation is asked, so the single dialog counted below is the error report.
    fill({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}, {1, 3, 4, 5, 6, 7}, {1, 2, 4, 5, 6, 7}});
    click("btnAdd");

    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(successShown());
    ASSERT_EQ(dialogs->shown.size(), 1); // the database layer's own report
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("refused")));
    EXPECT_EQ(str(message()), "提示: 保存失败，公式没有存入数据库！");
    EXPECT_EQ(form->EditingId, oldId);
    // The input stays for another try.
    EXPECT_EQ(str(box("edtTitle")->text()), "会失败的");
    EXPECT_EQ(grid()->RowCount(), 6);
}

TEST_F(EditMathStoreTest, AFailureHalfWayThroughAChangeKeepsTheOldFormula)
{
    const qint64 id = app.addFormula(QStringLiteral("旧的"), 8, 6, 5, ThreeTickets);
    openForChange(id, QStringLiteral("旧的"), 8, 6, 5, ThreeTickets);
    // A change replaces the old formula, so a failure part of the way through must bring back the
    // old head and tickets along with dropping the new ones.
    failTicket(2);
    const auto before = snapshot();

    form->edtTitle->setText(QStringLiteral("新的"));
    click("btnUpdate");

    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(successShown());
    EXPECT_EQ(str(message()), "提示: 修改失败，公式没有存入数据库！");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(str(box("edtTitle")->text()), "新的");
    EXPECT_EQ(form->EditingId, QString::number(id));
}

// With the main window: the list is reloaded after storing and shows the changed formula first.
TEST_F(EditMathStoreTest, TheListShowsTheChangedFormulaFirst)
{
    // The fixture's own editor goes first, leaving the one created below as the only editor in
    // this test.
    form.reset();
    app.addFormula(QStringLiteral("第一个"), 8, 6, 5, ThreeTickets);
    app.addFormula(QStringLiteral("第二个"), 7, 6, 5, {{1, 2, 3, 4, 5, 7}});
    TfrmMain main;
    Dialogs::setMainWindow(&main);
    // Declared after its parent so that it is destroyed before it; a Qt parent deletes the
    // children it still has, which must not happen to an object on the stack.
    TfrmEditMath editor(&main);
    main.SetEditor(&editor);
    // This connection is what refreshes the list after a change; the test does not call
    // LoadFormulaList() again after btnUpdateClick().
    QObject::connect(&editor, &TfrmEditMath::FormulaStored, &main, &TfrmMain::LoadFormulaList);
    main.show();
    main.LoadFormulaList(); // the list as start-up loads it (this folder has no ball pictures)
    dialogs->clear();

    // The newest formula is listed first, so the one added first stands in row 2 until its change
    // gives it the largest key and moves it to row 1.
    ASSERT_EQ(str(main.sgMathTitle->Cell(1, 2)), "第一个");
    main.sgMathTitle->SetCurrentCell(1, 2);
    main.sgMathTitleClick();
    main.mniUpdateMathClick();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(str(editor.edtXuan->text()), "8");
    EXPECT_EQ(editor.sgMathContent->RowCount(), 4);
    editor.edtTitle->setText(QStringLiteral("第一个（改）"));
    editor.btnUpdateClick();

    EXPECT_FALSE(editor.isVisible());
    ASSERT_EQ(main.sgMathTitle->RowCount(), 3);
    EXPECT_EQ(str(main.sgMathTitle->Cell(1, 1)), "第一个（改）");
    EXPECT_EQ(main.sgMathTitle->Cell(6, 1), editor.EditingId);
    EXPECT_EQ(str(main.sgMathTitle->Cell(1, 2)), "第二个");
    // Dialogs must let go of the window before main leaves scope, or it would keep a pointer to a
    // destroyed object.
    Dialogs::setMainWindow(nullptr);
}

TEST_F(EditMathStoreTest, AFormulaWhoseGuaranteeFailsIsStoredOnlyWhenThePlayerConfirms)
{
    // Three tickets cannot keep 选8 中6保5 (it needs four).
    form->edtTitle->setText(QStringLiteral("选8 中6保5 3注"));
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
    fill(ThreeTickets);

    // The draw 1, 2, 5, 6, 7, 8 shows why 保5 fails: it shares 1, 2, 5, 6 with the first ticket, 2,
    // 5, 6, 7 with the second and 5, 6, 7, 8 with the third, four each time.
    dialogs->answers = {QMessageBox::No};
    click("btnAdd");
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).caption, QStringLiteral("确认"));
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("中6保5 不成立")));
    EXPECT_TRUE(heads().isEmpty());
    EXPECT_EQ(str(message()), "提示: 公式没有保存");

    dialogs->clear();
    dialogs->answers = {QMessageBox::Yes};
    // Clicked again without retyping: after a No the input is still in the window and can be
    // stored as it stands.
    click("btnAdd");
    EXPECT_EQ(heads().size(), 1);
    EXPECT_TRUE(successShown());
}

TEST_F(EditMathStoreTest, CheckingShowsTheTypedFormulasVerdict)
{
    form->edtTitle->setText(QStringLiteral("试试"));
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("4"));
    fill(ThreeTickets);
    click("btnCheck");
    WheelCheckWindow *window = form->CheckWindow();
    ASSERT_TRUE(window->isVisible());
    // The same tickets that fail 保5 satisfy 保4. Only the start of the verdict is compared, leaving
    // the text behind it free to change.
    EXPECT_TRUE(window->lblVerdict->text().startsWith(QStringLiteral("中6保4 成立")));
    EXPECT_TRUE(heads().isEmpty());
}

} // namespace
