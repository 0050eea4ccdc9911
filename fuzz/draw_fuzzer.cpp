// Fuzzes the draw reader (drawcheck/Draw.h): an input is the text a player types or pastes
// into the draw field, as UTF-8.
//
// Properties checked for every input:
//  - the answer is a draw or a reason, never both and never neither;
//  - a draw has six ascending reds from 1 to 33 and a blue from 1 to 16;
//  - the draw's own text form reads back as the same draw.

#include "FuzzSupport.h"

#include "drawcheck/Draw.h"
#include "wheel/Game.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const DrawReading reading = DrawReader::read(text);
    fuzz::require(reading.draw.has_value() != !reading.error.isEmpty(), "a draw or a reason, not both");
    if (!reading.draw)
        return 0;
    const Draw &d = *reading.draw;
    const bool ascending
        = std::adjacent_find(d.reds.begin(), d.reds.end(), [](int a, int b) { return a >= b; }) == d.reds.end();
    fuzz::require(ascending && d.reds[0] >= 1 && d.reds[5] <= game::MaxRed, "six ascending reds in range",
        d.text().toStdString());
    fuzz::require(d.blue >= 1 && d.blue <= game::MaxBlue, "a blue in range", d.text().toStdString());
    const DrawReading again = DrawReader::read(d.text());
    fuzz::require(again.draw && *again.draw == d, "the text form reads back", d.text().toStdString());
    return 0;
}
