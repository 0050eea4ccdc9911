#include "drawcheck/PrizeRules.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// The levels seeded into every new database, read back through the table.
TEST(PrizeRulesTest, SeededLevelsFollowTodaysRules)
{
    TempAppDir app;
    QString error;
    const auto table = PrizeRules::load(DatabaseKind, &error);
    ASSERT_TRUE(table) << error.toStdString();

    struct Case
    {
        int red;
        bool blue;
        const char *level; // empty: no prize
        const char *amount;
    };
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
        const PrizeRule *rule = table->find(c.red, c.blue);
        if (!*c.level) {
            EXPECT_EQ(rule, nullptr);
            continue;
        }
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->name, QString::fromUtf8(c.level));
        EXPECT_EQ(PrizeRules::amountText(*rule), QString::fromUtf8(c.amount));
    }
    QStringList names;
    for (const PrizeRule &level : table->levels())
        names << level.name;
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("一等奖,二等奖,三等奖,四等奖,五等奖,六等奖"));
}

// A change of rules in the database is what the program uses; bad tables are refused.
TEST(PrizeRulesTest, ReadsChangedRulesAndRefusesBadOnes)
{
    TempAppDir app;
    ASSERT_TRUE(ADOHelper::ExecSql(
        {QStringLiteral("update tb_PrizeLevel set amount = 250 where level = 4"), {}}, DatabaseKind));
    auto table = PrizeRules::load(DatabaseKind, nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->find(4, true)->amount, 250);

    ASSERT_TRUE(
        ADOHelper::ExecSql({QStringLiteral("update tb_PrizeLevel set name = ' ' where red = 0"), {}}, DatabaseKind));
    QString error;
    EXPECT_FALSE(PrizeRules::load(DatabaseKind, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("奖级表"))) << error.toStdString();

    ASSERT_TRUE(ADOHelper::ExecDelete({QStringLiteral("delete from tb_PrizeLevel"), {}}, DatabaseKind));
    EXPECT_FALSE(PrizeRules::load(DatabaseKind, &error));
    EXPECT_EQ(error, QStringLiteral("数据库中的奖级表是空的"));

    // A read that fails is reported once, by the access layer; no second sentence follows.
    ScriptedDialogs &dialogs = ScriptedDialogs::install();
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop table tb_PrizeLevel"), {}});
    }));
    error = QStringLiteral("old");
    EXPECT_FALSE(PrizeRules::load(DatabaseKind, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(dialogs.shown.size(), 1);
}

// Today's rules in a table of the player's own making, in place of the database's: no
// types, no key, no checks, so that anything a database tool can put there can be tried.
void makeLooseTable()
{
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop table tb_PrizeLevel"), {}});
        s.exec({QStringLiteral("create table tb_PrizeLevel (red, blue, level, name, amount)"), {}});
        s.exec({QStringLiteral("insert into tb_PrizeLevel values (6, 1, 1, '一等奖', null), (6, 0, 2, '二等奖', null),"
                               " (5, 1, 3, '三等奖', 3000), (5, 0, 4, '四等奖', 200), (4, 1, 4, '四等奖', 200),"
                               " (4, 0, 5, '五等奖', 10), (3, 1, 5, '五等奖', 10), (2, 1, 6, '六等奖', 5),"
                               " (1, 1, 6, '六等奖', 5), (0, 1, 6, '六等奖', 5)"),
            {}});
    }));
}

// Every condition that wins has one row, every amount is a whole number of yuan in range:
// anything else is refused by name, never read as 0 元, rounded or left to win nothing.
TEST(PrizeRulesTest, BadTablesAreRefusedByNameWithTheRow)
{
    struct Case
    {
        const char *name;
        const char *change;
        const char *error;
    };
    const Case cases[] = {
        {"without the 6+1 row", "delete from tb_PrizeLevel where red = 6 and blue = 1",
            "奖级表缺少“6+1”一行（中 6 个红球和蓝球），这样的投注无法计奖"},
        {"without the 6+0 row", "delete from tb_PrizeLevel where red = 6 and blue = 0",
            "奖级表缺少“6+0”一行（中 6 个红球、不中蓝球），这样的投注无法计奖"},
        {"without the 0+1 row", "delete from tb_PrizeLevel where red = 0",
            "奖级表缺少“0+1”一行（中 0 个红球和蓝球），这样的投注无法计奖"},
        {"5+1 twice", "insert into tb_PrizeLevel values (5, 1, 3, '三等奖', 3000)", "奖级表第 3 行和第 11 行都是“5+1”"},
        {"an amount that is a word", "update tb_PrizeLevel set amount = 'abc' where red = 5 and blue = 1",
            "奖级表第 3 行的奖金“abc”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"an amount with a fraction", "update tb_PrizeLevel set amount = 3000.9 where red = 5 and blue = 1",
            "奖级表第 3 行的奖金“3000.9”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"a negative amount", "update tb_PrizeLevel set amount = -5 where red = 0",
            "奖级表第 10 行的奖金“-5”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"an amount above ten million", "update tb_PrizeLevel set amount = 10000001 where red = 6 and blue = 0",
            "奖级表第 2 行的奖金“10000001”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        // It once showed as a negative 固定奖金 after a single win.
        {"an amount that overflows a sum", "update tb_PrizeLevel set amount = 4611686018427387904 where red = 0",
            "奖级表第 10 行的奖金“4611686018427387904”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"an amount beyond any integer", "update tb_PrizeLevel set amount = 1e30 where red = 0",
            "奖级表第 10 行的奖金“1e+30”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"an empty text as amount", "update tb_PrizeLevel set amount = '' where red = 0",
            "奖级表第 10 行的奖金“”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"},
        {"seven reds", "update tb_PrizeLevel set red = 7 where red = 0",
            "奖级表第 10 行的红球个数“7”有误：应是 0 到 6 的整数"},
        {"reds as a word", "update tb_PrizeLevel set red = 'x' where red = 0",
            "奖级表第 10 行的红球个数“x”有误：应是 0 到 6 的整数"},
        {"a blue of 2", "update tb_PrizeLevel set blue = 2 where red = 0",
            "奖级表第 10 行的蓝球“2”有误：应是 0（不中蓝球）或 1（中蓝球）"},
        {"no level", "update tb_PrizeLevel set level = null where red = 0",
            "奖级表第 10 行的奖级“（空）”有误：应是从 1 起的整数（1 为一等奖）"},
        {"level 0", "update tb_PrizeLevel set level = 0 where red = 0",
            "奖级表第 10 行的奖级“0”有误：应是从 1 起的整数（1 为一等奖）"},
        {"no name", "update tb_PrizeLevel set name = null where red = 0", "奖级表第 10 行（0+1）没有奖级名称"},
        // The summary shows one amount per level and multiplies its plays by it.
        {"one level, two amounts", "update tb_PrizeLevel set amount = 250 where red = 4 and blue = 1",
            "奖级表第 4 行和第 5 行同为奖级 4，名称或奖金却不同"},
        {"one level, two names", "update tb_PrizeLevel set name = '四等' where red = 4 and blue = 1",
            "奖级表第 4 行和第 5 行同为奖级 4，名称或奖金却不同"},
    };
    TempAppDir app;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeLooseTable();
        ASSERT_TRUE(ADOHelper::ExecSql({QString::fromUtf8(c.change), {}}, DatabaseKind));
        QString error;
        EXPECT_FALSE(PrizeRules::load(DatabaseKind, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

// What a player may do to the table: whole numbers in any form the database keeps them,
// the bounds themselves, a floating prize, a prize for a condition that wins nothing today.
TEST(PrizeRulesTest, GoodChangesAreRead)
{
    struct Case
    {
        const char *name;
        const char *change;
        int red;
        bool blue;
        std::optional<qint64> amount;
    };
    const Case cases[] = {
        {"a whole number as text", "update tb_PrizeLevel set amount = ' 3000' where red = 5 and blue = 1", 5, true,
            3000},
        {"a whole number as a real", "update tb_PrizeLevel set amount = 3000.0 where red = 5 and blue = 1", 5, true,
            3000},
        {"ten million", "update tb_PrizeLevel set amount = 10000000 where red = 6 and blue = 1", 6, true, 10000000},
        {"nothing", "update tb_PrizeLevel set amount = 0 where level = 6", 0, true, 0},
        {"floating", "update tb_PrizeLevel set amount = null where red = 5 and blue = 1", 5, true, std::nullopt},
        {"a prize for 3+0", "insert into tb_PrizeLevel values (3, 0, 7, '七等奖', 1)", 3, false, 1},
    };
    TempAppDir app;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeLooseTable();
        ASSERT_TRUE(ADOHelper::ExecSql({QString::fromUtf8(c.change), {}}, DatabaseKind));
        QString error;
        const auto table = PrizeRules::load(DatabaseKind, &error);
        ASSERT_TRUE(table) << error.toStdString();
        const PrizeRule *rule = table->find(c.red, c.blue);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->amount, c.amount);
    }
}

// A level's total in both summaries, the draw check's and the replay's: a level that won
// nothing shows 0 元, floating or not.
TEST(PrizeRulesTest, LevelTotalsAndCheckedSums)
{
    const PrizeRule fixed {5, true, 3, QStringLiteral("三等奖"), 3000};
    const PrizeRule floating {6, true, 1, QStringLiteral("一等奖"), std::nullopt};
    const PrizeRule top {6, true, 1, QStringLiteral("一等奖"), PrizeRules::MaxAmount};
    struct Case
    {
        const char *name;
        const PrizeRule &rule;
        qint64 plays;
        const char *total;
    };
    const Case cases[] = {
        {"fixed, won twice", fixed, 2, "6000 元"},
        {"fixed, not won", fixed, 0, "0 元"},
        {"floating, won", floating, 1, "浮动"},
        {"floating, not won", floating, 0, "0 元"},
        {"ten million, won 2^39 times", top, qint64(1) << 39, "5497558138880000000 元"},
        {"ten million, won 2^40 times: beyond qint64", top, qint64(1) << 40, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.total)
            EXPECT_THROW(PrizeRules::levelTotalText(c.rule, c.plays), LotteryError);
        else
            EXPECT_EQ(PrizeRules::levelTotalText(c.rule, c.plays), QString::fromUtf8(c.total));
    }

    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(PrizeRules::sum(max - 1, 1), max);
    EXPECT_THROW(PrizeRules::sum(max, 1), LotteryError);
    EXPECT_EQ(PrizeRules::product(max / 2, 2), max - 1);
    EXPECT_THROW(PrizeRules::product(4611686018427387904, 2), LotteryError);
}

// A table built in the program is held to the same rules as one read from the database.
TEST(PrizeRulesTest, ATableWithAnAmountBeyondTheCapCannotBeBuilt)
{
    QList<PrizeRule> rules = todaysPrizeRules().rules();
    rules[0].amount = 4611686018427387904;
    EXPECT_THROW(PrizeTable {rules}, std::invalid_argument);
    rules[0].amount = PrizeRules::MaxAmount;
    EXPECT_EQ(PrizeTable(rules).find(6, true)->amount, PrizeRules::MaxAmount);
}

// A file written before the prize rules and draws existed gains both on start and keeps
// its formulas; a file that can only be read is left alone without a report.
TEST(PrizeRulesTest, UpgradeAddsTheNewTablesToAnOlderFile)
{
    auto &dialogs = ScriptedDialogs::install();
    TempAppDir app;
    const qint64 id = app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop table tb_PrizeLevel"), {}});
        s.exec({QStringLiteral("drop table tb_Draw"), {}});
        s.exec({QStringLiteral("pragma user_version = 1"), {}});
    }));

    {
        ReadOnlyPlace readOnly(app.dataPath(QStringLiteral("lottery.mdb")));
        if (readOnly.holds()) {
            EXPECT_FALSE(Schema::upgradeDatabase(DatabaseKind));
            EXPECT_EQ(app.rows(QStringLiteral("pragma user_version")).value(0).value(0), QStringLiteral("1"));
        }
    }

    EXPECT_TRUE(Schema::upgradeDatabase(DatabaseKind));
    EXPECT_EQ(app.rows(QStringLiteral("pragma user_version")).value(0).value(0), QString::number(Schema::Version));
    EXPECT_EQ(app.count(QStringLiteral("tb_PrizeLevel")), 10);
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    EXPECT_EQ(app.rows(QStringLiteral("select title from tb_MathTitle where id = %1").arg(id)).value(0).value(0),
        QStringLiteral("kept"));
    EXPECT_TRUE(PrizeRules::load(DatabaseKind, nullptr));

    // A current file is not written again; a changed rule stays changed.
    ASSERT_TRUE(
        ADOHelper::ExecSql({QStringLiteral("update tb_PrizeLevel set amount = 7 where red = 0"), {}}, DatabaseKind));
    EXPECT_TRUE(Schema::upgradeDatabase(DatabaseKind));
    EXPECT_EQ(app.rows(QStringLiteral("select amount from tb_PrizeLevel where red = 0")).value(0).value(0),
        QStringLiteral("7"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
