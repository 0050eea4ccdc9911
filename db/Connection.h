#pragma once

#include "db/ADOHelper.h"

#include <QByteArray>
#include <QString>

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
    explicit Connection(const QString &connString);
    // Starts deriving the key for what a connection string names on a worker thread, so
    // that the first connection finds it ready. Failures are left for that connection.
    static void PrepareKey(const QString &connString);
    // Creates a new, empty encrypted file (the file must not exist).
    static Connection create(const QString &path, const QString &password);

    ~Connection() override;
    Connection(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection &operator=(Connection &&) = delete;

    void ExecPlain(const char *sql);
    int Exec(const SqlStatement &statement) override;
    void Open(Query &query, const SqlStatement &statement) override;
    qint64 MaxID(const QString &table, const QString &column) override;

    // Ends an open transaction without saving it; does nothing when none is open. Never
    // throws, so the failure that led here is the one reported.
    void Rollback() noexcept;
    bool readOnly() const { return m_readOnly; }

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const noexcept;
    };

    Connection() = default;
    void openFile(int flags, const QString &context);
    QString message(int rc) const;
    [[noreturn]] void fail(int rc, const QString &context = {}) const;
    friend struct PreparedStatement;

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
    bool m_readOnly = false;
    bool m_folderReadOnly = false;
};
