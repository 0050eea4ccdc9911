#include "history/DrawStore.h"

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"

#include <QStringList>

#include <algorithm>

namespace DrawStore {

namespace {

// Rows per insert statement: nine values each, within SQLite's 999 placeholders.
constexpr qsizetype RowsPerInsert = 100;

QString insertText(qsizetype rows)
{
    QStringList values;
    for (qsizetype i = 0; i < rows; ++i)
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral("insert into tb_Draw (issue, drawdate, red1, red2, red3, red4, red5, red6, blue) values ")
        + values.join(QStringLiteral(", "));
}

bool isValid(const Draw &d)
{
    if (d.blue < 1 || d.blue > DrawReader::MaxBlue || d.reds[0] < 1 || d.reds[5] > DrawReader::MaxRed)
        return false;
    return std::is_sorted(d.reds.begin(), d.reds.end())
        && std::adjacent_find(d.reds.begin(), d.reds.end()) == d.reds.end();
}

} // namespace

std::optional<QList<StoredDraw>> LoadAll()
{
    Query q;
    ADOHelper::GetQuery(q,
        {QStringLiteral("select issue, drawdate, red1, red2, red3, red4, red5, red6, blue from tb_Draw"
                        " order by issue desc"),
            {}},
        DatabaseKind);
    if (!q.Active())
        return std::nullopt;
    QList<StoredDraw> draws;
    draws.reserve(q.RecordCount());
    static const QString redNames[6] = {QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
        QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6")};
    for (q.First(); !q.Eof(); q.Next()) {
        StoredDraw d;
        d.issue = q.FieldValue(QStringLiteral("issue")).toLongLong();
        d.date = q.FieldText(QStringLiteral("drawdate"));
        for (int i = 0; i < 6; ++i)
            d.draw.reds[i] = q.FieldValue(redNames[i]).toInt();
        d.draw.blue = q.FieldValue(QStringLiteral("blue")).toInt();
        // The table's checks keep rows valid; a row that is not (a table made elsewhere)
        // is left out rather than counted as a draw.
        if (isValid(d.draw))
            draws.append(d);
    }
    return draws;
}

QHash<qint64, StoredDraw> ByIssue(const QList<StoredDraw> &draws)
{
    QHash<qint64, StoredDraw> byIssue;
    byIssue.reserve(draws.size());
    for (const StoredDraw &d : draws)
        byIssue.insert(d.issue, d);
    return byIssue;
}

bool Store(const QList<StoredDraw> &draws, const std::function<void(qsizetype done)> &progress)
{
    if (draws.isEmpty())
        return true;
    const QString fullText = insertText(RowsPerInsert);
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (qsizetype from = 0; from < draws.size(); from += RowsPerInsert) {
            const qsizetype n = std::min(RowsPerInsert, draws.size() - from);
            SqlStatement st {n == RowsPerInsert ? fullText : insertText(n), {}};
            st.params.reserve(n * 9);
            for (qsizetype i = from; i < from + n; ++i) {
                const StoredDraw &d = draws.at(i);
                st.params << d.issue << d.date;
                for (int r : d.draw.reds)
                    st.params << r;
                st.params << d.draw.blue;
            }
            s.Exec(st);
            if (progress)
                progress(from + n);
        }
    });
}

bool Delete(const QList<qint64> &issues)
{
    if (issues.isEmpty())
        return true;
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (qint64 issue : issues)
            s.Exec({QStringLiteral("delete from tb_Draw where issue = ?"), {issue}});
    });
}

} // namespace DrawStore
