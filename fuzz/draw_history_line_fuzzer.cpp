// Fuzzes the reading of draw-history files (history/DrawImport.h): an input is the bytes
// of a file, decoded and prepared as an import against an empty history.
//
// Properties checked for every input:
//  - decoding gives a text or a reason, never both and never neither;
//  - every line is counted once: draws to store, repeats, bad lines and skipped lines add
//    up to the lines read, and bad lines come in line order within them;
//  - every draw to store is a valid draw (six ascending reds 1..33, a blue 1..16, a number
//    of at most 12 digits), no number twice, and written out as a line it reads back the same.

#include "FuzzSupport.h"

#include "history/DrawImport.h"
#include "wheel/Game.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool valid(const Draw &d)
{
    return d.reds[0] >= 1 && d.reds[5] <= game::MaxRed && d.blue >= 1 && d.blue <= game::MaxBlue
        && std::adjacent_find(d.reds.begin(), d.reds.end(), [](int a, int b) { return a >= b; }) == d.reds.end();
}

QString lineOf(const StoredDraw &d)
{
    QString line = QString::number(d.issue);
    if (!d.date.isEmpty())
        line += QLatin1Char(' ') + d.date;
    for (int r : d.draw.reds)
        line += QLatin1Char(' ') + QString::number(r);
    return line + QStringLiteral(" + ") + QString::number(d.draw.blue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DrawImport::Decoded decoded = DrawImport::decode(bytes);
    fuzz::require(decoded.text.has_value() != !decoded.error.isEmpty(), "decoding gives a text or a reason");
    if (!decoded.text)
        return 0;

    const DrawImport::Preview p = DrawImport::prepareText(*decoded.text, {});
    fuzz::require(!p.refused(), "a decoded text is never refused as a whole");
    const qsizetype counted = p.toStore.size() + p.alreadyStored + p.repeated + p.bad.size() + p.skipped;
    fuzz::require(counted == p.lines, "every line is counted once",
        std::to_string(counted) + " counted, " + std::to_string(p.lines) + " lines");
    int previous = 0;
    for (const DrawImport::BadLine &b : p.bad) {
        fuzz::require(b.line > previous && b.line <= p.lines, "bad lines come in line order");
        fuzz::require(!b.reason.isEmpty(), "a bad line has a reason");
        previous = b.line;
    }
    QSet<qint64> issues;
    for (const StoredDraw &d : p.toStore) {
        fuzz::require(valid(d.draw), "draws to store are valid", d.draw.text().toStdString());
        fuzz::require(d.issue > 0 && QString::number(d.issue).size() <= DrawImport::MaxIssueDigits,
            "draw numbers are positive with at most 12 digits");
        fuzz::require(!issues.contains(d.issue), "no draw number is stored twice");
        issues.insert(d.issue);
        const DrawImport::LineReading again = DrawImport::readLine(lineOf(d), false);
        fuzz::require(again.kind == DrawImport::LineKind::Draw && again.draw == d, "a draw written out reads back",
            lineOf(d).toStdString());
    }
    return 0;
}
