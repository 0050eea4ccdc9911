// ballpics <outdir>
//
// Draws the pictures of the 33 red balls in two states: red01.png ... red33.png for
// a chosen number (red ball, white number) and white01.png ... white33.png for an
// unchosen one (pale ball, dark number); and blue01.png ... blue16.png for a chosen blue
// number (blue ball, white number; an unchosen blue shows its white picture). Each picture is 36 x 36 pixels on a
// transparent background, so it sits in the 38 x 38 cell of the picking panel with a
// one-pixel border all round.

#include "wheel/Game.h"

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

namespace {

constexpr int kSize = 36;

struct Style
{
    const char *prefix;
    int balls; // pictures 01 .. balls
    QColor highlight; // the lit spot, upper left
    QColor body; // the ball's own colour
    QColor shade; // the rim turned away from the light
    QColor outline;
    QColor text;
    QColor textShadow; // drawn one pixel below the number; transparent for none
};

const Style kRed {"red", game::MaxRed, QColor(255, 190, 180), QColor(222, 30, 30), QColor(120, 0, 0),
    QColor(110, 0, 0, 200), QColor(255, 255, 255), QColor(90, 0, 0, 160)};

const Style kWhite {"white", game::MaxRed, QColor(255, 255, 255), QColor(236, 236, 236), QColor(160, 160, 166),
    QColor(130, 130, 136, 200), QColor(40, 40, 48), QColor(255, 255, 255, 0)};

const Style kBlue {"blue", game::MaxBlue, QColor(185, 215, 255), QColor(30, 96, 214), QColor(0, 30, 110),
    QColor(0, 26, 100, 200), QColor(255, 255, 255), QColor(0, 20, 80, 160)};

void err(const QString &message)
{
    std::fprintf(stderr, "ballpics: %s\n", message.toLocal8Bit().constData());
}

QImage drawBall(int number, const Style &style)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF ball(1.0, 1.0, kSize - 2.0, kSize - 2.0);
    const QPointF centre = ball.center();
    const qreal radius = ball.width() / 2.0;

    // Soft shadow under the ball, offset down and right.
    QRadialGradient shadow(centre + QPointF(0.8, 1.2), radius + 1.0);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 70));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(centre + QPointF(0.6, 0.9), radius + 0.5, radius + 0.5);

    // Body: a radial gradient lit from the upper left.
    QRadialGradient body(centre, radius, centre - QPointF(radius * 0.38, radius * 0.42));
    body.setColorAt(0.0, style.highlight);
    body.setColorAt(0.45, style.body);
    body.setColorAt(0.85, style.body.darker(125));
    body.setColorAt(1.0, style.shade);
    p.setBrush(body);
    p.setPen(QPen(style.outline, 0.8));
    p.drawEllipse(ball.adjusted(0.4, 0.4, -0.4, -0.4));

    // Gloss: a pale crescent across the top.
    QRectF gloss(centre.x() - radius * 0.62, centre.y() - radius * 0.90, radius * 1.24, radius * 0.80);
    QLinearGradient glossFill(gloss.topLeft(), gloss.bottomLeft());
    glossFill.setColorAt(0.0, QColor(255, 255, 255, 190));
    glossFill.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glossFill);
    p.drawEllipse(gloss);

    // The number, bold and centred.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setBold(true);
    const QString text = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // Whatever face the machine substitutes, keep the number well inside the ball.
    QRectF bounds;
    for (int pixels = 16; pixels >= 9; --pixels) {
        font.setPixelSize(pixels);
        bounds = QFontMetricsF(font).tightBoundingRect(text);
        if (bounds.width() <= radius * 1.40 && bounds.height() <= radius * 0.95)
            break;
    }
    QPainterPath path;
    const QPointF origin(
        centre.x() - bounds.width() / 2.0 - bounds.left(), centre.y() - bounds.height() / 2.0 - bounds.top());
    path.addText(origin, font, text);
    if (style.textShadow.alpha() > 0) {
        p.setBrush(style.textShadow);
        p.drawPath(path.translated(0.6, 0.8));
    }
    p.setBrush(style.text);
    p.drawPath(path);
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs during the build, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 || args.at(1).isEmpty()) {
        err(QStringLiteral("usage: ballpics <outdir>"));
        return 2;
    }
    const QString &outDir = args.at(1);
    if (!QDir().mkpath(outDir)) {
        err(QStringLiteral("cannot create folder %1").arg(outDir));
        return 1;
    }

    const QDir dir(outDir);
    for (const Style *style : {&kRed, &kWhite, &kBlue}) {
        for (int n = 1; n <= style->balls; ++n) {
            const QString name
                = QStringLiteral("%1%2.png").arg(QLatin1String(style->prefix)).arg(n, 2, 10, QLatin1Char('0'));
            const QString path = dir.filePath(name);
            if (!drawBall(n, *style).save(path, "PNG")) {
                err(QStringLiteral("cannot write %1").arg(path));
                return 1;
            }
        }
    }
    return 0;
}
