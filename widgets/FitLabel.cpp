/*
 * Measures the text at falling pixel sizes and paints it at the first that fits the contents
 * rectangle.
 */
#include "widgets/FitLabel.h"

#include <QPainter>

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    QFont f = font();
    // pixelSize() is -1 for a font set in points; the search then starts from 16.
    const int full = f.pixelSize() > 0 ? f.pixelSize() : 16;
    for (int size = full; size >= 11; --size) {
        f.setPixelSize(size);
        const QRect needed = QFontMetrics(f).boundingRect(area, int(alignment()), text());
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
    }
    painter.setFont(f);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, int(alignment()), text());
}
