#include "db/Connection.h"

#include "db/Errors.h"
#include "db/KeyDerivation.h"
#include "db/Schema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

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
    QByteArray key = KeyDerivation::pbkdf2HmacSha1(pw, salt, KdfIterations, KeyBytes);
    if (key.size() != KeyBytes)
        throw DatabaseError(QStringLiteral("无法计算数据库密钥"));
    QByteArray hex = key.toHex();
    key.fill('\0');
    cache.insert(cacheKey, hex);
    return hex;
}

// Whether this process may write to path (a file or a folder). access() also answers
// for the super-user, whom read-only mounts and immutable files stop as well.
bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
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

// What a table of the program's own holds, for a player told that it is missing.
QString missingTableMessage(const QString &table, const QString &path)
{
    static const QHash<QString, QString> what {
        {QStringLiteral("tb_mathtitle"), QStringLiteral("公式标题")},
        {QStringLiteral("tb_mathcontent"), QStringLiteral("公式内容")},
        {QStringLiteral("tb_tempresult"), QStringLiteral("打印暂存")},
        {QStringLiteral("tb_prizelevel"), QStringLiteral("奖级规则")},
        {QStringLiteral("tb_draw"), QStringLiteral("开奖号码")},
    };
    const QString name = what.value(table.toLower());
    return QStringLiteral("数据库文件 %1 中没有%2表 %3，它可能来自其他程序或早期版本，或者已损坏")
        .arg(path, name.isEmpty() ? QString() : name, table);
}

// Opens path on its own with the raw key and answers one pragma's first value; empty
// when the file cannot be read with it.
QString pragmaOf(const QString &path, const QByteArray &key, const char *pragma)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QByteArray keyPragma = "PRAGMA key = \"x'" + key + "'\";";
        sqlite3_stmt *st = nullptr;
        if (sqlite3_exec(db, keyPragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return result;
}

// Whether the write-ahead log beside path is the file's own: tried on copies in a
// folder of their own, so that neither file is touched.
bool logBelongs(const QString &path, const QString &log, const QByteArray &key)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return true; // nothing to try it on: SQLite decides, as it always did
    const QString copy = dir.filePath(QStringLiteral("check.mdb"));
    if (!QFile::copy(path, copy))
        return true;
    if (pragmaOf(copy, key, "PRAGMA journal_mode") != QStringLiteral("wal"))
        return false; // a file in the rollback journal has no log of its own
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    if (!QFile::copy(log, copy + QStringLiteral("-wal")))
        return true;
    return pragmaOf(copy, key, "PRAGMA quick_check") == QStringLiteral("ok");
}

} // namespace

struct PreparedStatement
{
    struct Finalizer
    {
        void operator()(sqlite3_stmt *statement) const noexcept { sqlite3_finalize(statement); }
    };

    // Every check after sqlite3_prepare_v2 may throw; the statement is already owned by
    // then, so it is finalized either way and the connection can close.
    PreparedStatement(const Connection &c, const SqlStatement &s)
    {
        const QByteArray sql = s.text.toUtf8();
        const char *tail = nullptr;
        sqlite3_stmt *prepared = nullptr;
        const int rc = sqlite3_prepare_v2(c.m_db.get(), sql.constData(), int(sql.size()), &prepared, &tail);
        handle.reset(prepared);
        if (rc != SQLITE_OK)
            c.fail(rc);
        if (!handle)
            throw DatabaseError(QStringLiteral("语句为空"));
        if (tail && !QByteArray(tail).trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("一次只能执行一条语句"));
        sqlite3_stmt *st = get();
        const int expected = sqlite3_bind_parameter_count(st);
        if (expected != s.params.size())
            throw DatabaseError(
                QStringLiteral("语句需要 %1 个参数，实际给出 %2 个").arg(expected).arg(s.params.size()));
        for (int i = 0; i < s.params.size(); ++i) {
            const QVariant &v = s.params.at(i);
            int brc;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                brc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                brc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::UnknownType:
                brc = sqlite3_bind_null(st, i + 1);
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                brc = sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
            if (brc != SQLITE_OK)
                c.fail(brc);
        }
    }

    sqlite3_stmt *get() const { return handle.get(); }

    std::unique_ptr<sqlite3_stmt, Finalizer> handle;
};

void Connection::Closer::operator()(sqlite3 *db) const noexcept
{
    sqlite3_close_v2(db);
}

Connection::Connection(const QString &connString, const QString &shownPath)
{
    const JetTarget target = parseConnString(connString);
    m_path = target.path;
    m_shownPath = shownPath.isEmpty() ? m_path : shownPath;
    if (!QFileInfo(m_path).isFile())
        throw DatabaseError(QStringLiteral("数据库文件不存在：%1").arg(m_shownPath));
    const QByteArray key = rawKeyFor(m_path, target.password);
    // Writing needs the file and, for the journal, its folder. Where either is read-only
    // the file is only read: that needs neither, and a write fails with a clear message.
    m_folderReadOnly = !writable(QFileInfo(m_path).absolutePath());
    const bool readOnly = m_folderReadOnly || !writable(m_path);
    settleForeignLog(key);
    openFile(readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, QString());
    const QByteArray pragma = "PRAGMA key = \"x'" + key + "'\";";
    execPlain(pragma.constData());
    sqlite3_busy_timeout(m_db.get(), 2000);
    // With the rollback journal every sync point matters: a commit reaches the disk
    // before it is reported, and neither a crash nor a power cut leaves a damaged file.
    execPlain("PRAGMA synchronous = FULL");
    // This reads the file, so a wrong key shows here. A file that a newer program wrote
    // may hold what this one does not know; it is read, never written.
    Query version;
    open(version, {QStringLiteral("PRAGMA user_version"), {}});
    version.first();
    m_fileVersion = version.eof() ? 0 : version.fieldValue(QStringLiteral("user_version")).toInt();
    if (newerVersion()) {
        execPlain("PRAGMA query_only = 1");
        m_readOnly = true;
    }
    // Earlier versions of the program switched the file to the write-ahead log; it goes
    // back to the rollback journal (the log's last commits are kept) the first time it
    // is opened for writing.
    if (!m_readOnly)
        execPlain("PRAGMA journal_mode = DELETE");
}

bool Connection::newerVersion() const
{
    return m_fileVersion > Schema::Version;
}

QString Connection::newerVersionText() const
{
    return QStringLiteral("数据库文件 %1 由较新版本的程序写入（结构版本 %2，本程序为 %3），本程序只读取它")
        .arg(m_shownPath)
        .arg(m_fileVersion)
        .arg(Schema::Version);
}

// SQLite applies a write-ahead log that lies beside a file whatever the file is, so a
// log that another file left (a backup restored next to a later log, a file copied in
// from elsewhere) would be written into this one. The log is tried on a copy of both
// first: it belongs when the file is in the log's mode and reads whole with it.
void Connection::settleForeignLog(const QByteArray &key)
{
    const QString log = m_path + QStringLiteral("-wal");
    if (QFileInfo(log).size() <= 0)
        return;
    if (logBelongs(m_path, log, key))
        return;
    if (m_folderReadOnly)
        throw DatabaseError(
            QStringLiteral("数据库文件 %1 旁边的日志文件 %2 不属于它，而所在的文件夹只读，无法把日志移开；"
                           "请把该日志文件移到别处后再试")
                .arg(m_shownPath, log));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = log + QStringLiteral(".foreign-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = log + QStringLiteral(".foreign-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(log, aside))
        throw DatabaseError(
            QStringLiteral("数据库文件 %1 旁边的日志文件 %2 不属于它，但无法把它移开；请把该日志文件移到别处后再试")
                .arg(m_shownPath, log));
    // The index of the log is only a cache of it; SQLite rebuilds it for the file.
    QFile::remove(m_path + QStringLiteral("-shm"));
    ADOHelper::reportFailure(QStringLiteral("Connection"), QStringLiteral("DatabaseError"),
        QStringLiteral("数据库文件 %1 旁边的日志文件不属于它（来自另一个数据库文件或旧的备份），没有应用；"
                       "它已原样移到 %2 保存，数据库文件按原样打开")
            .arg(m_shownPath, aside));
}

QByteArray Connection::copyFileBytes(QIODevice *out)
{
    // Reading through SQLite's own handle matters: closing any other handle of this file
    // would drop the locks that this process holds on it.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(m_db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        throw DatabaseError(QStringLiteral("无法读取数据库文件 %1").arg(m_shownPath));
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("无法读取数据库文件 %1").arg(m_shownPath));
    QCryptographicHash digest(QCryptographicHash::Sha256);
    constexpr int Chunk = 1 << 16;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < size; at += Chunk) {
        const int n = int(std::min<sqlite3_int64>(Chunk, size - at));
        if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK)
            throw DatabaseError(QStringLiteral("读取数据库文件 %1 时发生输入输出错误").arg(m_shownPath));
        digest.addData(QByteArrayView(buffer.constData(), n));
        if (out && out->write(buffer.constData(), n) != n)
            throw DatabaseError(out->errorString());
    }
    return digest.result();
}

void Connection::openFile(int flags, const QString &context)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, flags, nullptr);
    m_db.reset(db); // a failed open still hands out a handle that has to be closed
    if (rc != SQLITE_OK)
        fail(rc, context);
    sqlite3_extended_result_codes(m_db.get(), 1);
    // SQLite falls back to reading only when the file refuses to be opened for writing.
    m_readOnly = sqlite3_db_readonly(m_db.get(), "main") == 1;
}

void Connection::prepareKey(const QString &connString)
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

QString Connection::connStringFor(const QString &connString, const QString &otherPath)
{
    const JetTarget target = parseConnString(connString);
    return JetConnString::Provider + otherPath + JetConnString::Middle + target.password + JetConnString::End;
}

Connection Connection::create(const QString &path, const QString &password)
{
    Connection c;
    c.m_path = path;
    c.m_shownPath = path;
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("文件已存在，不会覆盖：%1").arg(path));
    c.openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
        QStringLiteral("无法创建数据库文件 %1").arg(path));
    QString quoted = password;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QByteArray pragma = "PRAGMA key = '" + quoted.toUtf8() + "';";
    c.execPlain(pragma.constData());
    return c;
}

Connection::Connection(Connection &&other) noexcept = default;

Connection::~Connection() = default;

void Connection::execPlain(const char *sql)
{
    const int rc = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

int Connection::exec(const SqlStatement &statement)
{
    PreparedStatement st(*this, statement);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        fail(rc);
    return sqlite3_column_count(st.get()) > 0 ? 0 : sqlite3_changes(m_db.get());
}

void Connection::open(Query &query, const SqlStatement &statement)
{
    PreparedStatement st(*this, statement);
    const int columnCount = sqlite3_column_count(st.get());
    QStringList columns;
    for (int i = 0; i < columnCount; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(st.get(), i));
    QList<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            switch (sqlite3_column_type(st.get(), i)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(st.get(), i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st.get(), i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), i)),
                    sqlite3_column_bytes(st.get(), i)));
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
    open(q, {QStringLiteral("select max(") + column + QStringLiteral(") as MaxNum  from ") + table, {}});
    q.first();
    const QVariant v = q.fieldValue(QStringLiteral("MaxNum"));
    return v.isNull() ? 0 : v.toLongLong();
}

void Connection::rollback() noexcept
{
    // A failed write may already have ended the transaction (SQLite rolls back by itself
    // after a full disk, for instance).
    if (m_db && !sqlite3_get_autocommit(m_db.get()))
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// The texts for the failures a player can meet; the others (a statement naming an
// unknown table and the like) keep SQLite's own words, which name what is wrong.
QString Connection::message(int rc) const
{
    const QString base = QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        return QStringLiteral("数据库密码不正确或文件已损坏（%1）").arg(base);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库文件正被其他程序使用（%1）").arg(base);
    case SQLITE_READONLY:
        if (newerVersion())
            return newerVersionText() + QStringLiteral("，修改没有保存");
        if (rc == SQLITE_READONLY_ROLLBACK)
            return QStringLiteral("数据库文件 %1 有一次未完成的修改需要撤销，但文件或所在的文件夹只读，无法打开")
                .arg(m_shownPath);
        return QStringLiteral("数据库文件 %1 只读，无法保存修改").arg(m_shownPath);
    case SQLITE_CANTOPEN:
        // Read-only files in the rollback journal are read without creating anything,
        // so only a file that an earlier version left in the write-ahead log ends here.
        if (m_readOnly && m_folderReadOnly)
            return QStringLiteral("数据库文件 %1 仍是旧版本程序的预写日志格式，它所在的文件夹只读，无法读取；"
                                  "请让该文件夹可写，或把文件放到可写的文件夹中，用本程序打开一次")
                .arg(m_shownPath);
        return QStringLiteral("无法打开数据库文件 %1 或它的日志文件，请检查文件和所在的文件夹是否可写")
            .arg(m_shownPath);
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足，无法写入数据库文件 %1，修改没有保存").arg(m_shownPath);
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件 %1 时发生输入输出错误").arg(m_shownPath);
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件 %1 已损坏").arg(m_shownPath);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问数据库文件 %1 的权限").arg(m_shownPath);
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足，无法访问数据库文件 %1").arg(m_shownPath);
    default: {
        QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : base;
        // A file from another program or an earlier release may lack a table.
        static const QString noTable = QStringLiteral("no such table: ");
        if (detail.startsWith(noTable))
            return missingTableMessage(detail.mid(noTable.size()), m_shownPath);
        return detail;
    }
    }
}

void Connection::fail(int rc, const QString &context) const
{
    const QString text = message(rc);
    throw DatabaseError(context.isEmpty() ? text : context + QStringLiteral("：") + text);
}
