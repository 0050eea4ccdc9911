/*
 * Works out what a bet wins by walking through the sets of chosen reds a draw can hold, not
 * through the single draws. The main function turns reds into bit masks, counts the tickets' hits
 * for each set and maps them to prize levels. Each result is added twice: unweighted into the rows
 * per count of drawn reds, and weighted by its probability into the totals per level. The text
 * functions only format a finished table and rely on rows and levels keeping the same level order.
 */
#include "drawcheck/WinTable.h"

#include "wheel/Combinatorics.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace WinTable {

namespace {

// Plays won per level index on one draw, from the tickets' red hits.
struct Outcome
{
    QList<qint64> plays;
    int best = 0; // smallest level index + 1 won, 0: nothing
};

} // namespace

Table of(const Bet &bet, const PrizeTable &prizes, const std::atomic<bool> *cancel)
{
    Table table;
    const QList<PrizeRule> levels = prizes.levels();
    const auto levelCount = int(levels.size());
    // [hits][blue hit]: index into levels, −1 for nothing.
    std::array<std::array<int, 2>, 7> levelOf {};
    // Resolved once up front, so the loop over the sets needs only an array lookup per hit count.
    for (int h = 0; h <= 6; ++h)
        for (int b = 0; b < 2; ++b) {
            levelOf[h][b] = -1;
            if (const PrizeRule *rule = prizes.find(h, b == 1))
                for (int i = 0; i < levelCount; ++i)
                    if (levels.at(i).level == rule->level)
                        levelOf[h][b] = i;
        }

    // A red listed twice would take two bit positions and count as two reds. unique drops only
    // equal neighbours, hence the sort.
    QList<int> chosen = bet.chosen;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    const auto n = int(chosen.size());
    // The early return leaves rows and levels empty and draws at 0.
    if (n < 1 || n > game::MaxRed)
        return table;
    QList<std::uint64_t> tickets;
    tickets.reserve(bet.tickets.size());
    for (const Ticket &t : bet.tickets) {
        std::uint64_t mask = 0;
        for (int red : t)
            mask |= std::uint64_t {1} << red;
        tickets << mask;
    }
    const qint64 blues = std::max<qint64>(1, bet.blues.size());
    const double blueHitChance = double(blues) / game::MaxBlue;
    const double redDraws = double(wheel::binom(game::MaxRed, game::TicketSize));
    table.draws = wheel::binom(game::MaxRed, game::TicketSize) * game::MaxBlue;
    for (const PrizeRule &level : levels)
        table.levels << Level {level, 0, 0};
    double expectedWinnings = 0;

    // Turns tickets per hit count into plays per level, each ticket being played once with each
    // blue. With 3 blues and the drawn one among them, a ticket is 1 play at the hit level and 2
    // at the miss level; otherwise it is 3 at the miss level.
    const auto outcome = [&](const std::array<qint64, 7> &byHits, bool blueHit) {
        Outcome o;
        o.plays = QList<qint64>(levelCount, 0);
        for (int h = 0; h <= 6; ++h) {
            if (byHits[h] == 0)
                continue;
            const qint64 withBlue = blueHit ? 1 : 0;
            const int hit = levelOf[h][1];
            const int miss = levelOf[h][0];
            if (hit >= 0 && withBlue)
                o.plays[hit] += byHits[h];
            if (miss >= 0 && blues - withBlue > 0)
                o.plays[miss] += byHits[h] * (blues - withBlue);
        }
        for (int i = 0; i < levelCount; ++i)
            if (o.plays.at(i) > 0) {
                o.best = i + 1;
                break;
            }
        return o;
    };

    // With 33 reds, 10 of them chosen and k = 4, a set stands for binom(23, 2) = 253 of the
    // 1107568 red draws, so its weight is 253 / 1107568.
    for (int k = 0; k <= std::min(n, game::TicketSize); ++k) {
        // Each set of k chosen reds stands for the draws of it and 6 − k reds from outside.
        const double weight = double(wheel::binom(game::MaxRed - n, game::TicketSize - k)) / redDraws;
        Row rows[2] = {{k, false, 0, 0, QList<double>(levelCount, 0)}, {k, true, 0, 0, QList<double>(levelCount, 0)}};
        int worst[2] = {levelCount + 1, levelCount + 1}; // the largest best index seen; 0 when none won
        bool nothing[2] = {false, false};
        const std::uint64_t end = std::uint64_t {1} << n;
        // The smallest mask with k bits, such as 0b111 for k = 3; the walk ends at the first mask
        // that needs bit n or higher.
        std::uint64_t set = k == 0 ? 0 : (std::uint64_t {1} << k) - 1;
        while (true) {
            // Polled before the first set of each k and then after every 1024 sets. A cancelled
            // table holds partial sums and lacks the rows of the current k.
            if (cancel && (rows[0].sets & 1023) == 0 && cancel->load()) {
                table.cancelled = true;
                return table;
            }
            std::uint64_t drawn = 0;
            // Bits of set are positions in chosen, not reds: with chosen 3, 8, 15 and set 0b101,
            // drawn gets bits 3 and 15.
            for (std::uint64_t rest = set; rest != 0; rest &= rest - 1)
                drawn |= std::uint64_t {1} << chosen.at(std::countr_zero(rest));
            std::array<qint64, 7> byHits {};
            for (std::uint64_t t : tickets)
                ++byHits[std::min(6, std::popcount(t & drawn))];
            for (int b = 0; b < 2; ++b) {
                const Outcome o = outcome(byHits, b == 1);
                Row &row = rows[b];
                ++row.sets;
                for (int i = 0; i < levelCount; ++i)
                    row.expectedPlays[i] += double(o.plays.at(i));
                // One set that wins nothing rules out a guarantee for good. worst starts above
                // levelCount, which means no winning set so far.
                if (o.best == 0)
                    nothing[b] = true;
                else
                    worst[b] = worst[b] > levelCount ? o.best : std::max(worst[b], o.best);
                const double chance = weight * (b == 1 ? blueHitChance : 1.0 - blueHitChance);
                bool any = false;
                for (int i = 0; i < levelCount; ++i) {
                    if (o.plays.at(i) == 0)
                        continue;
                    any = true;
                    table.levels[i].probability += chance;
                    table.levels[i].expectedPlays += chance * double(o.plays.at(i));
                    if (levels.at(i).amount)
                        expectedWinnings += chance * double(o.plays.at(i)) * double(*levels.at(i).amount);
                }
                // Added once however many levels the set wins, so the levels' probabilities may
                // sum to more than this.
                if (any)
                    table.probabilityOfAnyPrize += chance;
            }
            if (k == 0)
                break;
            set = wheel::nextSameSize(set);
            if (set >= end)
                break;
        }
        for (int b = 0; b < 2; ++b) {
            Row &row = rows[b];
            // A plain mean is exact here, because all sets of one k stand for equally many draws.
            for (double &plays : row.expectedPlays)
                plays /= double(row.sets);
            row.guaranteedLevel = nothing[b] || worst[b] > levelCount ? 0 : levels.at(worst[b] - 1).level;
            table.rows << row;
        }
    }
    const double price = double(bet.tickets.size()) * double(blues) * game::PricePerPlay;
    // Without tickets the price is 0, and the return is given as 0 instead of dividing by it.
    table.returnPer2Yuan = price > 0 ? expectedWinnings / price * game::PricePerPlay : 0;
    return table;
}

namespace {

QString chanceText(double p)
{
    // Zero is caught before the division below. A chance of 0.0625 reads "6.25%（约 1/16）".
    if (p <= 0)
        return QStringLiteral("0");
    return QStringLiteral("%1%（约 1/%2）").arg(QString::number(p * 100, 'g', 4)).arg(qRound64(1.0 / p));
}

} // namespace

Text guaranteeText(const Table &table)
{
    Text text;
    text.headers = {QStringLiteral("所选红球开出"), QStringLiteral("蓝球"), QStringLiteral("保底")};
    for (const Level &level : table.levels)
        text.headers << level.rule.name + QStringLiteral("（平均注数）");
    for (const Row &row : table.rows) {
        QString floor = QStringLiteral("不保证中奖");
        for (const Level &level : table.levels)
            if (level.rule.level == row.guaranteedLevel)
                floor = level.rule.name;
        QStringList cells {QStringLiteral("%1 个").arg(row.drawnAmongChosen),
            row.blueHit ? QStringLiteral("中") : QStringLiteral("不中"), floor};
        // Only an exact zero is written "0"; a rare win such as 0.0004 plays shows as "0.000" and
        // so stays distinguishable.
        for (double plays : row.expectedPlays)
            cells << (plays == 0 ? QStringLiteral("0") : QString::number(plays, 'f', 3));
        text.rows << cells;
    }
    return text;
}

Text levelText(const Table &table)
{
    Text text;
    text.headers = {QStringLiteral("奖级"), QStringLiteral("每期中奖的机会"), QStringLiteral("每期平均中奖注数")};
    for (const Level &level : table.levels)
        text.rows << QStringList {level.rule.name + (level.rule.amount ? QString() : QStringLiteral("（浮动）")),
            chanceText(level.probability), QString::number(level.expectedPlays, 'g', 4)};
    return text;
}

QString summaryText(const Table &table)
{
    // The counts 1107568 and 16 are fixed words of the text, while the total comes from the table;
    // they have to agree with the game's constants.
    return QStringLiteral("在全部 %1 种开奖（红球 1107568 种 × 蓝球 16 种）中逐一计算：每期至少中一注的机会 %2；"
                          "每投 2 元平均返还 %3 元（只计固定奖金，一、二等奖的浮动奖金无法计入）。")
        .arg(table.draws)
        .arg(chanceText(table.probabilityOfAnyPrize))
        .arg(QString::number(table.returnPer2Yuan, 'f', 3));
}

} // namespace WinTable
