// The player's formula database in the installed layout: copied whole on the first start,
// never touched again, and every way the first copy can fail named with its path.
#include "db/UserData.h"
#include "FileSystemPlaces.h"
#include "LayoutPlace.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using UserData::Outcome;

// Stands in for the shipped database: the copy is byte for byte, so any content will do;
// large enough to need many writes and to overflow a small file system.
QByteArray shippedBytes()
{
    QByteArray bytes(qsizetype {600} * 1024, '\0');
    QRandomGenerator generator(7);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

class UserDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LayoutPlace::write(shipped(), bytes));
        ASSERT_TRUE(QDir().mkpath(place.bin()));
    }
    QString shipped() const { return place.shared() + QStringLiteral("/lottery.mdb"); }
    QString target() const { return place.userData() + QStringLiteral("/lottery.mdb"); }
    // Every name in the per-user data folder, hidden ones too.
    QStringList userFiles() const
    {
        return QDir(place.userData()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    const QByteArray bytes = shippedBytes();
    LayoutPlace place;
};

TEST_F(UserDataTest, TheFirstStartCopiesTheShippedDatabaseWholeIntoTheUsersFolder)
{
    const Outcome outcome = UserData::prepareUserDatabase();
    EXPECT_EQ(outcome.kind, Outcome::Copied) << outcome.message.toStdString();
    EXPECT_EQ(LayoutPlace::read(target()), bytes);
    EXPECT_EQ(userFiles(), QStringList {QStringLiteral("lottery.mdb")});
    EXPECT_EQ(LayoutPlace::read(shipped()), bytes);
}

TEST_F(UserDataTest, LaterStartsNeverTouchThePlayersDatabase)
{
    struct Case
    {
        const char *name;
        QByteArray players;
    } const cases[] = {
        {"the player's own formulas", QByteArray("SQLite format 3") + QByteArray(4096, 'p')},
        {"a damaged file: reported when opened, never replaced", QByteArray(100, '\xff')},
        {"an empty file", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LayoutPlace::write(target(), c.players));
        const Outcome outcome = UserData::prepareUserDatabase();
        EXPECT_EQ(outcome.kind, Outcome::Present);
        EXPECT_EQ(LayoutPlace::read(target()), c.players);
        EXPECT_EQ(userFiles(), QStringList {QStringLiteral("lottery.mdb")});
    }
}

TEST_F(UserDataTest, APortableProgramLeavesThePlayersFoldersAlone)
{
    ASSERT_TRUE(QDir().mkpath(place.portable()));
    EXPECT_EQ(UserData::prepareUserDatabase().kind, Outcome::Present);
    EXPECT_FALSE(QFileInfo::exists(place.userData()));
}

// A fault in the way of the first copy: made by make() (which may answer that this
// machine cannot make it), and lifted again when the object it returns goes.
struct Fault
{
    const char *name;
    std::function<std::shared_ptr<void>(LayoutPlace &, bool &made)> make;
    QString reason; // a part of the message besides the player's path
};

void PrintTo(const Fault &fault, std::ostream *out)
{
    *out << fault.name;
}

class UserDataFaultTest : public UserDataTest, public ::testing::WithParamInterface<Fault>
{
};

TEST_P(UserDataFaultTest, IsNamedWithThePathAndLeavesNoHalfCopyAndTheNextStartCopies)
{
    bool made = true;
    std::shared_ptr<void> fault = GetParam().make(place, made);
    if (!made)
        GTEST_SKIP() << "this machine cannot make the fault for this process";

    const Outcome outcome = UserData::prepareUserDatabase();
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_TRUE(outcome.message.contains(target())) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(GetParam().reason)) << outcome.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
    if (QFileInfo(place.userData()).isDir()) {
        EXPECT_EQ(userFiles(), QStringList()) << "a temporary copy was left behind";
    }

    fault.reset();
    if (!QFileInfo::exists(shipped())) {
        ASSERT_TRUE(LayoutPlace::write(shipped(), bytes)); // the package put right
    }
    const Outcome next = UserData::prepareUserDatabase();
    EXPECT_EQ(next.kind, Outcome::Copied) << next.message.toStdString();
    EXPECT_EQ(LayoutPlace::read(target()), bytes);
}

const Fault faults[] = {
    {"ShippedDatabaseMissing",
        [](LayoutPlace &place, bool &made) {
            made = QFile::remove(place.shared() + QStringLiteral("/lottery.mdb"));
            return std::shared_ptr<void>();
        },
        QStringLiteral("找不到随程序安装的公式数据库")},
    {"UsersFolderIsAFile",
        [](LayoutPlace &place, bool &made) {
            const QString folder = place.userData();
            made = LayoutPlace::write(folder, "not a folder");
            return std::shared_ptr<void>(nullptr, [folder](void *) { QFile::remove(folder); });
        },
        QStringLiteral("无法建立文件夹")},
    {"UsersFolderCannotBeWritten",
        [](LayoutPlace &place, bool &made) {
            QDir().mkpath(place.userData());
            auto readOnly = std::make_shared<ReadOnlyPlace>(place.userData());
            made = readOnly->holds();
            return std::shared_ptr<void>(readOnly);
        },
        QStringLiteral("中写入")},
    {"DiskFullDuringTheCopy",
        [](LayoutPlace &place, bool &made) {
            QDir().mkpath(place.userData());
            auto disk = std::make_shared<FullDisk>(place.userData()); // 256 KiB, less than the copy
            made = disk->mounted();
            return std::shared_ptr<void>(disk);
        },
        QStringLiteral("磁盘空间不足")},
};

INSTANTIATE_TEST_SUITE_P(FirstCopy, UserDataFaultTest, ::testing::ValuesIn(faults),
    [](const ::testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

} // namespace
