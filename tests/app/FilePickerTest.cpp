/*
 * Checks that each kind of file picker, told apart by its title, starts in the folder last used
 * for that kind, falls back to the home folder, and keeps its memory in the user's own settings.
 * The environment is redirected to a temporary place before anything is remembered, so the real
 * settings are neither read nor changed. A separate test checks one translated text of Qt's file
 * dialog.
 */
#include "TestSupport.h"
#include "db/AppPaths.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The per-user settings and the home folder live in a temporary place while a test runs.
class FilePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_place.path() + QStringLiteral("/config")));
        qputenv("HOME", QFile::encodeName(home()));
        // The folders must really exist: a missing folder has an empty canonical path, and two
        // missing ones would compare as equal.
        QDir().mkpath(home());
        QDir().mkpath(folder(QStringLiteral("history")));
        QDir().mkpath(folder(QStringLiteral("exports")));
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qputenv("HOME", m_oldHome);
    }

    QString home() const { return m_place.path() + QStringLiteral("/home"); }
    QString folder(const QString &name) const { return m_place.path() + QLatin1Char('/') + name; }

private:
    // Removed together with the fixture object. Each test gets a new object, so it begins without
    // remembered folders.
    QTemporaryDir m_place;
    QByteArray m_oldConfig;
    QByteArray m_oldHome;
};

TEST_F(FilePickerTest, APickerStartsWhereTheLastOfItsKindWasMade)
{
    const QString open = QStringLiteral("选择开奖历史文件");
    const QString save = QStringLiteral("选择保存路径");
    struct Case
    {
        const char *name;
        std::function<void()> pick;
        QString openStart; // where the two pickers start afterwards
        QString saveStart;
    };
    // The cases build on each other: each one starts from what the earlier ones have remembered,
    // so their order must stay.
    const Case cases[] = {
        {"nothing picked yet", [] {}, home(), home()},
        {"a file picked", [&] { Dialogs::rememberFolder(open, folder(QStringLiteral("history/draws.txt")), false); },
            folder(QStringLiteral("history")), home()},
        {"a folder picked by the other kind",
            [&] { Dialogs::rememberFolder(save, folder(QStringLiteral("exports")), true); },
            folder(QStringLiteral("history")), folder(QStringLiteral("exports"))},
        {"a cancelled pick", [&] { Dialogs::rememberFolder(open, QString(), false); },
            folder(QStringLiteral("history")), folder(QStringLiteral("exports"))},
        {"the folder removed since", [&] { ASSERT_TRUE(QDir(folder(QStringLiteral("history"))).removeRecursively()); },
            home(), folder(QStringLiteral("exports"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.pick();
        // Canonical paths are compared because the temporary place may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(Dialogs::startFolder(open)).canonicalPath(), QDir(c.openStart).canonicalPath());
        EXPECT_EQ(QDir(Dialogs::startFolder(save)).canonicalPath(), QDir(c.saveStart).canonicalPath());
    }
    // Kept with the player's own settings, never beside the program.
    EXPECT_TRUE(AppPaths::userConfigDir().startsWith(folder(QStringLiteral("config"))));
    EXPECT_TRUE(QFileInfo::exists(AppPaths::userConfigDir() + QStringLiteral("/folders.ini")));
}

// Qt's Chinese texts leave the file dialog's kind column in English.
TEST(QtTexts, TheFileDialogsKindColumnIsChinese)
{
    QTemporaryDir dir;
    // The icon provider supplies the text of the kind column, so the translation can be checked
    // without opening a dialog.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
}

} // namespace
