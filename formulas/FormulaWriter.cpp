/*
 * Stores, replaces and deletes formulas as one head record plus one record per ticket, tied
 * together by the head's id in TitleID. The functions taking a Session are steps that expect to
 * run inside a transaction opened by someone else; addFormula and replaceFormula open it
 * themselves. A store always writes the head first, because the rows need its key. A short write
 * is turned into an exception, which leaves the transaction uncommitted.
 */
#include "formulas/FormulaWriter.h"

#include "db/Errors.h"

#include <QStringList>

namespace {

// Rows written by one statement; keeps the placeholders of a statement well below the
// database's limit while sparing a statement per ticket.
constexpr int TicketsPerStatement = 50;
// Must match the column list and the eight placeholders in rowsInsertText. A full statement binds
// 50 × 8 = 400 values.
constexpr int ValuesPerTicket = 8;

// Builds one insert with a group of placeholders per ticket, with a comma before each group but
// the first. It needs at least one ticket, since the text would otherwise end after "values".
QString rowsInsertText(int tickets)
{
    QStringList SqlLines;
    SqlLines << QStringLiteral(" insert into tb_MathContent ")
             << QStringLiteral(" ( TitleID, zhu, red1, red2, red3, red4, red5, red6 ) values ");
    for (int i = 0; i < tickets; ++i)
        SqlLines << (i == 0 ? QStringLiteral(" (?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?)"));
    return ADOHelper::joinSqlLines(SqlLines);
}

} // namespace

namespace FormulaWriter {

qint64 InsertFormulaHead(Session &session, const Formula &draft)
{
    const QStringList SqlLines {
        QStringLiteral(" insert into tb_MathTitle"),
        QStringLiteral("( title, xuan, zhong, bao, zhu ) values "),
        QStringLiteral(" (?,?"),
        QStringLiteral(",?,?,? ) "),
    };
    const int written = session.exec(
        {ADOHelper::joinSqlLines(SqlLines), {draft.title, draft.xuan, draft.zhong, draft.bao, draft.zhu}});
    if (written != 1)
        throw DatabaseError(QStringLiteral("公式的表头没有写入数据库"));
    // Has to follow the insert: read earlier, the largest id would belong to an older formula.
    const qint64 id = session.MaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"));
    // The rows are linked by this key, so a value that cannot be one stops the store before they
    // are written.
    if (id <= 0)
        throw DatabaseError(QStringLiteral("无法取得新公式的编号"));
    return id;
}

// Writes in batches: 120 tickets go out as 50, 50 and 20. The text for a full batch is built once
// and reused; only a shorter last batch needs its own. An empty list writes nothing and is no
// error.
void InsertFormulaRows(Session &session, qint64 titleId, const QList<FormulaRow> &tickets)
{
    const QString fullText = rowsInsertText(TicketsPerStatement);
    for (qsizetype first = 0; first < tickets.size(); first += TicketsPerStatement) {
        const int count = int(qMin<qsizetype>(TicketsPerStatement, tickets.size() - first));
        SqlStatement statement {count == TicketsPerStatement ? fullText : rowsInsertText(count), {}};
        statement.params.reserve(qsizetype {count} * ValuesPerTicket);
        for (qsizetype i = first; i < first + count; ++i) {
            const FormulaRow &t = tickets.at(i);
            // The values are bound in the order of the column list: TitleID, zhu, then the six
            // ordinals.
            statement.params << titleId << t.zhu;
            for (int red : t.ordinals)
                statement.params << red;
        }
        const int written = session.exec(statement);
        // The message counts tickets from 1, so a failure in the second full batch names 51 to
        // 100.
        if (written != count)
            throw DatabaseError(
                QStringLiteral("公式的第 %1 到第 %2 注只写入了 %3 注").arg(first + 1).arg(first + count).arg(written));
    }
}

int DeleteFormulaHead(Session &session, qint64 id)
{
    const QStringList SqlLines {QStringLiteral(" delete from tb_MathTitle "), QStringLiteral(" where id = ?")};
    return session.exec({ADOHelper::joinSqlLines(SqlLines), {id}});
}

int DeleteFormulaRows(Session &session, qint64 id)
{
    const QStringList SqlLines {QStringLiteral(" delete from tb_MathContent "), QStringLiteral(" where TitleID = ?")};
    return session.exec({ADOHelper::joinSqlLines(SqlLines), {id}});
}

void deleteAllFormulas(Session &session)
{
    session.exec({ADOHelper::joinSqlLines({QStringLiteral(" delete from tb_MathTitle ")}), {}});
    session.exec({ADOHelper::joinSqlLines({QStringLiteral(" delete from tb_MathContent ")}), {}});
}

qint64 StoreNewFormula(Session &session, const Formula &draft)
{
    const qint64 id = InsertFormulaHead(session, draft);
    InsertFormulaRows(session, id, draft.rows);
    return id;
}

qint64 StoreReplacement(Session &session, qint64 oldId, const Formula &draft)
{
    // The old formula may already be gone (deleted from the list meanwhile); the edited
    // one is stored all the same.
    DeleteFormulaHead(session, oldId);
    // The rows have to be deleted by the old id, because the new ones are stored under another
    // key.
    DeleteFormulaRows(session, oldId);
    return StoreNewFormula(session, draft);
}

bool addFormula(const Formula &draft, qint64 *newId, const QString &kind)
{
    // The key is kept in a local until the commit is known, so on failure the caller's variable
    // keeps its value. newId may be null when the key is not wanted.
    qint64 id = 0;
    const bool committed
        = ADOHelper::ExecInTransaction(kind, [&](Session &session) { id = StoreNewFormula(session, draft); });
    if (committed && newId)
        *newId = id;
    return committed;
}

bool replaceFormula(qint64 oldId, const Formula &draft, qint64 *newId, const QString &kind)
{
    // Both the deletion and the new store run in this one lambda; splitting them into two
    // transactions could lose the old formula when the second fails.
    qint64 id = 0;
    const bool committed
        = ADOHelper::ExecInTransaction(kind, [&](Session &session) { id = StoreReplacement(session, oldId, draft); });
    if (committed && newId)
        *newId = id;
    return committed;
}

} // namespace FormulaWriter
