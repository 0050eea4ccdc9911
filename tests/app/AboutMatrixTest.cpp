/*
 * Checks the help window about the rotation matrix: its set-up, the order of its text, and what a
 * close and a new show do to the caret and to typed text. Each test gets its own fixture and so
 * its own form, which keeps typed text and caret moves from reaching another test. The tests drive
 * the form through its edit box and read the result back as plain text, caret position and scroll
 * value.
 */
#include "app/ufrmAboutMatrix.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// UTF-8 bytes compare directly with the narrow literals and stay readable in failure messages.
std::string str(const QString &s)
{
    return s.toStdString();
}

class AboutMatrixTest : public testing::Test
{
protected:
    TfrmAboutMatrix form;

    // One entry per paragraph, so a heading is found only if it fills its whole paragraph.
    QStringList lines() const { return form.edt1->toPlainText().split(QLatin1Char('\n')); }

    // Hides the form before showing it, so that a real show takes place. A failed ASSERT here
    // leaves only this helper; the calling test runs on.
    void reshow()
    {
        form.close();
        ASSERT_FALSE(form.isVisible());
        form.show();
        ASSERT_TRUE(form.isVisible());
    }
};

TEST_F(AboutMatrixTest, WindowAndBoxAreSetUpAsTheProgramExpects)
{
    EXPECT_EQ(str(form.objectName()), "frmAboutMatrix");
    EXPECT_EQ(str(form.windowTitle()), "什么是旋转矩阵?");
    EXPECT_TRUE(form.isWindow());
    EXPECT_EQ(form.size(), QSize(884, 662));
    EXPECT_EQ(form.font().pixelSize(), 16);

    ASSERT_NE(form.edt1, nullptr);
    EXPECT_EQ(form.findChild<QTextEdit *>(QStringLiteral("edt1")), form.edt1);
    EXPECT_EQ(form.edt1->font().pixelSize(), 19);
    EXPECT_FALSE(form.edt1->isReadOnly());
    EXPECT_FALSE(form.edt1->tabChangesFocus());
    EXPECT_EQ(form.edt1->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(form.edt1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(form.edt1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.edt1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(form.edt1->palette().color(QPalette::Text), QColor(Qt::black));

    form.show();
    // The tolerance of 2, summed over x and y, leaves room for integer rounding of the two
    // centres.
    const QPoint offCentre = form.frameGeometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(form.edt1->geometry(), form.rect().adjusted(10, 10, -10, -10));
    form.resize(600, 400);
    QApplication::processEvents();
    // The 10 unit margin must follow the resize: 600 x 400 leaves a box of 580 x 380.
    EXPECT_EQ(form.edt1->geometry(), form.rect().adjusted(10, 10, -10, -10));
}

TEST_F(AboutMatrixTest, HelpTextHasItsSectionsInOrder)
{
    const QStringList headings = {
        QStringLiteral("一、名词解释"),
        QStringLiteral("【中6保5】"),
        QStringLiteral("【中6保4】"),
        QStringLiteral("【中5保5】"),
        QStringLiteral("【中5保4】"),
        QStringLiteral("二、旋转矩阵的由来"),
        QStringLiteral("三、旋转矩阵的原理"),
        QStringLiteral("四、旋转矩阵的使用"),
        QStringLiteral("五、旋转矩阵的算法"),
        QStringLiteral("1．模拟退火Simulated Annealing算法"),
        QStringLiteral("2． 非连通的集合算法来结合覆盖设计"),
        QStringLiteral("3．贪婪算法"),
        QStringLiteral("4．诱致算法"),
    };
    const QStringList text = lines();
    qsizetype previous = -1;
    for (const QString &heading : headings) {
        const qsizetype at = text.indexOf(heading);
        // A missing heading gives -1, which fails even for the first one because previous starts
        // at -1.
        EXPECT_GT(at, previous) << str(heading);
        previous = at;
    }
}

TEST_F(AboutMatrixTest, CaretReturnsToTheStartOnEveryShow)
{
    form.show();
    EXPECT_EQ(form.edt1->textCursor().position(), 0);

    // Caret moved to the end, then a stretch of text selected: both undone by a new show.
    const auto moves = {QTextCursor::End, QTextCursor::NextBlock};
    for (QTextCursor::MoveOperation move : moves) {
        QTextCursor cursor = form.edt1->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(move, QTextCursor::KeepAnchor);
        // The End pass drops its selection and leaves a bare caret; the NextBlock pass keeps the
        // first paragraph selected.
        if (move == QTextCursor::End)
            cursor.clearSelection();
        // textCursor() returns a copy, so the move takes effect only once it is set back.
        form.edt1->setTextCursor(cursor);
        // Without a caret away from 0, the checks after reshow() would prove nothing.
        ASSERT_NE(form.edt1->textCursor().position(), 0);

        reshow();
        EXPECT_EQ(form.edt1->textCursor().position(), 0);
        EXPECT_FALSE(form.edt1->textCursor().hasSelection());
        EXPECT_EQ(form.edt1->verticalScrollBar()->value(), 0);
    }
}

TEST_F(AboutMatrixTest, EditsAndTabsStayUntilTheProgramEnds)
{
    form.show();
    QTest::keyClicks(form.edt1, QStringLiteral("note"));
    QTest::keyClick(form.edt1, Qt::Key_Tab);
    // The text lands before the first heading because the caret starts at 0, and Tab types a
    // character instead of moving the focus.
    EXPECT_TRUE(form.edt1->toPlainText().startsWith(QStringLiteral("note\t一、名词解释")));

    reshow();
    EXPECT_TRUE(form.edt1->toPlainText().startsWith(QStringLiteral("note\t一、名词解释")));
}

TEST_F(AboutMatrixTest, ShowingAgainWhileUpKeepsTheCaret)
{
    form.show();
    QTextCursor cursor = form.edt1->textCursor();
    cursor.movePosition(QTextCursor::End);
    form.edt1->setTextCursor(cursor);
    const int end = form.edt1->textCursor().position();

    form.show(); // already up: only brought to the front
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.edt1->textCursor().position(), end);
}

} // namespace
