#pragma once

#include "logic/Computation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// 缩水 conditions on a ticket's six reds, each with the definition it goes by (sources
// disagree on some, such as AC and 大小), and a named set of them as the player keeps it.
namespace Conditions {

// A closed range of whole numbers, low <= value <= high.
struct Range
{
    int low = 0;
    int high = 0;
    bool contains(int value) const { return value >= low && value <= high; }
    bool operator==(const Range &) const = default;
};

// What a ticket's reds are measured by; every figure from the six numbers alone, except
// 重号, which needs the last draw.
struct Figures
{
    int sum = 0; // 和值: the six added
    int odd = 0; // 奇偶比: how many are odd
    int big = 0; // 大小比: how many are 17 to 33
    std::array<int, 3> zones {}; // 区间比: how many in 1–11, 12–22, 23–33
    int consecutivePairs = 0; // 连号: pairs n, n + 1 both held (01 02 03 is two)
    int span = 0; // 跨度: largest − smallest
    int ac = 0; // AC值: distinct positive differences of the 15 pairs, − 5
    int tails = 0; // 尾数: distinct last digits
    int primes = 0; // 质合: how many are prime (1 is not)
};

// The figures of six different reds from 1 to 33, in any order.
Figures figuresOf(const Ticket &reds);
// As a bit mask (bit n: red n), for walking every draw.
Figures figuresOf(std::uint64_t reds);
// The reds another draw shares with last (重号).
int repeatsWith(std::uint64_t reds, std::uint64_t last);

// A set of conditions (a 缩水 方案): each optional one applies when set. Ranges hold the
// values that pass.
struct ConditionSet
{
    QString name;
    std::optional<Range> sum; // within 21..183
    std::optional<Range> odd; // within 0..6
    std::optional<Range> big; // within 0..6
    std::optional<std::array<Range, 3>> zones; // each within 0..6
    bool noEmptyZone = false;
    std::optional<int> maxConsecutivePairs; // 0: no 连号 at all; within 0..5
    std::optional<Range> span; // within 5..32
    std::optional<Range> ac; // within 0..10
    std::optional<Range> repeats; // within 0..6; needs lastDraw
    std::optional<Range> tails; // within 1..6
    std::optional<Range> primes; // within 0..6
    QList<int> excluded; // 杀号: no ticket holds any of them
    QList<int> required; // 必含: every ticket holds at least one of them
    std::uint64_t lastDraw = 0; // the last stored draw's reds as a mask, for 重号; 0: none

    bool isEmpty() const;
};

// Why the set cannot be used, in a sentence for the player (a range reversed or outside its
// bounds, a number outside 1 to 33, a number both excluded and required when it is the only
// one required, 重号 without a stored draw), or the empty text.
QString problem(const ConditionSet &set);
// The conditions' definitions as the window states them, one line a condition that is set.
QStringList definitions(const ConditionSet &set);
// The definition of every condition, for the help beside the filter page.
QStringList allDefinitions();

// Whether reds pass every condition of set, which has no problem().
bool passes(const ConditionSet &set, const Ticket &reds);
bool passes(const ConditionSet &set, std::uint64_t reds, const Figures &figures);

} // namespace Conditions
