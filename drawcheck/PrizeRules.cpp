/*
 * Reads the prize rules from the database, checks them and answers which prize a play wins. load()
 * tests each field of a row and passes the collected rules to the PrizeTable constructor, which
 * tests them against one another and against the game's winning conditions. Both refuse by
 * throwing a sentence for the player, which load() catches and returns as its error text. The
 * finished table is sorted and indexed by hits, so find() needs no search. Totals go through sum()
 * and product(), which throw on overflow.
 */
#include "drawcheck/PrizeRules.h"

#include "db/ADOHelper.h"
#include "db/Errors.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

QString conditionText(int red, bool blue)
{
    return QStringLiteral("%1+%2").arg(red).arg(blue ? 1 : 0);
}

// "奖级表第 3 行的奖金“3000.9”有误：应是 0 到 10000000 的整数（元），浮动奖金不填"
QString badValue(qsizetype row, const QString &what, const QString &value, const QString &expected)
{
    // The last three texts go in with a single arg() call, which fills the places in one pass; a
    // "%4" inside a stored value is therefore shown as it is and not taken for a placeholder.
    return QStringLiteral("奖级表第 %1 行的%2“%3”有误：应是%4").arg(row).arg(what, value, expected);
}

QString redExpected()
{
    return QStringLiteral(" 0 到 6 的整数");
}
QString blueExpected()
{
    return QStringLiteral(" 0（不中蓝球）或 1（中蓝球）");
}
QString levelExpected()
{
    return QStringLiteral("从 1 起的整数（1 为一等奖）");
}
QString amountExpected()
{
    return QStringLiteral(" 0 到 %1 的整数（元），浮动奖金不填").arg(PrizeRules::MaxAmount);
}

[[noreturn]] void refuse(const QString &why)
{
    // toStdString() encodes as UTF-8 and fromStdString() in load() decodes it, so the Chinese text
    // survives the trip through the exception.
    throw std::invalid_argument(why.toStdString());
}

QString valueText(const QVariant &value)
{
    // Null gets a visible word, since its toString() would leave empty quotation marks in the
    // sentence.
    return value.isNull() ? QStringLiteral("（空）") : value.toString();
}

} // namespace

// Takes the rules by value so that it can sort them. The checks run before the sort, because the
// row numbers in the refusals mean places in the list as given.
PrizeTable::PrizeTable(QList<PrizeRule> rules)
{
    std::array<std::array<qsizetype, 2>, 7> rowOf {}; // [red][blue] -> row from 1, 0 for none
    std::map<int, qsizetype> firstOfLevel; // level -> row from 1
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const PrizeRule &r = rules.at(i);
        const qsizetype row = i + 1;
        // Has to precede the access to rowOf below, which has room for 0 to 6 reds and no more.
        if (r.red < 0 || r.red > 6)
            refuse(badValue(row, QStringLiteral("红球个数"), QString::number(r.red), redExpected()));
        if (r.level < 1)
            refuse(badValue(row, QStringLiteral("奖级"), QString::number(r.level), levelExpected()));
        if (r.name.trimmed().isEmpty())
            refuse(QStringLiteral("奖级表第 %1 行（%2）没有奖级名称").arg(row).arg(conditionText(r.red, r.blue)));
        if (r.amount && (*r.amount < 0 || *r.amount > PrizeRules::MaxAmount))
            refuse(badValue(row, QStringLiteral("奖金"), QString::number(*r.amount), amountExpected()));
        // Zero means the condition is still free; otherwise the slot holds the row that claimed
        // it. If rows 2 and 7 are both 5+0, row 7 finds a 2 here and the refusal names both.
        qsizetype &slot = rowOf[std::size_t(r.red)][r.blue ? 1 : 0];
        if (slot) {
            refuse(QStringLiteral("奖级表第 %1 行和第 %2 行都是“%3”")
                       .arg(slot)
                       .arg(row)
                       .arg(conditionText(r.red, r.blue)));
        }
        slot = row;
        // A summary shows one name and one amount per level and multiplies its plays by it.
        const auto [first, isFirst] = firstOfLevel.try_emplace(r.level, row);
        // Each later rule of a level is compared with the level's first one, which is enough to
        // make them all agree. Spaces around a name do not count as a difference.
        const PrizeRule &f = rules.at(first->second - 1);
        if (!isFirst && (f.name.trimmed() != r.name.trimmed() || f.amount != r.amount)) {
            refuse(QStringLiteral("奖级表第 %1 行和第 %2 行同为奖级 %3，名称或奖金却不同")
                       .arg(first->second)
                       .arg(row)
                       .arg(r.level));
        }
    }
    for (const PrizeRules::Condition &c : PrizeRules::GameConditions) {
        if (!rowOf[std::size_t(c.red)][c.blue ? 1 : 0]) {
            refuse(QStringLiteral("奖级表缺少“%1”一行（中 %2 个红球%3），这样的投注无法计奖")
                       .arg(conditionText(c.red, c.blue))
                       .arg(c.red)
                       .arg(c.blue ? QStringLiteral("和蓝球") : QStringLiteral("、不中蓝球")));
        }
    }
    // Puts the lowest level number first, then more reds, then the blue before none. No two rules
    // tie, as duplicate conditions were refused above.
    std::stable_sort(rules.begin(), rules.end(), [](const PrizeRule &a, const PrizeRule &b) {
        if (a.level != b.level)
            return a.level < b.level;
        if (a.red != b.red)
            return a.red > b.red;
        return a.blue > b.blue;
    });
    m_rules = std::move(rules);
    // Built after the sort, because it stores final positions, shifted by one so that 0 can mean
    // no rule.
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        m_index[std::size_t(m_rules.at(i).red)][m_rules.at(i).blue ? 1 : 0] = int(i) + 1;
}

// The pointer leads into the table's own list, so it must not be used after the table is gone or
// replaced. Hits outside 0 to 6 give nullptr, like a condition without a rule.
const PrizeRule *PrizeTable::find(int redHits, bool blueHit) const
{
    if (redHits < 0 || redHits > 6)
        return nullptr;
    const int slot = m_index[std::size_t(redHits)][blueHit ? 1 : 0];
    return slot ? &m_rules[slot - 1] : nullptr;
}

// The map orders by level, and try_emplace keeps the first rule it meets. As m_rules is sorted,
// that is the one with most reds: of 5+0 and 4+1 on one level, 5+0 stands for both.
QList<PrizeRule> PrizeTable::levels() const
{
    std::map<int, PrizeRule> byLevel;
    for (const PrizeRule &r : m_rules)
        byLevel.try_emplace(r.level, r);
    QList<PrizeRule> levels;
    for (const auto &[level, rule] : byLevel)
        levels << rule;
    return levels;
}

namespace PrizeRules {

std::optional<PrizeTable> load(const QString &kind, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The table's own order, so that a row named in a refusal is the row a database tool
    // shows there.
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select red, blue, level, name, amount from tb_PrizeLevel"), {}}, kind);
    if (!q.active())
        return fail(QString()); // reported by the access layer
    QList<PrizeRule> rules;
    for (q.first(); !q.eof(); q.next()) {
        // A bad row ends the load, so the rows accepted so far plus one give the current row's
        // place in the query result.
        const qsizetype row = rules.size() + 1;
        const auto field
            = [&](const char *name, const QString &what, qint64 low, qint64 high, const QString &expected) {
                  const QVariant value = q.fieldValue(QString::fromLatin1(name));
                  const std::optional<qint64> n = Errors::storedWholeNumber(value);
                  // The limits also protect the conversions to int below: a level may not exceed
                  // the largest int, so the cast keeps its value.
                  if (!n || *n < low || *n > high)
                      refuse(badValue(row, what, valueText(value), expected));
                  return *n;
              };
        PrizeRule r;
        try {
            r.red = int(field("red", QStringLiteral("红球个数"), 0, 6, redExpected()));
            r.blue = field("blue", QStringLiteral("蓝球"), 0, 1, blueExpected()) != 0;
            r.level = int(field("level", QStringLiteral("奖级"), 1, std::numeric_limits<int>::max(), levelExpected()));
            r.name = q.fieldText(QStringLiteral("name"));
            // Null marks a floating prize and leaves the amount unset, whereas a stored 0 is a
            // fixed prize of nothing.
            if (!q.fieldValue(QStringLiteral("amount")).isNull())
                r.amount = field("amount", QStringLiteral("奖金"), 0, MaxAmount, amountExpected());
        } catch (const std::invalid_argument &e) {
            return fail(QString::fromStdString(e.what()));
        }
        rules << r;
    }
    // Without this test the constructor would refuse an empty list as lacking 6+1, the first
    // condition it looks for.
    if (rules.isEmpty())
        return fail(QStringLiteral("数据库中的奖级表是空的"));
    try {
        return PrizeTable(std::move(rules));
    } catch (const std::invalid_argument &e) {
        return fail(QString::fromStdString(e.what()));
    }
}

QString amountText(const PrizeRule &rule)
{
    return rule.amount ? QStringLiteral("%1 元").arg(*rule.amount) : QStringLiteral("浮动");
}

// A floating prize that nobody won falls through to "0 元", since zero plays cost nothing whatever
// the amount. With a fixed amount, 4 plays at 3000 give "12000 元".
QString levelTotalText(const PrizeRule &rule, qint64 plays)
{
    if (!rule.amount && plays > 0)
        return QStringLiteral("浮动");
    return QStringLiteral("%1 元").arg(rule.amount ? product(plays, *rule.amount) : 0);
}

qint64 sum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // qAddOverflow() returns true when the result does not fit, so a wrapped value never reaches
    // the caller.
    if (qAddOverflow(a, b, &sum))
        throw LotteryError(QStringLiteral("奖金或注数的合计超出了能计算的范围"));
    return sum;
}

qint64 product(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (qMulOverflow(a, b, &product))
        throw LotteryError(QStringLiteral("奖金或注数的合计超出了能计算的范围"));
    return product;
}

} // namespace PrizeRules
