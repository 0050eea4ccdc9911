/*
 * Runs ADOHelper, Query and Connection against a real encrypted database in a temporary
 * application folder. The access layer turns failures into a false result, a closed query or an
 * invalid id, and passes a text to the reporter that the fixture installs; the tests check both
 * sides. A report has three parts separated by carriage returns: function name, exception class
 * and message. Tests that spoil the settings or the database work on the fixture's own copies, and
 * restore them wherever a later step depends on them.
 */
#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty database and
// no reports. The folder is a member and therefore exists before SetUp runs.
class AccessLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ADOHelper::setFailureReporter([this](const QString &t) { reports << t; });
    }
    // The reporter captures this fixture, so it has to be removed before the fixture is destroyed;
    // a later failure would otherwise write into a dead list.
    void TearDown() override { ADOHelper::setFailureReporter({}); }

    TempAppDir app;
    QStringList reports;
};

// A false result has two meanings, no rows affected or a failure, and only the presence of a
// report tells them apart. Each case therefore states both.
TEST_F(AccessLayerTest, ExecSqlTellsWhetherRowsWereAffected)
{
    // Gives the select a row to find and the refused two-statement text a row it could have
    // deleted.
    app.addFormula(QStringLiteral("f"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    struct Case
    {
        const char *name;
        SqlStatement statement;
        bool result;
        bool reported;
    };
    // The cases share one database and depend on their order: the insert stores zhu 1, which the
    // next case then deletes.
    const Case cases[] = {
        {"insert",
            {QStringLiteral("insert into tb_TempResult (zhu, red1, blue) values (?, ?, ?)"),
                {1, QStringLiteral("3"), QString()}},
            true, false},
        {"delete that matches", {QStringLiteral("delete from tb_TempResult where zhu = ?"), {1}}, true, false},
        {"delete that matches nothing", {QStringLiteral("delete from tb_MathTitle where id = ?"), {999}}, false, false},
        {"select changes nothing", {QStringLiteral("select * from tb_MathTitle"), {}}, false, false},
        {"unknown table", {QStringLiteral("delete from tb_Nothing"), {}}, false, true},
        {"two statements at once", {QStringLiteral("delete from tb_TempResult; delete from tb_MathTitle"), {}}, false,
            true},
        {"wrong number of values", {QStringLiteral("delete from tb_MathTitle where id = ?"), {}}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reports pile up over the whole test, so they are cleared for the count below to cover
        // this case alone.
        reports.clear();
        EXPECT_EQ(ADOHelper::ExecSql(c.statement, DatabaseKind), c.result);
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_TRUE(
                reports.first().startsWith(QStringLiteral("函数名：ExecSql\r异常类名：DatabaseError\r异常信息：")));
        }
    }
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1); // the refused two-statement text deleted nothing
}

TEST_F(AccessLayerTest, ValuesAreBoundNeverExecuted)
{
    // Pasted into the statement, this text would end the string literal and run a delete of its
    // own; as a bound value it is plain data.
    const QString hostile = QStringLiteral("x'); delete from tb_MathTitle; --");
    app.addFormula(QStringLiteral("keep"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    EXPECT_TRUE(ADOHelper::ExecInsert(
        {QStringLiteral("insert into tb_TempResult (zhu, red1, blue) values (?, ?, ?)"), {1, hostile, QString()}},
        DatabaseKind));
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1);
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select red1 from tb_TempResult"), {}}, DatabaseKind);
    ASSERT_TRUE(q.active());
    // The column was selected as red1 and is read as RED1, so field names must match regardless of
    // case. The text has to come back unchanged.
    EXPECT_EQ(q.fieldText(QStringLiteral("RED1")), hostile);
}

TEST_F(AccessLayerTest, GetMaxIdOnEmptyAndFilledTablesAndAfterFailure)
{
    // An empty table gives 0 and is no failure, whereas a missing table gives InvalidID and a
    // report.
    EXPECT_EQ(ADOHelper::GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), DatabaseKind), 0);
    app.addFormula(QStringLiteral("a"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const qint64 b = app.addFormula(QStringLiteral("b"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    // The second formula has the higher id, so the result must be b and not the id stored first.
    EXPECT_EQ(ADOHelper::GetMaxID(QStringLiteral("tb_Mathtitle"), QStringLiteral("id"), DatabaseKind), b);
    EXPECT_TRUE(reports.isEmpty());

    EXPECT_EQ(
        ADOHelper::GetMaxID(QStringLiteral("tb_Missing"), QStringLiteral("id"), DatabaseKind), ADOHelper::InvalidID);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("函数名：GetMaxID\r")));
}

TEST_F(AccessLayerTest, AFailedQueryIsReportedAndLeftClosed)
{
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select * from tb_Missing"), {}}, DatabaseKind);
    EXPECT_FALSE(q.active());
    ASSERT_EQ(reports.size(), 1);
    const QStringList lines = reports.first().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("函数名：GetQuery"));
    EXPECT_EQ(lines[1], QStringLiteral("异常类名：DatabaseError"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("tb_Missing")));
    // GetQuery itself reports and does not throw, but using the closed query afterwards does. A
    // caller has to check active() before reading.
    EXPECT_THROW(q.recordCount(), DatabaseError);
}

TEST_F(AccessLayerTest, ServerKindsFailWithTheLayersOwnReport)
{
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select 1"), {}}, QStringLiteral("mssql"));
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(ADOHelper::ExecSql({QStringLiteral("delete from t"), {}}, QStringLiteral("sybase_odbc")));
    // This kind is expected to fail on an empty connection string, unlike the two server kinds
    // above, whose reports name ProviderError.
    EXPECT_FALSE(ADOHelper::ExecSql({QStringLiteral("delete from t"), {}}, QStringLiteral("Access")));
    ASSERT_EQ(reports.size(), 3);
    EXPECT_TRUE(
        reports[0].contains(QStringLiteral("ProviderError")) && reports[0].contains(QStringLiteral("SQLOLEDB.1")));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("ProviderError")));
    EXPECT_TRUE(reports[2].contains(QStringLiteral("连接字符串为空")));
}

TEST_F(AccessLayerTest, BadDatabaseFilesGiveClearReportsAndAreNeverCreatedOrChanged)
{
    const QString db = app.dataPath(QStringLiteral("lottery.mdb"));
    // Returns the report when there is exactly one. Otherwise it returns a placeholder holding the
    // count, which matches none of the expected texts, so a missing or doubled report fails the
    // check as well.
    const auto tryRead = [&] {
        reports.clear();
        Query q;
        ADOHelper::GetQuery(q, {QStringLiteral("select * from tb_MathTitle"), {}}, DatabaseKind);
        EXPECT_FALSE(q.active());
        return reports.size() == 1 ? reports.first() : QStringLiteral("<%1 reports>").arg(reports.size());
    };

    // Missing: reported, and no file appears.
    ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".away")));
    EXPECT_TRUE(tryRead().contains(QStringLiteral("数据库文件不存在")));
    // SQLite creates a missing file when opened with its default flags, so this shows that the
    // layer does not let that happen.
    EXPECT_FALSE(QFile::exists(db));
    ASSERT_TRUE(QFile::rename(db + QStringLiteral(".away"), db));

    // Wrong key: a settings file whose password is another.
    QFile config(app.dataPath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The other password is properly encrypted under the key written beside it, so the settings
    // can be read and the failure comes from opening the database.
    config.write(QStringLiteral("[security]\nPasswordKey=ABC\n[access]\nPassword=%1\n")
                     .arg(ADOHelper::encryptString(QStringLiteral("other"), QStringLiteral("ABC"), 1))
                     .toUtf8());
    config.close();
    EXPECT_TRUE(tryRead().contains(QStringLiteral("数据库密码不正确或文件已损坏")));
    // The damaged file below must give the same message as the wrong password. Without the shipped
    // settings back in place, that check would pass for the wrong reason.
    ASSERT_TRUE(config.remove());
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Config.ini"), config.fileName()));

    // Damaged: the pages after the header overwritten.
    QFile file(db);
    const qint64 size = file.size();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Keeps the first 16 bytes, where SQLCipher stores its salt, and overwrites the rest without
    // changing the length.
    file.seek(16);
    file.write(QByteArray(int(size - 16), 'x'));
    file.close();
    EXPECT_TRUE(tryRead().contains(QStringLiteral("数据库密码不正确或文件已损坏")));
    // The failed attempt must neither truncate nor rebuild the file.
    EXPECT_EQ(QFile(db).size(), size);

    // Too short to be a database.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("abc");
    file.close();
    EXPECT_TRUE(tryRead().contains(QStringLiteral("文件过短")));
}

TEST_F(AccessLayerTest, ASettingsFileWithoutTheDatabasePasswordIsNamedInTheReport)
{
    const QString path = app.dataPath(QStringLiteral("Config.ini"));
    // Together with the next line this forms a complete settings file, which is written back at
    // the end of each round.
    const QString key = QStringLiteral("[security]\nPasswordKey=Lc#Wheel!2015\n");
    const QString password = QStringLiteral("[access]\nPassword=5A378A36A91854EB5815726D382D78FA\n");
    struct Case
    {
        const char *name;
        const char *content; // nullptr: no file at all
        bool folder; // a folder stands where the file should be
        QString reason;
    };
    // Missing and empty entries have separate messages, and a value of a single blank counts as
    // empty. A file with only a comment and a bare section counts as an empty file. Each message
    // carries the full path.
    const Case cases[] = {
        {"no file", nullptr, false, QStringLiteral("找不到设置文件 %1").arg(path)},
        {"a folder in its place", nullptr, true, QStringLiteral("无法读取设置文件 %1").arg(path)},
        {"empty file", "", false, QStringLiteral("设置文件 %1 是空的").arg(path)},
        {"comments only", "; nothing\n[app]\n", false, QStringLiteral("设置文件 %1 是空的").arg(path)},
        {"no password", "[security]\nPasswordKey=Lc#Wheel!2015\n", false,
            QStringLiteral("设置文件 %1 缺少 [access] 节的 Password 项").arg(path)},
        {"blank password", "[security]\nPasswordKey=Lc#Wheel!2015\n[access]\nPassword= \n", false,
            QStringLiteral("设置文件 %1 中 [access] 节的 Password 项是空的").arg(path)},
        {"no key", "[access]\nPassword=5A378A36A91854EB5815726D382D78FA\n", false,
            QStringLiteral("设置文件 %1 缺少 [security] 节的 PasswordKey 项").arg(path)},
        {"empty key", "[security]\nPasswordKey=\n[access]\nPassword=5A378A36A91854EB5815726D382D78FA\n", false,
            QStringLiteral("设置文件 %1 中 [security] 节的 PasswordKey 项是空的").arg(path)},
        {"password not scrambled", "[security]\nPasswordKey=Lc#Wheel!2015\n[access]\nPassword=mhrbvoxtan#5827\n", false,
            QStringLiteral("设置文件 %1 中 [access] 节的 Password 项不是有效的加密密码").arg(path)},
    };
    // A row that the delete below would remove if it got through in spite of the bad settings.
    const qint64 id = app.addFormula(QStringLiteral("f"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Can insist on success because each round leaves a regular file here, the first one being
        // the copy made by the fixture.
        ASSERT_TRUE(QFile::remove(path));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        if (c.content) {
            // The inner block closes the file, so its content is written out before the query
            // reads the settings.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        reports.clear();
        Query q;
        ADOHelper::GetQuery(q, {QStringLiteral("select * from tb_MathTitle"), {}}, DatabaseKind);
        EXPECT_FALSE(q.active());
        EXPECT_FALSE(
            ADOHelper::ExecDelete({QStringLiteral("delete from tb_MathTitle where id = ?"), {id}}, DatabaseKind));
        ADOHelper::prepareConnection(DatabaseKind); // reports nothing, and nothing escapes it
        // One report from GetQuery and one from ExecDelete; prepareConnection must add none.
        ASSERT_EQ(reports.size(), 2);
        for (const QString &report : reports) {
            const QStringList lines = report.split(QLatin1Char('\r'));
            ASSERT_EQ(lines.size(), 3);
            EXPECT_EQ(lines[1], QStringLiteral("异常类名：SettingsError"));
            EXPECT_TRUE(lines[2].contains(c.reason)) << lines[2].toStdString();
        }

        // The folder has to go before a file can be opened under the same name.
        if (c.folder) {
            ASSERT_TRUE(QDir().rmdir(path));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Count goes through the same settings, so they must be complete again, and the file
        // closed, before the row can be checked.
        f.write((key + password).toUtf8());
        f.close();
        EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1); // nothing was lost meanwhile
    }
}

TEST_F(AccessLayerTest, ALockedDatabaseIsReportedAsInUse)
{
    // Another connection holds a write lock for the whole attempt.
    Connection other(ADOHelper::GetConnString(DatabaseKind));
    // An exclusive transaction takes the lock at once, without having to write anything first.
    other.execPlain("begin exclusive");
    EXPECT_FALSE(ADOHelper::ExecSql({QStringLiteral("delete from tb_TempResult"), {}}, DatabaseKind));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("数据库文件正被其他程序使用")));
    // Nothing was changed on this connection, so the rollback only releases the lock.
    other.execPlain("rollback");
}

TEST_F(AccessLayerTest, TransactionsCommitWholeOrNotAtAll)
{
    const qint64 id = app.addFormula(QStringLiteral("keep"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const bool ok = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        s.exec({QStringLiteral("delete from tb_MathContent where TitleID = ?"), {id}});
        s.exec({QStringLiteral("delete from tb_MathTitle where id = ?"), {id}});
        // Fails on purpose after both deletes have run. The counts below can be 1 only if those
        // deletes are undone.
        s.exec({QStringLiteral("insert into tb_Nothing values (1)"), {}});
    });
    EXPECT_FALSE(ok);
    // The whole transaction gives a single report, under the name of ExecInTransaction and not of
    // the statement that failed.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("函数名：ExecInTransaction\r")));
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 1);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 1);
}

TEST_F(AccessLayerTest, TheFileStaysAStandardEncryptedDatabase)
{
    // The title contains Chinese characters, so reading it back below also checks that text is
    // stored as UTF-8.
    app.addFormula(QStringLiteral("选7 中6保6 1注"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    // Opened the way the sqlcipher shell does: the passphrase, not the derived key.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(app.dataPath(QStringLiteral("lottery.mdb"))).constData(), &db,
                  SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // SQLCipher needs the key before anything is read from the file, so this is the first
    // statement on the connection.
    QString pragma = QStringLiteral("PRAGMA key = '%1';").arg(app.password());
    // Success here does not prove the key right, because SQLCipher checks it only when it first
    // reads a page. The prepare below needs the schema and is the real test.
    EXPECT_EQ(sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select title from tb_MathTitle", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // SQLite owns the returned bytes and frees them with the statement; fromUtf8 copies them
    // before the finalize.
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
        QStringLiteral("选7 中6保6 1注"));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Pins the value that TempAppDir decrypts from the shipped settings, so a change in either the
    // settings or the decryption shows up here.
    EXPECT_EQ(app.password(), QStringLiteral("mhrbvoxtan#5827"));
}

} // namespace
