#pragma once

#include "history/DrawStatistics.h"

#include <QString>
#include <QStringList>

// The words and figures of the number charts: the names of their bars, the draws counted
// and the tip over a number's bar.
namespace DrawStatisticsText {

// "01" up to last, two digits each: the bars of a number chart.
QStringList numberNames(int last);

// The draws the figures count, for the window asked for (last: the newest draws, 0 for
// all): "近 30 期", or "全部 120 期" when they are all of the history.
QString windowText(const DrawStatistics::Figures &figures, int last);

// The tip over the bar of a red (or blue) number, 1 up to game::MaxRed (MaxBlue):
// "红球 07\n近 30 期出现 5 次\n当前遗漏 2 期", or "全部 120 期中从未开出" for a number never
// drawn. Throws std::out_of_range for any other number.
QString numberTip(const DrawStatistics::Figures &figures, bool blue, int number);

} // namespace DrawStatisticsText
