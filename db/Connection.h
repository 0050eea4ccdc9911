#pragma once

#include "db/ADOHelper.h"

#include <QByteArray>
#include <QString>

class QIODevice;

#include <memory>

struct sqlite3;

// The pieces of the connection string for the database file.
namespace JetConnString {
extern const QString Provider; // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source="
extern const QString Middle; // ";Persist Security Info=False;Jet OLEDB:Database Password=\""
extern const QString End; // "\";"
} // namespace JetConnString

// One open connection to the encrypted database file, for the length of one operation.
// The file keeps SQLite's rollback journal, so nothing beside it outlives the connection.
// Every failure throws; whatever was opened is closed again, failures included.
class Connection final : public Session
{
public:
    // Opens what a connection string names. Only the database file is served on this
    // platform; every other provider is refused (ProviderError) without revealing the string.
    // A file that cannot be written (or whose folder cannot be) is opened for reading only;
    // a write then fails with a message that names the file.
    // A write-ahead log beside the file is applied only when it belongs to the file (the
    // file is in the log's mode and reads whole with it); any other log is moved aside,
    // kept and reported. A file of a newer schema version than this program's is opened
    // for reading only. Failures name shownPath (the file's own path when empty).
    explicit Connection(const QString &connString, const QString &shownPath = {});
    // Starts deriving the key for what a connection string names on a worker thread, so
    // that the first connection finds it ready. Failures are left for that connection.
    static void prepareKey(const QString &connString);
    // The same connection string for another file (a copy of the database).
    static QString connStringFor(const QString &connString, const QString &otherPath);
    // Creates a new, empty encrypted file (the file must not exist).
    static Connection create(const QString &path, const QString &password);

    ~Connection() override;
    Connection(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection &operator=(Connection &&) = delete;

    void execPlain(const char *sql);
    int exec(const SqlStatement &statement) override;
    void open(Query &query, const SqlStatement &statement) override;
    qint64 MaxID(const QString &table, const QString &column) override;

    // Ends an open transaction without saving it; does nothing when none is open. Never
    // throws, so the failure that led here is the one reported.
    void rollback() noexcept;
    bool readOnly() const { return m_readOnly; }
    // The file's schema version is newer than the one this program writes.
    bool newerVersion() const;
    // For such a file: which program wrote it and that it is only read.
    QString newerVersionText() const;

    // The file's bytes as they lie on disk (encrypted), read through the connection's own
    // handle, so that no lock it holds is lost; they are written to out when it is given.
    // Returns their SHA-256 digest. Throws DatabaseError when reading or writing fails.
    QByteArray copyFileBytes(QIODevice *out);

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const noexcept;
    };

    Connection() = default;
    void settleForeignLog(const QByteArray &key);
    void openFile(int flags, const QString &context);
    QString message(int rc) const;
    [[noreturn]] void fail(int rc, const QString &context = {}) const;
    friend struct PreparedStatement;

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path; // the file opened
    QString m_shownPath; // the file named in messages
    bool m_readOnly = false;
    int m_fileVersion = 0;
    bool m_folderReadOnly = false;
};
