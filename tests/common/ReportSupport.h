#pragma once
// Helpers of the report tests: the shipped template, ticket data sets, files and PDF pages.

#include "report/Report.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace report::test {

inline QString shippedTemplate()
{
    return QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Print.fr3");
}

// count tickets as the main window binds them: zhu counts from 1, six red balls, blue empty.
inline DataSet tickets(int count)
{
    DataSet data;
    data.userName = QStringLiteral("frxDs");
    data.fields
        = QStringList {QStringLiteral("zhu"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue")};
    for (int i = 0; i < count; ++i) {
        QStringList record {QString::number(i + 1)};
        for (int b = 0; b < 6; ++b)
            record.append(QStringLiteral("%1").arg((i + b * 5) % 33 + 1, 2, 10, QLatin1Char('0')));
        record.append(QString());
        data.records.append(record);
    }
    return data;
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page count a PDF declares in its page tree; -1 when there is none.
inline int pdfPageCount(const QByteArray &pdf)
{
    static const QRegularExpression pages(QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"));
    const auto match = pages.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace report::test
