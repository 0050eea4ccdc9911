/*
 * Checks a panel of numbered balls from outside: where the balls sit, which numbers count as
 * chosen, and which picture each ball shows. The fixture puts the ball pictures into a temporary
 * application folder before a test builds its panel, because choosing a number loads a picture
 * from there. Tests then change the choice through the panel's methods or a simulated click, and
 * compare both the chosen list and every ball with the expected set.
 */
#include "widgets/BallPanel.h"
#include "TestSupport.h"
#include "db/Errors.h"
#include "widgets/BallImage.h"

#include <QFile>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class BallPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { app.addBallPictures(); }

    static std::unique_ptr<BallPanel> redPanel()
    {
        return std::make_unique<BallPanel>(BallPanel::Colour::Red, 33, BallPanel::Shape {5, 7, 38});
    }
    static std::unique_ptr<BallPanel> bluePanel()
    {
        // With zeros for the last two figures the blues are still expected in one row at a
        // 38-pixel pitch, as the placement test shows.
        return std::make_unique<BallPanel>(BallPanel::Colour::Blue, 16, BallPanel::Shape {16, 0, 0});
    }

    // Every ball's state and picture agree with chosen.
    static void expectShows(const BallPanel &panel, const QList<int> &chosen, const char *colour)
    {
        for (int n = 1; n <= panel.count(); ++n) {
            SCOPED_TRACE(n);
            const bool on = chosen.contains(n);
            const BallImage *ball = panel.ball(n);
            // Tag carries the number itself when chosen and 0 otherwise, so ball 7 holds 7 or 0.
            EXPECT_EQ(ball->Tag, on ? n : 0);
            // The number is padded to two digits: a chosen 7 on the red panel ends in red07.png,
            // an unchosen one in white07.png. Only the end is compared, since the folder before it
            // is temporary.
            const QString file = QStringLiteral("Data/balls/%1%2.png")
                                     .arg(on ? QLatin1String(colour) : QLatin1String("white"))
                                     .arg(n, 2, 10, QLatin1Char('0'));
            EXPECT_TRUE(ball->pictureFile().endsWith(file)) << qPrintable(ball->pictureFile());
        }
    }

    TempAppDir app;
};

TEST_F(BallPanelTest, TheBallsKeepTheirNamesAndPlaces)
{
    struct Case
    {
        const char *name;
        std::unique_ptr<BallPanel> panel;
        const char *first;
        const char *last;
        int number;
        QPoint place;
    };
    // Places count from zero: ball 33 has index 32 = 6 * 5 + 2, hence column 2 of row 6.
    Case cases[] = {
        {"reds, five to a row of 38-pixel cells", redPanel(), "imgRed01", "imgRed33", 33, QPoint(2 * 38, 6 * 38)},
        {"blues, one row", bluePanel(), "imgBlue01", "imgBlue16", 16, QPoint(15 * 38, 0)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.panel->show();
        // Positions are read below, so the layout is made to place the balls now instead of
        // waiting for the event loop.
        c.panel->layout()->activate();
        EXPECT_EQ(c.panel->findChildren<BallImage *>().size(), c.number);
        EXPECT_EQ(c.panel->findChild<BallImage *>(QString::fromLatin1(c.first)), c.panel->ball(1));
        EXPECT_EQ(c.panel->findChild<BallImage *>(QString::fromLatin1(c.last)), c.panel->ball(c.number));
        EXPECT_EQ(c.panel->ball(c.number)->pos(), c.place);
        EXPECT_EQ(c.panel->ball(0), nullptr);
        EXPECT_EQ(c.panel->ball(c.number + 1), nullptr);
    }
}

TEST_F(BallPanelTest, TheChosenSetIsAscendingAndKeepsToThePanelsNumbers)
{
    struct Case
    {
        const char *name;
        QList<int> given;
        QList<int> chosen;
    };
    const Case cases[] = {
        {"out of order", {9, 2, 16}, {2, 9, 16}},
        {"repeats", {5, 5, 1}, {1, 5}},
        {"numbers beyond the blues and below 1", {0, 17, -3, 33, 7}, {7}},
        {"nothing", {}, {}},
    };
    auto panel = bluePanel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->setChosen({3, 4}); // replaced, never added to
        panel->setChosen(c.given);
        EXPECT_EQ(panel->chosen(), c.chosen);
        expectShows(*panel, c.chosen, "blue");
    }
    panel->setChosen({16, 1});
    panel->clear();
    EXPECT_EQ(panel->chosen(), QList<int> {});
    expectShows(*panel, {}, "blue");
}

TEST_F(BallPanelTest, AClickOnlyReportsTheBallAndTheWindowChooses)
{
    auto panel = redPanel();
    panel->clear();
    panel->show();
    QSignalSpy clicked(panel.get(), &BallPanel::ballClicked);
    // The click goes to the ball, yet the signal comes from the panel and carries the number 7.
    // The choice must stay empty until the receiver changes it.
    QTest::mouseClick(panel->findChild<BallImage *>(QStringLiteral("imgRed07")), Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 7);
    EXPECT_EQ(panel->chosen(), QList<int> {});
    expectShows(*panel, {}, "red");

    panel->toggle(7);
    panel->setChecked(20, true);
    // Setting a number twice keeps it once, unlike toggle(). 34 and 0 lie outside 1 to 33 and must
    // be ignored without an error.
    panel->setChecked(20, true);
    panel->setChecked(34, true);
    panel->toggle(0);
    EXPECT_EQ(panel->chosen(), (QList<int> {7, 20}));
    EXPECT_TRUE(panel->isChosen(20));
    EXPECT_FALSE(panel->isChosen(34));
    expectShows(*panel, {7, 20}, "red");
    panel->toggle(7);
    panel->setChecked(20, false);
    EXPECT_EQ(panel->chosen(), QList<int> {});
    expectShows(*panel, {}, "red");
}

// The picker relies on it: the failed choice is reported, and the next rebuild counts it.
TEST_F(BallPanelTest, AMissingPictureIsReportedAndTheBallIsChosenAllTheSame)
{
    // Removed before the panel exists, so the picture cannot have been loaded earlier.
    ASSERT_TRUE(QFile::remove(app.dataPath(QStringLiteral("balls/red08.png"))));
    auto panel = redPanel();
    panel->clear();
    try {
        panel->toggle(8);
        ADD_FAILURE() << "a missing picture was not reported";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("red08.png"))) << e.message().toStdString();
    }
    // The number must be in the chosen set even though toggle() threw.
    EXPECT_EQ(panel->chosen(), QList<int> {8});
}

} // namespace
