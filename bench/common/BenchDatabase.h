/*
 * Gives a benchmark a throwaway application folder, set up in the constructor and undone in the
 * destructor. The settings are copied first because the new database's password is decrypted from
 * them, and the path override comes last. The destructor body clears the override before the
 * folder member is destroyed.
 */
#pragma once

#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/IniFile.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary application folder with the shipped Data/Config.ini and a fresh encrypted
// Data/lottery.mdb; the program's paths point at it while it lives.
struct BenchDatabase
{
    BenchDatabase()
    {
        // QFile::copy creates no folders, so Data has to exist first.
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        const QString config = dir.path() + QStringLiteral("/Data/Config.ini");
        QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Config.ini"), config);
        const IniFile settings(config);
        const QString password
            = ADOHelper::DecryptString(settings.read(QStringLiteral("access"), QStringLiteral("Password")),
                settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey")));
        QString error;
        Schema::createDatabase(dir.path() + QStringLiteral("/Data/lottery.mdb"), password, {}, &error);
        AppPaths::setApplicationDirOverride(dir.path());
    }
    ~BenchDatabase() { AppPaths::setApplicationDirOverride(QString()); }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    QTemporaryDir dir;
};
