/*
 * Turns a set of conditions into text lines and back, and keeps named sets in the database in that
 * form. The range conditions share one table of keys and members for both writing and reading,
 * while the others are handled key by key and must be kept in step by hand in the two functions.
 * Reading checks form only; load then asks Conditions::problem about the values. The name travels
 * in its own column and is put on the set after its text has been read.
 */
#include "logic/ConditionText.h"

#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "logic/NumberText.h"

#include <QRegularExpression>
#include <QSet>

namespace ConditionText {

namespace {

QString rangeText(const Conditions::Range &r)
{
    return QStringLiteral("%1-%2").arg(r.low).arg(r.high);
}

std::optional<Conditions::Range> rangeOf(const QString &text)
{
    // The anchors make the whole text match: "70-130" gives 70 and 130, "70" or "1000-2000"
    // nothing. Three digits at most keep toInt from overflowing. The order of the two is not
    // checked, so "130-70" parses too.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})-(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Conditions::Range {m.captured(1).toInt(), m.captured(2).toInt()};
}

std::optional<QList<int>> numbersOf(const QString &text)
{
    QList<int> numbers;
    // Extra spaces are skipped, and an empty value gives an empty list rather than a failure. "02
    // 17" gives 2 and 17; "002" is refused for its length.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (!ok || word.size() > 2)
            return std::nullopt;
        numbers << n;
    }
    return numbers;
}

// The range conditions by their keys.
using RangeField = std::optional<Conditions::Range> Conditions::ConditionSet::*;
// A new range condition needs one row here for write and read alike. The keys stand in stored
// texts, so after renaming one, read would refuse those texts as holding an unknown condition.
const std::pair<const char *, RangeField> RangeKeys[] = {
    {"sum", &Conditions::ConditionSet::sum},
    {"odd", &Conditions::ConditionSet::odd},
    {"big", &Conditions::ConditionSet::big},
    {"span", &Conditions::ConditionSet::span},
    {"ac", &Conditions::ConditionSet::ac},
    {"repeats", &Conditions::ConditionSet::repeats},
    {"tails", &Conditions::ConditionSet::tails},
    {"primes", &Conditions::ConditionSet::primes},
};

} // namespace

QString write(const Conditions::ConditionSet &set)
{
    QStringList lines;
    for (const auto &[key, field] : RangeKeys)
        if (set.*field)
            lines << QStringLiteral("%1=%2").arg(QLatin1String(key), rangeText(*(set.*field)));
    if (set.zones)
        lines << QStringLiteral("zones=%1,%2,%3")
                     .arg(rangeText((*set.zones)[0]), rangeText((*set.zones)[1]), rangeText((*set.zones)[2]));
    if (set.noEmptyZone)
        lines << QStringLiteral("noEmptyZone=1");
    if (set.maxConsecutivePairs)
        lines << QStringLiteral("consecutive=%1").arg(*set.maxConsecutivePairs);
    // numbersOf must be able to read what is written here: numbers parted by spaces, at most two
    // characters each.
    if (!set.excluded.isEmpty())
        lines << QStringLiteral("excluded=") + NumberText::listed(set.excluded);
    if (!set.required.isEmpty())
        lines << QStringLiteral("required=") + NumberText::listed(set.required);
    return lines.join(QLatin1Char('\n'));
}

std::optional<Conditions::ConditionSet> read(const QString &text, QString *error)
{
    Conditions::ConditionSet set;
    QSet<QString> seen;
    int lineNumber = 0;
    // lineNumber is captured by reference, so the message names the line reached when fail is
    // called; blank lines count too.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("第 %1 行：%2").arg(lineNumber).arg(why);
        return std::nullopt;
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        // Trimming also takes off the CR of a CR LF ending.
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // -1 means no equals sign, 0 an empty name. Only the first sign splits, so later ones stay
        // in the value.
        if (eq <= 0)
            return fail(QStringLiteral("不是“名称=值”的形式"));
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (seen.contains(key))
            return fail(QStringLiteral("条件 %1 出现了两次").arg(key));
        seen.insert(key);
        bool known = false;
        for (const auto &[name, field] : RangeKeys) {
            if (key != QLatin1String(name))
                continue;
            known = true;
            const std::optional<Conditions::Range> range = rangeOf(value);
            if (!range)
                return fail(QStringLiteral("%1 的值“%2”不是“下限-上限”").arg(key, value.left(20)));
            set.*field = range;
        }
        // Without this a range key would go on to the chain below and end as unknown.
        if (known)
            continue;
        if (key == QLatin1String("zones")) {
            const QStringList parts = value.split(QLatin1Char(','));
            std::array<Conditions::Range, 3> zones {};
            if (parts.size() != 3)
                return fail(QStringLiteral("zones 要有三个范围"));
            for (int z = 0; z < 3; ++z) {
                const std::optional<Conditions::Range> range = rangeOf(parts.at(z));
                if (!range)
                    return fail(QStringLiteral("zones 的第 %1 个范围不是“下限-上限”").arg(z + 1));
                zones[std::size_t(z)] = *range;
            }
            set.zones = zones;
        } else if (key == QLatin1String("noEmptyZone")) {
            if (value != QLatin1String("1"))
                return fail(QStringLiteral("noEmptyZone 只能是 1"));
            set.noEmptyZone = true;
        } else if (key == QLatin1String("consecutive")) {
            bool ok = false;
            const int k = value.toInt(&ok);
            // One character is the limit, so "10" is refused although it converts.
            if (!ok || value.size() > 1)
                return fail(QStringLiteral("consecutive 的值“%1”不是 0 到 9 的整数").arg(value.left(20)));
            set.maxConsecutivePairs = k;
        } else if (key == QLatin1String("excluded") || key == QLatin1String("required")) {
            const std::optional<QList<int>> numbers = numbersOf(value);
            if (!numbers)
                return fail(QStringLiteral("%1 的值“%2”不是两位数的号码").arg(key, value.left(40)));
            (key == QLatin1String("excluded") ? set.excluded : set.required) = *numbers;
        } else {
            return fail(QStringLiteral("不认识的条件 %1").arg(key.left(20)));
        }
    }
    return set;
}

} // namespace ConditionText

namespace ConditionStore {

std::optional<Stored> load()
{
    Query q;
    ADOHelper::GetQuery(
        q, {QStringLiteral("select name, conditions from tb_ConditionSet order by name"), {}}, DatabaseKind);
    if (!q.active())
        return std::nullopt;
    Stored stored;
    for (q.first(); !q.eof(); q.next()) {
        const QString name = q.fieldValue(QStringLiteral("name")).toString();
        QString error;
        std::optional<Conditions::ConditionSet> set
            = ConditionText::read(q.fieldValue(QStringLiteral("conditions")).toString(), &error);
        // A set that parsed may still hold values that do not work, and that problem goes into the
        // same error text. A damaged row is listed with its reason and the others still load.
        if (set && error.isEmpty())
            error = Conditions::problem(*set);
        if (!set || !error.isEmpty()) {
            stored.damaged << QStringLiteral("%1（%2）").arg(name, error);
            continue;
        }
        set->name = name;
        stored.sets << *set;
    }
    return stored;
}

bool save(const Conditions::ConditionSet &set)
{
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        // The replacing rests on a uniqueness constraint on the name; without one this would add a
        // second row.
        s.exec({QStringLiteral("insert or replace into tb_ConditionSet (name, conditions) values (?, ?)"),
            {set.name, ConditionText::write(set)}});
    });
}

bool remove(const QString &name)
{
    return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        s.exec({QStringLiteral("delete from tb_ConditionSet where name = ?"), {name}});
    });
}

} // namespace ConditionStore
