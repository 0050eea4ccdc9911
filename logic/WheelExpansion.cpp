#include "logic/WheelExpansion.h"

namespace WheelExpansion {

Fault check(const QList<QStringList> &ordinalRows, const QList<int> &selectedReds)
{
    for (int r = 0; r < ordinalRows.size(); ++r) {
        const QStringList &row = ordinalRows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QString &text = row.at(c);
            bool ok = false;
            const int k = text.trimmed().toInt(&ok);
            if (!ok)
                return {r + 1, c + 1, text,
                    QStringLiteral("第 %1 注的序数%2“%3”不是整数，无法计算").arg(r + 1).arg(c + 1).arg(text)};
            if (k < 1 || k > selectedReds.size())
                return {r + 1, c + 1, text,
                    QStringLiteral("第 %1 注的序数%2 为 %3，超出了 1 到 %4 的范围，无法计算")
                        .arg(r + 1)
                        .arg(c + 1)
                        .arg(k)
                        .arg(selectedReds.size())};
        }
    }
    return {};
}

QStringList expandRow(const QStringList &ordinals, const QList<int> &selectedReds)
{
    QStringList ticket;
    ticket.reserve(ordinals.size());
    for (const QString &text : ordinals)
        ticket << QString::number(selectedReds.at(text.trimmed().toInt() - 1));
    return ticket;
}

QString resultCaption(const QString &time, int ticketCount)
{
    return QStringLiteral("计算成功 ") + time + QStringLiteral("\r") + QStringLiteral("共计 ")
        + QString::number(ticketCount) + QStringLiteral(" 注|金额 ") + QString::number(2 * qint64(ticketCount))
        + QStringLiteral(" 元");
}

} // namespace WheelExpansion
