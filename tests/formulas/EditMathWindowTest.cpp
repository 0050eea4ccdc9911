/*
 * Checks the editor window itself: its layout, tab order, the link between 注数 and the grid rows,
 * the filtering of typed and pasted text, the timed message line, and clearing and closing.
 * Figures are refused or reported while they are typed, but an ordinal above 选 stays in its cell,
 * which is why storing has to check again. Expected messages are compared whole, trailing spaces
 * included. Cell(), SetCell() and typeIntoCell() take the column first, with headers in row 0 and
 * ticket numbers in column 0.
 */
#include "EditMathFixture.h"

#include <QClipboard>
#include <QHeaderView>
#include <QTimer>

namespace {

// The message for an ordinal above 选, typed at (col, row).
QString tooLarge(int row, int col, int value, int xuan)
{
    // The row comes first here, the reverse of typeIntoCell(): a 9 typed with typeIntoCell(2, 1,
    // ...) under 选 8 is expected as tooLarge(1, 2, 9, 8), naming row 1 and column 2.
    return QStringLiteral("提示: 第 %1 行， 第 %2 列的序数 %3 超出 1 到 %4 的范围！")
        .arg(row)
        .arg(col)
        .arg(value)
        .arg(xuan);
}
// The trailing space belongs to the message, and an exact comparison fails without it.
const QString NotPositive = QStringLiteral("提示: 【序数】值不能小于或等于 0 ");

class EditMathWindowTest : public EditMathFixture
{
};

TEST_F(EditMathWindowTest, ControlsSitWhereTheLayoutPutsThem)
{
    EXPECT_EQ(str(form->objectName()), "frmEditMath");
    EXPECT_TRUE(form->isWindow());
    // The height is the grid's top edge plus its height, 144 + 418 = 562, so the grid ends exactly
    // at the bottom of the window.
    EXPECT_EQ(form->size(), QSize(860, 562));
    EXPECT_EQ(form->font().pixelSize(), 16);

    struct Label
    {
        const char *name;
        QPoint pos;
        const char *text;
    };
    for (const Label &l : {Label {"lbl1", {19, 16}, "公式名称:"}, Label {"lbl2", {67, 50}, "选:"},
             Label {"lbl3", {359, 50}, "中:"}, Label {"lbl4", {67, 84}, "保:"}, Label {"lbl5", {343, 84}, "注数:"},
             Label {"lblMsg", {49, 123}, "提示:"}}) {
        auto *label = find<QLabel>(l.name);
        EXPECT_EQ(label->pos(), l.pos) << l.name;
        EXPECT_EQ(str(label->text()), l.text) << l.name;
    }
    EXPECT_TRUE(find<QLabel>("lblMsg")->font().bold());

    struct Box
    {
        const char *name;
        QRect geometry;
        const char *text;
    };
    for (const Box &b : {Box {"edtTitle", {94, 12, 455, 27}, ""}, Box {"edtXuan", {94, 46, 150, 27}, "1"},
             Box {"edtZhong", {384, 46, 150, 27}, "1"}, Box {"edtBao", {94, 80, 150, 27}, "1"},
             Box {"edtZhu", {384, 80, 150, 27}, "1"}}) {
        EXPECT_EQ(box(b.name)->geometry(), b.geometry) << b.name;
        EXPECT_EQ(str(box(b.name)->text()), b.text) << b.name;
    }

    struct Spinner
    {
        const char *name;
        QPoint pos;
        int max;
    };
    // Each spinner touches the right edge of its box: 94 + 150 = 244 and 384 + 150 = 534. 注数 has a
    // far higher limit than the others because it counts tickets instead of drawn numbers.
    for (const Spinner &s : {Spinner {"udXuan", {244, 46}, 33}, Spinner {"udZhong", {534, 46}, 33},
             Spinner {"udBao", {244, 80}, 33}, Spinner {"udZhu", {534, 80}, 99999}}) {
        auto *ud = find<UpDown>(s.name);
        EXPECT_EQ(ud->geometry(), QRect(s.pos, QSize(16, 27))) << s.name;
        EXPECT_EQ(ud->min(), 1) << s.name;
        EXPECT_EQ(ud->max(), s.max) << s.name;
    }

    struct Button
    {
        const char *name;
        QPoint pos;
        const char *text;
    };
    for (const Button &b : {Button {"btnAdd", {579, 27}, "增加"}, Button {"btnUpdate", {579, 76}, "修改"},
             Button {"btnCleanInput", {691, 27}, "清空"}, Button {"btnCancel", {691, 76}, "取消"}}) {
        auto *button = find<QPushButton>(b.name);
        EXPECT_EQ(button->geometry(), QRect(b.pos, QSize(100, 35))) << b.name;
        EXPECT_EQ(str(button->text()), b.text) << b.name;
        EXPECT_FALSE(button->icon().isNull()) << b.name;
    }

    auto *timer = find<QTimer>("tmrAutoClearMsg");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(EditMathWindowTest, TabOrderFollowsTheLayout)
{
    // The spinners and the cancel button come after the grid, so tabbing through the boxes leads
    // straight to the buttons without stopping at a spinner.
    const QStringList expected = texts({"edtTitle", "edtXuan", "edtZhong", "edtBao", "edtZhu", "btnAdd", "btnUpdate",
        "btnCleanInput", "sgMathContent", "udXuan", "udBao", "udZhong", "udZhu", "btnCancel"});
    QStringList seen;
    QWidget *w = box("edtTitle");
    // Qt's focus chain is a ring, so the walk ends when it is back at the title. The start equals
    // the end, hence the test at the bottom of the loop. Widgets not on the expected list, such as
    // inner parts of a control, are passed over.
    do {
        if (expected.contains(w->objectName()) && !seen.contains(w->objectName()))
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w != box("edtTitle"));
    EXPECT_EQ(seen, expected);
}

TEST_F(EditMathWindowTest, GridHasItsHeaderLookAndOneNumberedRow)
{
    StringGrid *g = grid();
    EXPECT_EQ(g->geometry(), QRect(0, 144, 860, 418));
    ASSERT_EQ(g->ColCount(), 7);
    EXPECT_EQ(str(g->Cell(0, 0)), "注数");
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(g->Cell(c, 0), QStringLiteral("序数%1").arg(c));
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g->ColWidth(c), 100);
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 28);
    EXPECT_EQ(g->font().pixelSize(), 19);
    EXPECT_EQ(g->horizontalHeader()->font().pixelSize(), 19);
    EXPECT_TRUE(g->horizontalHeader()->font().bold());
    EXPECT_EQ(g->palette().color(QPalette::Base), QColor(238, 239, 202));
    // CellAlignment() is called with the row first, unlike Cell(). Header and ticket rows are
    // sampled at the first, middle and last column.
    for (int row : {0, 1})
        for (int col : {0, 3, 6})
            EXPECT_EQ(g->CellAlignment(row, col), Qt::AlignHCenter | Qt::AlignVCenter);

    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(str(g->Cell(0, 1)), "1");

    // A wider window keeps the grid docked at the bottom across the whole width.
    form->resize(1000, 700);
    // The docked grid keeps its height of 418 and takes the new width, so its top moves from 144
    // to 282.
    EXPECT_EQ(g->geometry(), QRect(0, 700 - 418, 1000, 418));
}

TEST_F(EditMathWindowTest, ZhuDecidesTheRowsAndKeepsTypedOrdinals)
{
    // The ordinal in row r and column c is r + c - 1, so the loop below can work out each expected
    // value: row 3, column 6 holds 8.
    fill({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}, {4, 5, 6, 7, 8, 9}, {5, 6, 7, 8, 9, 10}});
    ASSERT_EQ(grid()->RowCount(), 6);

    // Lowering the number cuts rows 4 and 5 off for good. Row 4 held 4 to 9, yet it comes back
    // empty when the number is raised again.
    box("edtZhu")->setText(QStringLiteral("3"));
    ASSERT_EQ(grid()->RowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid()->Cell(0, r), QString::number(r));
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(grid()->Cell(c, r), QString::number(r + c - 1)) << r << "," << c;
    }

    // Raising it again adds empty, numbered rows; an empty box leaves the rows alone.
    box("edtZhu")->setText(QStringLiteral("4"));
    EXPECT_EQ(str(grid()->Cell(0, 4)), "4");
    EXPECT_EQ(str(grid()->Cell(1, 4)), "");
    box("edtZhu")->clear();
    EXPECT_EQ(grid()->RowCount(), 5);
}

TEST_F(EditMathWindowTest, ZhuBeyondItsBoundLeavesTheRowsAndSaysSo)
{
    // One above the largest allowed value. The grid keeps its header and single ticket row instead
    // of growing to the limit.
    box("edtZhu")->setText(QStringLiteral("100000"));
    EXPECT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(str(message()), "提示: 【注数】不能大于 99999");
}

TEST_F(EditMathWindowTest, TypedOrdinalsAreCheckedAgainstXuan)
{
    struct Case
    {
        const char *xuan;
        const char *typed;
        const char *cellAfter;
        QString message; // empty: the message line is untouched
    };
    // A number above 选 stays in its cell, to be corrected there; a 0 is dropped as typed.
    const Case cases[] = {
        {"8", "9", "9", tooLarge(1, 2, 9, 8)}, {"8", "0", "", NotPositive}, {"8", "8", "8", {}}, {"10", "10", "10", {}},
        {"10", "12", "12", tooLarge(1, 2, 12, 10)}, {"33", "05", "5", NotPositive},
        {"0", "9", "9", {}}, // 选 itself is refused when storing
    };
    for (const Case &c : cases) {
        // Clearing also sets 选 back to 1 and writes its own message, so 选 has to be set after it,
        // and the text kept in before is that message.
        form->btnCleanInputClick();
        const QString before = message();
        box("edtXuan")->setText(QLatin1String(c.xuan));
        // The ordinal is typed key by key and judged after each one. In 05 the 0 is dropped with a
        // message and the 5 is then accepted, leaving 5 in the cell and the message standing; in
        // 10 the 0 follows a 1 and is fine.
        typeIntoCell(2, 1, QLatin1String(c.typed));
        EXPECT_EQ(str(grid()->Cell(2, 1)), c.cellAfter) << c.xuan << " / " << c.typed;
        EXPECT_EQ(message(), c.message.isEmpty() ? before : c.message) << c.xuan << " / " << c.typed;
    }
}

TEST_F(EditMathWindowTest, MovingOntoAnOrdinalAboveALoweredXuanSaysWhereItIs)
{
    box("edtXuan")->setText(QStringLiteral("10"));
    fill({{1, 2, 3, 4, 5, 6}, {9, 2, 3, 4, 5, 6}});
    box("edtXuan")->setText(QStringLiteral("8"));
    // The cursor starts on a valid 1, so the message can only come from the move down onto the 9.
    // Lowering 选 does not touch the cells.
    grid()->SetCurrentCell(1, 1);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(str(grid()->Cell(1, 2)), "9");
    EXPECT_EQ(message(), tooLarge(2, 1, 9, 8));
}

TEST_F(EditMathWindowTest, OnlyDigitsGetIntoFiguresAndOrdinals)
{
    for (const char *name : {"edtXuan", "edtZhong", "edtBao", "edtZhu"}) {
        QLineEdit *b = box(name);
        b->clear();
        // Of these keys only 1 and 2 get through, giving 12. Backspace must pass the filter too:
        // it leaves 1, and the 7 makes 17.
        QTest::keyClicks(b, QStringLiteral("a1-b2 ."));
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClick(b, '7');
        EXPECT_EQ(str(b->text()), "17") << name;
    }
    QTest::keyClicks(box("edtTitle"), QStringLiteral("O'Neil 10-6 (a)"));
    EXPECT_EQ(str(box("edtTitle")->text()), "O'Neil 10-6 (a)");

    box("edtXuan")->setText(QStringLiteral("33"));
    typeIntoCell(1, 1, QStringLiteral("x2y"));
    EXPECT_EQ(str(grid()->Cell(1, 1)), "2");
}

TEST_F(EditMathWindowTest, PastedTextMustBeDigitsOnly)
{
    QClipboard *clipboard = QApplication::clipboard();
    QLineEdit *xuan = box("edtXuan");
    // Full-width digits are refused although Unicode counts them as digits. One bad character
    // rejects the whole paste; nothing is picked out of it, so 1a does not turn into 1.
    for (const char *pasted : {"1a", "-3", " 5", "1e3", "１２"}) {
        xuan->setText(QStringLiteral("7"));
        // With everything selected, an accepted paste would replace the 7, so finding it unchanged
        // shows that a refused paste does not delete the selection either.
        xuan->selectAll();
        clipboard->setText(QString::fromUtf8(pasted));
        xuan->paste();
        EXPECT_EQ(str(xuan->text()), "7") << pasted;
    }
    clipboard->setText(QStringLiteral("12"));
    xuan->selectAll();
    xuan->paste();
    EXPECT_EQ(str(xuan->text()), "12");

    typeIntoCell(3, 1, QStringLiteral("4"));
    // typeIntoCell() leaves the cell's editor open, and the pastes go into it. The grid cell is
    // read without closing the editor, so accepted text must reach the cell immediately. The 11 is
    // within the 12 just pasted into 选.
    QLineEdit *editor = cellEditor();
    ASSERT_NE(editor, nullptr);
    clipboard->setText(QStringLiteral("ab"));
    editor->selectAll();
    editor->paste();
    EXPECT_EQ(str(grid()->Cell(3, 1)), "4");
    clipboard->setText(QStringLiteral("11"));
    editor->selectAll();
    editor->paste();
    EXPECT_EQ(str(grid()->Cell(3, 1)), "11");
}

TEST_F(EditMathWindowTest, MessagesGiveWayToThePromptAfterFiveToSixPeriods)
{
    // A real timeout between the steps would use up a period and shift the counts below.
    form->tmrAutoClearMsg->stop(); // time is driven by hand here
    auto tick = [&](int periods) {
        for (int i = 0; i < periods; ++i)
            form->tmrAutoClearMsgTimer();
    };

    // The first count runs from six.
    tick(6);
    // The prompt from the layout has no trailing space while the one written by the timer has,
    // which is how the test sees that the seventh period, and not the sixth, rewrites it.
    EXPECT_EQ(str(message()), "提示:");
    tick(1);
    EXPECT_EQ(str(message()), "提示: ");

    // A message written mid-count starts a fresh count of five.
    tick(2);
    form->btnCleanInputClick();
    // The message survives five periods and goes with the sixth. As it usually appears somewhere
    // inside a running period of 1000 ms, it stays on screen for five to six seconds.
    tick(5);
    EXPECT_EQ(str(message()), "提示: 清空成功！");
    tick(1);
    EXPECT_EQ(str(message()), "提示: ");

    // The prompt is rewritten every sixth period while nothing else is said.
    box("edtXuan")->setText(QStringLiteral("3"));
    typeIntoCell(1, 1, QStringLiteral("4"));
    EXPECT_EQ(message(), tooLarge(1, 1, 4, 3));
    tick(5);
    EXPECT_EQ(message(), tooLarge(1, 1, 4, 3));
    tick(1);
    EXPECT_EQ(str(message()), "提示: ");
}

TEST_F(EditMathWindowTest, ClearingEmptiesEverythingToOneNumberedRow)
{
    form->EditingId = QStringLiteral("42");
    form->edtTitle->setText(QStringLiteral("旧公式"));
    setFigures(QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("5"));
    form->udXuan->setPosition(12);
    fill({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});

    click("btnCleanInput");

    EXPECT_EQ(str(box("edtTitle")->text()), "");
    for (const char *name : {"edtXuan", "edtZhong", "edtBao", "edtZhu"})
        EXPECT_EQ(str(box(name)->text()), "1") << name;
    ASSERT_EQ(grid()->RowCount(), 2);
    EXPECT_EQ(str(grid()->Cell(0, 1)), "1");
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(str(grid()->Cell(c, 1)), "");
    EXPECT_EQ(str(message()), "提示: 清空成功！");
    // Clearing stops at the visible input. The key of the formula being changed outlasts it, and
    // so does the spinner's own position: the 选 box shows 1 while udXuan still stands at 12.
    EXPECT_EQ(str(form->EditingId), "42");
    EXPECT_EQ(form->udXuan->position(), 12);
}

TEST_F(EditMathWindowTest, EveryWayOfClosingHidesAndClears)
{
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        // Each round hides the window, so it has to be shown and activated again before the next.
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->edtTitle->setText(QStringLiteral("未保存"));
        fill({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}});
        switch (way) {
        case Way::Cancel:
            click("btnCancel");
            break;
        case Way::Escape:
            // Escape closes only when no control has the focus, so the focus is taken away first.
            // The wait for activation above matters here, as Qt reports a focus widget just for
            // the active window.
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            QTest::keyClick(form.get(), Qt::Key_Escape);
            break;
        case Way::CloseBox:
            form->close();
            break;
        }
        // A scoped enum does not print by itself; the cast names the failing way as 0 for cancel,
        // 1 for Escape and 2 for the close box.
        EXPECT_FALSE(form->isVisible()) << int(way);
        EXPECT_EQ(str(form->edtTitle->text()), "") << int(way);
        EXPECT_EQ(grid()->RowCount(), 2) << int(way);
        EXPECT_EQ(str(grid()->Cell(1, 1)), "") << int(way);
    }
}

TEST_F(EditMathWindowTest, EscapeInAControlDoesNotClose)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtTitle->setFocus();
    form->edtTitle->setText(QStringLiteral("保留"));
    // The counterpart of the Escape round above: with the focus in the title box the key must
    // neither hide the window nor clear the text.
    QTest::keyClick(form->edtTitle, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(str(form->edtTitle->text()), "保留");
}

TEST_F(EditMathWindowTest, ShowingAgainRaisesTheOpenWindow)
{
    form->edtTitle->setText(QStringLiteral("打开中"));
    // Clearing belongs to closing, so calling show() on an open window must leave unsaved input in
    // place.
    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(str(form->edtTitle->text()), "打开中");
}

} // namespace
