#include "logic/ExportText.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The reason a write failed with the system error code, in the program's words where it has
// them, else in the system's.
QString systemReason(int code)
{
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入权限");
    default:
        return qt_error_string(code);
    }
}

// The reason behind a QFileDevice error text. Qt builds the text of a system error with
// qt_error_string(), so the codes the program words itself are recognised by that text.
QString reasonOf(const QString &errorText)
{
    const int codes[] = {ENOSPC,
#ifdef EDQUOT
        EDQUOT,
#endif
        EACCES, EPERM, EROFS};
    for (int code : codes)
        if (errorText == qt_error_string(code))
            return systemReason(code);
    return errorText;
}

// Appends text as a field of width + 1 characters (see ExportText.h).
void appendField(QString &out, const QString &text, qsizetype width)
{
    qsizetype length = text.size();
    const qsizetype pads = length < width ? (width - length + 1) / 2 : 0;
    length += 2 * pads;
    out.append(QString(pads, QLatin1Char(' ')));
    out.append(text);
    out.append(QString(pads, QLatin1Char(' ')));
    if (length == width)
        out.append(QLatin1Char(' '));
}

} // namespace

namespace ExportText {

QString gridLines(
    qsizetype rowCount, qsizetype columnCount, const std::function<QString(qsizetype row, qsizetype column)> &cell)
{
    QList<qsizetype> widths(columnCount, 0);
    for (qsizetype r = 0; r < rowCount; ++r)
        for (qsizetype c = 0; c < columnCount; ++c)
            widths[c] = std::max(widths[c], cell(r, c).size());

    qsizetype lineLength = 2;
    for (qsizetype w : widths)
        lineLength += w + 1;

    QString text;
    text.reserve(rowCount * lineLength);
    for (qsizetype r = 0; r < rowCount; ++r) {
        for (qsizetype c = 0; c < columnCount; ++c)
            appendField(text, cell(r, c), widths.at(c));
        text.append(QLatin1String("\r\n"));
    }
    return text;
}

QByteArray fileBytes(const QString &text)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(text.toUtf8());
    return bytes;
}

QByteArray gridText(const QList<QStringList> &rows)
{
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    return fileBytes(gridLines(rows.size(), columns, [&rows](qsizetype r, qsizetype c) {
        const QStringList &row = rows.at(r);
        return c < row.size() ? row.at(c) : QString();
    }));
}

const QStringList &resultHeaders()
{
    static const QStringList heads {QStringLiteral("注数"), QStringLiteral("红球1"), QStringLiteral("红球2"),
        QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"), QStringLiteral("红球6")};
    return heads;
}

QByteArray computationText(const Computation &computation)
{
    const QStringList &heads = resultHeaders();
    return fileBytes(gridLines(computation.tickets.size() + 1, heads.size(), [&](qsizetype r, qsizetype c) {
        if (r == 0)
            return heads.at(c);
        if (c == 0)
            return QString::number(computation.formula.rows.at(r - 1).zhu);
        return QString::number(computation.tickets.at(r - 1)[std::size_t(c - 1)]);
    }));
}

QString fileName(const QString &folder, int ticketCount, const QDateTime &when)
{
    return pathInFolder(folder,
        QStringLiteral("双色球[") + QString::number(ticketCount) + QStringLiteral("注]")
            + when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".txt"));
}

QString pathInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const bool hasSeparator = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    if (hasSeparator)
        return folder + name;
    return folder + QDir::separator() + name;
}

bool writeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    // Unbuffered, so that every write reaches the system at once and a full disk shows up as
    // a failed write. Buffered, the last part would only be written while commit() closes the
    // file, and commit() does not look at that failure: it would move an empty or cut-short
    // file into place and report success.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QString reason;
    if (!ok) {
        // QSaveFile refuses to replace a file it may not write, with a text of its own.
        const QFileInfo existing(fileName);
        if (existing.isFile() && !existing.isWritable())
            reason = systemReason(EACCES);
    }
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        // A short write carries no reason; the next write of the rest fails with it.
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        ok = count > 0;
        if (ok)
            written += count;
    }
#ifdef Q_OS_UNIX
    // commit() syncs the file too but ignores a failure; some file systems only report a
    // full disk here.
    if (ok && ::fsync(file.handle()) != 0) {
        ok = false;
        reason = systemReason(errno);
    }
#endif
    if (ok)
        ok = file.commit();
    if (!ok) {
        if (reason.isEmpty())
            reason = reasonOf(file.errorString());
        // Not committed: the temporary file goes away with `file`, and any file already at
        // fileName is left as it was.
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(fileName), reason);
        return false;
    }
    if (error)
        error->clear();
    return true;
}

} // namespace ExportText
