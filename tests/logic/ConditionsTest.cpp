/*
 * Checks the conditions a ticket can be filtered by, from the figures they are based on to their
 * text form. Conditions::figuresOf reduces six reds to figures, Conditions::passes holds a ticket
 * against a ConditionSet, and Conditions::problem says in words why a set makes no sense.
 * ConditionText writes a set as lines of name and value and reads them back, naming the line at
 * fault. The tests follow that path, with expected values worked out by hand.
 */
#include "logic/Conditions.h"
#include "logic/ConditionText.h"

#include <gtest/gtest.h>

namespace {

using Conditions::Range;

// Each figure by its stated definition, on tickets worked out by hand.
TEST(ConditionsTest, EveryFigureFollowsItsDefinition)
{
    struct Case
    {
        const char *name;
        Ticket reds;
        // The values stand in the order of the checks below: sum, odd, big, the three zones,
        // consecutive pairs, span, AC, tails, primes. AC is the number of distinct differences
        // less five: seven differences for 1 11 12 22 23 33 give 2. The zones are 1–11, 12–22 and
        // 23–33.
        Conditions::Figures figures;
    };
    const Case cases[] = {
        // differences 1..5 only: AC 0; a run of six: five pairs, span 5; 2 3 5 prime
        {"a run from 01", {1, 2, 3, 4, 5, 6}, {21, 3, 0, {6, 0, 0}, 5, 5, 0, 6, 3}},
        {"the largest", {28, 29, 30, 31, 32, 33}, {183, 3, 6, {0, 0, 6}, 5, 5, 0, 6, 2}},
        // 01 is odd, not prime; 11 22 33 share their last digits with 01 02 03; differences
        // 1 10 11 12 21 22 32: AC 2
        {"one in each zone's ends", {1, 11, 12, 22, 23, 33}, {102, 4, 3, {2, 2, 2}, 2, 32, 2, 3, 2}},
        {"any order", {33, 23, 22, 12, 11, 1}, {102, 4, 3, {2, 2, 2}, 2, 32, 2, 3, 2}},
        // differences 3 6 9 12 15 of a step of three: AC 0; tails 2 5 8 1 4 7; 2 5 11 17 prime
        {"a step of three", {2, 5, 8, 11, 14, 17}, {57, 3, 1, {4, 2, 0}, 0, 15, 0, 6, 4}},
        // 16 and 17 on either side of 大: 17 is big; twelve distinct differences: AC 7
        {"16 and 17", {3, 9, 16, 17, 25, 30}, {100, 4, 3, {2, 2, 2}, 1, 27, 7, 6, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Conditions::Figures f = Conditions::figuresOf(c.reds);
        EXPECT_EQ(f.sum, c.figures.sum);
        EXPECT_EQ(f.odd, c.figures.odd);
        EXPECT_EQ(f.big, c.figures.big);
        EXPECT_EQ(f.zones, c.figures.zones);
        EXPECT_EQ(f.consecutivePairs, c.figures.consecutivePairs);
        EXPECT_EQ(f.span, c.figures.span);
        EXPECT_EQ(f.ac, c.figures.ac);
        EXPECT_EQ(f.tails, c.figures.tails);
        EXPECT_EQ(f.primes, c.figures.primes);
    }
    // In these masks bit n is red n: the first holds 1 to 6, the second 1, 2 and 9, so two reds
    // are shared.
    EXPECT_EQ(Conditions::repeatsWith(0b1111110, 0b1000000110), 2);
}

TEST(ConditionsTest, ATicketPassesOnlyEveryConditionSet)
{
    const Ticket ticket = {3, 9, 16, 17, 25, 30}; // sum 100, 4 odd, 3 big, 1 pair, span 27
    using Set = Conditions::ConditionSet;
    struct Case
    {
        const char *name;
        Set set;
        bool passes;
    };
    // Starts from an empty set, which lets every ticket pass, and applies the change, so a case's
    // result rests on the conditions it names alone.
    const auto with = [](auto change) {
        Set s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"no condition", Set {}, true},
        {"sum 70–130", with([](Set &s) {
             s.sum = Range {70, 130};
         }),
            true},
        {"sum 101–130", with([](Set &s) {
             s.sum = Range {101, 130};
         }),
            false},
        {"2–3 odd", with([](Set &s) {
             s.odd = Range {2, 3};
         }),
            false},
        {"no 连号", with([](Set &s) { s.maxConsecutivePairs = 0; }), false},
        {"at most one 连号", with([](Set &s) { s.maxConsecutivePairs = 1; }), true},
        {"no empty zone", with([](Set &s) { s.noEmptyZone = true; }), true},
        {"zones 3 2 1", with([](Set &s) {
             // The ticket has two reds in each zone, so 3-2-1 fails on the first zone and on the
             // last.
             s.zones = std::array<Range, 3> {{{3, 3}, {2, 2}, {1, 1}}};
         }),
            false},
        {"杀号 16", with([](Set &s) { s.excluded = {16}; }), false},
        {"必含 01 or 30", with([](Set &s) {
             // One of the required reds is enough: the ticket has 30 but not 01 and passes. With
             // 01 and 02, neither of which it holds, it fails.
             s.required = {1, 30};
         }),
            true},
        {"必含 01 or 02", with([](Set &s) {
             s.required = {1, 2};
         }),
            false},
        {"2 repeats with the last draw", with([](Set &s) {
             s.repeats = Range {2, 6};
             // The last draw is a mask, here of 3, 30 and 1. The ticket shares 3 and 30 with it,
             // which just meets the lower end of 2.
             s.lastDraw = (1ULL << 3) | (1ULL << 30) | (1ULL << 1);
         }),
            true},
        {"primes 0–1", with([](Set &s) {
             s.primes = Range {0, 1};
         }),
            false}, // 3 17
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure that the set itself is valid, so that a refusal below comes from the ticket
        // and not from a senseless condition.
        ASSERT_TRUE(Conditions::problem(c.set).isEmpty()) << qPrintable(Conditions::problem(c.set));
        EXPECT_EQ(Conditions::passes(c.set, ticket), c.passes);
    }
}

// Each refusal is compared word for word, since the message carries the offending values.
TEST(ConditionsTest, BadConditionsAreRefusedWithAReason)
{
    using Set = Conditions::ConditionSet;
    const auto with = [](auto change) {
        Set s;
        change(s);
        return s;
    };
    struct Case
    {
        const char *name;
        Set set;
        QString problem;
    };
    const Case cases[] = {
        {"a reversed range", with([](Set &s) {
             s.sum = Range {130, 70};
         }),
            QStringLiteral("和值的范围 130–70 颠倒了：下限不能大于上限")},
        {"out of bounds", with([](Set &s) {
             // Six numbers have at most 15 distinct differences, and less five that makes 10 the
             // highest AC value.
             s.ac = Range {0, 11};
         }),
            QStringLiteral("AC值的范围 0–11 超出了 0–10")},
        {"zones that cannot make six", with([](Set &s) {
             // At most one red from each zone makes three, so no ticket of six can exist.
             s.zones = std::array<Range, 3> {{{0, 1}, {0, 1}, {0, 1}}};
         }),
            QStringLiteral("区间比的三个范围凑不成 6 个红球：下限之和 0，上限之和 3")},
        {"every required one excluded", with([](Set &s) {
             // A ticket needs at least one required red; when all of those are excluded none can
             // pass. Having other reds excluded as well makes no difference.
             s.required = {5};
             s.excluded = {5, 6};
         }),
            QStringLiteral("必含的号码都被杀掉了：没有一注能通过")},
        {"a number outside the game", with([](Set &s) { s.excluded = {34}; }),
            QStringLiteral("号码 34 不在 1 到 33 之中")},
        {"重号 without a draw", with([](Set &s) {
             // Repeats are counted against the last draw, and this set is given none, so even a
             // valid range is refused.
             s.repeats = Range {0, 1};
         }),
            QStringLiteral("重号要和上一期比较，但还没有开奖记录")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Conditions::problem(c.set), c.problem);
    }
}

// Lines come in a fixed order, not the order of assignment, and a condition that is not set, such
// as odd here, has no line.
TEST(ConditionsTest, ASetIsKeptAsTextAndReadBackWhole)
{
    Conditions::ConditionSet set;
    set.sum = Range {70, 130};
    set.zones = std::array<Range, 3> {{{1, 3}, {0, 2}, {1, 4}}};
    set.noEmptyZone = true;
    // Zero is a real condition, no consecutive pair at all, and must be written as such, not taken
    // for "not set".
    set.maxConsecutivePairs = 0;
    set.primes = Range {1, 3};
    set.excluded = {2, 17};
    set.required = {33};
    const QString text = ConditionText::write(set);
    EXPECT_EQ(text,
        QStringLiteral(
            "sum=70-130\nprimes=1-3\nzones=1-3,0-2,1-4\nnoEmptyZone=1\nconsecutive=0\nexcluded=02 17\nrequired=33"));
    QString error;
    const std::optional<Conditions::ConditionSet> back = ConditionText::read(text, &error);
    ASSERT_TRUE(back) << qPrintable(error);
    // Writing the set just read must give the same text, which covers all its written conditions
    // at once.
    EXPECT_EQ(ConditionText::write(*back), text);
    EXPECT_EQ(back->zones, set.zones);
    EXPECT_EQ(back->excluded, set.excluded);

    struct Case
    {
        const char *text;
        QString error;
    };
    const Case bad[] = {
        {"sum=70", QStringLiteral("第 1 行：sum 的值“70”不是“下限-上限”")},
        {"odd=2-4\nodd=1-3", QStringLiteral("第 2 行：条件 odd 出现了两次")},
        {"colour=red", QStringLiteral("第 1 行：不认识的条件 colour")},
        {"zones=1-3,1-3", QStringLiteral("第 1 行：zones 要有三个范围")},
        {"excluded=2 x", QStringLiteral("第 1 行：excluded 的值“2 x”不是两位数的号码")},
        {"just words", QStringLiteral("第 1 行：不是“名称=值”的形式")},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.text);
        QString why;
        EXPECT_FALSE(ConditionText::read(QString::fromUtf8(c.text), &why));
        EXPECT_EQ(why, c.error);
    }
}

} // namespace
