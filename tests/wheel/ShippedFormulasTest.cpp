// Every formula shipped in wheel/formulas.txt must keep the guarantee its title states.
#include "wheel/Checker.h"
#include "wheel/FormulaSource.h"
#include "wheel/Generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

TEST(ShippedFormulas, EveryFormulaKeepsItsGuarantee)
{
    // The path is anchored at the source tree, so the result does not depend on the working
    // directory. Binary mode hands the parser the bytes as stored, line endings included.
    std::ifstream in(LOTTERY_SOURCE_DIR "/wheel/formulas.txt", std::ios::binary);
    ASSERT_TRUE(in) << "wheel/formulas.txt missing";
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = wheel::parseFormulaSource(text.str());
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.errorLine << ": " << parsed.error;
    ASSERT_FALSE(parsed.designs.empty());

    std::set<std::string> titles;
    for (const auto &d : parsed.designs) {
        SCOPED_TRACE(d.title);
        // insert() gives false for a title already in the set. That is recorded without stopping,
        // so the remaining formulas are still checked.
        EXPECT_TRUE(titles.insert(d.title).second) << "title appears twice";
        wheel::TitleFigures f;
        ASSERT_TRUE(wheel::parseFormulaTitle(d.title, f));
        EXPECT_EQ(f.xuan, d.xuan);
        EXPECT_EQ(f.zhong, d.zhong);
        EXPECT_EQ(f.bao, d.bao);
        // The figures read back from the title must match the parsed design, so a title that
        // promises 20 tickets over 19 rows fails here.
        EXPECT_EQ(f.tickets, static_cast<int>(d.rows.size()));
        // the generator stops at this bound, so it must never be above a formula that exists
        EXPECT_LE(wheel::ticketLowerBound(d.xuan, d.zhong, d.bao), static_cast<int>(d.rows.size()));

        const auto report = wheel::check(d);
        ASSERT_TRUE(report.error.empty()) << report.error;
        EXPECT_TRUE(report.invalidRows.empty());
        EXPECT_TRUE(report.duplicateRows.empty());
        EXPECT_TRUE(report.holds) << report.summary();
        EXPECT_TRUE(report.counterExample.empty());
    }
}
