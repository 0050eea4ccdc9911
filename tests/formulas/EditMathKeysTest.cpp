/*
 * Sends key presses to the formula editor's grid and checks where the current cell ends up and
 * what every cell holds. SetUp shows and activates the window and fills three tickets; press then
 * delivers each key to the widget that has the focus, so the grid and its in-place editor share
 * the input as they would for a user. The first test runs a table of key sequences on one window,
 * refilling the grid before each. The second follows an out-of-range ordinal from typing to an
 * attempted store.
 */
#include "EditMathFixture.h"

#include <string>

namespace {

// Three tickets of a 选8 formula; every case starts from them.
const Ordinals Start {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}};

class EditMathKeysTest : public EditMathFixture
{
protected:
    void SetUp() override
    {
        // Creates the form and the dialog script, which the lines below and the tests rely on.
        EditMathFixture::SetUp();
        form->activateWindow();
        // Without an active window no widget would have the focus, and press would have nowhere to
        // send its keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Makes 1 to 8 the valid ordinals, just enough for Start, whose largest is 8.
        box("edtXuan")->setText(QStringLiteral("8"));
        fill(Start);
    }

    // The cells, one text per row ("number: ordinals").
    std::vector<std::string> cells() const
    {
        std::vector<std::string> all;
        // Row 0 is skipped as the heading, and column 0 holds the ticket number, so the first row
        // of Start reads "1: 1 2 3 4 5 6".
        for (int r = 1; r < grid()->RowCount(); ++r) {
            QStringList ordinals;
            for (int c = 1; c < grid()->ColCount(); ++c)
                ordinals << grid()->Cell(c, r);
            all.push_back(str(grid()->Cell(0, r) + QStringLiteral(": ") + ordinals.join(QLatin1Char(' '))));
        }
        return all;
    }

    // Presses keys as a player does, each to whatever holds the focus: digits, and
    // T Tab, B Shift+Tab, E Enter, R Return (the main keyboard's), L the left arrow.
    void press(const char *keys)
    {
        for (const char *k = keys; *k; ++k) {
            // Looked up again for every key, because a digit can open the cell's editor and a Tab
            // can move on from it.
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << keys;
            switch (*k) {
            case 'T':
                QTest::keyClick(target, Qt::Key_Tab);
                break;
            case 'B':
                // Qt delivers Shift+Tab as its own key, Key_Backtab, not as Key_Tab with a
                // modifier.
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case 'E':
                // The keypad's Enter and the main keyboard's Return are different keys in Qt, so
                // both are tried.
                QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case 'R':
                QTest::keyClick(target, Qt::Key_Return);
                break;
            case 'L':
                QTest::keyClick(target, Qt::Key_Left);
                break;
            default:
                QTest::keyClick(target, *k);
                break;
            }
        }
    }
};

TEST_F(EditMathKeysTest, TabEnterAndShiftTabMoveBetweenOrdinalsAndTypingStaysInTheCurrentRow)
{
    struct Cell
    {
        int col;
        int row;
    };
    struct Change
    {
        int col;
        int row;
        int value;
    };
    struct Case
    {
        const char *name;
        Cell start;
        bool editing; // the start cell's editor is open (a digit was typed there)
        const char *keys;
        Cell current;
        std::vector<Change> changes; // every other cell keeps its text
    };
    const Case cases[] = {
        {"tab from the sixth ordinal to the next ticket's first", {6, 1}, false, "T", {1, 2}, {}},
        {"tab from the sixth ordinal while typing", {6, 1}, true, "T", {1, 2}, {}},
        {"tab within a ticket", {2, 2}, false, "T", {3, 2}, {}},
        {"enter within a ticket", {3, 1}, false, "E", {4, 1}, {}},
        {"return while typing", {3, 1}, true, "R", {4, 1}, {}},
        {"enter from the sixth ordinal", {6, 2}, true, "E", {1, 3}, {}},
        {"shift+tab from the first ordinal to the previous ticket's sixth", {1, 2}, false, "B", {6, 1}, {}},
        {"shift+tab from the first ordinal while typing", {1, 3}, true, "B", {6, 2}, {}},
        {"shift+tab within a ticket", {4, 2}, true, "B", {3, 2}, {}},
        {"digits after a tab fill the next ticket's first ordinal", {6, 1}, false, "T8", {1, 2}, {{1, 2, 8}}},
        {"a ticket typed with tabs", {1, 2}, false, "8T7T6T5T4T3", {6, 2},
            {{1, 2, 8}, {2, 2, 7}, {3, 2, 6}, {4, 2, 5}, {5, 2, 4}, {6, 2, 3}}},
        {"typing on across a ticket's end", {5, 1}, false, "7T8T1T2", {2, 2},
            {{5, 1, 7}, {6, 1, 8}, {1, 2, 1}, {2, 2, 2}}},
        {"digits after shift+tab", {1, 3}, false, "B1", {6, 2}, {{6, 2, 1}}},
        {"digits typed on a ticket's number change nothing", {1, 2}, false, "L31", {0, 2}, {}},
        {"tab past the last ordinal never wraps to the first ticket", {6, 3}, false, "T1", {6, 3}, {}},
        {"enter on the last ordinal stays there", {6, 3}, true, "E", {6, 3}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the edits of the previous case, as all cases share one window.
        fill(Start);
        grid()->setFocus();
        grid()->SetCurrentCell(c.start.col, c.start.row);
        if (c.editing) {
            // Retype the start cell's own ordinal, so the cell opens its editor unchanged.
            press(qPrintable(grid()->Cell(c.start.col, c.start.row)));
            // Confirms that the digit opened an editor; otherwise the case would test the same
            // path as one that is not editing.
            ASSERT_NE(cellEditor(), nullptr);
        }
        press(c.keys);
        Ordinals rows = Start;
        // Changes use the grid's numbering from 1, the ordinals count from 0: {1, 2, 8} puts 8
        // into rows[1][0].
        for (const Change &ch : c.changes)
            rows[std::size_t(ch.row - 1)][std::size_t(ch.col - 1)] = ch.value;
        std::vector<std::string> expected;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Builds the same text as cells(), so a whole row is compared at once and an unwanted
            // edit elsewhere shows up too.
            std::string line = std::to_string(r + 1) + ":";
            for (int v : rows[r])
                line += " " + std::to_string(v);
            expected.push_back(line);
        }
        EXPECT_EQ(grid()->Col(), c.current.col);
        EXPECT_EQ(grid()->Row(), c.current.row);
        EXPECT_EQ(cells(), expected);
        // Closes an editor left open, as after "T8", so that it does not carry over into the next
        // case. This comes after the checks and cannot affect the cells compared.
        if (QLineEdit *editor = cellEditor())
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(EditMathKeysTest, AnOrdinalAboveXuanStaysAndIsNamedWithItsPlace)
{
    setFigures(QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"));
    grid()->setFocus();
    grid()->SetCurrentCell(1, 3);
    // With 选 at 8 the 9 is out of range, yet Tab still moves on to column 2 and the cell keeps the
    // 9.
    press("9T");
    EXPECT_EQ(str(message()), "提示: 第 3 行， 第 1 列的序数 9 超出 1 到 8 的范围！");
    EXPECT_EQ(str(grid()->Cell(1, 3)), "9");
    EXPECT_EQ(grid()->Col(), 2);

    // Storing names it too, rather than calling it never filled in.
    for (const char *button : {"btnAdd", "btnCheck"}) {
        // The first click has to bring the current cell back from column 2 to the faulty ordinal
        // in column 1.
        click(button);
        EXPECT_EQ(str(message()), "提示: 第 3 行， 第 1 列的序数必须在 1 到 8 之间！") << button;
        EXPECT_EQ(grid()->Row(), 3) << button;
        EXPECT_EQ(grid()->Col(), 1) << button;
    }
    // Neither button may store the formula, and the complaint appears in the window's message
    // label, with no dialog.
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

} // namespace
