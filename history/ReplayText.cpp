/*
 * Turns finished replay results and bets into the Chinese texts shown to the user; the figures
 * come in ready and are only worded here. Small helpers write number lists, signed amounts and won
 * levels, and the row and summary builders put them together. Both summary overloads join an
 * introduction, moneyStatement and a promise text. The money part comes without a full stop and
 * the promise with one, so the patterns add a stop after the money but none at the end.
 */
#include "history/ReplayText.h"

#include "drawcheck/Draw.h"
#include "drawcheck/PrizeRules.h"

#include "wheel/Game.h"

#include <algorithm>

namespace ReplayText {

QString numbersText(QList<int> numbers)
{
    // The list came in by value, so sorting it leaves the caller's list, such as bet.blues in
    // betText, in its own order.
    std::sort(numbers.begin(), numbers.end());
    return NumberText::listed(numbers);
}

QString signedYuan(qint64 yuan)
{
    // QString::number writes the minus itself, so a sign is put only before a positive amount;
    // zero goes without one.
    return (yuan > 0 ? QStringLiteral("+") : QString()) + QString::number(yuan) + QStringLiteral(" 元");
}

QString wonText(const QList<DrawCheck::LevelTally> &won)
{
    QStringList parts;
    parts.reserve(won.size());
    // One pass over the pattern, so that a level's name from the database is never read as
    // a place marker.
    for (const DrawCheck::LevelTally &t : won)
        parts << (t.plays > 1 ? QStringLiteral("%1×%2").arg(t.rule.name, QString::number(t.plays)) : t.rule.name);
    return parts.join(QLatin1Char(' '));
}

QString promiseText(const WheelReplay::DrawResult &draw)
{
    // Tested before kept, so that a draw the promise did not cover is not shown as a broken
    // promise.
    if (!draw.promised)
        return QStringLiteral("—");
    return draw.kept ? QStringLiteral("兑现") : QStringLiteral("未兑现");
}

QStringList drawRowTexts(const WheelReplay::DrawResult &draw)
{
    return {QString::number(draw.draw.issue), draw.draw.draw.text(), QString::number(draw.drawnAmongChosen),
        QString::number(draw.bestRedHits), wonText(draw.won),
        draw.fixedWinnings ? QString::number(draw.fixedWinnings) : QString(), promiseText(draw)};
}

QList<QStringList> levelRows(const WheelReplay::Result &result)
{
    QList<QStringList> rows;
    rows.reserve(result.levels.size());
    // Levels without a win are not left out, so row i stands for result.levels[i].
    for (const DrawCheck::LevelTally &t : result.levels)
        rows << QStringList {t.rule.name, QString::number(t.plays), PrizeRules::amountText(t.rule),
            PrizeRules::levelTotalText(t.rule, t.plays)};
    return rows;
}

QString levelTip(const QString &level, qint64 plays)
{
    return QStringLiteral("%1：%2 注").arg(level, QString::number(plays));
}

QString promiseStatement(const WheelReplay::Result &result, int zhong, int bao)
{
    // %1 stands twice in the pattern and the first arg fills both places: zhong 5 with 12 promised
    // draws gives "5 个以上", "中 5 条件" and "共 12 期".
    QString text
        = QStringLiteral("开出的红球有 %1 个以上在所选红球中（中 %1 条件）的共 %2 期").arg(zhong).arg(result.promised);
    // Without a covered draw, promised 0 less kept 0 would give broken 0 and read as a promise
    // kept on every draw, so the sentence ends here.
    if (result.promised <= 0)
        return text + QStringLiteral("。");
    // 12 promised draws with 10 kept leave 2 broken ones, which picks the second wording.
    const int broken = result.promised - result.kept;
    return text
        + (broken == 0 ? QStringLiteral("，每期都至少命中 %1 个红球，保证全部兑现。").arg(bao)
                       : QStringLiteral("，其中 %1 期没有命中 %2 个红球：保证未兑现！").arg(broken).arg(bao));
}

QString moneyStatement(const WheelReplay::Result &result)
{
    QString text = QStringLiteral("投入 %1 元，固定奖金 %2 元，盈亏 %3")
                       .arg(result.cost)
                       .arg(result.fixedWinnings)
                       .arg(signedYuan(result.balance()));
    if (result.floatingPlays > 0)
        text += QStringLiteral("（另中浮动奖 %1 注，未计入）").arg(result.floatingPlays);
    return text;
}

QString summary(
    const WheelReplay::Result &result, const QString &title, qsizetype ticketCount, int zhong, int bao, int blue)
{
    // One pass over the pattern: the player's title may hold "%2" and stays as written.
    return QStringLiteral("公式“%1”（%2 注）配蓝球 %3，回测 %4 期，每期 %5 元。\n%6。\n%7")
        .arg(title, QString::number(ticketCount), NumberText::twoDigits(blue), QString::number(result.draws.size()),
            QString::number(ticketCount * game::PricePerPlay), moneyStatement(result),
            promiseStatement(result, zhong, bao));
}

QString betText(const Bet &bet)
{
    const QString blues
        = bet.blues.isEmpty() ? QStringLiteral("未选蓝球") : QStringLiteral("蓝球 %1").arg(numbersText(bet.blues));
    // The title goes in by the one-pass arg, and the later parts are filled on their own before
    // they are appended, so a "%1" within the title is not taken for a marker.
    QString text = QStringLiteral("%1（%2 注，%3）").arg(bet.title, QString::number(bet.tickets.size()), blues);
    if (!bet.bankers.isEmpty())
        text += QStringLiteral("　　胆码：") + numbersText(bet.bankers);
    return text + QStringLiteral("　　所选红球（%1 个）：%2").arg(bet.chosen.size()).arg(numbersText(bet.chosen));
}

QString summary(const WheelReplay::Result &result, const Bet &bet)
{
    const qint64 perDraw = bet.plays() * game::PricePerPlay;
    QString promise;
    if (bet.kind == Bet::Kind::Banker) {
        // zhong counts the bankers as well, so the text names what the other numbers must add:
        // zhong 5 with 2 bankers gives 3.
        const auto d = int(bet.bankers.size());
        promise = QStringLiteral("胆码全中且拖码开出 %1 个以上的共 %2 期").arg(bet.zhong - d).arg(result.promised);
        if (result.promised > 0) {
            const int broken = result.promised - result.kept;
            promise += broken == 0
                ? QStringLiteral("，每期都至少命中 %1 个红球，保证全部兑现。").arg(bet.bao)
                : QStringLiteral("，其中 %1 期没有命中 %2 个红球：保证未兑现！").arg(broken).arg(bet.bao);
        } else {
            promise += QStringLiteral("。");
        }
    } else {
        promise = promiseStatement(result, bet.zhong, bet.bao);
    }
    // One pass over the pattern: the title may hold "%2" and stays as written.
    return QStringLiteral("投注方案“%1”（%2 注 × %3 个蓝球），回测 %4 期，每期 %5 元。\n%6。\n%7")
        .arg(bet.title, QString::number(bet.tickets.size()), QString::number(bet.blues.size()),
            QString::number(result.draws.size()), QString::number(perDraw), moneyStatement(result), promise);
}

} // namespace ReplayText
