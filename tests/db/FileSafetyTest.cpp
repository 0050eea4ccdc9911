// The database file in the player's hands: replaced, copied, kept where it can only be
// read, left behind by an earlier version, cut off by a full disk or a killed program.
#include "FileSystemPlaces.h"
#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString Access = QStringLiteral("access");

// A connection of its own to a database file, opened with the passphrase the way the
// sqlcipher shell does; it sees the file as any other program would.
class RawDatabase
{
public:
    RawDatabase(const QString &path, const QString &password)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        exec(QStringLiteral("PRAGMA key = '%1'").arg(password));
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    void exec(const QString &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    QString value(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        QString result;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else
            result = QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

class FileSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ADOHelper::SetFailureReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override { ADOHelper::SetFailureReporter({}); }

    QString db() const { return app.dataPath(QStringLiteral("lottery.mdb")); }
    QStringList titles() const
    {
        QStringList result;
        for (const QStringList &row : app.rows(QStringLiteral("select title from tb_MathTitle order by id")))
            result << row.value(0);
        return result;
    }
    QString integrity() const { return app.rows(QStringLiteral("pragma integrity_check")).value(0).value(0); }
    // What lies beside the database file besides the file itself and the settings.
    QStringList leftovers() const
    {
        QStringList names = QDir(app.dataPath(QString())).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("lottery.mdb"));
        names.removeAll(QStringLiteral("Config.ini"));
        names.removeAll(QStringLiteral("Print.fr3"));
        return names;
    }
    bool insertScratchRow()
    {
        return ADOHelper::ExecInsert({QStringLiteral("insert into tb_TempResult (zhu, red1, blue) values (?, ?, ?)"),
                                         {1, QStringLiteral("3"), QString()}},
            Access);
    }
    // Writes a second, complete database (another salt, so another key) with one formula.
    void writeOtherDatabase(const QString &path, const QString &title)
    {
        QString error;
        ASSERT_TRUE(Schema::CreateDatabase(
            path, app.password(),
            [&](Session &s) {
                s.Exec(
                    {QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, 7, 6, 6, 0)"),
                        {title}});
            },
            &error))
            << error.toStdString();
    }

    TempAppDir app;
    QStringList reports;
};

TEST_F(FileSafetyTest, ADatabaseReplacedBetweenOperationsIsUsedAsTheNewFileAndStaysIntact)
{
    struct Case
    {
        const char *name;
        bool inPlace; // copied over the old file's bytes, or moved into its place
    };
    const Case cases[] = {{"copied over the file", true}, {"moved into its place", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = app.dataPath(QStringLiteral("backup.db"));
        writeOtherDatabase(backup, QStringLiteral("from the backup"));
        app.addFormula(QStringLiteral("before"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        ASSERT_TRUE(insertScratchRow());
        ASSERT_TRUE(titles().contains(QStringLiteral("before")));

        if (c.inPlace) {
            QFile from(backup);
            QFile to(db());
            ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate));
            to.write(from.readAll());
            to.close();
            from.close();
            ASSERT_TRUE(QFile::remove(backup));
        } else {
            ASSERT_TRUE(QFile::remove(db()));
            ASSERT_TRUE(QFile::rename(backup, db()));
        }

        EXPECT_EQ(titles(), QStringList {QStringLiteral("from the backup")});
        EXPECT_TRUE(insertScratchRow());
        app.addFormula(QStringLiteral("after"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        EXPECT_EQ(titles(), (QStringList {QStringLiteral("from the backup"), QStringLiteral("after")}));
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(reports, QStringList());
    }
}

TEST_F(FileSafetyTest, ACopyTakenBetweenOperationsHoldsEveryCommittedChange)
{
    app.addFormula(QStringLiteral("saved"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const QString copy = app.path() + QStringLiteral("/copy.mdb");
    ASSERT_TRUE(QFile::copy(db(), copy));
    RawDatabase raw(copy, app.password());
    EXPECT_EQ(raw.value("select title from tb_MathTitle"), QStringLiteral("saved"));
    EXPECT_EQ(raw.value("pragma integrity_check"), QStringLiteral("ok"));
}

TEST_F(FileSafetyTest, ADatabaseThatCanOnlyBeReadIsListedAndRefusesWritesByName)
{
    app.addFormula(QStringLiteral("f"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    struct Case
    {
        const char *name;
        QString place;
    };
    const Case cases[] = {{"read-only file", db()}, {"read-only folder", app.dataPath(QString())}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        ReadOnlyPlace readOnly(c.place);
        if (!readOnly.holds())
            GTEST_SKIP() << "the temporary folder's file system cannot make " << c.place.toStdString()
                         << " read-only for this user";

        EXPECT_EQ(titles(), QStringList {QStringLiteral("f")});
        EXPECT_GT(ADOHelper::GetMaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"), Access), 0);
        EXPECT_EQ(reports, QStringList());

        EXPECT_FALSE(insertScratchRow());
        EXPECT_FALSE(ADOHelper::ExecInTransaction(Access, [](Session &s) {
            s.Exec({QStringLiteral("delete from tb_MathTitle"), {}});
        }));
        ASSERT_EQ(reports.size(), 2);
        for (const QString &report : reports) {
            EXPECT_TRUE(report.contains(QStringLiteral("数据库文件 %1 只读，无法保存修改").arg(db())))
                << report.toStdString();
            EXPECT_FALSE(report.contains(QStringLiteral("readonly"))) << report.toStdString();
        }

        readOnly.release();
        EXPECT_EQ(titles(), QStringList {QStringLiteral("f")});
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_TRUE(insertScratchRow()); // writable again: nothing stayed behind
    }
}

// Earlier versions switched the file to the write-ahead log and could leave their last
// commits in the log beside it.
TEST_F(FileSafetyTest, ADatabaseLeftInTheWriteAheadLogGoesBackToTheRollbackJournalWithItsCommits)
{
    const QString saved = app.path() + QStringLiteral("/saved");
    {
        RawDatabase earlier(db(), app.password());
        earlier.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        earlier.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        earlier.exec(QStringLiteral(
            "insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('in the log', 7, 6, 6, 0)"));
        ASSERT_TRUE(
            QFile::copy(db(), saved) && QFile::copy(db() + QStringLiteral("-wal"), saved + QStringLiteral("-wal")));
    }
    // The state the earlier version left when it ended without tidying up.
    ASSERT_TRUE(QFile::remove(db()) && QFile::copy(saved, db())
        && QFile::copy(saved + QStringLiteral("-wal"), db() + QStringLiteral("-wal")));

    EXPECT_EQ(titles(), QStringList {QStringLiteral("in the log")});
    EXPECT_TRUE(insertScratchRow());
    EXPECT_EQ(RawDatabase(db(), app.password()).value("pragma journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(reports, QStringList());
}

// Reading a file in the write-ahead log needs files beside it: where they can be
// created, it is read; where they cannot, the player is told why.
TEST_F(FileSafetyTest, ADatabaseInTheWriteAheadLogThatCanOnlyBeReadIsReadOrExplained)
{
    app.addFormula(QStringLiteral("f"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    struct Case
    {
        const char *name;
        QString place;
        QString message; // empty: the file is read
    };
    const Case cases[] = {
        {"read-only file", db(), QString()},
        {"read-only folder", app.dataPath(QString()),
            QStringLiteral("数据库文件 %1 仍是旧版本程序的预写日志格式").arg(db())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawDatabase(db(), app.password()).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        {
            ReadOnlyPlace readOnly(c.place);
            if (!readOnly.holds())
                GTEST_SKIP() << "the temporary folder's file system cannot make " << c.place.toStdString()
                             << " read-only for this user";
            reports.clear();
            Query q;
            ADOHelper::GetQuery(q, {QStringLiteral("select title from tb_MathTitle"), {}}, Access);
            if (c.message.isEmpty()) {
                ASSERT_TRUE(q.Active());
                EXPECT_EQ(q.FieldText(QStringLiteral("title")), QStringLiteral("f"));
                EXPECT_EQ(reports, QStringList());
            } else {
                EXPECT_FALSE(q.Active());
                ASSERT_EQ(reports.size(), 1);
                EXPECT_TRUE(reports.first().contains(c.message)) << reports.first().toStdString();
            }
        }
        reports.clear();
        EXPECT_EQ(titles(), QStringList {QStringLiteral("f")}); // once it is writable again
        EXPECT_EQ(RawDatabase(db(), app.password()).value("pragma journal_mode"), QStringLiteral("delete"));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(reports, QStringList());
    }
}

// Failed opens and statements must give back their connection and its file; left open,
// a few thousand of them use up what the process may hold open.
TEST_F(FileSafetyTest, FailuresLeaveNothingOpen)
{
    const auto openFiles
        = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
    const auto wrongPassword = [&] {
        QFile config(app.dataPath(QStringLiteral("Config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QStringLiteral("[security]\nPasswordKey=ABC\n[access]\nPassword=%1\n")
                         .arg(ADOHelper::EncryptString(QStringLiteral("other"), QStringLiteral("ABC"), 1))
                         .toUtf8());
    };
    struct Case
    {
        const char *name;
        SqlStatement statement;
        bool wrongPassword;
    };
    const Case cases[] = {
        {"two statements at once", {QStringLiteral("delete from tb_TempResult; delete from tb_MathTitle"), {}}, false},
        {"too few values", {QStringLiteral("delete from tb_MathTitle where id = ?"), {}}, false},
        {"too many values", {QStringLiteral("delete from tb_MathTitle"), {1}}, false},
        {"unknown table", {QStringLiteral("delete from tb_Nothing"), {}}, false},
        {"wrong password", {QStringLiteral("delete from tb_TempResult"), {}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wrongPassword)
            wrongPassword();
        EXPECT_FALSE(ADOHelper::ExecSql(c.statement, Access)); // settles what the first call sets up
        const auto before = openFiles();
        for (int i = 0; i < 2000; ++i) {
            reports.clear();
            ADOHelper::ExecSql(c.statement, Access);
            ASSERT_EQ(reports.size(), 1);
        }
        EXPECT_EQ(openFiles(), before);
    }
}

TEST_F(FileSafetyTest, AFullDiskFailsTheWholeChangeWithAClearMessageAndKeepsTheFile)
{
    app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    FullDisk disk(app.dataPath(QString()).chopped(1));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs the super-user";
    disk.fill();

    const std::vector<std::array<int, 6>> rows(2000, {1, 2, 3, 4, 5, 6});
    EXPECT_THROW(app.addFormula(QStringLiteral("too big"), 7, 6, 6, rows), std::runtime_error);
    EXPECT_FALSE(insertScratchRow());
    ASSERT_EQ(reports.size(), 2);
    for (const QString &report : reports)
        EXPECT_TRUE(report.contains(QStringLiteral("磁盘空间不足")) && report.contains(db())) << report.toStdString();

    reports.clear();
    EXPECT_EQ(titles(), QStringList {QStringLiteral("kept")});
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 1);
    EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 0);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    disk.makeRoom();
    EXPECT_EQ(leftovers(), QStringList());
    app.addFormula(QStringLiteral("fits now"), 7, 6, 6, rows);
    EXPECT_EQ(titles(), (QStringList {QStringLiteral("kept"), QStringLiteral("fits now")}));
    EXPECT_EQ(reports, QStringList());
}

TEST_F(FileSafetyTest, AProgramKilledInTheMiddleOfAWriteLeavesTheFileAsItWas)
{
    app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const qint64 sizeBefore = QFileInfo(db()).size();
    const QString started = app.path() + QStringLiteral("/started");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A change far larger than the page cache, so that part of it reaches the file
        // before the end; the program is killed while it goes on.
        ADOHelper::ExecInTransaction(Access, [&](Session &s) {
            s.Exec({QStringLiteral("delete from tb_MathTitle"), {}});
            for (int i = 0;; ++i) {
                s.Exec({QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6)"
                                       " values (?, ?, 1, 2, 3, 4, 5, 6)"),
                    {i, i}});
                if (i == 150000)
                    QFile(started).open(QIODevice::WriteOnly);
            }
        });
        ::_exit(1);
    }
    for (int waited = 0; waited < 60000 && !QFile::exists(started); waited += 10)
        QThread::msleep(10);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(QFile::exists(started)) << "the write never got going";
    ASSERT_TRUE(QFile::exists(db() + QStringLiteral("-journal")));
    EXPECT_GT(QFileInfo(db()).size(), sizeBefore); // the file itself was half changed
    {
        // Where the change cannot be undone yet, the half-changed file is not shown.
        ReadOnlyPlace readOnly(app.dataPath(QString()));
        if (readOnly.holds()) {
            Query q;
            ADOHelper::GetQuery(q, {QStringLiteral("select title from tb_MathTitle"), {}}, Access);
            EXPECT_FALSE(q.Active());
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports.first().contains(QStringLiteral("数据库文件 %1 有一次未完成的修改需要撤销").arg(db())))
                << reports.first().toStdString();
            reports.clear();
        }
    }

    EXPECT_EQ(titles(), QStringList {QStringLiteral("kept")});
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 1);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(QFileInfo(db()).size(), sizeBefore);
    EXPECT_EQ(leftovers(), QStringList()); // the journal is gone
    EXPECT_EQ(reports, QStringList());
}

} // namespace
