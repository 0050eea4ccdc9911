/*
 * Words saved bets and their settlements for display, without touching the database. levelsText
 * serves settlementLine, while kindText and spanText serve caption. wonText adds up the
 * settlements of one bet, whereas noticeSince groups the settlements of many bets by draw and
 * leaves the line for each draw to SavedBets::summaryText.
 */
#include "history/SavedBetText.h"

#include "drawcheck/PrizeRules.h"

#include <algorithm>

namespace SavedBetText {

QString kindText(Bet::Kind kind)
{
    switch (kind) {
    case Bet::Kind::Wheel:
        return QStringLiteral("旋转矩阵");
    case Bet::Kind::Banker:
        return QStringLiteral("胆拖");
    case Bet::Kind::Full:
        return QStringLiteral("复式");
    }
    // Reached only by a value outside the three kinds. The switch has no default label, which lets
    // a compiler warn about a kind added without a text.
    return {};
}

QString spanText(const SavedBets::Saved &saved)
{
    if (saved.draws <= 1)
        return QStringLiteral("第 %1 期").arg(saved.issue);
    // Both ends belong to the span: issue 100 with 3 draws gives 100–102, the same draws for which
    // SavedBets::settle picks the bet.
    return QStringLiteral("第 %1–%2 期（守号 %3 期）")
        .arg(saved.issue)
        .arg(saved.issue + saved.draws - 1)
        .arg(saved.draws);
}

QString levelsText(const QMap<int, qint64> &levels)
{
    static const QStringList names {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    QStringList parts;
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        if (it.value() <= 0)
            continue;
        // Level 1 is at index 0; a level beyond the six names, such as 7, becomes "第 7 等奖" instead
        // of an index out of range.
        const QString name = it.key() >= 1 && it.key() <= names.size() ? names.at(it.key() - 1) + QStringLiteral("等奖")
                                                                       : QStringLiteral("第 %1 等奖").arg(it.key());
        parts << QStringLiteral("%1 %2 注").arg(name).arg(it.value());
    }
    return parts.join(QStringLiteral("、"));
}

QString settlementLine(const SavedBets::Settlement &settlement)
{
    QString text = QStringLiteral("第 %1 期：").arg(settlement.issue);
    const qint64 plays = settlement.playsWon();
    if (plays == 0) {
        text += QStringLiteral("未中奖");
    } else {
        text += QStringLiteral("中奖 %1 注（%2），奖金 %3 元")
                    .arg(plays)
                    .arg(levelsText(settlement.levels))
                    .arg(settlement.fixedWinnings);
        if (settlement.floatingPlays > 0)
            text += QStringLiteral("，另有 %1 注浮动奖").arg(settlement.floatingPlays);
    }
    if (settlement.promised)
        text += settlement.kept ? QStringLiteral("，保证成立") : QStringLiteral("，保证未成立");
    return text;
}

QString wonText(const QList<SavedBets::Settlement> &settlements)
{
    if (settlements.isEmpty())
        return QStringLiteral("—");
    qint64 money = 0, plays = 0, floating = 0;
    for (const SavedBets::Settlement &s : settlements) {
        money = PrizeRules::sum(money, s.fixedWinnings);
        plays = PrizeRules::sum(plays, s.playsWon());
        floating = PrizeRules::sum(floating, s.floatingPlays);
    }
    // Decided by the plays and not by the money: a bet with floating wins alone has 0 yuan but
    // must not read as "未中奖".
    if (plays == 0)
        return QStringLiteral("未中奖");
    QString text = QStringLiteral("%1 元").arg(money);
    if (floating > 0)
        text += QStringLiteral("，另有 %1 注浮动奖").arg(floating);
    return text;
}

QString progressText(const SavedBets::Saved &saved, qsizetype settled)
{
    return QStringLiteral("已开 %1 / %2 期").arg(settled).arg(saved.draws);
}

QString caption(const SavedBets::Saved &saved)
{
    return QStringLiteral("保存的方案：%1（%2，%3，保存于 %4）")
        .arg(saved.bet.title, kindText(saved.bet.kind), spanText(saved), saved.created);
}

Notice noticeSince(const QList<SavedBets::Settlement> &settlements, qint64 lastNoticed, int most)
{
    // The map sorts by draw number, so the settlements may come in any order and lastKey is the
    // newest draw.
    QMap<qint64, QList<SavedBets::Settlement>> byIssue;
    for (const SavedBets::Settlement &s : settlements)
        if (s.issue > lastNoticed)
            byIssue[s.issue] << s;
    Notice notice;
    if (byIssue.isEmpty())
        return notice;
    notice.newest = byIssue.lastKey();
    // 8 new draws with most 5 skip the 3 oldest; a most below 1 counts as 1, so the newest draw
    // keeps its line. notice.newest covers the skipped draws too.
    const qsizetype skipped = std::max<qsizetype>(0, byIssue.size() - std::max(1, most));
    qsizetype at = 0;
    for (auto it = byIssue.cbegin(); it != byIssue.cend(); ++it, ++at)
        if (at >= skipped)
            notice.lines << SavedBets::summaryText(it.key(), it.value());
    if (skipped > 0)
        notice.lines.prepend(QStringLiteral("（更早的 %1 期从略，见“我的方案”）").arg(skipped));
    return notice;
}

} // namespace SavedBetText
