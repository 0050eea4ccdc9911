/*
 * Presses the main window's compute button and checks what reaches the result grid, the caption
 * and the recorded message boxes. A test stores its formulas first, then creates the windows,
 * picks a list row and clicks reds, since a computation needs both a picked formula and the right
 * number of reds. A successful run replaces the formula's ordinals by the chosen numbers; a
 * refused one leaves the checked cells blank and the caption without a computation.
 */
#include "MainWindowFixture.h"

#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using ComputeTest = MainWindowFixture;

// Column 0 holds the ticket's row number, so the six numbers sit in columns 1 to 6. A row not yet
// computed gives six empty strings, which is what the refusal tests compare with.
QStringList ticket(const StringGrid *grid, int row)
{
    QStringList t;
    for (int c = 1; c <= 6; ++c)
        t << grid->Cell(c, row);
    return t;
}

class ComputeWithTen : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Between them the first two rows use every ordinal from 1 to 10, so a wrong mapping of
        // any chosen number shows up in ticket 1 or 2.
        std::vector<std::array<int, 6>> formula = {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}};
        // Twelve more rows bring the formula to 2 + 12 = 14 tickets, the count that the caption
        // and the last row number must show.
        for (int i = 0; i < 12; ++i)
            formula.push_back({1, 3, 5, 7, 9, 10});
        app.addFormula(QStringLiteral("选10 中6保5 14注"), 10, 6, 5, formula);
        createWindows();
        pick(1);
    }
    void choose(const QList<int> &numbers)
    {
        for (int n : numbers)
            clickBall(n);
    }
};

TEST_F(ComputeWithTen, ReplacesEveryOrdinalByTheChosenNumberAndReportsCountAndPrice)
{
    // 33 is clicked first on purpose: ordinals count the chosen reds in ascending order, not in
    // click order. Sorted they are 3 8 12 17 21 25 28 30 31 33, so ordinals 5 to 10 give 21 25 28
    // 30 31 33.
    choose({33, 3, 8, 12, 17, 21, 25, 28, 30, 31});
    main->btnCompute->click();
    EXPECT_EQ(main->pgResult->currentWidget(), main->stbshtResult);
    EXPECT_EQ(ticket(main->sgResult, 1),
        (QStringList {QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("17"),
            QStringLiteral("21"), QStringLiteral("25")}));
    EXPECT_EQ(ticket(main->sgResult, 2),
        (QStringList {QStringLiteral("21"), QStringLiteral("25"), QStringLiteral("28"), QStringLiteral("30"),
            QStringLiteral("31"), QStringLiteral("33")}));
    EXPECT_EQ(main->sgResult->Cell(0, 14), QStringLiteral("14"));
    const QStringList caption = main->lblMsg->text().split(QLatin1Char('\n'));
    ASSERT_EQ(caption.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^计算成功 \\d\\d:\\d\\d:\\d\\d$")).match(caption[0]).hasMatch())
        << qPrintable(caption[0]);
    // Each ticket costs 2 yuan, so 14 tickets make 28.
    EXPECT_EQ(caption[1], QStringLiteral("共计 14 注|金额 28 元"));

    // A second press gives the same grid.
    const QStringList first = ticket(main->sgResult, 2);
    main->btnCompute->click();
    EXPECT_EQ(ticket(main->sgResult, 2), first);
}

TEST_F(ComputeWithTen, RefusesWithTheMissingCountAndChangesNothing)
{
    choose({1, 2, 3, 4, 5, 6, 7});
    main->btnCompute->click();
    EXPECT_EQ(main->pgResult->currentWidget(), main->stbshtResult);
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请继续选择: 3 个红球")});
    // The pick has already sized the grid, so row 1 exists but its number cells must still be
    // blank.
    EXPECT_EQ(ticket(main->sgResult, 1), QStringList(6, QString()));
    EXPECT_EQ(main->lblMsg->text(), QStringLiteral("共计 0 注，金额 0 元"));
}

TEST_F(ComputeWithTen, SingleDigitNumbersHaveNoLeadingZero)
{
    choose({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    main->btnCompute->click();
    EXPECT_EQ(ticket(main->sgResult, 1),
        (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6")}));
}

// Nothing to compute is refused with a hint; the caption never claims a computation.
TEST_F(ComputeTest, NothingToComputeIsRefusedWithAHint)
{
    app.addFormula(QStringLiteral("空"), 6, 6, 6, {});
    createWindows();
    struct Case
    {
        const char *name;
        std::function<void()> before;
        QString hint;
    };
    const Case cases[] = {
        {"no formula picked", [] {}, QStringLiteral("请执行 第一步: 选择旋转矩阵公式")},
        {"a formula without rows, its reds chosen",
            [this] {
                pick(1);
                for (int n : {1, 2, 3, 4, 5, 6})
                    clickBall(n);
            },
            QStringLiteral("公式“空”没有任何一注，没有可以计算的号码，请选用其他公式")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Cleared after the preparation, so that the one expected hint can come only from the
        // button press.
        dialogs->clear();
        main->btnCompute->click();
        EXPECT_EQ(dialogs->texts(), QStringList {c.hint});
        EXPECT_EQ(main->lblMsg->text(), TfrmMain::StartCaption());
    }
}

TEST_F(ComputeTest, MoreChosenThanTheFormulaNeedsIsRefused)
{
    app.addFormula(QStringLiteral("选6"), 6, 6, 6, {{1, 2, 3, 4, 5, 6}});
    app.addFormula(QStringLiteral("选7"), 7, 6, 6, {{1, 2, 3, 4, 5, 7}});
    createWindows();
    // The newest formula is listed first, so 选7 is row 1 and 选6 is row 2.
    pick(1); // 选7
    for (int n : {1, 2, 3, 4, 5, 6, 7})
        clickBall(n);
    pick(2); // 选6 with seven chosen
    main->btnCompute->click();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("您选择的旋转矩阵公式只需要: 6 个红球")});
    EXPECT_EQ(main->sgResult->Cell(1, 1), QString());
}

TEST_F(ComputeTest, ABadOrdinalIsNamedAndNothingIsWritten)
{
    // Ordinals stored outside 1..选 (written past the editor) must not be read.
    app.addFormula(QStringLiteral("坏"), 6, 6, 6, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 9}});
    createWindows();
    pick(1);
    for (int n : {4, 8, 15, 16, 23, 32})
        clickBall(n);
    main->btnCompute->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("第 2 注的序数6 为 9，超出了 1 到 6 的范围，无法计算"));
    // Ticket 1 is valid by itself, yet it stays blank: one bad ordinal anywhere stops the whole
    // computation.
    EXPECT_EQ(ticket(main->sgResult, 1), QStringList(6, QString()));
    EXPECT_EQ(main->lblMsg->text(), QStringLiteral("共计 0 注，金额 0 元"));
}

TEST_F(ComputeWithTen, InputDuringTheComputationIsIgnored)
{
    choose({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // While the computation yields, a click on a chosen ball must not unchoose it.
    QTimer::singleShot(0, main, [this] { clickBall(10); });
    main->btnCompute->click();
    // Gives the queued click a last chance to run before the checks, should the computation not
    // have delivered it.
    QCoreApplication::processEvents();
    EXPECT_EQ(ball(10)->Tag, 10);
    EXPECT_EQ(main->SelectedReds().size(), 10);
    // Ticket 2 ends with ordinal 10, the ball that the queued click aims at.
    EXPECT_EQ(main->sgResult->Cell(6, 2), QStringLiteral("10"));
}

} // namespace
