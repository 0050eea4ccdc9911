/*
 * Exercises the prize level table through a temporary database: the seeded rows are loaded and
 * looked up, changed rows are loaded again, and an older file is upgraded. Each test owns a
 * TempAppDir and changes the table with plain SQL, then calls PrizeRules::Load again to see the
 * effect, since a table already loaded is not what the later checks look at.
 */
#include "logic/PrizeRules.h"
#include "TestSupport.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

namespace {

const QString Access = QStringLiteral("access");

// The levels seeded into every new database, read back through the table.
TEST(PrizeRulesTest, SeededLevelsFollowTodaysRules)
{
    TempAppDir app;
    QString error;
    const auto table = PrizeRules::Load(Access, &error);
    ASSERT_TRUE(table) << error.toStdString();

    struct Case
    {
        int red;
        bool blue;
        const char *level; // empty: no prize
        const char *amount;
    };
    // Covers each pair of hits that wins, the pairs that win nothing, and counts outside 0 to 6,
    // for which Find must return null as well.
    const Case cases[] = {
        {6, true, "一等奖", "浮动"},
        {6, false, "二等奖", "浮动"},
        {5, true, "三等奖", "3000 元"},
        {5, false, "四等奖", "200 元"},
        {4, true, "四等奖", "200 元"},
        {4, false, "五等奖", "10 元"},
        {3, true, "五等奖", "10 元"},
        {3, false, "", ""},
        {2, true, "六等奖", "5 元"},
        {1, true, "六等奖", "5 元"},
        {0, true, "六等奖", "5 元"},
        {2, false, "", ""},
        {0, false, "", ""},
        {7, true, "", ""},
        {-1, true, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << " + " << c.blue);
        const PrizeRule *rule = table->Find(c.red, c.blue);
        if (!*c.level) {
            EXPECT_EQ(rule, nullptr);
            continue;
        }
        // Stops the test here on a null rule, because the next two checks dereference it.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->name, QString::fromUtf8(c.level));
        EXPECT_EQ(PrizeRules::AmountText(*rule), QString::fromUtf8(c.amount));
    }
    QStringList names;
    // Ten winning conditions fold into six levels, listed from the first prize down; 六等奖 alone
    // covers 2+1, 1+1 and 0+1.
    for (const PrizeRule &level : table->Levels())
        names << level.name;
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("一等奖,二等奖,三等奖,四等奖,五等奖,六等奖"));
}

// A change of rules in the database is what the program uses; bad tables are refused.
TEST(PrizeRulesTest, ReadsChangedRulesAndRefusesBadOnes)
{
    TempAppDir app;
    ASSERT_TRUE(
        ADOHelper::ExecSql({QStringLiteral("update tb_PrizeLevel set amount = 250 where level = 4"), {}}, Access));
    auto table = PrizeRules::Load(Access, nullptr);
    ASSERT_TRUE(table);
    // Level 4 spans the rows 5+0 and 4+1, and the update changes both, so the level still has a
    // single amount.
    EXPECT_EQ(table->Find(4, true)->amount, 250);

    // Blanks the name of the 0+1 row alone; one bad row is enough for the whole table to be
    // refused.
    ASSERT_TRUE(ADOHelper::ExecSql({QStringLiteral("update tb_PrizeLevel set name = ' ' where red = 0"), {}}, Access));
    QString error;
    EXPECT_FALSE(PrizeRules::Load(Access, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("奖级表"))) << error.toStdString();

    ASSERT_TRUE(ADOHelper::ExecDelete({QStringLiteral("delete from tb_PrizeLevel"), {}}, Access));
    EXPECT_FALSE(PrizeRules::Load(Access, &error));
    // An empty table has its own message, which replaces the text left in error by the previous
    // load.
    EXPECT_EQ(error, QStringLiteral("数据库中的奖级表是空的"));
}

// A file written before the prize rules and draws existed gains both on start and keeps
// its formulas; a file that can only be read is left alone without a report.
TEST(PrizeRulesTest, UpgradeAddsTheNewTablesToAnOlderFile)
{
    // Installed before the application folder exists, so the last check covers dialogs raised at
    // any point in the test.
    auto &dialogs = ScriptedDialogs::install();
    TempAppDir app;
    const qint64 id = app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    // Imitates an older file by dropping both tables and setting the stored version back to 1,
    // with the formula already saved.
    ASSERT_TRUE(ADOHelper::ExecInTransaction(Access, [](Session &s) {
        s.Exec({QStringLiteral("drop table tb_PrizeLevel"), {}});
        s.Exec({QStringLiteral("drop table tb_Draw"), {}});
        s.Exec({QStringLiteral("pragma user_version = 1"), {}});
    }));

    {
        // The guard lives in an inner block so that it is gone before the next upgrade, which has
        // to write. Its checks run only if the file is really held read-only.
        ReadOnlyPlace readOnly(app.dataPath(QStringLiteral("lottery.mdb")));
        if (readOnly.holds()) {
            EXPECT_FALSE(Schema::UpgradeDatabase(Access));
            EXPECT_EQ(app.rows(QStringLiteral("pragma user_version")).value(0).value(0), QStringLiteral("1"));
        }
    }

    EXPECT_TRUE(Schema::UpgradeDatabase(Access));
    EXPECT_EQ(app.rows(QStringLiteral("pragma user_version")).value(0).value(0), QString::number(Schema::Version));
    // One row for each winning condition, as in the cases of the first test.
    EXPECT_EQ(app.count(QStringLiteral("tb_PrizeLevel")), 10);
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    EXPECT_EQ(app.rows(QStringLiteral("select title from tb_MathTitle where id = %1").arg(id)).value(0).value(0),
        QStringLiteral("kept"));
    EXPECT_TRUE(PrizeRules::Load(Access, nullptr));

    // A current file is not written again; a changed rule stays changed.
    ASSERT_TRUE(ADOHelper::ExecSql({QStringLiteral("update tb_PrizeLevel set amount = 7 where red = 0"), {}}, Access));
    // Upgrading again still reports success; seeding the levels a second time would put 5 back in
    // place of the 7.
    EXPECT_TRUE(Schema::UpgradeDatabase(Access));
    EXPECT_EQ(app.rows(QStringLiteral("select amount from tb_PrizeLevel where red = 0")).value(0).value(0),
        QStringLiteral("7"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
