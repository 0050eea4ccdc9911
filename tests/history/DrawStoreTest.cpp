#include "history/DrawStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString Access = QStringLiteral("access");

QList<StoredDraw> madeUpDraws(int count, qint64 firstIssue)
{
    QList<StoredDraw> draws;
    for (int i = 0; i < count; ++i) {
        StoredDraw d;
        d.issue = firstIssue + i;
        d.date = i % 2 ? QStringLiteral("2023-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')) : QString();
        const int a = 1 + i % 28;
        d.draw = Draw {{a, a + 1, a + 2, a + 3, a + 4, a + 5}, 1 + i % 16};
        draws << d;
    }
    return draws;
}

QList<qint64> issuesOf(const QList<StoredDraw> &draws)
{
    QList<qint64> issues;
    for (const StoredDraw &d : draws)
        issues << d.issue;
    return issues;
}

class DrawStoreTest : public testing::Test
{
protected:
    void SetUp() override { dialogs = &ScriptedDialogs::install(); }
    ScriptedDialogs *dialogs = nullptr;
    TempAppDir app;
};

TEST_F(DrawStoreTest, StoresAndListsNewestFirstAndDeletesTheChosen)
{
    const QList<StoredDraw> draws = madeUpDraws(250, 2023001); // more than one insert statement
    ASSERT_TRUE(DrawStore::Store(draws));
    auto loaded = DrawStore::LoadAll();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), draws.size());
    EXPECT_EQ(loaded->first(), draws.last());
    EXPECT_EQ(loaded->last(), draws.first());
    EXPECT_EQ(loaded->at(1), draws.at(draws.size() - 2));

    ASSERT_TRUE(DrawStore::Delete({2023250, 2023001, 2023100}));
    loaded = DrawStore::LoadAll();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 247);
    EXPECT_EQ(loaded->first().issue, 2023249);
    EXPECT_FALSE(issuesOf(*loaded).contains(2023100));
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// A write that fails in the middle of an import (here a trigger refuses one draw of the
// second statement) leaves the table as it was, with one report.
TEST_F(DrawStoreTest, AFailureInTheMiddleStoresNothing)
{
    ASSERT_TRUE(DrawStore::Store(madeUpDraws(3, 2022001)));
    ASSERT_TRUE(ADOHelper::ExecInTransaction(Access, [](Session &s) {
        s.Exec({QStringLiteral("create trigger refuse_draw before insert on tb_Draw when new.issue = 2023150"
                               " begin select raise(abort, 'draw refused'); end"),
            {}});
    }));
    qsizetype lastDone = 0;
    EXPECT_FALSE(DrawStore::Store(madeUpDraws(300, 2023001), [&](qsizetype done) { lastDone = done; }));
    EXPECT_EQ(lastDone, 100); // the first statement had gone through
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("draw refused")));

    // A number stored meanwhile fails the whole import the same way.
    dialogs->clear();
    QList<StoredDraw> again = madeUpDraws(2, 2024001);
    again << madeUpDraws(1, 2022002);
    EXPECT_FALSE(DrawStore::Store(again));
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3);
    EXPECT_EQ(dialogs->shown.size(), 1);
}

// A disk that fills while a large import is stored keeps the draws stored before, says why,
// and takes the import whole once there is room again.
TEST_F(DrawStoreTest, AFullDiskStoresNothingAndSaysSo)
{
    ASSERT_TRUE(DrawStore::Store(madeUpDraws(3, 2022001)));
    FullDisk disk(app.dataPath(QString()).chopped(1));
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    disk.fill();
    EXPECT_FALSE(DrawStore::Store(madeUpDraws(3000, 2023001)));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("磁盘空间不足")))
        << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    disk.makeRoom();
    EXPECT_EQ(
        issuesOf(DrawStore::LoadAll().value_or(QList<StoredDraw> {})), (QList<qint64> {2022003, 2022002, 2022001}));
    EXPECT_TRUE(DrawStore::Store(madeUpDraws(3000, 2023001)));
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3003);
}

} // namespace
