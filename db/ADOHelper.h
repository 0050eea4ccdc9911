#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The program's only road to a database. Every operation opens its own connection,
// runs one statement and closes it; nothing stays open between operations. Failures
// are reported to the user here, by the routine that caught them, in three lines
// (routine, failure class, message) separated by single carriage returns; callers
// get an empty or false result and go on.
//
// Values never go into statement text: a statement carries "?" placeholders and the
// values are bound to them in order.

// A statement text with the values for its placeholders.
struct SqlStatement
{
    QString text;
    QVariantList params;
};

// Joins lines the way the windows assemble statements: a line break after every line.
namespace ADOHelper {
QString joinSqlLines(const QStringList &lines);
} // namespace ADOHelper

// The rows of one query, read whole when it is opened; a closed query refuses to be read.
class Query
{
public:
    bool active() const { return m_active; }
    void close();

    int recordCount() const; // throws DatabaseError when closed
    void first();
    bool eof() const;
    void next();
    // The field's text form: integers as decimal digits, NULL as the empty text.
    QString fieldText(const QString &name) const; // throws DatabaseError when closed or unknown
    QVariant fieldValue(const QString &name) const;
    QStringList fieldNames() const { return m_columns; }

    // Filled by the layer.
    void setResult(QStringList columns, QList<QVariantList> rows);

private:
    int columnIndex(const QString &name) const;
    void requireActive(const char *what) const;

    bool m_active = false;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_pos = 0;
};

// One connection inside a transaction (see ExecInTransaction). Its calls throw on
// failure; the transaction then rolls back and is reported once.
class Session
{
public:
    virtual ~Session() = default;
    virtual int exec(const SqlStatement &statement) = 0; // rows affected
    virtual void open(Query &query, const SqlStatement &statement) = 0;
    virtual qint64 MaxID(const QString &table, const QString &column) = 0;
};

namespace ADOHelper {

// The value GetMaxID answers after a reported failure: never a key, since keys start at 1.
constexpr qint64 InvalidID = -1;

// For "access", the database file with the password from Data/Config.ini; throws
// SettingsError naming that file when it is missing, unreadable or lacks the password.
// The server kinds read whatever is there (missing settings read as empty text).
QString GetConnString(const QString &kind);
void GetQuery(Query &query, const SqlStatement &statement, const QString &kind);
bool ExecSql(const SqlStatement &statement, const QString &kind);
bool ExecInsert(const SqlStatement &statement, const QString &kind);
bool ExecDelete(const SqlStatement &statement, const QString &kind);
// The largest value of the column, 0 for an empty table, InvalidID after a reported failure.
qint64 GetMaxID(const QString &table, const QString &column, const QString &kind);
QString DecryptString(const QString &text, const QString &key);

// Runs work on one connection in one transaction: everything it does is committed
// together, or, when anything throws, rolled back and reported. True when committed.
//
// The player may copy a backup over the file while the program runs, and no lock stops
// a copy. So the work is done on a copy of the file beside it (lottery.mdb-saving),
// which replaces the file in one step only when the file is still byte for byte what
// was copied; a file replaced or changed meanwhile is left exactly as it is and the
// change is reported as not saved. Other copies of the program wait for the store as
// for any write. A file that can only be read gets the work as before, so that its
// writes fail with the file's own message.
bool ExecInTransaction(const QString &kind, const std::function<void(Session &)> &work);

// Runs work on one connection on which tb_TempResult is a table of the connection's own,
// in memory, with the columns of the file's table; it hides the file's table and is gone
// when work ends. Scratch rows thus never touch the file: a file that can only be read,
// or one on a full disk, serves as well. Failures are reported; true when work ran.
bool execScratch(const QString &kind, const std::function<void(Session &)> &work);

// Like ExecInTransaction, for upkeep that a file which can only be read does without:
// on such a file, or one that cannot be opened (left to the next operation to report),
// work is not run and nothing is reported (false), except that a file written by a
// newer program is reported once as read only. The transaction takes the write lock
// only when work first writes.
bool execUpkeep(const QString &kind, const std::function<void(Session &)> &work);

// The inverse of DecryptString, for tools that write Data/Config.ini. startValue is
// the scrambled form's first byte.
QString encryptString(const QString &plain, const QString &key, int startValue);

// Lets the first operation on kind start faster: the key of the database file is
// derived on a worker thread meanwhile. Reports nothing.
void prepareConnection(const QString &kind);

// The path GetConnString addressed last.
QString DataFilePath();

// Where failure reports go; the windows show them in a message dialog. Without a
// reporter they are written to standard error.
using FailureReporter = std::function<void(const QString &report)>;
void setFailureReporter(FailureReporter reporter);

// Reports a failure caught in routine the way the layer reports its own.
void reportFailure(const QString &routine, const QString &className, const QString &message);

// The three-line report text for a failure caught in routine.
QString failureText(const QString &routine, const QString &className, const QString &message);

} // namespace ADOHelper
