#pragma once

#include "logic/Computation.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ExportText {

// Plain-text export of the result grid (ticket number and six red balls per row).
//
// The text is UTF-8 with a byte-order mark, one line per grid row (the header row
// first), every line ending with CR LF. Each cell is written as a field exactly one
// character wider than the longest text of its column: the text is padded with one
// space on each side until it reaches that longest width, and a text that then
// fills the width exactly gets one more space after it. Widths count UTF-16 code
// units (QString::size()), so "红球1" is three characters wide.
//
// Rows shorter than the widest row are treated as if the missing cells were empty.
QByteArray gridText(const QList<QStringList> &rows);

// The result grid's column heads: 注数, 红球1 .. 红球6.
const QStringList &resultHeaders();

// A computation's tickets as the export file holds them: the heads, then one line per
// ticket with its number and reds, laid out as gridText() lays out a grid.
QByteArray computationText(const Computation &computation);

// The lines of a grid laid out as gridText() does, each ending with CR LF, without the
// byte-order mark: for a text that holds more than one grid. cell(row, column) gives each
// text and is asked twice per cell (widths first), so a large grid needs no copy of its cells.
QString gridLines(
    qsizetype rowCount, qsizetype columnCount, const std::function<QString(qsizetype row, qsizetype column)> &cell);

// text as an export file holds it: UTF-8 with a byte-order mark.
QByteArray fileBytes(const QString &text);

// The file a ticket list is exported to inside folder:
//   <folder>/双色球[<ticketCount>注]yyyy-MM-dd_hh-mm-ss.txt
// The platform's separator is inserted unless folder already ends with one; an
// empty folder gives the bare file name.
QString fileName(const QString &folder, int ticketCount, const QDateTime &when);

// name inside folder, by the same rule: a separator unless folder ends with one, the bare
// name for an empty folder.
QString pathInFolder(const QString &folder, const QString &name);

// Writes bytes to fileName, replacing any file already there. The file is written
// to a temporary file first and only moved into place once complete, so a failure
// never leaves a half-written file behind, and any file already there stays as it was.
// On failure (a full disk included) returns false and, if error is given, sets it to a
// sentence naming the file and the reason, e.g. "无法写入文件 /out/x.txt：磁盘空间不足";
// a full disk and a missing write permission are worded in Chinese, any other reason is
// the system's text.
bool writeFile(const QString &fileName, const QByteArray &bytes, QString *error);

} // namespace ExportText
