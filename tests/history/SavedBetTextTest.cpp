/*
 * Checks the sentences about saved bets: the line for one settled draw, the winnings of a bet so
 * far, the draws it covers and the notice of newly settled draws. The settlements are made by
 * hand, so winnings and levels need not agree with a prize table. The notice works from the number
 * of the last draw already told and answers with the newest one it tells.
 */
#include "history/SavedBetText.h"

#include <gtest/gtest.h>

namespace {

// The cost is the same for all, as no text checked here shows it.
SavedBets::Settlement settlement(qint64 bet, qint64 issue, QMap<int, qint64> levels, qint64 money, qint64 floating = 0)
{
    SavedBets::Settlement s;
    s.bet = bet;
    s.issue = issue;
    s.cost = 14;
    s.levels = std::move(levels);
    s.fixedWinnings = money;
    s.floatingPlays = floating;
    return s;
}

TEST(SavedBetTextTest, EachDrawSaysWhatWasWon)
{
    SavedBets::Settlement kept = settlement(1, 2026150, {{3, 2}, {4, 5}}, 7000);
    kept.promised = true;
    // A broken promise needs both flags: promised alone reads 保证成立, and without promised the line
    // does not mention a promise.
    SavedBets::Settlement broken = settlement(1, 2026151, {}, 0);
    broken.promised = true;
    broken.kept = false;
    const struct
    {
        const char *name;
        SavedBets::Settlement settlement;
        QString line;
    } cases[] = {
        {"levels by name, the promise held", kept,
            QStringLiteral("第 2026150 期：中奖 7 注（三等奖 2 注、四等奖 5 注），奖金 7000 元，保证成立")},
        {"nothing won, the promise broken", broken, QStringLiteral("第 2026151 期：未中奖，保证未成立")},
        {"a floating prize", settlement(2, 2026152, {{1, 1}, {6, 3}}, 15, 1),
            QStringLiteral("第 2026152 期：中奖 4 注（一等奖 1 注、六等奖 3 注），奖金 15 元，另有 1 注浮动奖")},
        {"a level past the usual six", settlement(2, 2026153, {{7, 2}}, 10),
            QStringLiteral("第 2026153 期：中奖 2 注（第 7 等奖 2 注），奖金 10 元")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SavedBetText::settlementLine(c.settlement), c.line);
    }
    // A dash means that no draw has been settled, 未中奖 that one was and won nothing. Several draws
    // are added up, here 7000 + 0 + 0 元 and one floating play.
    EXPECT_EQ(SavedBetText::wonText({}), QStringLiteral("—"));
    EXPECT_EQ(SavedBetText::wonText({broken}), QStringLiteral("未中奖"));
    EXPECT_EQ(SavedBetText::wonText({kept, broken, settlement(1, 2026152, {{1, 1}}, 0, 1)}),
        QStringLiteral("7000 元，另有 1 注浮动奖"));

    SavedBets::Saved saved;
    saved.issue = 2026150;
    EXPECT_EQ(SavedBetText::spanText(saved), QStringLiteral("第 2026150 期"));
    // The first draw counts as one of the five, so the last is 2026150 + 5 - 1 = 2026154.
    saved.draws = 5;
    EXPECT_EQ(SavedBetText::spanText(saved), QStringLiteral("第 2026150–2026154 期（守号 5 期）"));
}

TEST(SavedBetTextTest, TheNoticeTellsTheDrawsAfterTheLastOneTold)
{
    QList<SavedBets::Settlement> all;
    // Bet 1 wins 5 元 on each of the eight draws and bet 2 nothing. Told from 0, all eight are new:
    // the newest five are listed, oldest first, and the line above them counts the other 3.
    for (qint64 issue = 2026101; issue <= 2026108; ++issue)
        all << settlement(1, issue, {{6, 1}}, 5) << settlement(2, issue, {}, 0);
    const struct
    {
        const char *name;
        qint64 lastTold;
        qint64 newest;
        QStringList lines;
    } cases[] = {
        {"all told", 2026108, 0, {}},
        {"one new draw", 2026107, 2026108, {QStringLiteral("第 2026108 期已开奖：2 个方案，中奖 1 注，共 5 元")}},
        {"more than five: the newest, the rest counted", 0, 2026108,
            {QStringLiteral("（更早的 3 期从略，见“我的方案”）"),
                QStringLiteral("第 2026104 期已开奖：2 个方案，中奖 1 注，共 5 元"),
                QStringLiteral("第 2026105 期已开奖：2 个方案，中奖 1 注，共 5 元"),
                QStringLiteral("第 2026106 期已开奖：2 个方案，中奖 1 注，共 5 元"),
                QStringLiteral("第 2026107 期已开奖：2 个方案，中奖 1 注，共 5 元"),
                QStringLiteral("第 2026108 期已开奖：2 个方案，中奖 1 注，共 5 元")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SavedBetText::Notice notice = SavedBetText::noticeSince(all, c.lastTold);
        EXPECT_EQ(notice.newest, c.newest);
        EXPECT_EQ(notice.lines, c.lines);
    }
}

} // namespace
