// Which layout the program finds itself in, where each of its files comes from there, and
// where the main window's placement is kept.
#include "FileSystemPlaces.h"
#include "LayoutPlace.h"
#include "db/AppPaths.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using AppPaths::Layout;

// How Data/ stands beside the executable in one case: not created, created, or created and then
// held unwritable by a ReadOnlyPlace.
enum Folder { None, Writable, ReadOnly };

struct LayoutCase
{
    const char *name;
    Folder data; // Data/ beside the executable
    bool shared; // ../share/<package>/
    Layout expected;
};

TEST(InstalledLayoutTest, AWritableDataFolderBesideTheProgramKeepsItPortable)
{
    // All six combinations of the two folders. Installed is expected only where the shared folder
    // exists and Data/ cannot be written; a writable Data/ wins even beside a shared folder.
    const LayoutCase cases[] = {
        {"build folder", Writable, false, Layout::Portable},
        {"build folder inside an installed tree", Writable, true, Layout::Portable},
        {"installed", None, true, Layout::Installed},
        {"installed beside a data folder that cannot be written", ReadOnly, true, Layout::Installed},
        {"portable folder that can only be read", ReadOnly, false, Layout::Portable},
        {"nothing there: reported under Data/ as always", None, false, Layout::Portable},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new place for each case, so the folders made for one case cannot decide the layout of
        // the next.
        LayoutPlace place;
        if (c.data != None) {
            ASSERT_TRUE(QDir().mkpath(place.portable()));
        }
        if (c.shared) {
            ASSERT_TRUE(QDir().mkpath(place.shared()));
        }
        // Declared after the place so that it is destroyed first: the folder becomes writable
        // again before the temporary tree is removed. It stays empty in the cases that need no
        // read-only folder.
        std::optional<ReadOnlyPlace> readOnly;
        if (c.data == ReadOnly && !readOnly.emplace(place.portable()).holds())
            continue; // this file system lets this process write anywhere
        EXPECT_EQ(AppPaths::layout(), c.expected);
        // LayoutPlace gives its folders without a closing slash, while shippedDir() is expected to
        // end in one.
        const QString expectedDir
            = (c.expected == Layout::Installed ? place.shared() : place.portable()) + QLatin1Char('/');
        EXPECT_EQ(AppPaths::shippedDir(), expectedDir);
    }
}

TEST(InstalledLayoutTest, EachFileComesFromItsPlaceInEitherLayout)
{
    struct Case
    {
        const char *name;
        bool installed;
        bool ownSettings; // the player keeps a Config.ini in the per-user config folder
        QString file;
        // A pointer to member lets the table name a folder before any LayoutPlace exists; the loop
        // calls it on the place of its own case.
        QString (LayoutPlace::*folder)() const;
    } const cases[] = {
        {"portable database", false, false, QStringLiteral("lottery.mdb"), &LayoutPlace::portable},
        {"portable settings, even with the player's own", false, true, QStringLiteral("Config.ini"),
            &LayoutPlace::portable},
        {"portable ball picture", false, false, QStringLiteral("balls/red01.png"), &LayoutPlace::portable},
        {"installed database: the player's", true, false, QStringLiteral("lottery.mdb"), &LayoutPlace::userData},
        {"installed settings as shipped", true, false, QStringLiteral("Config.ini"), &LayoutPlace::shared},
        {"installed settings of the player's own", true, true, QStringLiteral("Config.ini"), &LayoutPlace::userConfig},
        {"installed template", true, true, QStringLiteral("Print.fr3"), &LayoutPlace::shared},
        {"installed ball picture", true, false, QStringLiteral("balls/white33.png"), &LayoutPlace::shared},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutPlace place;
        // Only one of the two folders is made, and that alone selects the layout: a writable Data/
        // means portable, the shared folder by itself means installed.
        ASSERT_TRUE(QDir().mkpath(c.installed ? place.shared() : place.portable()));
        if (c.ownSettings) {
            ASSERT_TRUE(LayoutPlace::write(place.userConfig() + QStringLiteral("/Config.ini"), "[app]\n"));
        }
        // Apart from the player's Config.ini none of these files exists, so the expected path does
        // not depend on finding the file. With that Config.ini in the installed layout, dataFile()
        // answers home/config/ while shippedFile() below still answers share/.
        EXPECT_EQ(AppPaths::dataFile(c.file), (place.*c.folder)() + QLatin1Char('/') + c.file);
        EXPECT_EQ(AppPaths::shippedFile(c.file),
            (c.installed ? place.shared() : place.portable()) + QLatin1Char('/') + c.file);
    }
}

TEST(InstalledLayoutTest, TheRestoredPlacementIsKeptInThePlayersConfigFolderNeverInTheSettings)
{
    LayoutPlace place;
    ASSERT_TRUE(QDir().mkpath(place.shared()));
    // Known content, so that the comparison after saving shows that not one byte of the settings
    // changed.
    ASSERT_TRUE(LayoutPlace::write(place.userConfig() + QStringLiteral("/Config.ini"), "[app]\n"));
    const QRect restored(120, 90, 900, 640);
    {
        QWidget window;
        // Set before maximising, so this rectangle is the window's normal geometry, the one that
        // has to survive the save.
        window.setGeometry(restored);
        window.showMaximized();
        WindowPlacement::saveGeometry(&window, QStringLiteral("main"));
    }
    EXPECT_EQ(WindowPlacement::geometryFile(), place.userConfig() + QStringLiteral("/window.ini"));
    EXPECT_EQ(LayoutPlace::read(place.userConfig() + QStringLiteral("/Config.ini")), QByteArray("[app]\n"));

    // A second window that never had the rectangle: what it shows can only come from the saved
    // file. normalGeometry() is compared because geometry() would give the maximised size if the
    // window came back maximised.
    QWidget again;
    WindowPlacement::restoreGeometry(&again, QStringLiteral("main"));
    EXPECT_EQ(again.normalGeometry().size(), restored.size());
    EXPECT_EQ(again.normalGeometry().topLeft(), restored.topLeft());
}

TEST(InstalledLayoutTest, APlacementThatNoLongerFitsTheScreenIsBroughtInside)
{
    // Not used by name, but it sends the config home into the temporary tree, so the placement is
    // neither read from nor written to the real one.
    LayoutPlace place;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // On a screen 800 wide starting at 0 the window runs from -25 to 824, 25 pixels too far on
        // both sides, so moving it alone cannot make it fit.
        QWidget window;
        // Wider than the screen and partly off its left edge, as a larger screen left it.
        window.setGeometry(screen.left() - 25, screen.top() + 40, screen.width() + 50, screen.height() / 2);
        WindowPlacement::saveGeometry(&window, QStringLiteral("main"));
    }
    QWidget again;
    WindowPlacement::restoreGeometry(&again, QStringLiteral("main"));
    // The frame's corner is checked, not the client area's, so the title bar can still be reached.
    // The width has to shrink, but the height already fitted and must come back unchanged.
    EXPECT_TRUE(screen.contains(again.frameGeometry().topLeft())) << again.frameGeometry().x();
    EXPECT_LE(again.width(), screen.width());
    EXPECT_EQ(again.height(), screen.height() / 2);
}

TEST(InstalledLayoutTest, WithoutASavedPlacementTheWindowStaysWhereItWas)
{
    // The new config home holds no saved placement, which is the condition this test needs.
    LayoutPlace place;
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    const QRect before = window.geometry();
    WindowPlacement::restoreGeometry(&window, QStringLiteral("main"));
    EXPECT_EQ(window.geometry(), before);
}

} // namespace
