/*
 * Checks how a formula and its tickets are turned into statements and stored. The first tests hand
 * FormulaWriter a FakeSession, which keeps each statement and gives scripted answers, so order,
 * bound values and failures can be examined without a database. The later ones run addFormula and
 * replaceFormula on a database in a temporary folder and read the tables back. The key of the new
 * head row joins the two halves: MaxID supplies it after the head insert, and every ticket row
 * carries it.
 */
#include "formulas/FormulaWriter.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"

#include <gtest/gtest.h>

namespace {

// Ticket i differs from its neighbours in its sixth number, 1 + i % 9: ticket 1 ends in 2, ticket
// 9 in 1. The database test recomputes this figure, so a lost or swapped row shows.
Formula draftOf(int tickets)
{
    Formula d;
    d.title = QStringLiteral("草稿");
    d.xuan = 9;
    d.zhong = 6;
    d.bao = 5;
    d.zhu = tickets;
    for (int i = 1; i <= tickets; ++i)
        d.rows.append(FormulaRow {i, {1, 2, 3, 4, 5, 1 + (i % 9)}});
    return d;
}

// A session that records statements and answers as told.
class FakeSession final : public Session
{
public:
    int exec(const SqlStatement &statement) override
    {
        statements << statement;
        // A ticket insert is answered with its number of rows, taken from the opening brackets
        // less one for the column list: three brackets mean two tickets. Setting rowsWritten to 0
        // or more overrides this to fake a partial write.
        if (statement.text.contains(QStringLiteral("tb_MathContent"))
            && statement.text.contains(QStringLiteral("insert")))
            return rowsWritten >= 0 ? rowsWritten : int(statement.text.count(QLatin1Char('(')) - 1);
        return 1;
    }
    void open(Query &, const SqlStatement &) override { }
    qint64 MaxID(const QString &table, const QString &column) override
    {
        // Noted before the throw, so a failing question is recorded too.
        maxIdAsked << table + QLatin1Char('.') + column;
        if (maxIdThrows)
            throw DatabaseError(QStringLiteral("max failed"));
        return maxId;
    }

    QList<SqlStatement> statements;
    QStringList maxIdAsked;
    qint64 maxId = 7;
    bool maxIdThrows = false;
    int rowsWritten = -1; // -1: every row of a statement
};

TEST(FormulaWriterTest, StatementsCarryPlaceholdersAndBoundValues)
{
    FakeSession session;
    Formula d = draftOf(2);
    d.title = QStringLiteral("it's");
    EXPECT_EQ(FormulaWriter::StoreNewFormula(session, d), 7);

    ASSERT_EQ(session.statements.size(), 2);
    EXPECT_FALSE(session.statements.at(0).text.contains(QStringLiteral("it's")));
    EXPECT_EQ(session.statements.at(0).params, (QVariantList {QStringLiteral("it's"), 9, 6, 5, 2}));
    EXPECT_EQ(session.maxIdAsked, QStringList {QStringLiteral("tb_Mathtitle.id")});
    // Eight values a ticket: the key 7 from MaxID, the ticket's own number, then its six figures.
    EXPECT_EQ(session.statements.at(1).params,
        (QVariantList {qint64(7), 1, 1, 2, 3, 4, 5, 2, qint64(7), 2, 1, 2, 3, 4, 5, 3}));
}

TEST(FormulaWriterTest, AKeyThatCannotBeLearnedStopsBeforeAnyTicket)
{
    // Neither answer is usable as a key, so the store has to stop while the head is the one
    // statement sent.
    for (qint64 answer : {qint64(0), ADOHelper::InvalidID}) {
        FakeSession session;
        session.maxId = answer;
        EXPECT_THROW(FormulaWriter::StoreNewFormula(session, draftOf(3)), DatabaseError) << answer;
        EXPECT_EQ(session.statements.size(), 1) << answer; // the head only
    }
    FakeSession session;
    session.maxIdThrows = true;
    EXPECT_THROW(FormulaWriter::StoreNewFormula(session, draftOf(3)), DatabaseError);
    EXPECT_EQ(session.statements.size(), 1);
}

TEST(FormulaWriterTest, TicketsNotAllWrittenFailTheStore)
{
    FakeSession session;
    // One row reported for three tickets must raise an error, not pass as a short store.
    session.rowsWritten = 1;
    EXPECT_THROW(FormulaWriter::StoreNewFormula(session, draftOf(3)), DatabaseError);
}

TEST(FormulaWriterTest, AReplacementDeletesTheOldFormulaFirst)
{
    FakeSession session;
    EXPECT_EQ(FormulaWriter::StoreReplacement(session, 3, draftOf(1)), 7);
    // Two deletes, the head and one ticket insert.
    ASSERT_EQ(session.statements.size(), 4);
    EXPECT_TRUE(session.statements.at(0).text.contains(QStringLiteral("delete from tb_MathTitle")));
    EXPECT_TRUE(session.statements.at(1).text.contains(QStringLiteral("delete from tb_MathContent")));
    for (int i : {0, 1})
        EXPECT_EQ(session.statements.at(i).params, QVariantList {qint64(3)});
}

class FormulaWriterDbTest : public ::testing::Test
{
protected:
    void SetUp() override { dialogs = &ScriptedDialogs::install(); }

    TempAppDir app;
    ScriptedDialogs *dialogs = nullptr;
};

TEST_F(FormulaWriterDbTest, StoresManyTicketsAcrossStatementsInOrder)
{
    // The sizes sit just under, on and just over fifty, with 123 well past it, since a row is most
    // easily lost or doubled where one statement ends and the next begins.
    for (int tickets : {1, 49, 50, 51, 123}) {
        qint64 id = 0;
        ASSERT_TRUE(FormulaWriter::addFormula(draftOf(tickets), &id)) << tickets;
        // Formulas from earlier rounds stay in the table, hence the filter on the new key.
        const auto rows
            = app.rows(QStringLiteral("select zhu, red6 from tb_MathContent where TitleID = %1 order by zhu").arg(id));
        ASSERT_EQ(rows.size(), tickets);
        for (int i = 1; i <= tickets; ++i)
            EXPECT_EQ(rows.at(i - 1), (QStringList {QString::number(i), QString::number(1 + (i % 9))}));
    }
}

TEST_F(FormulaWriterDbTest, ReplacingAFormulaThatIsGoneStillStoresTheEditedOne)
{
    qint64 id = 0;
    // No formula 999 exists, so the deletes match nothing, and that must not count as a failure.
    ASSERT_TRUE(FormulaWriter::replaceFormula(999, draftOf(2), &id));
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 2);
}

TEST_F(FormulaWriterDbTest, AFailedHeadIsReportedAndStoresNothing)
{
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("create trigger refuse_head before insert on tb_MathTitle"
                               " begin select raise(abort, 'no head'); end"),
            {}});
    }));
    // A value no key would have, to show that a failed store leaves the caller's variable alone.
    qint64 id = -5;
    EXPECT_FALSE(FormulaWriter::addFormula(draftOf(2), &id));
    EXPECT_EQ(id, -5);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 0);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("no head")));
}

} // namespace
