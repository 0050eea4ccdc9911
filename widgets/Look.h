#pragma once

#include <QFont>
#include <QString>

// What every window of the program shares in its look.
namespace Look {

// The program's caption: the main window's title and that of its plain reports.
inline const QString ApplicationTitle = QStringLiteral("岚川易组-双色球版 V1.1");

// Tahoma at a pixel size, falling back to a font with Chinese characters where Tahoma is
// missing or lacks them.
inline QFont Tahoma(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace Look
