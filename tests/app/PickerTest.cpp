/*
 * Clicks balls in the main window and checks that the selection, the count label, each ball's Tag
 * and its picture agree. A click is judged against the picked formula, which sets how many reds
 * may be chosen; then the ball changes and the selection is rebuilt from the balls. The tests
 * cover what may disturb this: no formula, a smaller formula picked later, a missing picture file,
 * and a click arriving during a rebuild. The last test uses a ball control without the window, to
 * check pictures decoded ahead of use.
 */
#include "MainWindowFixture.h"
#include "db/Errors.h"
#include "widgets/BallImage.h"
#include "widgets/LotteryApplication.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

namespace {

using PickerTest = MainWindowFixture;

// Joins the reds in the order SelectedReds gives them, without sorting, so a comparison with
// "3,12,30" checks the order as well. No choice gives an empty string.
QString selected(const TfrmMain &w)
{
    QStringList s;
    for (int n : w.SelectedReds())
        s << QString::number(n);
    return s.join(QLatin1Char(','));
}

TEST_F(PickerTest, ChoosingAndUnchoosingFollowTheFormula)
{
    app.addFormula(QStringLiteral("选3"), 3, 3, 3, {{1, 2, 3, 1, 2, 3}});
    createWindows();

    struct Step
    {
        const char *what;
        bool pickFirst; // pick the formula before this click
        int ball;
        QString selection; // SelectedReds afterwards
        QString hint; // the hint shown, if any
    };
    // The steps build on each other: each click starts from the selection the previous step left,
    // so their order matters. The formula picked in the second step stays picked to the end.
    const Step steps[] = {
        {"no formula picked yet", false, 5, QString(), QStringLiteral("请执行 第一步: 选择旋转矩阵公式")},
        {"first choice", true, 30, QStringLiteral("30"), QString()},
        {"ascending whatever the click order", false, 3, QStringLiteral("3,30"), QString()},
        {"third", false, 12, QStringLiteral("3,12,30"), QString()},
        {"the limit is reached", false, 7, QStringLiteral("3,12,30"),
            QStringLiteral("您选择的旋转矩阵公式只需要: 3 个红球")},
        {"a chosen ball can always be unchosen", false, 12, QStringLiteral("3,30"), QString()},
        {"ball 7 now fits", false, 7, QStringLiteral("3,7,30"), QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pickFirst)
            pick(1);
        dialogs->clear();
        clickBall(s.ball);
        EXPECT_EQ(selected(*main), s.selection);
        // The label must also be right after a refused click, when the count has not changed.
        EXPECT_EQ(main->lblRedBallMsg->text(), QStringLiteral("已选择 %1 个红球").arg(main->SelectedReds().size()));
        if (s.hint.isEmpty()) {
            EXPECT_TRUE(dialogs->shown.isEmpty());
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1);
            EXPECT_EQ(dialogs->shown[0].caption, QStringLiteral("提示"));
            EXPECT_EQ(dialogs->shown[0].text, s.hint);
        }
    }
    // Ball 7's picture and state.
    EXPECT_EQ(ball(7)->Tag, 7);
    EXPECT_TRUE(ball(7)->pictureFile().endsWith(QStringLiteral("Data/balls/red07.png")));
    // A chosen ball has its own number in Tag and the red picture; unchoosing it brings back 0 and
    // the white one.
    clickBall(7);
    EXPECT_EQ(ball(7)->Tag, 0);
    EXPECT_TRUE(ball(7)->pictureFile().endsWith(QStringLiteral("Data/balls/white07.png")));
}

TEST_F(PickerTest, ClearWorksWithoutAFormulaAndPickingAnotherKeepsTheChoice)
{
    app.addFormula(QStringLiteral("选2"), 2, 2, 2, {{1, 2, 1, 2, 1, 2}});
    app.addFormula(QStringLiteral("选4"), 4, 4, 4, {{1, 2, 3, 4, 1, 2}});
    createWindows();
    QTest::mouseClick(main->btnCleanRedSelected, Qt::LeftButton);
    EXPECT_EQ(main->lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));

    // The formula added last is first in the list, so 选4 is number 1 although it was added second.
    pick(1); // 选4
    for (int n : {9, 4, 21})
        clickBall(n);
    pick(2); // 选2: the three chosen balls stay
    EXPECT_EQ(selected(*main), QStringLiteral("4,9,21"));
    EXPECT_EQ(main->lblRedBallMsg->text(), QStringLiteral("已选择 3 个红球"));
    // More chosen than 选: a further pick is refused, unchoosing works.
    dialogs->clear();
    // Three balls are chosen and 选2 allows two, so the hint names the new formula's figure.
    clickBall(30);
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("您选择的旋转矩阵公式只需要: 2 个红球")});
    clickBall(21);
    EXPECT_EQ(selected(*main), QStringLiteral("4,9"));

    QTest::mouseClick(main->btnCleanRedSelected, Qt::LeftButton);
    EXPECT_EQ(selected(*main), QString());
    EXPECT_EQ(main->lblRedBallMsg->text(), QStringLiteral("已选择 0 个红球"));
    for (const BallImage *b : main->imgRed)
        EXPECT_EQ(b->Tag, 0);
}

TEST_F(PickerTest, AMissingPictureStopsTheClickAndTheNextClickRebuilds)
{
    app.addFormula(QStringLiteral("选3"), 3, 3, 3, {{1, 2, 3, 1, 2, 3}});
    createWindows();
    pick(1);
    // The file is removed after the windows are built, so the failure comes when the click needs
    // the red picture.
    QFile::remove(app.dataPath(QStringLiteral("balls/red08.png")));
    clickBall(8);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("red08.png")));
    EXPECT_EQ(selected(*main), QString());
    // The failed click left the selection empty but ball 8 marked as chosen. This click rebuilds
    // from the marks, so both balls appear.
    clickBall(2);
    EXPECT_EQ(selected(*main), QStringLiteral("2,8"));
}

TEST_F(PickerTest, ClicksArrivingDuringARebuildAreIgnored)
{
    app.addFormula(QStringLiteral("选5"), 5, 5, 5, {{1, 2, 3, 4, 5, 1}});
    createWindows();
    pick(1);
    // A click on another ball, delivered while the first click's rebuild yields.
    QTimer::singleShot(0, main, [this] { clickBall(20); });
    // The formula has room for five reds, so ball 20 can be refused only because the rebuild is
    // still running.
    clickBall(10);
    // Had the first click not yielded, the timer would fire here, ball 20 would be chosen and the
    // checks would fail.
    QCoreApplication::processEvents();
    EXPECT_EQ(selected(*main), QStringLiteral("10"));
    EXPECT_EQ(ball(20)->Tag, 0);
}

TEST_F(PickerTest, AMissingPictureIsReportedByTheClickAndNeverReachesQt)
{
    app.addFormula(QStringLiteral("选7"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    createWindows();
    pick(1);
    ASSERT_TRUE(QFile::remove(app.dataPath(QStringLiteral("balls/red05.png"))));
    const int escaped = LotteryApplication::escapedFailures();
    clickBall(5);
    EXPECT_EQ(LotteryApplication::escapedFailures(), escaped);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].icon, DialogHandler::Icon::Critical);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("red05.png"))) << qPrintable(dialogs->shown[0].text);
}

} // namespace

// Pictures decoded ahead on a worker thread show exactly what their files hold, and a
// file the worker could not read is still reported by the control that needs it.
TEST(BallPicturePreload, ShowsTheFilesAndStillReportsAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString red = dir.filePath(QStringLiteral("red.png"));
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    QImage image(36, 36, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(red));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(blue));

    // The missing file comes first, so a worker that gave up at it would leave the other two
    // undecoded.
    BallImage::preloadPictures({missing, red, blue});
    // Waiting lets the decoding finish, so the loads below do not race with the worker.
    QThreadPool::globalInstance()->waitForDone();

    BallImage ball(QStringLiteral("imgRed01"));
    for (const auto &[file, colour] : {std::pair {red, QColor(Qt::red)}, {blue, QColor(Qt::blue)}}) {
        ball.loadPicture(file);
        EXPECT_EQ(ball.pictureFile(), file);
        EXPECT_EQ(ball.pixmap().toImage().pixelColor(18, 18), colour) << file.toStdString();
    }
    try {
        ball.loadPicture(missing);
        ADD_FAILURE() << "a missing picture was not reported";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    // Blue was the last picture loaded in the loop above.
    EXPECT_EQ(ball.pictureFile(), blue); // the control keeps the picture it had
}
