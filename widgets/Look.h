#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// What every window of the program shares in its look.
namespace Look {

// The program's caption: the main window's title and that of its plain reports.
inline const QString ApplicationTitle = QStringLiteral("岚川易组-双色球版 V1.1");

// Tahoma at a pixel size, falling back to a font with Chinese characters where Tahoma is
// missing or lacks them.
inline QFont tahoma(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The caption over what a window shows (the formula of a check window): the given font,
// bold, at 16 pixels.
inline QFont titleFont(QFont font)
{
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

// Text that reports a fault or a refusal, and text that reports a guarantee kept.
inline const QColor ProblemColour(0xb0, 0x20, 0x20);
inline const QColor KeptColour(0x1d, 0x6b, 0x2a);

// A label's style sheet that gives its text the colour.
inline QString textColourStyle(const QColor &colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

// The colours of the balls: numbers written in a ball's colour, and the wider areas painted
// in it (the bars of a chart).
inline const QColor RedNumber(0xd2, 0x1e, 0x1e);
inline const QColor BlueNumber(0x1e, 0x50, 0xb4);
inline const QColor RedBall(0xd9, 0x36, 0x3e);
inline const QColor BlueBall(0x2f, 0x6f, 0xd6);

} // namespace Look
