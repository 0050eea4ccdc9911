/*
 * Turns the ledger's figures into the strings shown in the table, the chart's tip and the messages
 * for a span that can't be shown. The functions hold no state and touch no widget. rowTexts
 * assembles a whole table row, with signedNumber and levelsText supplying two of its cells.
 */
#include "history/LedgerText.h"

#include "history/ReplayText.h"

namespace LedgerText {

QString levelsText(const QMap<int, qint64> &levels, const PrizeTable &prizes)
{
    QMap<int, QString> names;
    for (const PrizeRule &rule : prizes.levels())
        names.insert(rule.level, rule.name);
    QStringList parts;
    // QMap runs by ascending level number, which sets the order of the parts; levels without plays
    // are left out.
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        if (it.value() <= 0)
            continue;
        QString name = names.value(it.key());
        if (name.isEmpty())
            name = QStringLiteral("第 %1 级奖").arg(it.key());
        // The name joins the text as it is, never read as a place marker.
        parts << name + QStringLiteral(" %1 注").arg(it.value());
    }
    return parts.isEmpty() ? QStringLiteral("未中奖") : parts.join(QStringLiteral("，"));
}

QString signedNumber(qint64 yuan)
{
    // QString::number already writes the minus, so only a positive sum needs a sign added.
    return (yuan > 0 ? QStringLiteral("+") : QString()) + QString::number(yuan);
}

QStringList rowTexts(const SavedBets::LedgerRow &row, const PrizeTable &prizes, bool total)
{
    // The order must match the headers in LedgerWindow::buildLayout; LedgerWindow::addRow also
    // picks out cells 0, 4 and 6 by position.
    return {total ? QStringLiteral("合计") : row.title, QString::number(row.draws), QString::number(row.cost),
        QString::number(row.fixedWinnings), signedNumber(row.balance()), SavedBets::returnRateText(row),
        levelsText(row.levels, prizes), QString::number(row.floatingPlays)};
}

QString pointTip(const LedgerSeries::Point &point)
{
    return QStringLiteral("第 %1 期：投入 %2 元，固定奖金 %3 元，累计盈亏 %4")
        .arg(point.issue)
        .arg(point.cost)
        .arg(point.fixedWinnings)
        .arg(ReplayText::signedYuan(point.balance));
}

QString reversedSpanText(qint64 fromIssue, qint64 toIssue)
{
    return QStringLiteral("起始期号 %1 大于结束期号 %2：请把起始期号改小，或把结束期号改大。")
        .arg(fromIssue)
        .arg(toIssue);
}

QString emptySpanText(qint64 fromIssue, qint64 toIssue)
{
    return QStringLiteral("第 %1 期至第 %2 期没有已开奖的方案").arg(fromIssue).arg(toIssue);
}

} // namespace LedgerText
