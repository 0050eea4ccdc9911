/*
 * Builds the paths of run-time files from the executable's folder, or from the override when one
 * is set. The lookups for shipped and data files ask layout() on each call, and it probes the
 * disk, so an answer can change while the program runs. No folder is created here.
 */
#include "db/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {
namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString withSeparator(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString portableDir()
{
    return applicationDir() + QStringLiteral("Data/");
}

// The shared folder as the install rules place it relative to the executable's folder.
QString sharedDir()
{
    // cleanPath resolves the ".." and drops any trailing slash, so the separator goes on last:
    // /opt/x/bin/ with ../share/p gives /opt/x/share/p/.
    return withSeparator(QDir::cleanPath(applicationDir() + QStringLiteral(LOTTERY_SHARE_FROM_BIN)));
}

const QString DatabaseName = QStringLiteral("lottery.mdb");
const QString SettingsName = QStringLiteral("Config.ini");
} // namespace

QString packageName()
{
    return QStringLiteral(LOTTERY_PACKAGE);
}

QString applicationDir()
{
    if (!overrideDir().isEmpty())
        return withSeparator(overrideDir());
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Without an application object the folder comes from the resolved /proc/self/exe link;
    // section() drops the last part, so /opt/x/bin/app gives /opt/x/bin.
    if (dir.isEmpty())
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return withSeparator(QDir::cleanPath(dir));
}

void setApplicationDirOverride(const QString &dir)
{
    overrideDir() = dir;
}

Layout layout()
{
    const QFileInfo portable(portableDir());
    if (portable.isDir() && portable.isWritable())
        return Layout::Portable;
    return QFileInfo(sharedDir()).isDir() ? Layout::Installed : Layout::Portable;
}

QString shippedDir()
{
    return layout() == Layout::Installed ? sharedDir() : portableDir();
}

QString shippedFile(const QString &relative)
{
    return shippedDir() + relative;
}

QString userDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + packageName();
}

QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + packageName();
}

QString dataFile(const QString &relative)
{
    if (layout() == Layout::Portable)
        return portableDir() + relative;
    // Returned whether or not the file exists, unlike the settings file below, which falls back to
    // the shared copy. Both names must match exactly, case included.
    if (relative == DatabaseName)
        return userDataDir() + QLatin1Char('/') + DatabaseName;
    if (relative == SettingsName) {
        QString own = userConfigDir() + QLatin1Char('/') + SettingsName;
        if (QFileInfo::exists(own))
            return own;
    }
    return sharedDir() + relative;
}

} // namespace AppPaths
