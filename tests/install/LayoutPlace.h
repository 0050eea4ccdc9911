#pragma once

#include "db/AppPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A temporary place for both layouts: <root>/bin as the executable's folder (the program
// is pointed at it), <root>/share/<package>/ for the shipped files, and the per-user data
// and config homes under <root>/home (XDG_DATA_HOME, XDG_CONFIG_HOME). Nothing exists in
// it yet but bin/. Everything is put back on the way out.
class LayoutPlace
{
public:
    LayoutPlace()
        : m_oldDataHome(qgetenv("XDG_DATA_HOME"))
        , m_oldConfigHome(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(bin());
        qputenv("XDG_DATA_HOME", QFile::encodeName(root() + QStringLiteral("/home/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root() + QStringLiteral("/home/config")));
        AppPaths::setApplicationDirOverride(bin());
    }
    ~LayoutPlace()
    {
        AppPaths::setApplicationDirOverride(QString());
        restore("XDG_DATA_HOME", m_oldDataHome);
        restore("XDG_CONFIG_HOME", m_oldConfigHome);
    }
    LayoutPlace(const LayoutPlace &) = delete;
    LayoutPlace &operator=(const LayoutPlace &) = delete;

    QString root() const { return m_dir.path(); }
    QString bin() const { return root() + QStringLiteral("/bin"); }
    QString portable() const { return bin() + QStringLiteral("/Data"); }
    QString shared() const { return root() + QStringLiteral("/share/") + AppPaths::packageName(); }
    QString userData() const { return root() + QStringLiteral("/home/data/") + AppPaths::packageName(); }
    QString userConfig() const { return root() + QStringLiteral("/home/config/") + AppPaths::packageName(); }

    // Writes bytes to path, creating its folders.
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
    QByteArray m_oldConfigHome;
};
