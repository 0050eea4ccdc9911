/*
 * Draws the chart's grid for the screen, a picture and paper with the same cell functions, so the
 * three look alike. On screen the views place the cells and call paintCell, paintStatisticsCell
 * and paintColumnHead one at a time; image and print go through paintLines, which lays out heads,
 * rows and figures itself from the painter's origin. Sizes are in grid units, and print scales the
 * painter to fit the paper. Fonts and finished marks are kept in function statics, the marks
 * without a lock, so painting belongs on the GUI thread.
 */
#include "history/TrendPainter.h"

#include "logic/NumberText.h"
#include "widgets/Look.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>

namespace TrendPainter {

namespace {

const QColor MissText(0x9a, 0x9a, 0x9a);
const QColor GridLine(0xdd, 0xdd, 0xdd);
const QColor Separator(0x60, 0x60, 0x60);
const QColor BlueArea(0xf3, 0xf6, 0xfc);
const QColor PickedArea(0xff, 0xf1, 0xb8);
const QColor HeadArea(0xf0, 0xf0, 0xf0);
const QColor StatisticsArea(0xfa, 0xf6, 0xea);

// Made once: a font with its fallbacks costs more to build than a cell to paint.
const QFont &numberFont(bool bold)
{
    static const QFont plain = Look::tahoma(11);
    static const QFont heavy = Look::tahoma(11, true);
    return bold ? heavy : plain;
}

// A number of three digits or more in the narrow cells.
const QFont &smallNumberFont()
{
    static const QFont font = Look::tahoma(9);
    return font;
}

const QFont &numberFontFor(int value)
{
    return value >= 100 ? smallNumberFont() : numberFont(false);
}

const QFont &headFont(bool bold)
{
    static const QFont plain = Look::tahoma(12);
    static const QFont heavy = Look::tahoma(12, true);
    return bold ? heavy : plain;
}

QRect ballRect(const QRect &cell)
{
    // The ball is 3 less than the shorter side and centred: a cell of 20 by 22 gives a ball of 17,
    // set 1 in and 2 down.
    const int d = std::min(cell.width(), cell.height()) - 3;
    return {cell.x() + (cell.width() - d) / 2, cell.y() + (cell.height() - d) / 2, d, d};
}

// A hit's ball, or a 遗漏 as grey text, on a clear background in a cell of rect's size.
void paintMark(QPainter &painter, const QRect &rect, int column, int value)
{
    if (value == TrendTable::Hit) {
        const QRect ball = ballRect(rect);
        // restore ends the antialiasing and brush used for the ball; it would also undo a pen or
        // font, so those for the digits are set after it.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TrendTable::isBlue(column) ? Look::BlueBall : Look::RedBall);
        painter.drawEllipse(ball);
        painter.restore();
        painter.setPen(Qt::white);
        painter.setFont(numberFont(true));
        painter.drawText(ball, Qt::AlignCenter, NumberText::twoDigits(TrendTable::numberOf(column)));
        return;
    }
    painter.setPen(MissText);
    painter.setFont(numberFontFor(value));
    painter.drawText(rect, Qt::AlignCenter, QString::number(value));
}

// The marks drawn once a size and pixel ratio and then copied: scrolling paints a whole
// screen of them at a time. Paper gets them drawn afresh, sharp at its resolution.
const QPixmap &cachedMark(const QSize &size, qreal ratio, int column, int value)
{
    static QHash<quint64, QPixmap> marks;
    // Misses look alike in every red column, and in every blue one.
    const int kind = value == TrendTable::Hit ? column
        : TrendTable::isBlue(column)          ? TrendTable::Columns
                                              : TrendTable::Columns + 1;
    // Packs width, height, ratio in hundredths, kind and value into separate bit fields, 12, 12,
    // 12, 7 and 21 wide from the top; a ratio of 1.25 goes in as 125. Kinds run to Columns + 1,
    // which is 50 and fits 7 bits. Anything new that changes a mark's look has to join the key, or
    // a stale mark is copied.
    const quint64 key = quint64(size.width() & 0xfff) << 52 | quint64(size.height() & 0xfff) << 40
        | quint64(int(ratio * 100) & 0xfff) << 28 | quint64(kind & 0x7f) << 21 | quint64(value & 0x1fffff);
    auto it = marks.find(key);
    if (it == marks.end()) {
        // Made in device pixels, 30 by 33 for a 20 by 22 cell at ratio 1.5, while the ratio set
        // before painting lets paintMark work in cell units. The transparent ground lets one mark
        // serve picked and plain cells alike.
        QPixmap mark(size * ratio);
        mark.setDevicePixelRatio(ratio);
        mark.fill(Qt::transparent);
        QPainter p(&mark);
        paintMark(p, QRect(QPoint(0, 0), size), column, value);
        p.end();
        it = marks.insert(key, mark);
    }
    // Refers into the hash, so it must be used before another call, whose insert may move the
    // entries.
    return *it;
}

void paintBackground(QPainter &painter, const QRect &rect, int column, bool picked, const QColor &plain)
{
    painter.fillRect(rect, picked ? PickedArea : TrendTable::isBlue(column) ? BlueArea : plain);
    // Only the right and bottom edges: the neighbours to the left and above supply the other two,
    // so no line is doubled.
    painter.setPen(GridLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // The first blue column carries the line between the colours. It is moved in by 1 because a
    // pen 2 wide is centred on its line and would spill into the last red column.
    if (column == TrendTable::RedColumns) {
        painter.setPen(QPen(Separator, 2));
        painter.drawLine(rect.topLeft() + QPoint(1, 0), rect.bottomLeft() + QPoint(1, 1));
    }
}

void paintHeadCell(QPainter &painter, const QRect &rect, const QString &text, bool bold, const QColor &area)
{
    painter.fillRect(rect, area);
    painter.setPen(GridLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(headFont(bold));
    painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// The draw rows of a page, then the figures rows when last is set.
void paintLines(
    QPainter &painter, const TrendTable::Table &table, const QSet<int> &pickedReds, int from, int to, bool figures)
{
    painter.save();
    for (int c = 0; c < TrendTable::Columns; ++c) {
        const QRect r(HeadWidth + c * CellWidth, 0, CellWidth, HeaderHeight);
        paintColumnHead(painter, r, c, !TrendTable::isBlue(c) && pickedReds.contains(c + 1));
    }
    paintHeadCell(painter, QRect(0, 0, HeadWidth, HeaderHeight), QStringLiteral("期号　　日期"), true, HeadArea);
    int y = HeaderHeight;
    for (int row = from; row < to; ++row, y += RowHeight) {
        paintHeadCell(painter, QRect(0, y, HeadWidth, RowHeight), rowHead(table.rows.at(row)), false, HeadArea);
        for (int c = 0; c < TrendTable::Columns; ++c) {
            const QRect r(HeadWidth + c * CellWidth, y, CellWidth, RowHeight);
            paintCell(painter, r, c, table.at(row, c), !TrendTable::isBlue(c) && pickedReds.contains(c + 1));
        }
    }
    if (figures) {
        for (int s = 0; s < StatisticsRows; ++s, y += RowHeight) {
            paintHeadCell(painter, QRect(0, y, HeadWidth, RowHeight), statisticsName(s), true, StatisticsArea);
            for (int c = 0; c < TrendTable::Columns; ++c) {
                const QRect r(HeadWidth + c * CellWidth, y, CellWidth, RowHeight);
                paintStatisticsCell(painter, r, c, statisticsValue(table.statistics.at(std::size_t(c)), s),
                    !TrendTable::isBlue(c) && pickedReds.contains(c + 1));
            }
        }
    }
    // Drawn last, as the cells would fill over it. y has by now passed the last row, so it is the
    // full height; 1 is taken off width and height since drawRect reaches one pixel beyond the
    // rectangle's size.
    painter.setPen(Separator);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, HeadWidth + TrendTable::Columns * CellWidth, y).adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

// The row order here and in statisticsValue must stay the same, as callers pair the two by row
// number; a row past 2 falls to the last figure in both.
QString statisticsName(int row)
{
    switch (row) {
    case 0:
        return QStringLiteral("出现次数");
    case 1:
        return QStringLiteral("平均遗漏");
    case 2:
        return QStringLiteral("最大遗漏");
    default:
        return QStringLiteral("最大连出");
    }
}

int statisticsValue(const TrendTable::NumberStatistics &figures, int row)
{
    switch (row) {
    case 0:
        return figures.count;
    case 1:
        return figures.meanGap;
    case 2:
        return figures.longestGap;
    default:
        return figures.longestRun;
    }
}

QString rowHead(const StoredDraw &draw)
{
    return draw.date.isEmpty() ? QString::number(draw.issue)
                               : QString::number(draw.issue) + QStringLiteral("  ") + draw.date;
}

void paintCell(QPainter &painter, const QRect &rect, int column, int value, bool picked)
{
    paintBackground(painter, rect, column, picked, Qt::white);
    const QPaintDevice *device = painter.device();
    if (device && device->devType() == QInternal::Printer) {
        paintMark(painter, rect, column, value);
        return;
    }
    painter.drawPixmap(
        rect.topLeft(), cachedMark(rect.size(), device ? device->devicePixelRatioF() : 1.0, column, value));
}

void paintStatisticsCell(QPainter &painter, const QRect &rect, int column, int value, bool picked)
{
    paintBackground(painter, rect, column, picked, StatisticsArea);
    painter.setPen(TrendTable::isBlue(column) ? Look::BlueNumber : Look::RedNumber);
    painter.setFont(numberFontFor(value));
    painter.drawText(rect, Qt::AlignCenter, QString::number(value));
}

void paintColumnHead(QPainter &painter, const QRect &rect, int column, bool picked)
{
    const bool blue = TrendTable::isBlue(column);
    // A picked head skips paintBackground, and with it the grid lines, which is why they are drawn
    // again below.
    if (picked) {
        painter.fillRect(rect, Look::RedBall);
    } else {
        paintBackground(painter, rect, column, false, HeadArea);
    }
    painter.setPen(GridLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (column == TrendTable::RedColumns) {
        painter.setPen(QPen(Separator, 2));
        painter.drawLine(rect.topLeft() + QPoint(1, 0), rect.bottomLeft() + QPoint(1, 1));
    }
    painter.setPen(picked ? Qt::white : blue ? Look::BlueNumber : Look::RedNumber);
    painter.setFont(headFont(true));
    painter.drawText(rect, Qt::AlignCenter, NumberText::twoDigits(TrendTable::numberOf(column)));
}

QSize gridSize(int rows)
{
    return {HeadWidth + TrendTable::Columns * CellWidth, HeaderHeight + (rows + StatisticsRows) * RowHeight};
}

void paintGrid(QPainter &painter, const TrendTable::Table &table, const QSet<int> &pickedReds, int firstRow)
{
    // A start past the end leaves only the heads and the figures rows: 50 over 30 rows becomes 30.
    firstRow = std::clamp(firstRow, 0, int(table.rows.size()));
    paintLines(painter, table, pickedReds, firstRow, int(table.rows.size()), true);
}

QImage image(const TrendTable::Table &table, const QSet<int> &pickedReds)
{
    const int rows = std::min(int(table.rows.size()), ImageRowsMost);
    QImage picture(gridSize(rows), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The newest rows are last, so the older ones are cut: 120 rows at a limit of 100 would start
    // at row 20.
    paintGrid(painter, table, pickedReds, int(table.rows.size()) - rows);
    return picture;
}

void print(QPrinter &printer, const TrendTable::Table &table, const QSet<int> &pickedReds, const QString &title)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize grid = gridSize(0);
    // Fits the grid's width to the paper: 4800 pixels over a grid of 1200 gives 4. Dividing the
    // page height by it below puts that height in the same units as the row sizes.
    const double scale = page.width() / grid.width();
    const int titleHeight = 30;
    // Whole rows a page holds below its title and column heads; the last page also holds the
    // figures rows.
    const int perPage = std::max(1, int((page.height() / scale - titleHeight - HeaderHeight) / RowHeight));
    const int rows = int(table.rows.size());
    int from = 0;
    for (bool first = true;; first = false) {
        if (!first)
            printer.newPage();
        int to = std::min(rows, from + perPage);
        // The figures need room after the last draws. With 47 rows and 47 to a page, the first
        // page takes all 47, but 47 + 4 is over the limit, so a second page follows with the
        // figures alone.
        const bool last = rows - from + StatisticsRows <= perPage;
        if (last)
            to = rows;
        // Saved for each page, or scale and offset would add up from page to page.
        painter.save();
        painter.scale(scale, scale);
        painter.setPen(Qt::black);
        painter.setFont(Look::tahoma(14, true));
        painter.drawText(QRect(0, 0, grid.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.translate(0, titleHeight);
        paintLines(painter, table, pickedReds, from, to, last);
        painter.restore();
        if (last)
            break;
        from = to;
    }
}

} // namespace TrendPainter
