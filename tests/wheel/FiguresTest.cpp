/*
 * Holds the checker, the generator and the shared rule for 选, 中 and 保 to the same limits and the
 * same wording. Each table row gives figures with the problem expected for them, and the loop puts
 * them through wheel::figuresProblem, wheel::check and the generator's own parameter check. If one
 * of them drifts from the others, the row on that limit fails.
 */
#include "wheel/Figures.h"
#include "wheel/Checker.h"
#include "wheel/Generator.h"

#include <gtest/gtest.h>

namespace {

using wheel::FiguresProblem;

// The limits of 选/中/保, as the checker, the generator and the rule itself see them.
TEST(Figures, OneRuleForTheCheckerAndTheGenerator)
{
    struct Case
    {
        const char *name;
        int v, m, t;
        FiguresProblem problem;
        const char *english; // what the checker and the tools say
    };
    // When several figures are wrong the first in the order 选, 中, 保 is named: -3, -2, -1 is
    // reported for 选, and 中 0 with 保 0 for 中.
    const Case table[] = {
        {"选 5", 5, 4, 3, FiguresProblem::XuanOutOfRange, "选 must be from 6 to 33, not 5"},
        {"选 6", 6, 6, 6, FiguresProblem::None, ""},
        {"选 33", 33, 6, 1, FiguresProblem::None, ""},
        {"选 34", 34, 6, 5, FiguresProblem::XuanOutOfRange, "选 must be from 6 to 33, not 34"},
        {"选 0", 0, 6, 5, FiguresProblem::XuanOutOfRange, "选 must be from 6 to 33, not 0"},
        {"negative figures", -3, -2, -1, FiguresProblem::XuanOutOfRange, "选 must be from 6 to 33, not -3"},
        {"中 0", 10, 0, 0, FiguresProblem::ZhongOutOfRange, "中 must be from 1 to 6, not 0"},
        {"中 1", 10, 1, 1, FiguresProblem::None, ""},
        {"中 6", 6, 6, 1, FiguresProblem::None, ""},
        {"中 7", 10, 7, 5, FiguresProblem::ZhongOutOfRange, "中 must be from 1 to 6, not 7"},
        // 中 above 选 means one of them is out of its range: 中 <= 6 <= 选
        {"中 above 选, 中 too large", 7, 8, 5, FiguresProblem::ZhongOutOfRange, "中 must be from 1 to 6, not 8"},
        {"中 above 选, 选 too small", 5, 6, 5, FiguresProblem::XuanOutOfRange, "选 must be from 6 to 33, not 5"},
        {"保 0", 10, 6, 0, FiguresProblem::BaoBelowOne, "保 must be at least 1, not 0"},
        {"保 1", 10, 6, 1, FiguresProblem::None, ""},
        {"保 equal to 中", 10, 4, 4, FiguresProblem::None, ""},
        {"保 above 中", 10, 4, 5, FiguresProblem::BaoAboveZhong, "保 (5) cannot exceed 中 (4)"},
        {"保 7", 10, 6, 7, FiguresProblem::BaoAboveZhong, "保 (7) cannot exceed 中 (6)"},
    };
    // One ticket does not keep most of these guarantees, but the loop compares only the error
    // text, which stays empty for good figures even when draws are missed.
    const std::vector<std::array<int, 6>> oneRow = {{1, 2, 3, 4, 5, 6}};
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wheel::figuresProblem(c.v, c.m, c.t), c.problem);
        EXPECT_EQ(wheel::describeFiguresProblem(c.problem, c.v, c.m, c.t), c.english);

        // the checker: the figures first, then at least one row
        EXPECT_EQ(wheel::formulaProblem(c.v, c.m, c.t, 1), c.problem);
        EXPECT_EQ(wheel::check(c.v, c.m, c.t, oneRow).error, c.english);
        // Bad figures take precedence over missing rows: 选 5 without rows is still reported for 选,
        // and NoRows appears only when the figures are good.
        const FiguresProblem empty = c.problem == FiguresProblem::None ? FiguresProblem::NoRows : c.problem;
        EXPECT_EQ(wheel::formulaProblem(c.v, c.m, c.t, 0), empty);
        EXPECT_EQ(wheel::check(c.v, c.m, c.t, {}).error, wheel::describeFiguresProblem(empty, c.v, c.m, c.t));

        // the generator takes the same figures
        EXPECT_EQ(wheel::generateParameterError(c.v, c.m, c.t), c.english);
        // A bound of 0 stands for refused figures, so accepted ones must give a bound other than
        // 0.
        EXPECT_EQ(wheel::ticketLowerBound(c.v, c.m, c.t) == 0, c.problem != FiguresProblem::None);
        // The generator is run for refused figures only, where it should return the error; good
        // figures would start a search of up to a second per row.
        if (c.problem != FiguresProblem::None) {
            wheel::GenerateRequest request;
            request.xuan = c.v;
            request.zhong = c.m;
            request.bao = c.t;
            request.seconds = 1;
            EXPECT_EQ(wheel::generate(request).error, c.english);
        }
    }
    // The text for NoRows mentions no figures, so the ones passed here do not show in it.
    EXPECT_EQ(wheel::describeFiguresProblem(FiguresProblem::NoRows, 10, 6, 5), "the formula has no rows");
}

} // namespace
