/*
 * Turns a grid of strings into padded UTF-8 text, composes a time-stamped file name and writes
 * bytes to disk. The three functions share no state; a caller carries the result of one to the
 * next. The text is built in two passes, widths first, because padding a cell needs the longest
 * cell of its column.
 */
#include "ExportText.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace {

// Appends text as a field of width + 1 characters (see ExportText.h).
void appendField(QString &out, const QString &text, qsizetype width)
{
    qsizetype length = text.size();
    // Rounded up: width 5 and length 2 give 2 spaces a side, 6 in all. Width 6 gives 2 a side as
    // well, which only reaches 6, so the check below adds the last space.
    const qsizetype pads = length < width ? (width - length + 1) / 2 : 0;
    length += 2 * pads;
    out.append(QString(pads, QLatin1Char(' ')));
    out.append(text);
    out.append(QString(pads, QLatin1Char(' ')));
    if (length == width)
        out.append(QLatin1Char(' '));
}

} // namespace

QByteArray exportGridText(const QList<QStringList> &rows)
{
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());

    // Sized by the longest row, so any row's index fits. Widths count UTF-16 units, not display
    // columns.
    QList<qsizetype> widths(columns, 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row.at(c).size());

    qsizetype lineLength = 2;
    for (qsizetype w : widths)
        lineLength += w + 1;

    QString text;
    text.reserve(rows.size() * lineLength);
    const QString empty;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < columns; ++c)
            appendField(text, c < row.size() ? row.at(c) : empty, widths.at(c));
        text.append(QLatin1String("\r\n"));
    }

    // The UTF-8 byte order mark; toUtf8() does not add one.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(text.toUtf8());
    return bytes;
}

QString exportFileName(const QString &folder, int ticketCount, const QDateTime &when)
{
    // Two exports of the same count within one second get the same name.
    const QString name = QStringLiteral("双色球[") + QString::number(ticketCount) + QStringLiteral("注]")
                   + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".txt");
    if (folder.isEmpty())
        return name;
    const bool hasSeparator = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    if (hasSeparator)
        return folder + name;
    return folder + QDir::separator() + name;
}

bool writeExportFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    // A short write counts as a failure.
    if (ok)
        ok = file.write(bytes) == bytes.size();
    // Until commit() succeeds the data is in a temporary file and an existing file of that name
    // stays as it was.
    if (ok)
        ok = file.commit();
    if (!ok) {
        // Read before cancelWriting(), which can replace the error text with its own.
        if (error)
            *error = fileName + QStringLiteral(": ") + file.errorString();
        file.cancelWriting();
        return false;
    }
    if (error)
        error->clear();
    return true;
}
