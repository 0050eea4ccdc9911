/*
 * Measures a ticket's six reds and tests the figures against the conditions a player has set. Reds
 * travel as a 64-bit mask with bit n for red n, so most figures are a count of the bits shared
 * with a constant mask. A set goes through problem() first, and passes() relies on its having
 * found nothing. passes() then compares the figures from figuresOf() with each condition that is
 * set. The definition lists put the same conditions into words for the player, and nothing is kept
 * between calls.
 */
#include "logic/Conditions.h"

#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace Conditions {

namespace {

// Bit n set for the primes up to 33; 1 is not prime.
constexpr std::uint64_t PrimeMask = (1ULL << 2) | (1ULL << 3) | (1ULL << 5) | (1ULL << 7) | (1ULL << 11) | (1ULL << 13)
    | (1ULL << 17) | (1ULL << 19) | (1ULL << 23) | (1ULL << 29) | (1ULL << 31);
// Each hex A sets the odd bits of its four, so the constant holds 1 to 35; cutting it to the low
// 34 bits drops 35 and leaves 33 as the highest.
constexpr std::uint64_t OddMask = 0xAAAAAAAAAULL & ((1ULL << 34) - 1); // 1, 3, .., 33
constexpr std::uint64_t BigMask = ((1ULL << 34) - 1) & ~((1ULL << 17) - 1); // 17 .. 33
// Bits first to last, both included: zoneMask(1, 11) is 0xFFF without bit 0, which is 0xFFE. last
// has to stay below 63 for the shift to be defined.
constexpr std::uint64_t zoneMask(int first, int last)
{
    return ((1ULL << (last + 1)) - 1) & ~((1ULL << first) - 1);
}
constexpr std::array<std::uint64_t, 3> ZoneMasks = {zoneMask(1, 11), zoneMask(12, 22), zoneMask(23, 33)};

// Numbers outside 1 to 33 are dropped, which also keeps the shift in range, and repeated ones
// merge into one bit. Counting the bits therefore gives the different valid numbers, not the
// length of the list.
std::uint64_t maskOf(const QList<int> &numbers)
{
    std::uint64_t mask = 0;
    for (int n : numbers)
        if (n >= 1 && n <= game::MaxRed)
            mask |= std::uint64_t {1} << n;
    return mask;
}

// The UTF-8 label shown to the player, and the lowest and highest values a range may reach.
struct Bounds
{
    const char *name;
    int low, high;
};

// A range that is not set has no problem. Reversal is tested before the bounds, so 200–10 for a
// sum is reported as reversed and not as out of bounds.
QString rangeProblem(const std::optional<Range> &range, const Bounds &b)
{
    if (!range)
        return QString();
    if (range->low > range->high)
        return QStringLiteral("%1的范围 %2–%3 颠倒了：下限不能大于上限")
            .arg(QString::fromUtf8(b.name))
            .arg(range->low)
            .arg(range->high);
    if (range->low < b.low || range->high > b.high)
        return QStringLiteral("%1的范围 %2–%3 超出了 %4–%5")
            .arg(QString::fromUtf8(b.name))
            .arg(range->low)
            .arg(range->high)
            .arg(b.low)
            .arg(b.high);
    return QString();
}

QString rangeText(const Range &r)
{
    return r.low == r.high ? QString::number(r.low) : QStringLiteral("%1–%2").arg(r.low).arg(r.high);
}

} // namespace

Figures figuresOf(const Ticket &reds)
{
    std::uint64_t mask = 0;
    for (int n : reds)
        if (n >= 1 && n <= game::MaxRed)
            mask |= std::uint64_t {1} << n;
    return figuresOf(mask);
}

Figures figuresOf(std::uint64_t reds)
{
    Figures f;
    int numbers[game::TicketSize] = {};
    int count = 0;
    // Clearing the lowest set bit each time yields the numbers in ascending order without a sort.
    // The span and the differences below depend on that order.
    for (std::uint64_t rest = reds; rest != 0 && count < game::TicketSize; rest &= rest - 1)
        numbers[count++] = std::countr_zero(rest);
    for (int i = 0; i < count; ++i)
        f.sum += numbers[i];
    f.odd = std::popcount(reds & OddMask);
    f.big = std::popcount(reds & BigMask);
    for (std::size_t z = 0; z < ZoneMasks.size(); ++z)
        f.zones[z] = std::popcount(reds & ZoneMasks[z]);
    // Bit n survives when n and n + 1 are both held: 1, 2, 3 leaves bits 1 and 2, so two pairs.
    f.consecutivePairs = std::popcount(reds & (reds >> 1));
    f.span = count > 0 ? numbers[count - 1] - numbers[0] : 0;
    // Bit d stands for a difference of d, so equal differences count once. The ascending order
    // keeps every shift positive.
    std::uint64_t differences = 0;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            differences |= std::uint64_t {1} << (numbers[j] - numbers[i]);
    // For six reds this takes off 5. 1 to 6 has only the differences 1 to 5, giving 0; fifteen
    // different ones give 10.
    f.ac = std::popcount(differences) - (count - 1);
    unsigned digits = 0;
    // One bit for each last digit: 3, 13 and 23 share bit 3 and count as one.
    for (int i = 0; i < count; ++i)
        digits |= 1U << (numbers[i] % 10);
    f.tails = std::popcount(digits);
    f.primes = std::popcount(reds & PrimeMask);
    return f;
}

int repeatsWith(std::uint64_t reds, std::uint64_t last)
{
    return std::popcount(reds & last);
}

// The name and lastDraw are left out, since neither restricts a ticket by itself. A range as wide
// as its bounds still counts as a condition.
bool ConditionSet::isEmpty() const
{
    return !sum && !odd && !big && !zones && !noEmptyZone && !maxConsecutivePairs && !span && !ac && !repeats && !tails
        && !primes && excluded.isEmpty() && required.isEmpty();
}

// Stops at the first problem found, so the order of the checks decides which sentence the player
// sees.
QString problem(const ConditionSet &set)
{
    // The bounds are what six different reds can reach: 1 to 6 add up to 21 and 28 to 33 to 183,
    // and the span runs from 5 (six in a row) to 32 (1 and 33).
    const struct
    {
        const std::optional<Range> &range;
        Bounds bounds;
    } ranges[] = {
        {set.sum, {"和值", 21, 183}},
        {set.odd, {"奇数个数", 0, 6}},
        {set.big, {"大号个数", 0, 6}},
        {set.span, {"跨度", 5, 32}},
        {set.ac, {"AC值", 0, 10}},
        {set.repeats, {"重号个数", 0, 6}},
        {set.tails, {"尾数个数", 1, 6}},
        {set.primes, {"质数个数", 0, 6}},
    };
    for (const auto &r : ranges)
        if (QString p = rangeProblem(r.range, r.bounds); !p.isEmpty())
            return p;
    if (set.zones) {
        const char *names[] = {"一区个数", "二区个数", "三区个数"};
        int lowSum = 0;
        int highSum = 0;
        for (std::size_t z = 0; z < 3; ++z) {
            if (QString p = rangeProblem((*set.zones)[z], {names[z], 0, 6}); !p.isEmpty())
                return p;
            lowSum += (*set.zones)[z].low;
            highSum += (*set.zones)[z].high;
        }
        // The three zone counts of a ticket add up to six. Lows of 3, 3 and 1 already need seven
        // reds, and highs of 2, 2 and 1 allow only five, so no ticket could pass either.
        if (lowSum > game::TicketSize || highSum < game::TicketSize)
            return QStringLiteral("区间比的三个范围凑不成 6 个红球：下限之和 %1，上限之和 %2").arg(lowSum).arg(highSum);
    }
    if (set.maxConsecutivePairs && (*set.maxConsecutivePairs < 0 || *set.maxConsecutivePairs > 5))
        return QStringLiteral("连号对数最多是 5");
    // Has to come before the mask checks below, because maskOf() silently drops numbers outside
    // the range.
    for (const QList<int> *numbers : {&set.excluded, &set.required})
        for (int n : *numbers)
            if (n < 1 || n > game::MaxRed)
                return QStringLiteral("号码 %1 不在 1 到 33 之中").arg(n);
    // A ticket needs only one of the required numbers, so the set fails only when all of them are
    // excluded: required 5 and 8 with 5 excluded can still be met by 8.
    if (!set.required.isEmpty() && (maskOf(set.required) & ~maskOf(set.excluded)) == 0)
        return QStringLiteral("必含的号码都被杀掉了：没有一注能通过");
    // Up to 27 different numbers may be excluded, which leaves exactly six reds.
    if (std::popcount(maskOf(set.excluded)) > game::MaxRed - game::TicketSize)
        return QStringLiteral("杀号太多：剩下的红球不够 6 个");
    // With an empty mask every ticket would show no repeats, and a range starting at 0 would let
    // them all through.
    if (set.repeats && set.lastDraw == 0)
        return QStringLiteral("重号要和上一期比较，但还没有开奖记录");
    return QString();
}

// The zone limits, the start of the big numbers and the primes are written out here and partly
// again in definitions(), apart from the masks. A change to a mask has to be made in the texts
// too.
QStringList allDefinitions()
{
    return {
        QStringLiteral("和值：6 个红球相加"),
        QStringLiteral("奇偶比：奇数的个数"),
        QStringLiteral("大小比：17–33 的个数（大号）"),
        QStringLiteral("区间比：一区 1–11、二区 12–22、三区 23–33 各有几个"),
        QStringLiteral("连号：相邻号码的对数，01 02 03 算 2 对"),
        QStringLiteral("跨度：最大号减最小号"),
        QStringLiteral("AC值：15 对号码的不同正差值个数减 5，范围 0–10"),
        QStringLiteral("重号：与上一期开奖号码相同的个数"),
        QStringLiteral("尾数：不同个位数字的个数"),
        QStringLiteral("质合：质数的个数（2 3 5 7 11 13 17 19 23 29 31，1 不算质数）"),
        QStringLiteral("杀号：每注都不含这些号码"),
        QStringLiteral("必含：每注至少含其中一个"),
    };
}

QStringList definitions(const ConditionSet &set)
{
    QStringList lines;
    const struct
    {
        const std::optional<Range> &range;
        const char *text;
    } ranges[] = {
        {set.sum, "和值（6 个红球相加）在 %1"},
        {set.odd, "奇数 %1 个"},
        {set.big, "大号（17–33）%1 个"},
        {set.span, "跨度（最大号减最小号）在 %1"},
        {set.ac, "AC值（不同正差值个数减 5）在 %1"},
        {set.repeats, "与上一期重号 %1 个"},
        {set.tails, "不同尾数 %1 个"},
        {set.primes, "质数（1 不算）%1 个"},
    };
    for (const auto &r : ranges)
        if (r.range)
            lines << QString::fromUtf8(r.text).arg(rangeText(*r.range));
    if (set.zones)
        lines << QStringLiteral("一区（1–11）%1 个，二区（12–22）%2 个，三区（23–33）%3 个")
                     .arg(rangeText((*set.zones)[0]), rangeText((*set.zones)[1]), rangeText((*set.zones)[2]));
    if (set.noEmptyZone)
        lines << QStringLiteral("三个区（1–11、12–22、23–33）都有号码");
    if (set.maxConsecutivePairs)
        lines << (*set.maxConsecutivePairs == 0
                ? QStringLiteral("没有连号（相邻号码）")
                : QStringLiteral("连号（相邻号码的对数）至多 %1 对").arg(*set.maxConsecutivePairs));
    if (!set.excluded.isEmpty())
        lines << QStringLiteral("杀号：不含 %1").arg(NumberText::listed(set.excluded));
    if (!set.required.isEmpty())
        lines << QStringLiteral("必含：至少含 %1 中的一个").arg(NumberText::listed(set.required));
    return lines;
}

bool passes(const ConditionSet &set, const Ticket &reds)
{
    std::uint64_t mask = 0;
    for (int n : reds)
        if (n >= 1 && n <= game::MaxRed)
            mask |= std::uint64_t {1} << n;
    return passes(set, mask, figuresOf(mask));
}

// f must be figuresOf() of the same reds: the mask itself serves only for repeats, excluded and
// required. Conditions that are not set are skipped, so an empty set passes everything.
bool passes(const ConditionSet &set, std::uint64_t reds, const Figures &f)
{
    if (set.sum && !set.sum->contains(f.sum))
        return false;
    if (set.odd && !set.odd->contains(f.odd))
        return false;
    if (set.big && !set.big->contains(f.big))
        return false;
    if (set.zones)
        for (std::size_t z = 0; z < 3; ++z)
            if (!(*set.zones)[z].contains(f.zones[z]))
                return false;
    if (set.noEmptyZone && std::find(f.zones.begin(), f.zones.end(), 0) != f.zones.end())
        return false;
    if (set.maxConsecutivePairs && f.consecutivePairs > *set.maxConsecutivePairs)
        return false;
    if (set.span && !set.span->contains(f.span))
        return false;
    if (set.ac && !set.ac->contains(f.ac))
        return false;
    if (set.repeats && !set.repeats->contains(repeatsWith(reds, set.lastDraw)))
        return false;
    if (set.tails && !set.tails->contains(f.tails))
        return false;
    if (set.primes && !set.primes->contains(f.primes))
        return false;
    if (!set.excluded.isEmpty() && (reds & maskOf(set.excluded)) != 0)
        return false;
    // The test for an empty list is essential: its mask is 0, which shares nothing with any ticket
    // and would fail them all.
    if (!set.required.isEmpty() && (reds & maskOf(set.required)) == 0)
        return false;
    return true;
}

} // namespace Conditions
