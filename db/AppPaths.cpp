#include "db/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
} // namespace

QString applicationDir()
{
    if (!overrideDir().isEmpty())
        return withSeparator(overrideDir());
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty())
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return withSeparator(QDir::cleanPath(dir));
}

void setApplicationDirOverride(const QString &dir)
{
    overrideDir() = dir;
}

QString dataFile(const QString &relative)
{
    return applicationDir() + QStringLiteral("Data/") + relative;
}

} // namespace AppPaths
