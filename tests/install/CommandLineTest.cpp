// The program's command line: what starts the program, what ends it with a usage error.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// An empty result from read means that the program must not start. The assertion on has_value
// comes first, so the flag is compared just for the lines that do start it.
TEST(CommandLineTest, ReadsWhatStartsTheProgramAndRefusesTheRest)
{
    struct Case
    {
        const char *name;
        QStringList arguments; // after Qt's own options were taken out
        bool starts;
        bool quitWhenShown;
    } const cases[] = {
        {"no arguments", {}, true, false},
        {"quit once shown", {QStringLiteral("--quit-when-shown")}, true, true},
        {"an unknown option", {QStringLiteral("--frobnicate")}, false, false},
        {"a stray word", {QStringLiteral("formulas.txt")}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The program's name goes in front because read expects a full argument list, with the
        // name as its first entry.
        const auto options = CommandLine::read(QStringList {QStringLiteral("lottery")} + c.arguments);
        ASSERT_EQ(options.has_value(), c.starts);
        if (options) {
            EXPECT_EQ(options->quitWhenShown, c.quitWhenShown);
        }
    }
}

// answerInformation works on the raw argc and argv and returns an exit status once it has
// answered, or nothing when the start should go on. The word -reverse contains a v, so reading a
// single-dash word letter by letter would mistake it for -v.
TEST(CommandLineTest, AnswersOnlyTheRequestsForInformationBeforeTheWindowSystem)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> argv;
        std::optional<int> status;
    } const cases[] = {
        {"a plain start", {"lottery"}, std::nullopt},
        {"the version", {"lottery", "--version"}, 0},
        {"the version, short", {"lottery", "-v"}, 0},
        {"the help", {"lottery", "--help"}, 0},
        {"Qt's own options are left for Qt", {"lottery", "-platform", "offscreen", "-reverse"}, std::nullopt},
        {"the hidden option starts the program", {"lottery", "--quit-when-shown"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives the words the type of main's argv. They are string literals, so the
        // function called must not write to them.
        std::vector<char *> argv;
        for (const char *word : c.argv)
            argv.push_back(const_cast<char *>(word));
        EXPECT_EQ(CommandLine::answerInformation(int(argv.size()), argv.data()), c.status);
    }
}

} // namespace
