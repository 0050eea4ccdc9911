#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// One winning condition: so many red hits, with or without the blue, wins a level.
struct PrizeRule
{
    int red = 0; // 0..6
    bool blue = false;
    int level = 0; // 1 is the top prize
    QString name; // "一等奖"
    std::optional<qint64> amount; // yuan; none for a floating prize
};

// The prize rules as the database holds them (tb_PrizeLevel), so that a change of rules
// needs no new program.
class PrizeTable
{
public:
    PrizeTable() = default;
    // Throws std::invalid_argument with a sentence for the player when a rule is out of
    // range or a condition appears twice.
    explicit PrizeTable(QList<PrizeRule> rules);

    // The rule won by a play with these hits, or nullptr.
    const PrizeRule *Find(int redHits, bool blueHit) const;

    // One rule per level (the first of each), by level: the rows of a summary.
    QList<PrizeRule> Levels() const;
    const QList<PrizeRule> &Rules() const { return m_rules; }
    bool isEmpty() const { return m_rules.isEmpty(); }

private:
    QList<PrizeRule> m_rules;
    std::array<std::array<int, 2>, 7> m_index {}; // [red][blue] -> rule index + 1, 0 for none
};

namespace PrizeRules {

// Reads tb_PrizeLevel of the database of kind. Failures of the database are reported
// there; a table with bad rows is refused. Either way the answer is empty and error says
// why in a sentence for the player.
std::optional<PrizeTable> Load(const QString &kind, QString *error);

// "3000 元", or "浮动" for a floating prize.
QString AmountText(const PrizeRule &rule);

} // namespace PrizeRules
