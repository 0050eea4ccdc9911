// The database file in the player's hands: replaced, copied, kept where it can only be
// read, left behind by an earlier version, cut off by a full disk or a killed program.
#include "FileSystemPlaces.h"
#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <functional>

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A connection of its own to a database file, opened with the passphrase the way the
// sqlcipher shell does; it sees the file as any other program would.
class RawDatabase
{
public:
    // Opening without SQLITE_OPEN_CREATE means a missing file is not made anew. The key has to be
    // the first statement, before anything reads an encrypted page. The password goes between
    // single quotes as it is, so it must contain none.
    RawDatabase(const QString &path, const QString &password)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        exec(QStringLiteral("PRAGMA key = '%1'").arg(password));
    }
    // Closing the last connection to a file in the write-ahead log also moves the log into the
    // file and removes it. A temporary RawDatabase does this at the end of its statement, so tests
    // that need the log must read or copy it while the object still lives.
    ~RawDatabase() { sqlite3_close(m_db); }
    // Two objects with the same handle would close it twice.
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    // A failing statement marks the test as failed but lets it go on. SQLite allocates the error
    // text and the caller frees it; it stays null on success, which sqlite3_free accepts.
    void exec(const QString &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // Gives the first column of the first row. If the statement fails or has no row, SQLite's
    // message comes back in angle brackets, so a failed comparison shows the cause.
    QString value(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        QString result;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else
            result = QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // The column text belongs to the statement, so it is copied into result before this. A
        // statement left unfinalized would also keep sqlite3_close from closing the connection.
        sqlite3_finalize(st);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Tests change the database through ADOHelper as the program does, then judge the outcome from
// outside: by the bytes of the file, by what lies beside it and by a RawDatabase. Since reports
// gathers every failure message, a test can demand silence as well as a certain text.
class FileSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ADOHelper::setFailureReporter([this](const QString &t) { reports << t; });
    }
    void TearDown() override { ADOHelper::setFailureReporter({}); }

    QString db() const { return app.dataPath(QStringLiteral("lottery.mdb")); }
    // The order by id makes the expected lists follow the order in which the formulas were stored.
    QStringList titles() const
    {
        QStringList result;
        for (const QStringList &row : app.rows(QStringLiteral("select title from tb_MathTitle order by id")))
            result << row.value(0);
        return result;
    }
    // value(0) on an empty result gives an empty string instead of crashing, so a query that fails
    // also counts as not "ok".
    QString integrity() const { return app.rows(QStringLiteral("pragma integrity_check")).value(0).value(0); }
    // What lies beside the database file besides the file itself and the settings.
    QStringList leftovers() const
    {
        // Hidden files are included so that nothing a store or SQLite leaves in the folder is
        // missed. Files that a test puts there itself must be gone before this is compared with an
        // empty list.
        QStringList names = QDir(app.dataPath(QString())).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("lottery.mdb"));
        names.removeAll(QStringLiteral("Config.ini"));
        names.removeAll(QStringLiteral("Print.fr3"));
        names.removeAll(QStringLiteral("Bet.fr3"));
        return names;
    }
    // A single write outside ExecInTransaction. It goes to the scratch table so that the formula
    // titles the tests compare stay as they are.
    bool insertScratchRow()
    {
        return ADOHelper::ExecInsert({QStringLiteral("insert into tb_TempResult (zhu, red1, blue) values (?, ?, ?)"),
                                         {1, QStringLiteral("3"), QString()}},
            DatabaseKind);
    }
    // Writes a second, complete database (another salt, so another key) with one formula.
    void writeOtherDatabase(const QString &path, const QString &title)
    {
        // The new file gets the same password as the program's own database, so it can take that
        // one's place without a change to the settings. The title marks which file a later read
        // came from.
        QString error;
        ASSERT_TRUE(Schema::createDatabase(
            path, app.password(),
            [&](Session &s) {
                s.exec(
                    {QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, 7, 6, 6, 0)"),
                        {title}});
            },
            &error))
            << error.toStdString();
    }

    // A file that cannot be opened gives an empty array, just like an empty file; where that
    // matters, check the size first.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempAppDir app;
    QStringList reports;
};

// The old file is both written and read before the swap, so that a connection, page or key kept
// from it would show up in what follows.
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
        // Only contains, because the second case starts with the formulas that the first one left
        // in the file.
        ASSERT_TRUE(titles().contains(QStringLiteral("before")));

        // Truncating and rewriting keeps the same file with other contents; the rename puts a
        // different file under the same name. Noticing only one of the two kinds of change would
        // fail the other case.
        if (c.inPlace) {
            QFile from(backup);
            QFile to(db());
            ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate));
            to.write(from.readAll());
            // Closing writes out what QFile still buffers; the program must find the whole file.
            to.close();
            from.close();
            ASSERT_TRUE(QFile::remove(backup));
        } else {
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            ASSERT_TRUE(QFile::remove(db()));
            ASSERT_TRUE(QFile::rename(backup, db()));
        }

        // "before" must be gone: nothing of the old file may be carried over.
        EXPECT_EQ(titles(), QStringList {QStringLiteral("from the backup")});
        EXPECT_TRUE(insertScratchRow());
        // Writing after the swap shows that stores reach the new file too, and the integrity check
        // that no pages of the two were mixed.
        app.addFormula(QStringLiteral("after"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        EXPECT_EQ(titles(), (QStringList {QStringLiteral("from the backup"), QStringLiteral("after")}));
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(reports, QStringList());
    }
}

// The player may put a backup in place while a long store runs; no lock stops a copy.
TEST_F(FileSafetyTest, AFileReplacedDuringAStoreIsLeftAsThePlayerPutItAndTheStoreFails)
{
    // The first and the last way rewrite the bytes of the existing file, cp from another process;
    // the middle one puts another file under the name in one step.
    enum class How { CopiedOverItsBytes, MovedIntoItsPlace, CopiedByCp };
    struct Case
    {
        const char *name;
        How how;
    };
    const Case cases[] = {
        {"copied over its bytes", How::CopiedOverItsBytes},
        {"moved into its place", How::MovedIntoItsPlace},
        {"copied by cp", How::CopiedByCp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Kept outside the Data folder, so leftovers() does not see it.
        const QString backup = app.path() + QStringLiteral("/backup.db");
        QFile::remove(backup);
        writeOtherDatabase(backup, QStringLiteral("from the backup"));
        const QByteArray backupBytes = fileBytes(backup);
        // The lambda returns nothing because ASSERT needs that. A failed ASSERT leaves only the
        // lambda; the store then runs on undisturbed and the check that it failed catches this.
        const auto replace = [&] {
            switch (c.how) {
            case How::CopiedOverItsBytes: {
                // The file is closed at the end of this block, so the backup is complete before
                // the store goes on.
                QFile to(db());
                ASSERT_TRUE(to.open(QIODevice::WriteOnly | QIODevice::Truncate));
                to.write(backupBytes);
                break;
            }
            case How::MovedIntoItsPlace:
                ASSERT_TRUE(QFile::copy(backup, db() + QStringLiteral(".new")));
                // Unlike QFile::rename, the system call replaces an existing target, so at no
                // moment is there no file under the name.
                ASSERT_EQ(::rename(QFile::encodeName(db() + QStringLiteral(".new")).constData(),
                              QFile::encodeName(db()).constData()),
                    0);
                break;
            case How::CopiedByCp:
                ASSERT_EQ(std::system(QStringLiteral("cp '%1' '%2'").arg(backup, db()).toUtf8().constData()), 0);
                break;
            }
        };

        const bool stored = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
            // Enough rows to make the pending change a large one; their titles would show up if
            // part of the store got through.
            for (int i = 0; i < 2000; ++i)
                s.exec(
                    {QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, 7, 6, 6, 0)"),
                        {QStringLiteral("lost %1").arg(i)}});
            replace(); // while the store is paused here
            s.exec({QStringLiteral("delete from tb_TempResult"), {}});
        });

        EXPECT_FALSE(stored);
        // One failed store gives one report, although the store ran another statement after the
        // replacement.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports.first().contains(QStringLiteral("数据库文件 %1 在保存期间被替换").arg(db())))
            << reports.first().toStdString();
        // Compared before the program reads the file again, and by bytes, so that even a change no
        // query would show is found.
        EXPECT_EQ(fileBytes(db()), backupBytes);
        EXPECT_EQ(titles(), QStringList {QStringLiteral("from the backup")});
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        // What the store had prepared beside the file has to be cleared away as well.
        EXPECT_EQ(leftovers(), QStringList());
        reports.clear();
        // The failed store must not block later ones: the next store builds on the file the player
        // put there.
        app.addFormula(QStringLiteral("after"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        EXPECT_EQ(titles(), (QStringList {QStringLiteral("from the backup"), QStringLiteral("after")}));
        EXPECT_EQ(reports, QStringList());
    }
}

// Two copies of the program store at once: the second waits for the first, whose store
// replaces the file, and must then build on the file in place, not on the one it replaced.
TEST_F(FileSafetyTest, TwoCopiesStoringAtOnceKeepBothStores)
{
    // A file serves as the signal between the processes, since after the fork they no longer share
    // memory.
    const QString started = app.path() + QStringLiteral("/started");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child works on a copy of this fixture and must leave through _exit: running on would end
    // the test a second time and run destructors on the folder the parent still uses. Its exit
    // code carries the outcome, as the parent cannot see the child's reports.
    if (child == 0) {
        const bool stored = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
            s.exec(
                {QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('first', 7, 6, 6, 0)"),
                    {}});
            // Created inside the transaction, so once the parent sees it the first store is under
            // way.
            QFile(started).open(QIODevice::WriteOnly);
            QThread::msleep(600); // the other copy is waiting for the lock meanwhile
        });
        ::_exit(stored ? 0 : 1);
    }
    // Gives up after about 20 seconds: 4000 rounds of 5 ms.
    for (int waited = 0; waited < 20000 && !QFile::exists(started); waited += 5)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(started)) << "the first store never got going";
    const bool stored = ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('second', 7, 6, 6, 0)"),
            {}});
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only if the child ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(stored) << reports.join(QLatin1Char('|')).toStdString();
    // Had the second store started from the file as it was before the wait, its result would have
    // replaced "first". Both titles in this order show that it read the file anew.
    EXPECT_EQ(titles(), (QStringList {QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(FileSafetyTest, AStoreThatNothingDisturbsIsInTheFileWhole)
{
    const bool stored = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        for (int i = 0; i < 3000; ++i)
            s.exec({QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, 7, 6, 6, 0)"),
                {QStringLiteral("t%1").arg(i)}});
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(app.count(QStringLiteral("tb_MathTitle")), 3000);
    // A separate connection does the counting, so the rows must be in the file and not just
    // visible to the program.
    EXPECT_EQ(RawDatabase(db(), app.password()).value("select count(*) from tb_MathTitle"), QStringLiteral("3000"));
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(reports, QStringList());
}

// SQLite applies a log that lies beside a file whatever the file is.
TEST_F(FileSafetyTest, ALogThatBelongsToAnotherFileIsMovedAsideKeptAndReported)
{
    // Both cases build a log that SQLite could apply because its key fits, but whose pages belong
    // to another state of the database. Applying it would add or remove rows and drop a table, and
    // the counts further down would show that.
    struct Case
    {
        const char *name;
        bool fileInLogMode; // the file itself is from the days of the log
    };
    const Case cases[] = {
        {"another file's log beside a file in the rollback journal", false},
        {"a later log beside a backup from the log's days", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // The first case leaves the log it moved aside; it is removed so that the second finds
        // exactly one.
        for (const QString &name : leftovers())
            QFile::remove(app.dataPath(name));
        // The first case ends with a scratch row. The table must be empty for the count of 0 below
        // to hold.
        RawDatabase(db(), app.password()).exec(QStringLiteral("delete from tb_TempResult"));
        const QString other = app.path() + QStringLiteral("/other.mdb");
        QFile::remove(other);
        QByteArray log;
        if (!c.fileInLogMode) {
            ASSERT_TRUE(QFile::copy(db(), other)); // the same key, as copies of one database have
            RawDatabase raw(other, app.password());
            raw.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            // Without automatic checkpoints all the following changes stay in the log instead of
            // moving into the file.
            raw.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            for (int i = 0; i < 300; ++i)
                raw.exec(QStringLiteral("insert into tb_MathContent values (%1, 1, 1, 2, 3, 4, 5, 6)").arg(i));
            raw.exec(QStringLiteral("drop table tb_TempResult"));
            // Read while raw is still open, because closing it would empty the log into the file
            // and delete it.
            log = fileBytes(other + QStringLiteral("-wal"));
        } else {
            RawDatabase raw(db(), app.password());
            raw.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            raw.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            // Moves everything into the file and empties the log, so the copy made next is
            // complete by itself.
            raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            ASSERT_TRUE(QFile::copy(db(), other)); // the backup
            for (int i = 0; i < 300; ++i)
                raw.exec(QStringLiteral("insert into tb_MathContent values (%1, 1, 1, 2, 3, 4, 5, 6)").arg(i));
            // The 300 rows go into the file here, so the log starts afresh and holds only the
            // delete and the drop. It fits a file with these rows, while the backup has none of
            // them.
            raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            raw.exec(QStringLiteral("delete from tb_MathContent where TitleID % 3 = 0"));
            raw.exec(QStringLiteral("drop table tb_TempResult"));
            log = fileBytes(db() + QStringLiteral("-wal"));
        }
        // Guards against a log that was never written, which would make the rest of the test prove
        // nothing.
        ASSERT_GT(log.size(), 0);
        // What lies in the folder now: the file as it was, and the log beside it.
        QFile::remove(db() + QStringLiteral("-wal"));
        QFile::remove(db() + QStringLiteral("-shm"));
        // Closing raw moved the later changes into the database file, so the backup takes its
        // place. QFile::copy does not overwrite, hence the remove first.
        if (c.fileInLogMode) {
            ASSERT_TRUE(QFile::remove(db()) && QFile::copy(other, db()));
        }
        const QByteArray fileBefore = fileBytes(db());
        {
            // The inner block closes the file, so the whole log is on disk before the program
            // looks.
            QFile f(db() + QStringLiteral("-wal"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(log);
        }

        EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 0);
        EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 0); // the log's drop was not applied
        // Two counts ran but only one report came: the first operation moves the log away and the
        // second finds nothing to report.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports.first().contains(QStringLiteral("旁边的日志文件不属于它")))
            << reports.first().toStdString();
        const QStringList aside = leftovers();
        // Exactly one file: neither a log under the name SQLite looks for nor a shared-memory file
        // may remain.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(aside.first().startsWith(QStringLiteral("lottery.mdb-wal.foreign-")));
        // The player has to learn where the log went, so the report must give its full path.
        EXPECT_TRUE(reports.first().contains(app.dataPath(aside.first()))) << reports.first().toStdString();
        EXPECT_EQ(fileBytes(app.dataPath(aside.first())), log);
        reports.clear();
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        EXPECT_TRUE(insertScratchRow());
        EXPECT_EQ(reports, QStringList());
        // The rows from the log would have made the file grow, while the one scratch row fits into
        // the pages it has.
        if (!c.fileInLogMode) {
            EXPECT_EQ(fileBytes(db()).size(), fileBefore.size());
        }
    }
}

TEST_F(FileSafetyTest, ADatabaseFromANewerProgramIsReadButNeverWritten)
{
    app.addFormula(QStringLiteral("f"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    // SQLite keeps user_version in the file itself. The temporary connection is closed at the end
    // of this line, so the bytes taken next already contain the 99.
    RawDatabase(db(), app.password()).exec(QStringLiteral("pragma user_version = 99"));
    const QByteArray before = fileBytes(db());

    EXPECT_EQ(titles(), QStringList {QStringLiteral("f")});
    EXPECT_EQ(reports, QStringList());
    // Three ways to write, namely the upgrade, a single statement and a transaction, must each be
    // refused with a report of their own, which makes the three counted below.
    EXPECT_FALSE(Schema::upgradeDatabase(DatabaseKind));
    EXPECT_FALSE(insertScratchRow());
    EXPECT_FALSE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("delete from tb_MathTitle"), {}});
    }));
    ASSERT_EQ(reports.size(), 3);
    for (const QString &report : reports)
        EXPECT_TRUE(report.contains(QStringLiteral("数据库文件 %1 由较新版本的程序写入（结构版本 99").arg(db())))
            << report.toStdString();
    // Compared by bytes, since a refused write must not touch even the header.
    EXPECT_EQ(fileBytes(db()), before);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(FileSafetyTest, AMissingTableIsNamedWithTheFile)
{
    RawDatabase(db(), app.password()).exec(QStringLiteral("drop table tb_Draw"));
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select issue from tb_Draw"), {}}, DatabaseKind);
    // A query that failed is left inactive, which is how a caller tells it from one without rows.
    EXPECT_FALSE(q.active());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("数据库文件 %1 中没有开奖号码表 tb_Draw").arg(db())))
        << reports.first().toStdString();
    // SQLite's own wording must not reach the player; the report names the table and the file
    // instead.
    EXPECT_FALSE(reports.first().contains(QStringLiteral("no such table"))) << reports.first().toStdString();
}

TEST_F(FileSafetyTest, ACopyTakenBetweenOperationsHoldsEveryCommittedChange)
{
    app.addFormula(QStringLiteral("saved"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    const QString copy = app.path() + QStringLiteral("/copy.mdb");
    // Only the database file is copied, as a player would do it. A commit still waiting in a log
    // beside it would be missing from the copy.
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
    // In a read-only folder the file itself may be writable, but nothing can be created beside it,
    // so a store has no place for its working files. Both cases must end in the same message.
    const Case cases[] = {{"read-only file", db()}, {"read-only folder", app.dataPath(QString())}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        ReadOnlyPlace readOnly(c.place);
        // Some users and file systems ignore such permissions, and the test would then prove
        // nothing. GTEST_SKIP leaves the whole test, so the remaining case is not run either.
        if (!readOnly.holds())
            GTEST_SKIP() << "the temporary folder's file system cannot make " << c.place.toStdString()
                         << " read-only for this user";

        EXPECT_EQ(titles(), QStringList {QStringLiteral("f")});
        // Looking up the highest id only reads, so it has to work here as well.
        EXPECT_GT(ADOHelper::GetMaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"), DatabaseKind), 0);
        EXPECT_EQ(reports, QStringList());

        EXPECT_FALSE(insertScratchRow());
        EXPECT_FALSE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
            s.exec({QStringLiteral("delete from tb_MathTitle"), {}});
        }));
        ASSERT_EQ(reports.size(), 2);
        for (const QString &report : reports) {
            EXPECT_TRUE(report.contains(QStringLiteral("数据库文件 %1 只读，无法保存修改").arg(db())))
                << report.toStdString();
            // As with the missing table, SQLite's English message must not show through.
            EXPECT_FALSE(report.contains(QStringLiteral("readonly"))) << report.toStdString();
        }

        // Released by hand, before the object goes out of scope, because the checks below need to
        // write.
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
        // Keeps the insert in the log, so the file alone does not contain it.
        earlier.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        earlier.exec(QStringLiteral(
            "insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values ('in the log', 7, 6, 6, 0)"));
        // Copied while the connection is open, because closing it would tidy the log away. Putting
        // this pair back afterwards gives the state after a program that ended abruptly. The
        // shared-memory file is not needed, as SQLite rebuilds it from the log.
        ASSERT_TRUE(
            QFile::copy(db(), saved) && QFile::copy(db() + QStringLiteral("-wal"), saved + QStringLiteral("-wal")));
    }
    // The state the earlier version left when it ended without tidying up.
    ASSERT_TRUE(QFile::remove(db()) && QFile::copy(saved, db())
        && QFile::copy(saved + QStringLiteral("-wal"), db() + QStringLiteral("-wal")));

    // This log does belong to its file, so its commit must be applied and not set aside like a
    // foreign one.
    EXPECT_EQ(titles(), QStringList {QStringLiteral("in the log")});
    EXPECT_TRUE(insertScratchRow());
    // The write-ahead mode is stored in the file, so a fresh connection would still see it had the
    // program not switched it back.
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
        // Done again for each case, because the end of the previous one turned the file back.
        // Closing the connection removes the log, but the file stays in that mode.
        RawDatabase(db(), app.password()).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        {
            ReadOnlyPlace readOnly(c.place);
            if (!readOnly.holds())
                GTEST_SKIP() << "the temporary folder's file system cannot make " << c.place.toStdString()
                             << " read-only for this user";
            reports.clear();
            Query q;
            // Called directly instead of through titles(), so that the test can see whether the
            // query is active.
            ADOHelper::GetQuery(q, {QStringLiteral("select title from tb_MathTitle"), {}}, DatabaseKind);
            if (c.message.isEmpty()) {
                ASSERT_TRUE(q.active());
                EXPECT_EQ(q.fieldText(QStringLiteral("title")), QStringLiteral("f"));
                EXPECT_EQ(reports, QStringList());
            } else {
                EXPECT_FALSE(q.active());
                ASSERT_EQ(reports.size(), 1);
                EXPECT_TRUE(reports.first().contains(c.message)) << reports.first().toStdString();
            }
        }
        reports.clear();
        // The place became writable when the inner block ended. From then on a mere read is enough
        // to take the file out of the write-ahead log.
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
    // Linux shows each open descriptor of the process as an entry here. Listing the folder opens
    // one too, but it does so in both counts and cancels out. System brings in the entries that do
    // not lead to an ordinary file.
    const auto openFiles
        = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
    // The password written here descrambles without error but is not the one of the database, so
    // the failure comes from opening the file. The old settings are not put back, so the case that
    // uses this must stay last.
    const auto wrongPassword = [&] {
        QFile config(app.dataPath(QStringLiteral("Config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QStringLiteral("[security]\nPasswordKey=ABC\n[access]\nPassword=%1\n")
                         .arg(ADOHelper::encryptString(QStringLiteral("other"), QStringLiteral("ABC"), 1))
                         .toUtf8());
    };
    struct Case
    {
        const char *name;
        SqlStatement statement;
        bool wrongPassword;
    };
    // The cases fail at different points, from opening the file to matching the values to the
    // statement, because each point has its own way out that must release the connection.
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
        EXPECT_FALSE(ADOHelper::ExecSql(c.statement, DatabaseKind)); // settles what the first call sets up
        const auto before = openFiles();
        for (int i = 0; i < 2000; ++i) {
            reports.clear();
            ADOHelper::ExecSql(c.statement, DatabaseKind);
            // Exactly one report in each round shows that the statement really failed every time
            // and was not quietly skipped.
            ASSERT_EQ(reports.size(), 1);
        }
        // Even one descriptor lost per failure would put this count 2000 higher.
        EXPECT_EQ(openFiles(), before);
    }
}

TEST_F(FileSafetyTest, AFullDiskFailsTheWholeChangeWithAClearMessageAndKeepsTheFile)
{
    // Stored while there is still room; this formula and its one row must survive the failures
    // that follow.
    app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
    FullDisk disk(app.dataPath(QString()).chopped(1));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs the super-user";
    disk.fill();

    // 2000 rows need far more room than is left, so the store fails partway and not at its first
    // statement.
    const std::vector<std::array<int, 6>> rows(2000, {1, 2, 3, 4, 5, 6});
    EXPECT_THROW(app.addFormula(QStringLiteral("too big"), 7, 6, 6, rows), std::runtime_error);
    EXPECT_FALSE(insertScratchRow());
    // One report for the formula and one for the scratch row.
    ASSERT_EQ(reports.size(), 2);
    for (const QString &report : reports)
        EXPECT_TRUE(report.contains(QStringLiteral("磁盘空间不足")) && report.contains(db())) << report.toStdString();

    reports.clear();
    EXPECT_EQ(titles(), QStringList {QStringLiteral("kept")});
    // The one row is that of "kept"; any more would be part of the failed formula.
    EXPECT_EQ(app.count(QStringLiteral("tb_MathContent")), 1);
    EXPECT_EQ(app.count(QStringLiteral("tb_TempResult")), 0);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    disk.makeRoom();
    // Checked before the next store, so the failed ones must have removed their own files, which
    // would otherwise go on taking up space.
    EXPECT_EQ(leftovers(), QStringList());
    // The same rows that failed before now fit, so the failure was due to the disk alone and left
    // no lasting mark.
    app.addFormula(QStringLiteral("fits now"), 7, 6, 6, rows);
    EXPECT_EQ(titles(), (QStringList {QStringLiteral("kept"), QStringLiteral("fits now")}));
    EXPECT_EQ(reports, QStringList());
}

TEST_F(FileSafetyTest, AProgramKilledInTheMiddleOfAWriteLeavesTheFileAsItWas)
{
    struct Case
    {
        const char *name;
        bool ownStore; // the program's store, or another program writing in the file itself
    };
    const Case cases[] = {{"the program's own store", true}, {"another program writing in the file", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        app.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        const QByteArray bytesBefore = fileBytes(db());
        const QString started = app.path() + QStringLiteral("/started");
        // A marker left from the first case would end the wait below at once, before the second
        // child had written anything.
        QFile::remove(started);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A change far larger than the page cache, so that part of it reaches the file
            // it is written to before the end; the program is killed while it goes on.
            const auto endless = [&](const std::function<void(const QString &)> &exec) {
                // Deleting the titles first makes a half-done change visible: if it ever showed,
                // "kept" would be missing.
                exec(QStringLiteral("delete from tb_MathTitle"));
                // Has no end of its own, so the change cannot be committed before the kill.
                for (int i = 0;; ++i) {
                    exec(QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6)"
                                        " values (%1, %1, 1, 2, 3, 4, 5, 6)")
                             .arg(i));
                    // The marker appears only after 150001 inserts, when much of the change has
                    // left memory for the disk.
                    if (i == 150000)
                        QFile(started).open(QIODevice::WriteOnly);
                }
            };
            if (c.ownStore) {
                ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
                    endless([&](const QString &sql) { s.exec({sql, {}}); });
                });
            } else {
                RawDatabase raw(db(), app.password());
                // One open transaction around everything; otherwise each insert would be committed
                // by itself and there would be nothing to undo.
                raw.exec(QStringLiteral("begin"));
                endless([&](const QString &sql) { raw.exec(sql); });
            }
            ::_exit(1);
        }
        for (int waited = 0; waited < 60000 && !QFile::exists(started); waited += 10)
            QThread::msleep(10);
        ::kill(child, SIGKILL);
        // SIGKILL lets no destructor or rollback run. Waiting for the child makes sure that it is
        // gone, along with its locks, before the files are examined.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the kill, so a failure here does not leave the endless child running.
        ASSERT_TRUE(QFile::exists(started)) << "the write never got going";
        if (c.ownStore) {
            // The store worked on its copy: the file itself was never touched.
            EXPECT_EQ(fileBytes(db()), bytesBefore);
            // The abandoned copy is still there, which shows that the kill came in the middle of
            // the store.
            EXPECT_TRUE(QFile::exists(db() + QStringLiteral("-saving")));
        } else {
            // The journal holds the old pages, without which the half-changed file could not be
            // restored.
            ASSERT_TRUE(QFile::exists(db() + QStringLiteral("-journal")));
            EXPECT_GT(QFileInfo(db()).size(), bytesBefore.size()); // the file itself was half changed
            // Where the change cannot be undone yet, the half-changed file is not shown.
            ReadOnlyPlace readOnly(app.dataPath(QString()));
            // Where the folder cannot be made read-only, only this part is left out and the rest
            // of the case still runs.
            if (readOnly.holds()) {
                Query q;
                ADOHelper::GetQuery(q, {QStringLiteral("select title from tb_MathTitle"), {}}, DatabaseKind);
                EXPECT_FALSE(q.active());
                ASSERT_EQ(reports.size(), 1);
                EXPECT_TRUE(
                    reports.first().contains(QStringLiteral("数据库文件 %1 有一次未完成的修改需要撤销").arg(db())))
                    << reports.first().toStdString();
                reports.clear();
            }
        }

        // The folder is writable again, so in the second case this first read lets SQLite undo the
        // change from the journal. In the first case the file never changed.
        EXPECT_TRUE(titles().contains(QStringLiteral("kept")));
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        // Undoing the change also cuts the file back to its earlier length.
        EXPECT_EQ(QFileInfo(db()).size(), bytesBefore.size());
        // The next store tidies what the killed one left.
        EXPECT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
            s.exec({QStringLiteral("delete from tb_MathContent"), {}});
        }));
        // Neither the copy of the killed store nor the journal may remain, and the tidying must
        // happen without a report.
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(reports, QStringList());
    }
}

} // namespace
