#pragma once

#include "ADOHelper.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// The pieces of the connection string for the database file.
namespace JetConnString {
extern const QString Provider; // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source="
extern const QString Middle;   // ";Persist Security Info=False;Jet OLEDB:Database Password=\""
extern const QString End;      // "\";"
} // namespace JetConnString

// One open connection to the encrypted database file. Every failure throws.
class Connection final : public Session
{
public:
    // Opens what a connection string names. Only the database file is served on this
    // platform; every other provider is refused (ProviderError) without revealing the string.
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

private:
    Connection() = default;
    static void KeepFileOpen(const QString &connString);
    [[noreturn]] void fail(int rc, const QString &context = {}) const;
    friend struct PreparedStatement;

    sqlite3 *m_db = nullptr;
};
