/*
 * Checks the connection strings that ADOHelper builds from the settings, and the data file path it
 * gives along with them. Each test writes a Config.ini into a temporary application folder, asks
 * for the string of one or more database kinds and compares the whole text, spaces included. The
 * folder override and the failure reporter are set outside the fixture object, so they are put in
 * place before each test and taken back after it. The collected reports show whether descrambling
 * a password failed.
 */
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/DatabaseKind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("Lc#Wheel!2015");

// An application folder with a Config.ini of the test's own.
class ConnStringTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a usable
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // QFile creates no missing folders, so Data has to exist before writeConfig opens a file
        // in it.
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        AppPaths::setApplicationDirOverride(m_dir.path());
        ADOHelper::setFailureReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override
    {
        // The reporter lambda holds a pointer to this fixture and must not outlive it.
        AppPaths::setApplicationDirOverride(QString());
        ADOHelper::setFailureReporter({});
    }
    // Opening for writing empties the file, so each call replaces all the settings. The ASSERT
    // leaves only this helper, not the test that called it.
    void writeConfig(const QString &text)
    {
        QFile f(m_dir.path() + QStringLiteral("/Data/Config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString dir() const { return m_dir.path() + QLatin1Char('/'); }

    QTemporaryDir m_dir;
    QStringList reports;
};

TEST_F(ConnStringTest, AccessBuildsTheDatabaseFileStringWithThePasswordInQuotes)
{
    // The password is scrambled with the same key that goes under PasswordKey, so the plain text
    // can only come back if both settings are read and used together.
    writeConfig(QStringLiteral("[security]\nPasswordKey=%1\n[access]\nPassword=%2\n")
                    .arg(Key, ADOHelper::encryptString(QStringLiteral("mhrbvoxtan#5827"), Key, 0x5A)));
    // The settings name no data source here; the path comes from the application folder alone.
    EXPECT_EQ(ADOHelper::GetConnString(DatabaseKind),
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dir()
            + QStringLiteral("Data/lottery.mdb;Persist Security Info=False;Jet OLEDB:Database "
                             "Password=\"mhrbvoxtan#5827\";"));
    EXPECT_EQ(ADOHelper::DataFilePath(), dir() + QStringLiteral("Data/lottery.mdb"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ConnStringTest, ServerKindsFollowTheirTemplates)
{
    const QString pw = ADOHelper::encryptString(QStringLiteral("s3cret"), Key, 0x21);
    // arg() puts the one scrambled password in all three places marked %2. The Database values of
    // the two Sybase sections are there to show that their templates leave them out.
    writeConfig(QStringLiteral("[security]\nPasswordKey=%1\n"
                               "[mssql]\nDataSource=srv\nDatabase=lotto\nUserID=sa\nPassword=%2\n"
                               "[sybase_oledb]\nDataSource=ase\nDatabase=ignored\nUserID=u1\nPassword=%2\n"
                               "[sybase_odbc]\nDataSource=dsn1\nDatabase=ignored\nUserID=u2\nPassword=%2\n"
                               "[access]\nDataSource=x\n")
                    .arg(Key, pw));
    struct Case
    {
        const char *kind;
        QString expected;
    };
    // The server kinds match in any letter case tried here, while a kind without a template gives
    // an empty string.
    const Case cases[] = {
        {"mssql",
            QStringLiteral("Provider= SQLOLEDB.1; PassWord = s3cret;Persist Security Info = True; User ID = sa; "
                           "Initial Catalog = lotto; Data Source = srv;")},
        {"MSSQL",
            QStringLiteral("Provider= SQLOLEDB.1; PassWord = s3cret;Persist Security Info = True; User ID = sa; "
                           "Initial Catalog = lotto; Data Source = srv;")},
        {"sybase_oledb",
            QStringLiteral("Provider=Sybase.ASEOLEDBProvider;Data Source=ase;Password=s3cret;User ID=u1;"
                           "Connect Timeout=60;")},
        {"Sybase_ODBC", QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=dsn1;uid=u2;pwd=s3cret")},
        // "access" selects the database file only in exactly that spelling.
        {"Access", QString()},
        {"ACCESS", QString()},
        {"oracle", QString()},
        {"", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ADOHelper::GetConnString(QString::fromUtf8(c.kind)), c.expected);
        // Checked after every kind, the unknown ones too: none of them may leave the path on the
        // database file.
        EXPECT_EQ(ADOHelper::DataFilePath(), dir() + QStringLiteral("Data/Config.ini"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ConnStringTest, MissingSettingsGiveEmptyValuesAndBlankPasswordsAreNotDescrambled)
{
    const QString mssqlEmpty = QStringLiteral("Provider= SQLOLEDB.1; PassWord = ;Persist Security Info = True; User ID "
                                              "= ; Initial Catalog = ; Data Source = ;");
    // No settings file at all.
    EXPECT_EQ(ADOHelper::GetConnString(QStringLiteral("mssql")), mssqlEmpty);
    EXPECT_EQ(ADOHelper::GetConnString(QStringLiteral("sybase_odbc")),
        QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=;uid=;pwd="));
    // A section that is missing, and a password of blanks only.
    writeConfig(QStringLiteral("[security]\nPasswordKey=%1\n[sybase_oledb]\nPassword=   \t\n").arg(Key));
    // The file exists now but has no [mssql] section, which must give the same string as having no
    // file.
    EXPECT_EQ(ADOHelper::GetConnString(QStringLiteral("mssql")), mssqlEmpty);
    EXPECT_EQ(ADOHelper::GetConnString(QStringLiteral("sybase_oledb")),
        QStringLiteral("Provider=Sybase.ASEOLEDBProvider;Data Source=;Password=;User ID=;Connect Timeout=60;"));
    // The empty list is what shows that the blank password never reached DecryptString, which
    // reports text it cannot read.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ConnStringTest, AnUnreadableScrambledPasswordIsReportedAndLeftEmpty)
{
    // ZZ holds no hexadecimal digits, so descrambling fails; the string is still built, with
    // nothing in the password's place.
    writeConfig(QStringLiteral("[security]\nPasswordKey=%1\n[mssql]\nPassword=ZZ\n").arg(Key));
    EXPECT_EQ(ADOHelper::GetConnString(QStringLiteral("mssql")),
        QStringLiteral("Provider= SQLOLEDB.1; PassWord = ;Persist Security Info = True; User ID = ; "
                       "Initial Catalog = ; Data Source = ;"));
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("函数名：DecryptString\r异常类名：")));
}

} // namespace
