/*
 * Runs a fresh database's tables through plain SQL: ids that keep growing after deletes, table
 * names in any letter case, numeric order of zhu, and text that comes back unchanged. Each test
 * creates its own TempAppDir before its first ADOHelper call.
 */
#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"

#include <gtest/gtest.h>

namespace {

TEST(SchemaTest, IdsGrowWithEveryInsertAndAreNeverReused)
{
    TempAppDir app;
    const qint64 a = app.addFormula(QStringLiteral("a"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const qint64 b = app.addFormula(QStringLiteral("b"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    EXPECT_GT(b, a);
    // The row with the highest id is the one to delete: a rule of largest id present plus one
    // would hand out b again.
    ASSERT_TRUE(ADOHelper::ExecDelete({QStringLiteral("delete from tb_MathTitle where id = ?"), {b}}, DatabaseKind));
    const qint64 c = app.addFormula(QStringLiteral("c"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    EXPECT_GT(c, b);
    // With no rows left, such a rule would start over, yet the next id must still exceed c.
    ASSERT_TRUE(ADOHelper::ExecDelete({QStringLiteral("delete from tb_MathTitle"), {}}, DatabaseKind));
    EXPECT_GT(app.addFormula(QStringLiteral("d"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}}), c);
}

TEST(SchemaTest, TableNamesIgnoreLetterCaseAndZhuSortsNumerically)
{
    TempAppDir app;
    // Twelve rows, because sorted as text 10, 11 and 12 would come between 1 and 2.
    std::vector<std::array<int, 6>> rows(12, {1, 2, 3, 4, 5, 6});
    const qint64 id = app.addFormula(QStringLiteral("twelve"), 7, 6, 6, rows);
    EXPECT_EQ(ADOHelper::GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("ID"), DatabaseKind), id);

    Query q;
    ADOHelper::GetQuery(
        q, {QStringLiteral("select * from TB_MATHCONTENT where TitleID = ? order by zhu asc"), {id}}, DatabaseKind);
    ASSERT_TRUE(q.active());
    QStringList order;
    for (q.first(); !q.eof(); q.next())
        order << q.fieldText(QStringLiteral("zhu"));
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
}

TEST(SchemaTest, TitlesKeepQuotesAndTheScratchTableAcceptsAnEmptyBlue)
{
    TempAppDir app;
    const QString title = QStringLiteral("O'Brien's \"选10\" 中6保5");
    app.addFormula(title, 10, 6, 5, {{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(app.rows(QStringLiteral("select title from tb_MathTitle")).value(0).value(0), title);

    ASSERT_TRUE(ADOHelper::ExecInsert(
        {QStringLiteral(
             "insert into tb_TempResult (zhu,red1, red2, red3, red4, red5, red6, blue) values (?,?,?,?,?,?,?,?)"),
            {1, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("20"),
                QStringLiteral("28"), QStringLiteral("33"), QString()}},
        DatabaseKind));
    // The null QString bound for blue must be stored as empty text. As field text it could look
    // the same as SQL NULL, so the query also asks for "blue is null" and expects 0.
    const auto rows = app.rows(QStringLiteral("select zhu, red6, blue, blue is null as blueIsNull from tb_TempResult"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList {QStringLiteral("1"), QStringLiteral("33"), QString(), QStringLiteral("0")}));
}

} // namespace
