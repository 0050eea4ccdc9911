#include "Connection.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThreadPool>

#include <memory>

#include <openssl/evp.h>
#include <sqlite3.h>

namespace JetConnString {
const QString Provider = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString Middle = QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=\"");
const QString End = QStringLiteral("\";");
} // namespace JetConnString

namespace {

// The key derivation that the sqlcipher shell applies to "PRAGMA key = '<password>'"
// on a 3.x database: PBKDF2-HMAC-SHA1, 64,000 rounds, a 32-byte key, salted with the
// file's first 16 bytes. Deriving it once per file and opening with the raw key
// spares every later connection those 64,000 rounds.
constexpr int KdfIterations = 64000;
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;

struct JetTarget
{
    QString path;
    QString password;
};

JetTarget parseConnString(const QString &conn)
{
    using namespace JetConnString;
    if (conn.isEmpty())
        throw DatabaseError(QStringLiteral("连接字符串为空，无法连接数据库"));
    if (!conn.startsWith(Provider)) {
        const QString provider = conn.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('='), 1).trimmed();
        throw ProviderError(QStringLiteral("本平台没有数据库访问程序“%1”，无法连接该数据库").arg(provider));
    }
    const auto middle = conn.lastIndexOf(Middle);
    if (middle < 0 || !conn.endsWith(End))
        throw DatabaseError(QStringLiteral("连接字符串格式不正确"));
    JetTarget t;
    t.path = conn.mid(Provider.size(), middle - Provider.size());
    const auto pwStart = middle + Middle.size();
    t.password = conn.mid(pwStart, conn.size() - End.size() - pwStart);
    return t;
}

QByteArray rawKeyFor(const QString &path, const QString &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("无法读取数据库文件 %1：%2").arg(path, file.errorString()));
    const QByteArray salt = file.read(SaltBytes);
    if (salt.size() < SaltBytes)
        throw DatabaseError(QStringLiteral("数据库文件 %1 已损坏（文件过短）").arg(path));

    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache; // password + salt -> hex key
    const QByteArray pw = password.toUtf8();
    const QByteArray cacheKey = pw + '\0' + salt;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(cacheKey);
    if (it != cache.constEnd())
        return *it;
    unsigned char key[KeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                               SaltBytes, KdfIterations, KeyBytes, key)
        != 1)
        throw DatabaseError(QStringLiteral("无法计算数据库密钥"));
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(key), KeyBytes).toHex();
    cache.insert(cacheKey, hex);
    return hex;
}

QString sqliteMessage(sqlite3 *db, int rc)
{
    const QString base = QString::fromUtf8(sqlite3_errstr(rc));
    if (rc == SQLITE_NOTADB)
        return QStringLiteral("数据库密码不正确或文件已损坏（%1）").arg(base);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("数据库文件正被其他程序使用（%1）").arg(base);
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : base;
}

bool isIdentifier(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

struct PreparedStatement
{
    PreparedStatement(const Connection &c, const SqlStatement &s)
    {
        const QByteArray sql = s.text.toUtf8();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(c.m_db, sql.constData(), int(sql.size()), &handle, &tail);
        // The destructor does not run when the constructor throws: a statement left
        // unfinalized would keep its connection from ever closing.
        try {
            check(c, s, rc, tail);
        } catch (...) {
            sqlite3_finalize(handle);
            throw;
        }
    }

    void check(const Connection &c, const SqlStatement &s, int rc, const char *tail)
    {
        if (rc != SQLITE_OK)
            c.fail(rc);
        if (!handle)
            throw DatabaseError(QStringLiteral("语句为空"));
        if (tail && !QByteArray(tail).trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("一次只能执行一条语句"));
        const int expected = sqlite3_bind_parameter_count(handle);
        if (expected != s.params.size())
            throw DatabaseError(QStringLiteral("语句需要 %1 个参数，实际给出 %2 个").arg(expected).arg(s.params.size()));
        for (int i = 0; i < s.params.size(); ++i) {
            const QVariant &v = s.params.at(i);
            int brc;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                brc = sqlite3_bind_int64(handle, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                brc = sqlite3_bind_double(handle, i + 1, v.toDouble());
                break;
            case QMetaType::UnknownType:
                brc = sqlite3_bind_null(handle, i + 1);
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                brc = sqlite3_bind_text(handle, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
            if (brc != SQLITE_OK)
                c.fail(brc);
        }
    }
    ~PreparedStatement() { sqlite3_finalize(handle); }
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    sqlite3_stmt *handle = nullptr;
};

Connection::Connection(const QString &connString)
{
    const JetTarget target = parseConnString(connString);
    if (!QFileInfo(target.path).isFile())
        throw DatabaseError(QStringLiteral("数据库文件不存在：%1").arg(target.path));
    const QByteArray key = rawKeyFor(target.path, target.password);
    const int rc = sqlite3_open_v2(QFile::encodeName(target.path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    // The destructor does not run when the constructor throws: the handle, which
    // sqlite3_open_v2 gives even when it fails, is closed here.
    try {
        if (rc != SQLITE_OK)
            fail(rc, QStringLiteral("无法打开数据库文件 %1").arg(target.path));
        const QByteArray pragma = "PRAGMA key = \"x'" + key + "'\";";
        ExecPlain(pragma.constData());
        sqlite3_busy_timeout(m_db, 2000);
        // With the write-ahead log a commit is one append; it is flushed to disk at
        // checkpoints. A crash of the program loses nothing; a power cut can lose the last
        // commits but never leaves a damaged file.
        ExecPlain("PRAGMA synchronous = NORMAL");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
    KeepFileOpen(connString);
}

// While one connection to the file stays open, closing the per-operation connections
// does not checkpoint the log each time, so an operation costs no disk flush. The
// connection is idle: it holds no lock and no transaction.
void Connection::KeepFileOpen(const QString &connString)
{
    static QString keptFor;
    static std::unique_ptr<Connection> kept;
    static bool opening = false;
    if (opening || keptFor == connString)
        return;
    opening = true;
    try {
        auto keeper = std::make_unique<Connection>(connString);
        sqlite3_exec(keeper->m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        kept = std::move(keeper);
        keptFor = connString;
    } catch (const std::exception &) {
        // Only a matter of speed: operations work without it.
    }
    opening = false;
}

void Connection::PrepareKey(const QString &connString)
{
    JetTarget target;
    try {
        target = parseConnString(connString);
    } catch (const std::exception &) {
        return;
    }
    QThreadPool::globalInstance()->start([target] {
        try {
            rawKeyFor(target.path, target.password);
        } catch (const std::exception &) {
        }
    });
}

Connection Connection::create(const QString &path, const QString &password)
{
    Connection c;
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("文件已存在，不会覆盖：%1").arg(path));
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c.m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc != SQLITE_OK)
        c.fail(rc, QStringLiteral("无法创建数据库文件 %1").arg(path));
    QString quoted = password;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QByteArray pragma = "PRAGMA key = '" + quoted.toUtf8() + "';";
    c.ExecPlain(pragma.constData());
    return c;
}

Connection::Connection(Connection &&other) noexcept
    : m_db(other.m_db)
{
    other.m_db = nullptr;
}

Connection::~Connection()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::ExecPlain(const char *sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

int Connection::Exec(const SqlStatement &statement)
{
    PreparedStatement st(*this, statement);
    int rc;
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    return sqlite3_column_count(st.handle) > 0 ? 0 : sqlite3_changes(m_db);
}

void Connection::Open(Query &query, const SqlStatement &statement)
{
    PreparedStatement st(*this, statement);
    const int columnCount = sqlite3_column_count(st.handle);
    QStringList columns;
    for (int i = 0; i < columnCount; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(st.handle, i));
    QList<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            switch (sqlite3_column_type(st.handle, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(st.handle, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st.handle, i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle, i)),
                                                  sqlite3_column_bytes(st.handle, i)));
            }
        }
        rows << row;
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    query.setResult(columns, rows);
}

qint64 Connection::MaxID(const QString &table, const QString &column)
{
    // Table and column are names, not values, so they cannot be bound: only plain
    // identifiers get through.
    if (!isIdentifier(table) || !isIdentifier(column))
        throw DatabaseError(QStringLiteral("无效的表名或列名：%1.%2").arg(table, column));
    Query q;
    Open(q, {QStringLiteral("select max(") + column + QStringLiteral(") as MaxNum  from ") + table, {}});
    q.First();
    const QVariant v = q.FieldValue(QStringLiteral("MaxNum"));
    return v.isNull() ? 0 : v.toLongLong();
}

void Connection::fail(int rc, const QString &context) const
{
    const QString message = sqliteMessage(m_db, rc);
    throw DatabaseError(context.isEmpty() ? message : context + QStringLiteral("：") + message);
}
