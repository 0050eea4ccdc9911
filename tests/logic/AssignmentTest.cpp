#include "logic/Assignment.h"
#include "logic/FilterCost.h"
#include "wheel/FormulaSource.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// The shipped formula of these figures, as the database would give it.
std::optional<Formula> shipped(int xuan, int zhong, int bao)
{
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/formulas.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const wheel::Design &d : wheel::parseFormulaSource(text.str()).designs)
        if (d.xuan == xuan && d.zhong == zhong && d.bao == bao)
            return Formula::fromDesign(d);
    return std::nullopt;
}

// 和值 70–130, 2–4 odd, 2–4 of 17–33, no empty zone.
Conditions::ConditionSet common()
{
    Conditions::ConditionSet set;
    set.sum = Conditions::Range {70, 130};
    set.odd = Conditions::Range {2, 4};
    set.big = Conditions::Range {2, 4};
    set.noEmptyZone = true;
    return set;
}

// A relabelled wheel keeps its whole guarantee, checked over every five of the twelve,
// and passes at least as many tickets as the plain one; the same seed repeats the search.
TEST(AssignmentTest, ARelabelledWheelKeepsItsGuaranteeAndPassesMore)
{
    const std::optional<Formula> formula = shipped(12, 5, 4);
    ASSERT_TRUE(formula);
    const QList<QList<int>> picks = {
        {1, 4, 7, 9, 12, 15, 18, 21, 24, 27, 30, 33},
        {2, 3, 5, 8, 13, 14, 19, 20, 22, 26, 29, 31},
        {6, 10, 11, 16, 17, 23, 25, 28, 29, 30, 32, 33},
    };
    for (const QList<int> &chosen : picks) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(chosen.cbegin(), chosen.cend())));
        Assignment::Request request {&*formula, chosen, common(), 0, 4000, 7, nullptr};
        const Assignment::Result r = Assignment::search(request);
        ASSERT_EQ(r.tickets.size(), formula->rows.size());
        QList<int> order = r.order;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, chosen);
        EXPECT_GE(r.passingAfter, r.passingBefore);
        EXPECT_EQ(FilterCost::filter(r.tickets, common()).kept.size(), r.passingAfter);
        const FilterCost::GuaranteeShare share = FilterCost::guaranteeShare(chosen, {}, 5, 4, r.tickets);
        EXPECT_EQ(share.held, share.sets);
        EXPECT_EQ(Assignment::search(request).order, r.order);
    }
}

TEST(AssignmentTest, RedsThatDoNotFitTheFormulaAreRefused)
{
    const std::optional<Formula> formula = shipped(12, 5, 4);
    ASSERT_TRUE(formula);
    Assignment::Request request {&*formula, {1, 2, 3}, common(), 0, 10, 1, nullptr};
    EXPECT_TRUE(Assignment::search(request).order.isEmpty());
    request.formula = nullptr;
    EXPECT_TRUE(Assignment::search(request).order.isEmpty());
}

} // namespace
