#pragma once

#include "history/TrendTable.h"

#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

class QPainter;
class QPrinter;

// The look of the 走势图, the same on the screen, in a picture and on paper: balls in their
// colours for the hits, grey numbers for the 遗漏, a heavier line between reds and blues, the
// columns of picked reds tinted. Below the draws, the four rows of figures over the span.
namespace TrendPainter {

// Sizes in pixels on the screen and in a picture; paper scales the whole grid to the page.
constexpr int CellWidth = 20; // all 49 columns beside the draw heads in the window's width
constexpr int RowHeight = 22;
constexpr int HeadWidth = 136; // the draw's number and date
constexpr int HeaderHeight = 24;
constexpr int StatisticsRows = 4; // 出现次数, 平均遗漏, 最大遗漏, 最大连出
// A picture holds at most the newest this many draws: more would take hundreds of megabytes.
constexpr int ImageRowsMost = 500;

// "出现次数" for row 0 to "最大连出" for row 3, and what the row shows for a number.
QString statisticsName(int row);
int statisticsValue(const TrendTable::NumberStatistics &figures, int row);
// "2024001  2024-02-01"; the number alone without a date.
QString rowHead(const StoredDraw &draw);

// One cell of a draw row: value is TrendTable::Hit or the 遗漏.
void paintCell(QPainter &painter, const QRect &rect, int column, int value, bool picked);
// One cell of a figures row.
void paintStatisticsCell(QPainter &painter, const QRect &rect, int column, int value, bool picked);
// A column's head: the number in its colour, marked when picked.
void paintColumnHead(QPainter &painter, const QRect &rect, int column, bool picked);

// The grid of table from draw row firstRow on, with the column heads above and the
// figures rows below, at the painter's origin; gridSize gives its size.
QSize gridSize(int rows);
void paintGrid(QPainter &painter, const TrendTable::Table &table, const QSet<int> &pickedReds, int firstRow);
// The grid of the newest ImageRowsMost draws of the table at most; a null picture when
// memory runs short.
QImage image(const TrendTable::Table &table, const QSet<int> &pickedReds);
// Prints every row of table on as many pages as it takes, the grid scaled to the page
// width, title above each page and the figures rows on the last.
void print(QPrinter &printer, const TrendTable::Table &table, const QSet<int> &pickedReds, const QString &title);

} // namespace TrendPainter
