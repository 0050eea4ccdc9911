#include "logic/FilterCost.h"

#include <gtest/gtest.h>

namespace {

const QList<int> Seven = {2, 5, 9, 14, 20, 27, 31};

// The seven sixes of the seven chosen reds, each leaving one out, in the order of the one
// left out.
QList<Ticket> sevenSixes()
{
    QList<Ticket> tickets;
    for (int skip = 0; skip < 7; ++skip) {
        Ticket t {};
        std::size_t k = 0;
        for (int i = 0; i < 7; ++i)
            if (i != skip)
                t[k++] = Seven.at(i);
        tickets << t;
    }
    return tickets;
}

// Counted by hand: a six of the seven is held in six only by the ticket equal to it, in
// five by every ticket.
TEST(FilterCostTest, TheGuaranteeShareIsCountedOverEverySet)
{
    const QList<Ticket> all = sevenSixes();
    const QList<Ticket> five = all.mid(2); // without the tickets leaving out 02 and 05
    struct Case
    {
        const char *name;
        QList<Ticket> tickets;
        int zhong, bao;
        std::uint64_t sets, held;
    };
    const Case cases[] = {
        {"all seven, 中6保6", all, 6, 6, 7, 7},
        {"five kept, 中6保6", five, 6, 6, 7, 5},
        {"five kept, 中6保5", five, 6, 5, 7, 7},
        {"one kept, 中5保5: the 21 fives, 6 inside it", all.mid(0, 1), 5, 5, 21, 6},
        {"none kept", {}, 6, 5, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FilterCost::GuaranteeShare s = FilterCost::guaranteeShare(Seven, {}, c.zhong, c.bao, c.tickets, 10);
        EXPECT_EQ(s.sets, c.sets);
        EXPECT_EQ(s.held, c.held);
        EXPECT_EQ(s.lost.size(), std::min<qsizetype>(10, qsizetype(c.sets - c.held))); // up to the limit
    }
    // The sets lost are named: the two sixes whose own tickets were removed.
    const FilterCost::GuaranteeShare lost = FilterCost::guaranteeShare(Seven, {}, 6, 6, five, 10);
    EXPECT_EQ(lost.lost, (QList<QList<int>> {{2, 9, 14, 20, 27, 31}, {5, 9, 14, 20, 27, 31}}));
    // With a banker only the sets holding it count: the six sixes with 02.
    EXPECT_EQ(FilterCost::guaranteeShare(Seven, {2}, 6, 6, all, 0).sets, 6u);
}

TEST(FilterCostTest, TheShareOfAllDrawsExcludedIsCountedOverEveryDraw)
{
    Conditions::ConditionSet none;
    EXPECT_EQ(FilterCost::drawShare(none).draws, 1107568u);
    EXPECT_EQ(FilterCost::drawShare(none).passing, 1107568u);
    Conditions::ConditionSet lowest;
    lowest.sum = Conditions::Range {21, 21}; // only 01 02 03 04 05 06
    EXPECT_EQ(FilterCost::drawShare(lowest).passing, 1u);
    Conditions::ConditionSet noOdd;
    noOdd.odd = Conditions::Range {0, 0}; // every six of the 16 even reds
    EXPECT_EQ(FilterCost::drawShare(noOdd).passing, 8008u);

    Conditions::ConditionSet filter;
    filter.excluded = {2};
    const FilterCost::Filtered f = FilterCost::filter(sevenSixes(), filter);
    EXPECT_EQ(f.kept, sevenSixes().mid(0, 1)); // only the ticket leaving 02 out
    EXPECT_EQ(f.removed, 6);
}

} // namespace
