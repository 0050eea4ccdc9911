/*
 * Reads, adds and deletes the rows of tb_Draw. load checks each row and sorts it into valid draws
 * or damaged rows; byIssue and knownOf turn those into the lookups an import compares a file with.
 * The writing functions each do their work inside one ADOHelper::ExecInTransaction call. The
 * column order issue, drawdate, six reds, blue is shared by the insert text, its parameters,
 * columnNames and damageOf, so they must change together.
 */
#include "history/DrawStore.h"

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "drawcheck/Draw.h"
#include "wheel/Game.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace DrawStore {

namespace {

// Rows per insert statement: nine values each, within SQLite's 999 placeholders.
constexpr qsizetype RowsPerInsert = 100;

// One group of nine placeholders a row, so 100 rows take 900 values. The caller must bind exactly
// nine for each row, in the order of the columns named here.
QString insertText(qsizetype rows)
{
    QStringList values;
    for (qsizetype i = 0; i < rows; ++i)
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral("insert into tb_Draw (issue, drawdate, red1, red2, red3, red4, red5, red6, blue) values ")
        + values.join(QStringLiteral(", "));
}

// A stored value for a message, cut short when long.
QString valueText(const QVariant &value)
{
    const QString text = value.toString();
    return text.size() > 12 ? text.left(12) + QStringLiteral("…") : text;
}

// load reads its fields in this order and deleteDamaged builds its conditions in it, which is what
// lets the values of a damaged row be bound back unchanged.
const QStringList &columnNames()
{
    static const QStringList names = {QStringLiteral("issue"), QStringLiteral("drawdate"), QStringLiteral("red1"),
        QStringLiteral("red2"), QStringLiteral("red3"), QStringLiteral("red4"), QStringLiteral("red5"),
        QStringLiteral("red6"), QStringLiteral("blue")};
    return names;
}

// What is wrong with a row of issue, drawdate, red1 to red6, blue; empty when it is a draw,
// which is then in d.
QString damageOf(const QVariantList &values, StoredDraw *d)
{
    // Indexed like the values. The date's label may be empty because the loop skips index 1 before
    // it calls back() on a label.
    static const QString names[] = {QStringLiteral("期号"), QString(), QStringLiteral("红球 1"),
        QStringLiteral("红球 2"), QStringLiteral("红球 3"), QStringLiteral("红球 4"), QStringLiteral("红球 5"),
        QStringLiteral("红球 6"), QStringLiteral("蓝球")};
    std::array<qint64, 9> numbers {};
    for (int i = 0; i < 9; ++i) {
        if (i == 1) // the date may be anything, or nothing
            continue;
        // A label ending in a digit gets a space before the next word: "红球 1 为空", but "期号为空".
        if (values.at(i).isNull())
            return names[i] + (names[i].back().isDigit() ? QStringLiteral(" 为空") : QStringLiteral("为空"));
        const std::optional<qint64> n = Errors::storedWholeNumber(values.at(i));
        if (!n)
            return QStringLiteral("%1“%2”不是整数").arg(names[i], valueText(values.at(i)));
        numbers[i] = *n;
    }
    if (numbers[0] <= 0)
        return QStringLiteral("期号 %1 不是正数").arg(numbers[0]);
    const auto reds = std::span(numbers).subspan(2, 6);
    // The range is checked on the 64-bit values, so the casts to int further down lose nothing.
    for (qint64 red : reds) {
        if (red < 1 || red > game::MaxRed)
            return QStringLiteral("红球 %1 不在 1 到 %2 之间").arg(red).arg(game::MaxRed);
    }
    if (numbers[8] < 1 || numbers[8] > game::MaxBlue)
        return QStringLiteral("蓝球 %1 不在 1 到 %2 之间").arg(numbers[8]).arg(game::MaxBlue);
    // Looks for each red among those before it: in 3, 7, 7 the third finds the second. This needs
    // its own check, as is_sorted accepts equal neighbours.
    for (auto i = reds.begin(); i != reds.end(); ++i) {
        if (std::find(reds.begin(), i, *i) != i)
            return QStringLiteral("红球 %1 重复").arg(NumberText::twoDigits(int(*i)));
    }
    if (!std::is_sorted(reds.begin(), reds.end()))
        return QStringLiteral("红球没有从小到大排列");
    // d is written once all checks have passed, so a damaged row leaves it untouched.
    d->issue = numbers[0];
    d->date = values.at(1).toString();
    for (int i = 0; i < 6; ++i)
        d->draw.reds[i] = int(reds[i]);
    d->draw.blue = int(numbers[8]);
    return {};
}

} // namespace

// Empty when the query did not open, which callers must tell apart from a table without rows: that
// gives Contents with two empty lists.
std::optional<Contents> load()
{
    Query q;
    ADOHelper::GetQuery(q,
        {QStringLiteral("select issue, drawdate, red1, red2, red3, red4, red5, red6, blue from tb_Draw"
                        " order by issue desc"),
            {}},
        DatabaseKind);
    if (!q.active())
        return std::nullopt;
    Contents contents;
    contents.draws.reserve(q.recordCount());
    const QStringList &columns = columnNames();
    for (q.first(); !q.eof(); q.next()) {
        QVariantList values;
        values.reserve(columns.size());
        for (const QString &column : columns)
            values << q.fieldValue(column);
        StoredDraw d;
        QString reason = damageOf(values, &d);
        if (reason.isEmpty()) {
            contents.draws.append(d);
            continue;
        }
        DamagedRow row;
        row.issue = Errors::storedWholeNumber(values.at(0));
        // Without a readable number the reason serves as the name; damagedText compares the two so
        // as not to print it twice.
        row.name = row.issue ? QString::number(*row.issue) : reason;
        // Moved last, since the lines above still read values and reason.
        row.values = std::move(values);
        row.reason = std::move(reason);
        contents.damaged.append(std::move(row));
    }
    return contents;
}

std::optional<QList<StoredDraw>> loadAll()
{
    std::optional<Contents> contents = load();
    if (!contents)
        return std::nullopt;
    return std::move(contents->draws);
}

// When a number comes twice, the later draw in the list replaces the earlier one.
QHash<qint64, StoredDraw> byIssue(const QList<StoredDraw> &draws)
{
    QHash<qint64, StoredDraw> byIssue;
    byIssue.reserve(draws.size());
    for (const StoredDraw &d : draws)
        byIssue.insert(d.issue, d);
    return byIssue;
}

// A damaged row whose number cannot be read is left out, as there is nothing to look it up by. A
// number may be in both maps when the table holds a valid and a damaged row under it.
DrawImport::Known knownOf(const Contents &contents)
{
    DrawImport::Known known(byIssue(contents.draws));
    for (const DamagedRow &row : contents.damaged) {
        if (row.issue)
            known.damaged.insert(*row.issue, row.reason);
    }
    return known;
}

// With 8 rows and a most of 5, the text counts 8, names five and ends in "……".
QString damagedText(const QList<DamagedRow> &rows, int most)
{
    if (rows.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < rows.size() && i < most; ++i)
        named << (rows.at(i).name == rows.at(i).reason
                ? rows.at(i).name
                : QStringLiteral("%1（%2）").arg(rows.at(i).name, rows.at(i).reason));
    QString text = QStringLiteral("tb_Draw 中有 %1 行无效，未计入开奖记录：").arg(rows.size())
        + named.join(QStringLiteral("、"));
    if (rows.size() > most)
        text += QStringLiteral("……");
    return text;
}

// The values bound are those load read, so a row whose values have changed since then no longer
// matches and stays.
bool deleteDamaged(const QList<DamagedRow> &rows)
{
    if (rows.isEmpty())
        return true;
    // Matched by every column ("is" takes NULL for NULL), so that a valid row a table without
    // a key holds under the same number stays.
    QStringList conditions;
    for (const QString &column : columnNames())
        conditions << column + QStringLiteral(" is ?");
    const QString text = QStringLiteral("delete from tb_Draw where ") + conditions.join(QStringLiteral(" and "));
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (const DamagedRow &row : rows)
            s.exec({text, row.values});
    });
}

// The batches and then share one session and one transaction, with then running after the last
// batch. An empty list returns true at once, without calling progress or then.
bool store(const QList<StoredDraw> &draws, const std::function<void(qsizetype done)> &progress,
    const std::function<void(Session &)> &then)
{
    if (draws.isEmpty())
        return true;
    const QString fullText = insertText(RowsPerInsert);
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (qsizetype from = 0; from < draws.size(); from += RowsPerInsert) {
            // 250 draws go in as 100, 100 and 50; a shorter last batch needs a text of its own.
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
            s.exec(st);
            // Reports draws sent while the transaction is still open, so the count is not yet a
            // final result.
            if (progress)
                progress(from + n);
        }
        if (then)
            then(s);
    });
}

// Removes whatever rows stand under each number, along with the tb_Settlement rows of the same
// number, in one transaction so that the two tables stay in step.
bool deleteDraws(const QList<qint64> &issues)
{
    if (issues.isEmpty())
        return true;
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (qint64 issue : issues) {
            s.exec({QStringLiteral("delete from tb_Draw where issue = ?"), {issue}});
            s.exec({QStringLiteral("delete from tb_Settlement where issue = ?"), {issue}});
        }
    });
}

} // namespace DrawStore
