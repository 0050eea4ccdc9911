/*
 * Loads the prize levels from the database and answers which prize a number of red hits, with or
 * without the blue, wins. Load() reads the rows into rules and hands them to the PrizeTable
 * constructor, which checks them and fills an index by hits. Find() then needs only a lookup in
 * that index. A rule that breaks the checks surfaces as an exception inside the constructor, which
 * Load() turns into an error text.
 */
#include "logic/PrizeRules.h"

#include "db/ADOHelper.h"

#include <algorithm>
#include <map>
#include <stdexcept>

PrizeTable::PrizeTable(QList<PrizeRule> rules)
    : m_rules(std::move(rules))
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const PrizeRule &r = m_rules[i];
        // Must come before the index is touched, since red is used as an array subscript below.
        if (r.red < 0 || r.red > 6 || r.level < 1 || r.name.trimmed().isEmpty() || (r.amount && *r.amount < 0)) {
            throw std::invalid_argument(QStringLiteral("奖级表第 %1 行有误（红球 %2，奖级 %3）")
                                            .arg(i + 1)
                                            .arg(r.red)
                                            .arg(r.level)
                                            .toStdString());
        }
        int &slot = m_index[r.red][r.blue ? 1 : 0];
        if (slot) {
            throw std::invalid_argument(
                QStringLiteral("奖级表中“%1 + %2”出现了两次").arg(r.red).arg(r.blue ? 1 : 0).toStdString());
        }
        // Stored plus one because 0 marks a free slot: the first rule, say 6 + 1, puts 1 into
        // m_index[6][1], and Find() takes the 1 off again.
        slot = int(i) + 1;
    }
}

// The pointer leads into m_rules, so it must not be kept longer than the table.
const PrizeRule *PrizeTable::Find(int redHits, bool blueHit) const
{
    if (redHits < 0 || redHits > 6)
        return nullptr;
    const int slot = m_index[redHits][blueHit ? 1 : 0];
    return slot ? &m_rules[slot - 1] : nullptr;
}

QList<PrizeRule> PrizeTable::Levels() const
{
    // The map sorts by level, and try_emplace keeps the rule that came first. With the order
    // Load() asks for, that is the one with the most red hits.
    std::map<int, PrizeRule> byLevel;
    for (const PrizeRule &r : m_rules)
        byLevel.try_emplace(r.level, r);
    QList<PrizeRule> levels;
    for (const auto &[level, rule] : byLevel)
        levels << rule;
    return levels;
}

namespace PrizeRules {

std::optional<PrizeTable> Load(const QString &kind, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    Query q;
    ADOHelper::GetQuery(q,
        {QStringLiteral("select red, blue, level, name, amount from tb_PrizeLevel order by level, red desc, blue desc"),
            {}},
        kind);
    // A query that did not run is told apart from one that ran and found no rows, which is refused
    // further down.
    if (!q.Active())
        return fail(QStringLiteral("无法读取数据库中的奖级表"));
    QList<PrizeRule> rules;
    for (q.First(); !q.Eof(); q.Next()) {
        PrizeRule r;
        r.red = q.FieldValue(QStringLiteral("red")).toInt();
        r.blue = q.FieldValue(QStringLiteral("blue")).toInt() != 0;
        r.level = q.FieldValue(QStringLiteral("level")).toInt();
        r.name = q.FieldText(QStringLiteral("name"));
        const QVariant amount = q.FieldValue(QStringLiteral("amount"));
        // A null amount leaves the optional empty, meaning a floating prize; a stored 0 stays a
        // fixed amount of 0.
        if (!amount.isNull())
            r.amount = amount.toLongLong();
        rules << r;
    }
    if (rules.isEmpty())
        return fail(QStringLiteral("数据库中的奖级表是空的"));
    try {
        return PrizeTable(std::move(rules));
    } catch (const std::invalid_argument &e) {
        return fail(QString::fromStdString(e.what()));
    }
}

QString AmountText(const PrizeRule &rule)
{
    return rule.amount ? QStringLiteral("%1 元").arg(*rule.amount) : QStringLiteral("浮动");
}

} // namespace PrizeRules
