/*
 * Drives an UpDown bound to a line edit with the range 1 to 33, through its methods, its two arrow
 * buttons and the keyboard. The text in the box is what a step starts from, and position() is
 * compared with it afterwards.
 */
#include "formulas/UpDown.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class UpDownTest : public ::testing::Test
{
protected:
    // Must stay the first member: the box and the spinner are built with its address, and as the
    // box's parent it deletes it.
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    UpDown *spinner = new UpDown(box, 1, 33, &window);

    QToolButton *arrow(const char *name) { return spinner->findChild<QToolButton *>(QLatin1String(name)); }
};

TEST_F(UpDownTest, StepsWriteTheValueAndStopAtTheEnds)
{
    spinner->setPosition(1);
    EXPECT_EQ(box->text(), QStringLiteral("1"));

    struct Step
    {
        int delta;
        const char *shown;
    };
    // The steps build on one another: 7 + 40 would be 47 and is cut to 33, a further step stays
    // there, and -2 then gives 31.
    for (const Step &s :
        {Step {-1, "1"}, Step {1, "2"}, Step {5, "7"}, Step {40, "33"}, Step {1, "33"}, Step {-2, "31"}}) {
        spinner->stepBy(s.delta);
        EXPECT_EQ(box->text().toStdString(), s.shown) << s.delta;
    }
}

TEST_F(UpDownTest, ArrowsAndArrowKeysStepFromWhatTheBoxShows)
{
    spinner->setPosition(5);
    box->setText(QStringLiteral("20")); // typed by the user
    // The click must give 21, from the typed 20, and not 6 from the position set earlier.
    QTest::mouseClick(arrow("btnUp"), Qt::LeftButton);
    EXPECT_EQ(box->text().toStdString(), "21");
    QTest::mouseClick(arrow("btnDown"), Qt::LeftButton);
    QTest::mouseClick(arrow("btnDown"), Qt::LeftButton);
    EXPECT_EQ(box->text().toStdString(), "19");
    // The keys go to the box, which holds the focus while typing, not to the spinner.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text().toStdString(), "20");
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text().toStdString(), "19");
    EXPECT_EQ(spinner->position(), 19);
}

TEST_F(UpDownTest, SettingAPositionNeverCutsAFigureTheBoxAlreadyShows)
{
    box->setText(QStringLiteral("40"));
    // Text and position part here on purpose: the box keeps 40 while position() is held at 33.
    spinner->setPosition(40);
    EXPECT_EQ(box->text().toStdString(), "40");
    EXPECT_EQ(spinner->position(), 33);

    box->setText(QStringLiteral("7"));
    spinner->setPosition(40); // a figure the box does not show is brought into range
    EXPECT_EQ(box->text().toStdString(), "33");
    spinner->setPosition(0);
    EXPECT_EQ(box->text().toStdString(), "1");
}

} // namespace
