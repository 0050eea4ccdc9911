#include "formulas/FormulaStore.h"

#include "formulas/FormulaWriter.h"

namespace FormulaStore {

void ListFormulas(Query &query)
{
    const QStringList SqlLines {
        QStringLiteral(" select * "), QStringLiteral(" from tb_MathTitle "), QStringLiteral(" order by id desc ")};
    ADOHelper::GetQuery(query, {JoinSqlLines(SqlLines), {}}, DatabaseKind);
}

void FormulaRows(Query &query, qint64 id)
{
    const QStringList SqlLines {QStringLiteral(" select * "), QStringLiteral(" from tb_MathContent "),
        QStringLiteral(" where TitleID =?"), QStringLiteral(" order by zhu asc ")};
    ADOHelper::GetQuery(query, {JoinSqlLines(SqlLines), {id}}, DatabaseKind);
}

bool DeleteFormula(qint64 id)
{
    return ADOHelper::ExecInTransaction(DatabaseKind, [id](Session &s) {
        FormulaWriter::DeleteFormulaHead(s, id);
        FormulaWriter::DeleteFormulaRows(s, id);
    });
}

bool DeleteAllFormulas()
{
    return ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) { FormulaWriter::DeleteAllFormulas(s); });
}

} // namespace FormulaStore
