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
    std::optional<qint64> amount; // yuan, 0..PrizeRules::MaxAmount; none for a floating prize
};

// The prize rules as the database holds them (tb_PrizeLevel), so that a change of rules
// needs no new program.
class PrizeTable
{
public:
    PrizeTable() = default;
    // Throws std::invalid_argument with a sentence for the player that names the rule (its
    // place in rules, from 1) unless: every rule has 0 to 6 reds, a level from 1, a name and
    // an amount from 0 to PrizeRules::MaxAmount or none; each winning condition of the game
    // (PrizeRules::GameConditions) has exactly one rule and no other condition has two; the
    // rules of one level share its name and amount. A condition that wins nothing today
    // (3+0, say) may have a rule of its own.
    explicit PrizeTable(QList<PrizeRule> rules);

    // The rule won by a play with these hits, or nullptr.
    const PrizeRule *find(int redHits, bool blueHit) const;

    // One rule per level (the first of each), by level: the rows of a summary.
    QList<PrizeRule> levels() const;
    // By level, then by red hits and the blue, most first: "5+0、4+1".
    const QList<PrizeRule> &rules() const { return m_rules; }
    bool isEmpty() const { return m_rules.isEmpty(); }

private:
    QList<PrizeRule> m_rules;
    std::array<std::array<int, 2>, 7> m_index {}; // [red][blue] -> rule index + 1, 0 for none
};

namespace PrizeRules {

// The largest fixed prize of a play, in yuan: the game's top prize is capped at ten million,
// so a larger amount is a mistake in the table. It also bounds the sums below.
constexpr qint64 MaxAmount = 10'000'000;

struct Condition
{
    int red;
    bool blue;
};
// The red and blue hits that win a prize in 双色球: a table without one of them would let
// such a play win nothing without a word.
constexpr std::array<Condition, 10> GameConditions = {
    {{6, true}, {6, false}, {5, true}, {5, false}, {4, true}, {4, false}, {3, true}, {2, true}, {1, true}, {0, true}}};

// Reads tb_PrizeLevel of the database of kind. Either way below the answer is empty: a
// failure of the database is reported there and leaves error empty; a table with bad rows
// is refused (see PrizeTable; a value that is not a whole number, 'abc' or 3000.9, is
// refused too, and rows are counted in the table's own order) and error says why in a
// sentence for the player.
std::optional<PrizeTable> load(const QString &kind, QString *error);

// "3000 元", or "浮动" for a floating prize.
QString amountText(const PrizeRule &rule);

// What plays of this rule won in all: "6000 元", "浮动" for a floating prize that was won,
// "0 元" for a level that won nothing. Throws like product().
QString levelTotalText(const PrizeRule &rule, qint64 plays);

// a + b and a × b for sums of money and counts of plays. With amounts of at most MaxAmount a
// check of one draw stays far inside qint64 (a grid of at most 2^31 tickets × 16 blues wins
// at most 3.5e17 yuan), but a replay adds up draws without such a bound: so every sum is
// checked, and one beyond qint64 throws LotteryError instead of wrapping.
qint64 sum(qint64 a, qint64 b);
qint64 product(qint64 a, qint64 b);

} // namespace PrizeRules
