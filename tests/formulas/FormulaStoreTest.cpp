/*
 * Checks how stored formulas are read back, including values that do not fit. listFormulas()
 * yields the heads without their rows, and readFormula() takes one of those heads and adds the
 * rows. Failures come out in three ways: a damaged head is left out and named in the list, a
 * damaged row throws a DatabaseError, and a database that cannot be opened gives an empty
 * optional.
 */
#include "formulas/FormulaStore.h"
#include "TestSupport.h"
#include "db/Errors.h"

#include <gtest/gtest.h>

namespace {

void exec(const QString &sql, const QVariantList &params = {})
{
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on
    // with the next statement.
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) { s.exec({sql, params}); }));
}

TEST(FormulaStoreTest, AFormulaIsReadWithItsHeadAndRowsInTheirOrder)
{
    TempAppDir app;
    const qint64 older = app.addFormula(QStringLiteral("甲"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}});
    const qint64 newer = app.addFormula(QStringLiteral("乙"), 8, 5, 4, {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7, 8}});
    const std::optional<FormulaStore::FormulaList> list = FormulaStore::listFormulas();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->heads.size(), 2);
    EXPECT_EQ(list->heads.at(0).id, newer); // newest first
    EXPECT_EQ(list->heads.at(1).id, older);
    const Formula &head = list->heads.at(0);
    EXPECT_EQ(head.title, QStringLiteral("乙"));
    // The parentheses keep the commas inside the braces from being read as extra macro arguments.
    // The last figure, 2, is the number of tickets.
    EXPECT_EQ((std::array<int, 4> {head.xuan, head.zhong, head.bao, head.zhu}), (std::array<int, 4> {8, 5, 4, 2}));
    EXPECT_TRUE(head.rows.isEmpty());
    EXPECT_TRUE(list->damaged.isEmpty());

    const std::optional<Formula> read = FormulaStore::readFormula(head);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->sameHead(head));
    ASSERT_EQ(read->rows.size(), 2);
    // Tickets are numbered from 1, so the one at index 1 carries number 2.
    EXPECT_EQ(read->rows.at(1).zhu, 2);
    EXPECT_EQ(read->rows.at(1).ordinals, (std::array<int, 6> {3, 4, 5, 6, 7, 8}));
}

// A table without types keeps whatever another program wrote into it: a head whose figures
// are not whole numbers is left out of the list and named; the others are listed.
TEST(FormulaStoreTest, AHeadWithFiguresThatAreNotWholeNumbersIsLeftOutAndNamed)
{
    TempAppDir app;
    const qint64 good = app.addFormula(QStringLiteral("好"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}});
    const qint64 bad = app.addFormula(QStringLiteral("坏"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}});
    // Spoils a single figure in one head; the entry in damaged has to give that head's key, the
    // column and the value found.
    exec(QStringLiteral("update tb_MathTitle set zhong = 'x' where id = ?"), {bad});
    const std::optional<FormulaStore::FormulaList> list = FormulaStore::listFormulas();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->heads.size(), 1);
    EXPECT_EQ(list->heads.at(0).id, good);
    EXPECT_EQ(list->damaged, QStringList {QStringLiteral("%1（中“x”不是整数）").arg(bad)});
}

TEST(FormulaStoreTest, AStoredRowThatIsNotWholeNumbersIsNamed)
{
    struct Case
    {
        const char *name;
        QVariantList values; // zhu, red1 .. red6
        const char *problem; // nullptr: read
    };
    const Case cases[] = {
        {"whole numbers", {3, 1, 2, 3, 4, 5, 6}, nullptr},
        {"digits as text", {QStringLiteral("3"), 1, 2, 3, 4, 5, QStringLiteral("6")}, nullptr},
        {"a word", {3, 1, QStringLiteral("x"), 3, 4, 5, 6}, "第 2 注的序数2“x”不是整数"},
        {"NULL", {3, 1, 2, 3, QVariant(), 5, 6}, "第 2 注的序数4“”不是整数"},
        {"beyond 32 bits", {3, 1, 2, 3, 4, qint64(99999999999), 6}, "第 2 注的序数5“99999999999”不是整数"},
        {"a fraction", {3, 1, 2, 3, 4, 5, 6.5}, "第 2 注的序数6“6.5”不是整数"},
        {"a number that is not one", {QStringLiteral("三"), 1, 2, 3, 4, 5, 6}, "第 2 注的注数编号“三”不是整数"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        // The 2 is the place used in messages and is independent of the stored number 3, so a row
        // can still be named when its own number is unreadable, as with 三.
        const std::optional<FormulaRow> row = FormulaStore::rowOf(c.values, 2, &problem);
        if (!c.problem) {
            ASSERT_TRUE(row);
            EXPECT_EQ(row->zhu, 3);
            EXPECT_EQ(row->ordinals, (std::array<int, 6> {1, 2, 3, 4, 5, 6}));
        } else {
            EXPECT_FALSE(row);
            // The stored value is quoted as found: NULL appears as empty quotes, and 6.5 is
            // reported instead of being rounded. Digits stored as text are accepted.
            EXPECT_EQ(problem, QString::fromUtf8(c.problem));
        }
    }
}

TEST(FormulaStoreTest, ReadingAFormulaWithADamagedRowThrowsNamingIt)
{
    TempAppDir app;
    const qint64 id = app.addFormula(QStringLiteral("甲"), 7, 6, 5, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
    exec(QStringLiteral("update tb_MathContent set red3 = 'x' where TitleID = ? and zhu = 2"), {id});
    // The list still succeeds because only a row is damaged; the damage first shows when the rows
    // are read.
    const std::optional<FormulaStore::FormulaList> list = FormulaStore::listFormulas();
    ASSERT_TRUE(list);
    try {
        FormulaStore::readFormula(list->heads.at(0));
        // Reached only if readFormula() returns normally, which would mean the damaged row went
        // unnoticed.
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据库中的公式“甲”已损坏：第 2 注的序数3“x”不是整数，无法使用"));
    }
}

TEST(FormulaStoreTest, AMissingDatabaseAnswersNothing)
{
    TempAppDir app;
    // Installed before the calls because the database layer reports its errors in a dialog, and a
    // real one would wait for somebody to close it.
    ScriptedDialogs::install();
    QFile::remove(app.dataPath(QStringLiteral("lottery.mdb")));
    EXPECT_FALSE(FormulaStore::listFormulas());
    EXPECT_FALSE(FormulaStore::readFormula(Formula()));
}

} // namespace
