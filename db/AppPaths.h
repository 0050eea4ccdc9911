#pragma once

#include <QString>

// Where the program finds its run-time files, whatever the current directory is. Two
// layouts:
//
// - portable: a folder Data/ beside the executable that the program may write to (the
//   build folder, a copied folder). Every file lives there, the formula database too.
// - installed: the executable in bin/ with its shipped files in ../share/<package>/ (so the
//   tree works wherever it is unpacked). The player's formula database lives in the
//   per-user data folder, and a Config.ini in the per-user config folder, when the player
//   keeps one, stands in for the shipped one.
namespace AppPaths {

enum class Layout { Portable, Installed };

// The package's name; it names the shared folder and the per-user folders.
QString packageName();

// The executable's folder, with a trailing separator.
QString applicationDir();

// Tests point the program at a folder of their own instead of the executable's.
void setApplicationDirOverride(const QString &dir);

// Installed when there is no writable Data/ folder beside the executable but a shared
// folder ../share/<package>/ is there; portable otherwise (a missing file is then reported
// under Data/ as always).
Layout layout();

// The folder of the shipped files, with a trailing separator: Data/ beside the executable,
// or the shared folder.
QString shippedDir();
// shippedDir() + relative
QString shippedFile(const QString &relative);

// The per-user folders (XDG data and config homes, each with a folder named after the
// package), without a trailing separator. Not created here.
QString userDataDir();
QString userConfigDir();

// The file the program uses for relative. Portable: Data/relative. Installed: the player's
// lottery.mdb in the per-user data folder; Config.ini from the per-user config folder when
// one is there; every other file from the shared folder.
QString dataFile(const QString &relative);

} // namespace AppPaths
