/*
 * Builds two fixed lists of icons by painting vector shapes at run time. Each entry hands draw() a
 * lambda that paints on a 24-unit canvas, and draw() runs it once per resolution and packs the
 * pixmaps into one QIcon. The lists are function-local statics: painted on the first call, then
 * shared by reference. QPixmap needs the GUI application object, so that first call must come
 * after its creation. Entries carry no name, so a caller can tell them apart only by position, and
 * reordering them changes which picture it gets.
 */
#include "Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace Icons {
namespace {

// Runs paint twice before returning, so a lambda must give the same picture each time. For size 32
// the icon holds pixmaps of 32 and 64 pixels; no device pixel ratio is set on the larger one.
QIcon draw(int size, const std::function<void(QPainter &, qreal)> &paint)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        // A new pixmap's content is undefined until it is filled.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // For size 32 at scale 2 the factor is 64 / 24, about 2.67, which puts x = 12 at pixel 32,
        // the middle.
        p.scale(scale * size / 24.0, scale * size / 24.0); // draw on a 24-unit canvas
        paint(p, 24.0);
        // Painting has to be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The width is in canvas units and grows with the painter's scale: 2.2 becomes about 2.9 pixels on
// a 32-pixel pixmap.
QPen pen(const QColor &c, qreal w = 2.2)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor Blue(40, 100, 180);
const QColor Green(40, 150, 70);
const QColor Red(200, 50, 50);
const QColor Grey(90, 90, 90);

} // namespace

const QList<QIcon> &ButtonList()
{
    static const QList<QIcon> list = {
        // compute: a play triangle in a disc
        draw(32, [](QPainter &p, qreal) {
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            p.drawEllipse(QRectF(2, 2, 20, 20));
            // The corners average to (12, 12), the disc's centre, so the triangle looks centred
            // although its box is not.
            QPainterPath tri;
            tri.moveTo(9.5, 7);
            tri.lineTo(17, 12);
            tri.lineTo(9.5, 17);
            tri.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(tri);
        }),
        // print: a printer
        draw(32, [](QPainter &p, qreal) {
            p.setPen(pen(Grey, 1.4));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 3, 10, 6));
            p.setBrush(QColor(200, 200, 205));
            p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
            p.setBrush(Qt::white);
            // Painted after the body, so this sheet covers the body's lower edge; the body was
            // likewise painted over the bottom of the upper sheet.
            p.drawRect(QRectF(7, 14, 10, 7));
            p.drawLine(QPointF(9, 17), QPointF(15, 17));
        }),
        // export: an arrow into a tray
        draw(32, [](QPainter &p, qreal) {
            p.setPen(pen(Blue));
            // The tray path is open at the top; with a brush set, drawPath() would fill it as if
            // it were closed.
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(12, 3), QPointF(12, 14));
            p.drawLine(QPointF(7.5, 9.5), QPointF(12, 14));
            p.drawLine(QPointF(16.5, 9.5), QPointF(12, 14));
            QPainterPath tray;
            tray.moveTo(4, 14);
            tray.lineTo(4, 20);
            tray.lineTo(20, 20);
            tray.lineTo(20, 14);
            p.drawPath(tray);
        }),
    };
    return list;
}

const QList<QIcon> &PopupList()
{
    static const QList<QIcon> list = {
        // add
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Green, 3));
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
        }),
        // change: a pencil
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Blue, 1.4));
            p.setBrush(QColor(250, 200, 80));
            QPainterPath pencil;
            pencil.moveTo(5, 19);
            pencil.lineTo(6, 15);
            pencil.lineTo(16, 5);
            pencil.lineTo(19, 8);
            pencil.lineTo(9, 18);
            pencil.closeSubpath();
            p.drawPath(pencil);
        }),
        // delete
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Red, 3));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
        }),
        // clear: a bin
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Grey, 1.5));
            p.setBrush(QColor(220, 220, 225));
            p.drawRect(QRectF(7, 8, 10, 12));
            // Lid and handle are separate strokes above the body, whose top edge is at y = 8.
            p.drawLine(QPointF(5, 6), QPointF(19, 6));
            p.drawLine(QPointF(10, 4), QPointF(14, 4));
            p.drawLine(QPointF(10, 11), QPointF(10, 17));
            p.drawLine(QPointF(14, 11), QPointF(14, 17));
        }),
        // cancel: a crossed circle
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Red, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(5, 5, 14, 14));
            // The ends lie about 5.7 units from the centre; with their round caps they run into
            // the ring of radius 7 without crossing it.
            p.drawLine(QPointF(8, 16), QPointF(16, 8));
        }),
        // check: a tick
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(Green, 3));
            // Both strokes share the point (10, 18), where the round caps form the corner.
            p.drawLine(QPointF(5, 13), QPointF(10, 18));
            p.drawLine(QPointF(10, 18), QPointF(19, 6));
        }),
        // generate: a star
        draw(24, [](QPainter &p, qreal) {
            p.setPen(pen(QColor(200, 140, 20), 1.2));
            p.setBrush(QColor(250, 200, 60));
            QPainterPath star;
            // Ten corners, 36 degrees apart, alternate between radius 9 and 4. y grows downwards,
            // so starting at -90 degrees puts corner 0 at the top, (12, 3.5); corner 1 falls at
            // about (14.4, 9.3).
            for (int i = 0; i < 10; ++i) {
                const qreal r = (i % 2) ? 4.0 : 9.0;
                const qreal a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(12 + r * std::cos(a), 12.5 + r * std::sin(a));
                // Without the moveTo() the outline would start at the path's origin, (0, 0).
                i == 0 ? star.moveTo(pt) : star.lineTo(pt);
            }
            star.closeSubpath();
            p.drawPath(star);
        }),
    };
    return list;
}

} // namespace Icons
