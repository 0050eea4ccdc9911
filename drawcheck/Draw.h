#pragma once

#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One draw of the lottery: six red numbers from 1 to 33 and one blue from 1 to 16.
struct Draw
{
    std::array<int, game::TicketSize> reds {}; // ascending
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

// Reads the written forms players use: six reds and a blue separated by spaces, commas,
// semicolons or 、 ("03 08 12 17 21 25 09", "3,8,12,17,21,25"), the blue optionally set
// apart by "+" or "|" ("3,8,12,17,21,25+9"), full-width digits and separators alike.
// The reds may come in any order. Digits are ASCII or full-width only: superscripts,
// circled numbers and other scripts' digits are refused like any other character, named
// by its code point so that an invisible one shows. A text longer than MaxTextLength is
// refused whole. Anything else is refused with the reason; nothing is guessed from a
// half-read text.
DrawReading read(QStringView text);

// No draw is written in more characters than this, however spaced; a longer text is a
// paste of something else (a text box may even have cut it short without a word).
constexpr qsizetype MaxTextLength = 1000;

// The text with full-width digits, letters and signs (U+FF01 to U+FF5E) and the
// ideographic space made plain, and the ideographic comma turned into a comma. Nothing
// else changes: a superscript or circled digit stays what it is. Character for character,
// so a place in the plain text is the same place in text.
QString plain(QStringView text);

// The refusal of the character at text[at] for a message: 无法识别的字符“a”（U+0061）, or
// 无法识别的字符 U+200B for one that cannot be seen. A surrogate pair is one character.
QString unknownCharacter(QStringView text, qsizetype at);

} // namespace DrawReader
