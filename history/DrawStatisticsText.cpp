/*
 * Turns figures already computed into the Chinese wording of the number charts, with numbers
 * padded to two digits.
 */
#include "history/DrawStatisticsText.h"

#include "drawcheck/Draw.h"

namespace DrawStatisticsText {

QStringList numberNames(int last)
{
    QStringList names;
    for (int n = 1; n <= last; ++n)
        names << NumberText::twoDigits(n);
    return names;
}

QString windowText(const DrawStatistics::Figures &figures, int last)
{
    // Of 120 draws, a last of 200 leaves window equal to total, so the text speaks of all 120.
    return last > 0 && figures.window < figures.total ? QStringLiteral("近 %1 期").arg(figures.window)
                                                      : QStringLiteral("全部 %1 期").arg(figures.total);
}

QString numberTip(const DrawStatistics::Figures &figures, bool blue, int number)
{
    const DrawStatistics::NumberFigures &f
        = blue ? figures.blue.at(std::size_t(number)) : figures.red.at(std::size_t(number));
    const QString gap = f.seen ? QStringLiteral("当前遗漏 %1 期").arg(f.gap)
                               : QStringLiteral("全部 %1 期中从未开出").arg(figures.total);
    // The two-string arg fills %1 and %2 together; each later arg takes the lowest marker left, so
    // window, count and gap must stay in this order.
    return QStringLiteral("%1 %2\n近 %3 期出现 %4 次\n%5")
        .arg(blue ? QStringLiteral("蓝球") : QStringLiteral("红球"), NumberText::twoDigits(number))
        .arg(figures.window)
        .arg(f.count)
        .arg(gap);
}

} // namespace DrawStatisticsText
