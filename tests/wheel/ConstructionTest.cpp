/*
 * Joins small formulas into larger ones with wheel::joinParts and has wheel::check confirm the
 * guarantee the result claims. One table drives both outcomes: an accepted join must carry the
 * expected title and pass the checker, a refused one must give an error text and no rows. The last
 * test adds a further ticket by hand to show why the number of parts is limited.
 */
#include "wheel/Construction.h"
#include "wheel/Checker.h"

#include <gtest/gtest.h>

namespace {

// 选6 中m保t: the one ticket of all six numbers.
wheel::Design whole6(int t, int m = 0)
{
    // With m left at 0 the formula is 中t保t: whole6(3) is 选6 中3保3, whole6(3, 4) is 选6 中4保3.
    return {"", 6, m ? m : t, t, {{1, 2, 3, 4, 5, 6}}};
}

// 选7 中3保3 with the seven tickets leaving out one number each.
wheel::Design leaveOneOut7()
{
    wheel::Design d {"", 7, 3, 3, {}};
    for (int skip = 1; skip <= 7; ++skip) {
        std::array<int, 6> row {};
        int n = 0;
        for (int x = 1; x <= 7; ++x)
            if (x != skip)
                row[static_cast<std::size_t>(n++)] = x;
        d.rows.push_back(row);
    }
    return d;
}

TEST(Construction, JoinedPartsKeepTheGuaranteeTheRuleGives)
{
    struct Case
    {
        const char *name;
        std::vector<wheel::Design> parts;
        int m, t;
        const char *title; // empty: refused
        const char *errorPart = "";
    };
    const std::vector<Case> cases = {
        {"two parts 中5保3", {leaveOneOut7(), whole6(3)}, 5, 3, "选13 中5保3 8注"},
        {"three parts 中5保2", {whole6(2), whole6(2), whole6(2), whole6(2)}, 5, 2, "选24 中5保2 4注"},
        {"too many parts", {leaveOneOut7(), whole6(3), whole6(3)}, 5, 3, "", "from 2 to 2 parts"},
        {"one part", {leaveOneOut7()}, 5, 3, "", "not 1"},
        {"no split for 中6保4", {whole6(4), whole6(4)}, 6, 4, "", "cannot be joined"},
        {"中6保3 from 中3保3 and 中4保3", {leaveOneOut7(), whole6(3, 4)}, 6, 3, "选13 中6保3 8注"},
        {"two parts 中4保3 for 中6保3", {whole6(3, 4), whole6(3, 4)}, 6, 3, "", "add up to 6, not below 6"},
        {"part of other figures", {leaveOneOut7(), whole6(4)}, 5, 3, "", "must be a formula 中k保3 (k from 3 to 4)"},
        {"part 中m保t itself", {leaveOneOut7(), whole6(3, 5)}, 5, 3, "", "must be a formula 中k保3"},
        {"more than 33 numbers", {whole6(2), whole6(2), whole6(2), whole6(2), {"", 12, 2, 2, {{1, 2, 3, 4, 5, 6}}}}, 6,
            2, "", "more than 33"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const wheel::Design d = wheel::joinParts(c.parts, c.m, c.t, error);
        // An empty title marks a refusal. Those cases carry a non-empty errorPart, so a refusal
        // without an error text fails the find too.
        if (!*c.title) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_TRUE(d.rows.empty());
            continue;
        }
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(d.title, c.title);
        EXPECT_TRUE(wheel::check(d).ok()) << wheel::check(d).summary();
    }
}

// The rule is tight: a third part breaks 中5保3, as 2 + 2 + 1 drawn numbers show.
TEST(Construction, AThirdPartWouldBreakTheGuarantee)
{
    std::string error;
    wheel::Design three = wheel::joinParts({whole6(3), whole6(3)}, 5, 3, error);
    ASSERT_TRUE(error.empty()) << error;
    three.rows.push_back({13, 14, 15, 16, 17, 18});
    // 选 must grow with the row, or 13 to 18 would lie outside the numbers and the check would fail
    // for that instead of for a missed draw such as 1 2 7 8 13.
    three.xuan = 18;
    EXPECT_FALSE(wheel::check(three).ok());
}

} // namespace
