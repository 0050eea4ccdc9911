/*
 * Parses the whole file in the constructor, one trimmed line at a time, into a single hash whose
 * keys join section and key. The two lookups build the same joined key, so names must match in
 * case.
 */
#include "db/IniFile.h"

#include <QFile>
#include <QStringList>

IniFile::IniFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    m_exists = true;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const auto eq = line.indexOf(QLatin1Char('='));
        // Without "=" the index is -1, with an empty key 0; both kinds of line are skipped.
        if (eq <= 0)
            continue;
        // Lines hold no line break, so two different pairs cannot share a joined key. A repeated
        // key keeps its last value.
        m_values.insert(section + QLatin1Char('\n') + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

QString IniFile::read(const QString &section, const QString &key) const
{
    return m_values.value(section + QLatin1Char('\n') + key);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return m_values.contains(section + QLatin1Char('\n') + key);
}
