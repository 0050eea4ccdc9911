/*
 * Loads formula heads and their ticket rows from the database and turns the stored values into
 * checked integers. Listing and reading treat damage differently: a damaged head is set aside with
 * a line of text while the others are still listed, but a damaged ticket makes the whole formula
 * unusable and throws. A query that is not active afterwards counts as a failed read. The deletes
 * hand their statements to FormulaWriter inside a transaction.
 */
#include "formulas/FormulaStore.h"

#include "db/Errors.h"
#include "formulas/FormulaWriter.h"

#include <limits>

namespace FormulaStore {

namespace {

// Rejects a whole number that does not fit an int instead of letting the cast change it:
// 2147483648 gives nothing.
std::optional<int> wholeInt(const QVariant &value)
{
    const std::optional<qint64> n = Errors::storedWholeNumber(value);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

QString valueText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// An empty table gives an empty list, which callers must tell apart from the nothing of a failed
// read.
std::optional<FormulaList> listFormulas()
{
    const QStringList SqlLines {QStringLiteral(" select id, title, xuan, zhong, bao, zhu "),
        QStringLiteral(" from tb_MathTitle "), QStringLiteral(" order by id desc ")};
    Query query;
    ADOHelper::GetQuery(query, {ADOHelper::joinSqlLines(SqlLines), {}}, DatabaseKind);
    if (!query.active())
        return std::nullopt;
    FormulaList list;
    list.heads.reserve(query.recordCount());
    const QStringList figureNames {
        QStringLiteral("选"), QStringLiteral("中"), QStringLiteral("保"), QStringLiteral("注数")};
    const QStringList figureFields {
        QStringLiteral("xuan"), QStringLiteral("zhong"), QStringLiteral("bao"), QStringLiteral("zhu")};
    for (query.first(); !query.eof(); query.next()) {
        Formula head;
        head.id = query.fieldValue(QStringLiteral("id")).toLongLong();
        head.title = query.fieldText(QStringLiteral("title"));
        // The pointers, figureNames and figureFields run in parallel; a new figure needs an entry
        // in each at the same place, and the loop's bound of 4 raised.
        int *figures[] = {&head.xuan, &head.zhong, &head.bao, &head.zhu};
        QString problem;
        // Stops at the first bad figure, so a head yields at most one line in damaged.
        for (int i = 0; i < 4 && problem.isEmpty(); ++i) {
            const QVariant value = query.fieldValue(figureFields.at(i));
            if (const std::optional<int> n = wholeInt(value))
                *figures[i] = *n;
            else
                problem = QStringLiteral("%1（%2“%3”不是整数）").arg(head.id).arg(figureNames.at(i), valueText(value));
        }
        if (problem.isEmpty())
            list.heads << head;
        else
            list.damaged << problem;
    }
    return list;
}

// Expects the ticket number at index 0 and the ordinals from index 1 on. problem is written only
// on failure and must not be null.
std::optional<FormulaRow> rowOf(const QVariantList &values, int row, QString *problem)
{
    FormulaRow result;
    const std::optional<int> zhu = wholeInt(values.value(0));
    if (!zhu) {
        *problem = QStringLiteral("第 %1 注的注数编号“%2”不是整数").arg(row).arg(valueText(values.value(0)));
        return std::nullopt;
    }
    result.zhu = *zhu;
    for (int c = 1; c <= int(result.ordinals.size()); ++c) {
        const std::optional<int> ordinal = wholeInt(values.value(c));
        if (!ordinal) {
            *problem = QStringLiteral("第 %1 注的序数%2“%3”不是整数").arg(row).arg(c).arg(valueText(values.value(c)));
            return std::nullopt;
        }
        result.ordinals[std::size_t(c - 1)] = *ordinal;
    }
    return result;
}

// rowOf takes the values by position, so the order of the selected columns is part of the
// contract: zhu first, then red1 to red6.
std::optional<Formula> readFormula(const Formula &head)
{
    const QStringList SqlLines {QStringLiteral(" select zhu, red1, red2, red3, red4, red5, red6 "),
        QStringLiteral(" from tb_MathContent "), QStringLiteral(" where TitleID =?"),
        QStringLiteral(" order by zhu asc ")};
    Query query;
    ADOHelper::GetQuery(query, {ADOHelper::joinSqlLines(SqlLines), {head.id}}, DatabaseKind);
    if (!query.active())
        return std::nullopt;
    Formula formula = head;
    formula.rows.clear();
    formula.rows.reserve(query.recordCount());
    const QStringList fields = query.fieldNames();
    // Counts the rows as they are read, so an error names the ticket's place in the result, not
    // its stored zhu.
    int n = 1;
    for (query.first(); !query.eof(); query.next(), ++n) {
        QVariantList values;
        for (const QString &field : fields)
            values << query.fieldValue(field);
        QString problem;
        const std::optional<FormulaRow> row = rowOf(values, n, &problem);
        // Dropping just the bad ticket would hand out a formula with fewer tickets than were
        // stored, so reading ends here.
        if (!row)
            throw DatabaseError(QStringLiteral("数据库中的公式“%1”已损坏：%2，无法使用").arg(head.title, problem));
        formula.rows << *row;
    }
    return formula;
}

bool deleteFormula(qint64 id)
{
    // The numbers of deleted rows are ignored: an id that matches nothing is not treated as a
    // failure.
    return ADOHelper::ExecInTransaction(DatabaseKind, [id](Session &s) {
        FormulaWriter::DeleteFormulaHead(s, id);
        FormulaWriter::DeleteFormulaRows(s, id);
    });
}

bool deleteAllFormulas()
{
    return ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) { FormulaWriter::deleteAllFormulas(s); });
}

} // namespace FormulaStore
