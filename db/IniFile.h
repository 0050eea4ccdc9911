#pragma once

#include <QHash>
#include <QString>

// A plain INI reader: "[section]" lines, "key=value" lines, ";" or "#" comments.
// A missing file, section or key reads as the empty text. Values are kept as written
// (no list or escape handling), so scrambled passwords arrive byte for byte.
class IniFile
{
public:
    explicit IniFile(const QString &fileName);

    bool exists() const { return m_exists; }
    QString read(const QString &section, const QString &key) const;

private:
    bool m_exists = false;
    QHash<QString, QString> m_values; // "section\nkey" -> value
};
