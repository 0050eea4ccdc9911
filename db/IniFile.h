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

    // True when the file was read.
    bool exists() const { return m_exists; }
    // Why the file could not be read (the system's words); empty when it was read.
    QString errorString() const { return m_error; }
    bool isEmpty() const { return m_values.isEmpty(); }
    bool contains(const QString &section, const QString &key) const;
    QString read(const QString &section, const QString &key) const;

private:
    bool m_exists = false;
    QString m_error;
    QHash<QString, QString> m_values; // "section\nkey" -> value
};
