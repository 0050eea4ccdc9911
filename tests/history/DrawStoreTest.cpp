#include "history/DrawStore.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
    ASSERT_TRUE(DrawStore::store(draws));
    auto loaded = DrawStore::loadAll();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), draws.size());
    EXPECT_EQ(loaded->first(), draws.last());
    EXPECT_EQ(loaded->last(), draws.first());
    EXPECT_EQ(loaded->at(1), draws.at(draws.size() - 2));

    ASSERT_TRUE(DrawStore::deleteDraws({2023250, 2023001, 2023100}));
    loaded = DrawStore::loadAll();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 247);
    EXPECT_EQ(loaded->first().issue, 2023249);
    EXPECT_FALSE(issuesOf(*loaded).contains(2023100));
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// A table made elsewhere, without the checks of the program's own, may hold rows that are no
// draw: each is named by its number with what is wrong, kept out of the draws, and deleted
// alone, not with a valid row under the same number.
TEST_F(DrawStoreTest, DamagedRowsAreNamedAndDeletedAlone)
{
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop table tb_Draw"), {}});
        s.exec(
            {QStringLiteral("create table tb_Draw (issue, drawdate, red1, red2, red3, red4, red5, red6, blue)"), {}});
    }));
    struct Row
    {
        const char *name;
        QVariantList values; // issue, drawdate, red1 to red6, blue
        const char *shown; // DamagedRow name（reason）, or empty for a valid draw
    };
    const QVariant null;
    const QString day = QStringLiteral("2024-01-02");
    const Row rows[] = {
        {"valid", {2024001, day, 1, 2, 3, 4, 5, 6, 7}, ""},
        {"valid in text and whole reals", {QStringLiteral("2024002"), day, 1.0, 2, 3, 4, 5, QStringLiteral("6"), 7},
            ""},
        {"red out of range", {2024003, day, 1, 2, 3, 4, 5, 34, 7}, "2024003（红球 34 不在 1 到 33 之间）"},
        {"blue out of range", {2024004, day, 1, 2, 3, 4, 5, 6, 0}, "2024004（蓝球 0 不在 1 到 16 之间）"},
        {"unsorted", {2024005, day, 2, 1, 3, 4, 5, 6, 7}, "2024005（红球没有从小到大排列）"},
        {"repeated red", {2024006, day, 5, 5, 7, 8, 9, 10, 7}, "2024006（红球 05 重复）"},
        {"missing blue", {2024007, day, 1, 2, 3, 4, 5, 6, null}, "2024007（蓝球为空）"},
        {"a word for a red", {2024008, day, 1, 2, QStringLiteral("三"), 4, 5, 6, 7}, "2024008（红球 3“三”不是整数）"},
        {"a fraction", {2024009, day, 1, 2, 3, 4, 5, 6, 7.5}, "2024009（蓝球“7.5”不是整数）"},
        {"no number", {null, day, 1, 2, 3, 4, 5, 6, 7}, "期号为空"},
        {"a word for a number", {QStringLiteral("第一期"), day, 1, 2, 3, 4, 5, 6, 7}, "期号“第一期”不是整数"},
        {"a valid draw's number", {2024001, day, 1, 1, 3, 4, 5, 6, 7}, "2024001（红球 01 重复）"},
    };
    QList<qint64> validIssues;
    QStringList damaged;
    for (const Row &r : rows) {
        ASSERT_TRUE(ADOHelper::ExecSql(
            {QStringLiteral("insert into tb_Draw values (?, ?, ?, ?, ?, ?, ?, ?, ?)"), r.values}, DatabaseKind))
            << r.name;
        if (*r.shown)
            damaged << QString::fromUtf8(r.shown);
        else
            validIssues << r.values.at(0).toLongLong();
    }
    std::optional<DrawStore::Contents> contents = DrawStore::load();
    ASSERT_TRUE(contents);
    std::sort(validIssues.rbegin(), validIssues.rend());
    EXPECT_EQ(issuesOf(contents->draws), validIssues);
    EXPECT_EQ(contents->draws.last(), (StoredDraw {2024001, day, Draw {{1, 2, 3, 4, 5, 6}, 7}}));
    QStringList named;
    for (const DrawStore::DamagedRow &row : contents->damaged)
        named << (row.issue ? row.name + QStringLiteral("（") + row.reason + QStringLiteral("）") : row.name);
    named.sort();
    damaged.sort();
    EXPECT_EQ(named, damaged);
    EXPECT_TRUE(DrawStore::damagedText(contents->damaged, 2)
                    .startsWith(QStringLiteral("tb_Draw 中有 %1 行无效，未计入开奖记录：").arg(damaged.size())));
    EXPECT_TRUE(DrawStore::damagedText(contents->damaged, 2).endsWith(QStringLiteral("……")));
    const DrawImport::Known known = DrawStore::knownOf(*contents);
    EXPECT_EQ(known.draws.size(), 2);
    EXPECT_EQ(known.damaged.value(2024006), QStringLiteral("红球 05 重复"));
    EXPECT_TRUE(known.damaged.contains(2024001)); // the number is taken twice; the valid draw is in draws

    ASSERT_TRUE(DrawStore::deleteDamaged(contents->damaged));
    contents = DrawStore::load();
    ASSERT_TRUE(contents);
    EXPECT_EQ(issuesOf(contents->draws), validIssues);
    EXPECT_TRUE(contents->damaged.isEmpty());
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), validIssues.size());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

// A write that fails in the middle of an import (here a trigger refuses one draw of the
// second statement) leaves the table as it was, with one report.
TEST_F(DrawStoreTest, AFailureInTheMiddleStoresNothing)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(3, 2022001)));
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("create trigger refuse_draw before insert on tb_Draw when new.issue = 2023150"
                               " begin select raise(abort, 'draw refused'); end"),
            {}});
    }));
    qsizetype lastDone = 0;
    EXPECT_FALSE(DrawStore::store(madeUpDraws(300, 2023001), [&](qsizetype done) { lastDone = done; }));
    EXPECT_EQ(lastDone, 100); // the first statement had gone through
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("draw refused")));

    // A number stored meanwhile fails the whole import the same way.
    dialogs->clear();
    QList<StoredDraw> again = madeUpDraws(2, 2024001);
    again << madeUpDraws(1, 2022002);
    EXPECT_FALSE(DrawStore::store(again));
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3);
    EXPECT_EQ(dialogs->shown.size(), 1);
}

// A disk that fills while a large import is stored keeps the draws stored before, says why,
// and takes the import whole once there is room again.
TEST_F(DrawStoreTest, AFullDiskStoresNothingAndSaysSo)
{
    ASSERT_TRUE(DrawStore::store(madeUpDraws(3, 2022001)));
    FullDisk disk(app.dataPath(QString()).chopped(1));
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    disk.fill();
    EXPECT_FALSE(DrawStore::store(madeUpDraws(3000, 2023001)));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("磁盘空间不足")))
        << qPrintable(dialogs->texts().join(QLatin1Char('|')));
    disk.makeRoom();
    EXPECT_EQ(
        issuesOf(DrawStore::loadAll().value_or(QList<StoredDraw> {})), (QList<qint64> {2022003, 2022002, 2022001}));
    EXPECT_TRUE(DrawStore::store(madeUpDraws(3000, 2023001)));
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 3003);
}

} // namespace
