#pragma once

#include <QString>

// Where the program finds its run-time files. Everything under Data/ is looked up from
// the executable's folder, so the program works whatever the current directory is.
namespace AppPaths {

// The executable's folder, with a trailing separator.
QString applicationDir();

// Tests point the program at a folder of their own instead of the executable's.
void setApplicationDirOverride(const QString &dir);

// applicationDir() + "Data/" + relative
QString dataFile(const QString &relative);

} // namespace AppPaths
