#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One draw of the lottery: six red numbers from 1 to 33 and one blue from 1 to 16.
struct Draw
{
    std::array<int, 6> reds {}; // ascending
    int blue = 0;

    // Bit n set for each red n.
    quint64 redMask() const;
    // "03 08 12 17 21 25 + 09"
    QString text() const;

    bool operator==(const Draw &) const = default;
};

// A draw read from text, or why it could not be read.
struct DrawReading
{
    std::optional<Draw> draw;
    QString error; // a sentence for the player; empty when draw is set
};

namespace DrawReader {

constexpr int RedCount = 6;
constexpr int MaxRed = 33;
constexpr int MaxBlue = 16;

// Reads the written forms players use: six reds and a blue separated by spaces, commas,
// semicolons or 、 ("03 08 12 17 21 25 09", "3,8,12,17,21,25"), the blue optionally set
// apart by "+" or "|" ("3,8,12,17,21,25+9"), full-width digits and separators alike.
// The reds may come in any order. Anything else is refused with the reason; nothing is
// guessed from a half-read text.
DrawReading Read(QStringView text);

// The text with full-width digits, letters and separators made plain (NFKC) and the
// ideographic comma and semicolon turned into their plain forms.
QString Plain(QStringView text);

} // namespace DrawReader
