#include "db/ADOHelper.h"

#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "db/IniFile.h"

#include "db/Connection.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <optional>

namespace {

QString &dataFilePath()
{
    static QString path;
    return path;
}

ADOHelper::FailureReporter &reporter()
{
    static ADOHelper::FailureReporter r;
    return r;
}

void report(const QString &routine, const QString &className, const QString &message)
{
    const QString text = ADOHelper::failureText(routine, className, message);
    if (reporter())
        reporter()(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
}

// Runs body; a failure it raises is reported under routine's name and swallowed.
template <typename Body> bool guarded(const QString &routine, Body &&body)
{
    try {
        body();
        return true;
    } catch (const LotteryError &e) {
        report(routine, e.className(), e.message());
    } catch (const std::exception &e) {
        report(routine, QStringLiteral("std::exception"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

QString trimControls(const QString &s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && s.at(last - 1).unicode() <= 0x20)
        --last;
    return s.mid(first, last - first);
}

// DecryptString's work; throws ConvertError on a text or key it cannot use.
QString descramble(const QString &text, const QString &key)
{
    if (key.isEmpty())
        throw ConvertError(QStringLiteral("密钥为空，无法解密"));
    const auto hexValue = [&](qsizetype pos) { // 1-based; one or two digits
        const QString digits = text.mid(pos - 1, 2);
        bool good = !digits.isEmpty();
        const int v = good ? digits.toInt(&good, 16) : 0;
        for (QChar c : digits)
            good = good
                && ((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
        if (!good)
            throw ConvertError(QStringLiteral("'%1' 不是有效的十六进制数").arg(digits));
        return v;
    };
    QString result;
    const qsizetype n = key.size();
    qsizetype k = 0;
    int prev = hexValue(1);
    qsizetype pos = 3;
    do {
        const int b = hexValue(pos);
        k = k < n ? k + 1 : 1;
        const int c = b ^ key.at(k - 1).unicode();
        const int code = c > prev ? c - prev : c + 255 - prev;
        result += QChar(code);
        prev = b;
        pos += 2;
    } while (pos < text.size());
    return result;
}

// The database password from Data/Config.ini. Without it the database cannot be opened,
// so whatever is wrong with the settings file is named here, with the file's path,
// rather than showing up later as a wrong password.
QString accessPassword()
{
    const QString path = AppPaths::dataFile(QStringLiteral("Config.ini"));
    const IniFile settings(path);
    if (!settings.exists()) {
        if (!QFileInfo::exists(path))
            throw SettingsError(QStringLiteral("找不到设置文件 %1，无法取得数据库密码").arg(path));
        throw SettingsError(
            QStringLiteral("无法读取设置文件 %1（%2），无法取得数据库密码").arg(path, settings.errorString()));
    }
    if (settings.isEmpty())
        throw SettingsError(QStringLiteral("设置文件 %1 是空的，无法取得数据库密码").arg(path));
    const auto required = [&](const QString &section, const QString &key) {
        if (!settings.contains(section, key))
            throw SettingsError(
                QStringLiteral("设置文件 %1 缺少 [%2] 节的 %3 项，无法取得数据库密码").arg(path, section, key));
        QString value = settings.read(section, key);
        if (trimControls(value).isEmpty())
            throw SettingsError(
                QStringLiteral("设置文件 %1 中 [%2] 节的 %3 项是空的，无法取得数据库密码").arg(path, section, key));
        return value;
    };
    const QString scrambled = required(QStringLiteral("access"), QStringLiteral("Password"));
    const QString key = required(QStringLiteral("security"), QStringLiteral("PasswordKey"));
    try {
        return descramble(scrambled, key);
    } catch (const ConvertError &) {
        // The reason names digits of the scrambled text; it stays out of the report.
        throw SettingsError(
            QStringLiteral("设置文件 %1 中 [access] 节的 Password 项不是有效的加密密码，无法取得数据库密码").arg(path));
    }
}

} // namespace

// ---- Query ----------------------------------------------------------------------

void Query::close()
{
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
}

void Query::setResult(QStringList columns, QList<QVariantList> rows)
{
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_pos = 0;
    m_active = true;
}

void Query::requireActive(const char *what) const
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("数据集未打开，无法执行该操作（%1）").arg(QLatin1String(what)));
}

int Query::recordCount() const
{
    requireActive("RecordCount");
    return int(m_rows.size());
}

void Query::first()
{
    requireActive("First");
    m_pos = 0;
}

bool Query::eof() const
{
    requireActive("Eof");
    return m_pos >= m_rows.size();
}

void Query::next()
{
    requireActive("Next");
    if (m_pos < m_rows.size())
        ++m_pos;
}

int Query::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DatabaseError(QStringLiteral("找不到字段：%1").arg(name));
}

QVariant Query::fieldValue(const QString &name) const
{
    requireActive("FieldByName");
    const int column = columnIndex(name);
    if (m_pos >= m_rows.size())
        throw DatabaseError(QStringLiteral("没有当前记录，无法读取字段：%1").arg(name));
    return m_rows.at(m_pos).at(column);
}

QString Query::fieldText(const QString &name) const
{
    const QVariant v = fieldValue(name);
    return v.isNull() ? QString() : v.toString();
}

QString ADOHelper::joinSqlLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// ---- ADOHelper -----------------------------------------------------------------

namespace ADOHelper {

QString failureText(const QString &routine, const QString &className, const QString &message)
{
    return QStringLiteral("函数名：") + routine + QStringLiteral("\r异常类名：") + className
        + QStringLiteral("\r异常信息：") + message;
}

void setFailureReporter(FailureReporter r)
{
    reporter() = std::move(r);
}

QString DataFilePath()
{
    return dataFilePath();
}

QString GetConnString(const QString &kind)
{
    if (kind == DatabaseKind) {
        dataFilePath() = AppPaths::dataFile(QStringLiteral("lottery.mdb"));
        // The database password is a setting, kept scrambled beside the other settings.
        const QString password = accessPassword();
        return JetConnString::Provider + dataFilePath() + JetConnString::Middle + password + JetConnString::End;
    }

    QString result;
    guarded(QStringLiteral("GetConnString"), [&] {
        dataFilePath() = AppPaths::dataFile(QStringLiteral("Config.ini"));
        const IniFile settings(dataFilePath());
        QString section;
        for (QChar c : kind)
            section += (c.unicode() >= 'A' && c.unicode() <= 'Z') ? QChar(c.unicode() + 32) : c;
        const QString dataSource = settings.read(section, QStringLiteral("DataSource"));
        const QString database = settings.read(section, QStringLiteral("Database"));
        const QString userId = settings.read(section, QStringLiteral("UserID"));
        QString password = settings.read(section, QStringLiteral("Password"));
        if (!trimControls(password).isEmpty())
            password
                = DecryptString(password, settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey")));
        else
            password.clear();

        if (section == QStringLiteral("mssql"))
            result = QStringLiteral("Provider= SQLOLEDB.1; PassWord = ") + password
                + QStringLiteral(";Persist Security Info = True; User ID = ") + userId
                + QStringLiteral("; Initial Catalog = ") + database + QStringLiteral("; Data Source = ") + dataSource
                + QStringLiteral(";");
        else if (section == QStringLiteral("sybase_oledb"))
            result = QStringLiteral("Provider=Sybase.ASEOLEDBProvider;Data Source=") + dataSource
                + QStringLiteral(";Password=") + password + QStringLiteral(";User ID=") + userId
                + QStringLiteral(";Connect Timeout=60;");
        else if (section == QStringLiteral("sybase_odbc"))
            result = QStringLiteral("prodiver={Sybase ASE ODBC Driver};dsn=") + dataSource + QStringLiteral(";uid=")
                + userId + QStringLiteral(";pwd=") + password;
    });
    return result;
}

void GetQuery(Query &query, const SqlStatement &statement, const QString &kind)
{
    query.close();
    guarded(QStringLiteral("GetQuery"), [&] {
        Connection connection(GetConnString(kind));
        connection.open(query, statement);
    });
}

bool ExecSql(const SqlStatement &statement, const QString &kind)
{
    int affected = 0;
    guarded(QStringLiteral("ExecSql"), [&] {
        Connection connection(GetConnString(kind));
        affected = connection.exec(statement);
    });
    return affected > 0;
}

bool ExecInsert(const SqlStatement &statement, const QString &kind)
{
    return ExecSql(statement, kind);
}

bool ExecDelete(const SqlStatement &statement, const QString &kind)
{
    return ExecSql(statement, kind);
}

qint64 GetMaxID(const QString &table, const QString &column, const QString &kind)
{
    qint64 result = InvalidID;
    guarded(QStringLiteral("GetMaxID"), [&] {
        Connection connection(GetConnString(kind));
        result = connection.MaxID(table, column);
    });
    return result;
}

void prepareConnection(const QString &kind)
{
    if (kind != DatabaseKind)
        return;
    try {
        Connection::prepareKey(GetConnString(kind));
    } catch (const std::exception &) {
        // The first operation meets the same failure and reports it.
    }
}

namespace {

void runInTransaction(Connection &connection, const std::function<void(Session &)> &work)
{
    connection.execPlain("BEGIN IMMEDIATE");
    try {
        work(connection);
        connection.execPlain("COMMIT");
    } catch (...) {
        connection.rollback();
        throw;
    }
}

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString fullDiskOr(const QFileDevice &file, const QString &path)
{
    if (file.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EDQUOT)
        return QStringLiteral("磁盘空间不足，无法写入数据库文件 %1，修改没有保存").arg(path);
    return QStringLiteral("无法写入数据库文件 %1 的副本（%2），修改没有保存").arg(path, file.errorString());
}

// The store on a copy (see ExecInTransaction), once original holds the write lock.
void storeThroughCopy(Connection &original, const QString &path, const FileIdentity &identity,
    const QString &connString, const std::function<void(Session &)> &work)
{
    // A link is followed: the file it points to is the one replaced.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    // The copy lies beside the file, so that putting it in place is one rename.
    struct Copy
    {
        QString path;
        bool keep = false;
        void remove() const
        {
            QFile::remove(path + QStringLiteral("-journal"));
            QFile::remove(path);
        }
        ~Copy()
        {
            if (!keep)
                remove();
        }
    } copyFile {target + QStringLiteral("-saving")};
    const QString &copy = copyFile.path;
    copyFile.remove(); // what a store that was killed left behind

    QByteArray digest;
    {
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            throw DatabaseError(fullDiskOr(out, path));
        try {
            digest = original.copyFileBytes(&out);
        } catch (const DatabaseError &) {
            if (out.error() != QFileDevice::NoError)
                throw DatabaseError(fullDiskOr(out, path));
            throw;
        }
        if (::fsync(out.handle()) != 0)
            throw DatabaseError(fullDiskOr(out, path));
        out.close();
        if (out.error() != QFileDevice::NoError)
            throw DatabaseError(fullDiskOr(out, path));
        QFile::setPermissions(copy, QFile::permissions(path));
    }
    {
        Connection changed(Connection::connStringFor(connString, copy), path);
        runInTransaction(changed, work);
    }
    // Replaced (moved into place) or changed (copied over) meanwhile: the file is the
    // player's now, and the change would destroy it.
    if (identityOf(path) != identity || original.copyFileBytes(nullptr) != digest)
        throw DatabaseError(QStringLiteral("数据库文件 %1 在保存期间被替换或被其他程序改动；为了不损坏它，"
                                           "这次的修改没有保存，文件保持原样。请再做一次")
                                .arg(path));
    const FileIdentity stored = identityOf(copy);
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        throw DatabaseError(QStringLiteral("无法把保存好的数据库副本 %1 放到 %2 的位置（%3），修改没有保存")
                                .arg(copy, path, QString::fromLocal8Bit(std::strerror(errno))));
    copyFile.keep = true;
    syncFolder(QFileInfo(target).absolutePath());
    // Success is said only for a file that holds the store.
    if (identityOf(path) != stored)
        throw DatabaseError(
            QStringLiteral("数据库文件 %1 在保存的同时被替换，无法确认修改已经保存，请检查后再做一次").arg(path));
    original.rollback(); // nothing was written through it: this only lets go of the lock
}

} // namespace

bool ExecInTransaction(const QString &kind, const std::function<void(Session &)> &work)
{
    return guarded(QStringLiteral("ExecInTransaction"), [&] {
        const QString connString = GetConnString(kind);
        const QString path = DataFilePath();
        constexpr int Attempts = 5;
        for (int attempt = 1;; ++attempt) {
            const FileIdentity opened = identityOf(path);
            Connection connection(connString);
            if (connection.readOnly()) {
                runInTransaction(connection, work);
                return;
            }
            // Waits for, then keeps out, every other writer of the program while the copy is
            // made, changed and put in place. A crashed writer's journal is undone here first.
            connection.execPlain("BEGIN IMMEDIATE");
            // Another copy of the program may have put its store in place while this one
            // waited: the lock is then on the file that was replaced, and a store made from
            // it would undo the other's. The file in place is opened afresh.
            if (identityOf(path) != opened) {
                connection.rollback();
                if (attempt < Attempts)
                    continue;
                throw DatabaseError(
                    QStringLiteral("数据库文件 %1 一直在被其他程序替换，修改没有保存，请稍后再试").arg(path));
            }
            try {
                storeThroughCopy(connection, path, opened, connString, work);
            } catch (...) {
                connection.rollback();
                throw;
            }
            return;
        }
    });
}

bool execScratch(const QString &kind, const std::function<void(Session &)> &work)
{
    return guarded(QStringLiteral("ExecScratch"), [&] {
        Connection connection(GetConnString(kind));
        connection.execPlain("PRAGMA temp_store = MEMORY");
        connection.exec({Schema::scratchTableStatement(true), {}});
        work(connection);
    });
}

bool execUpkeep(const QString &kind, const std::function<void(Session &)> &work)
{
    // A database that cannot be opened is left to the operation that needs it, which
    // reports it; upkeep adds no second report of the same fault.
    std::optional<Connection> connection;
    FileIdentity opened;
    try {
        const QString connString = GetConnString(kind);
        opened = identityOf(DataFilePath());
        connection.emplace(connString);
    } catch (...) {
        return false;
    }
    if (connection->newerVersion()) {
        report(QStringLiteral("ExecUpkeep"), QStringLiteral("DatabaseError"),
            connection->newerVersionText() + QStringLiteral("，不会修改它：公式、开奖号码等都不能保存"));
        return false;
    }
    if (connection->readOnly())
        return false;
    bool ran = false;
    const bool ok = guarded(QStringLiteral("ExecUpkeep"), [&] {
        connection->execPlain("BEGIN");
        try {
            work(*connection);
            // A file put in place meanwhile (by a store of another copy of the program) is
            // left to the next start: the work would go into the file it replaced.
            if (identityOf(DataFilePath()) != opened) {
                connection->rollback();
                return;
            }
            connection->execPlain("COMMIT");
            ran = true;
        } catch (...) {
            connection->rollback();
            throw;
        }
    });
    return ok && ran;
}

void reportFailure(const QString &routine, const QString &className, const QString &message)
{
    report(routine, className, message);
}

QString DecryptString(const QString &text, const QString &key)
{
    QString result;
    const bool ok = guarded(QStringLiteral("DecryptString"), [&] { result = descramble(text, key); });
    return ok ? result : QString();
}

QString encryptString(const QString &plain, const QString &key, int startValue)
{
    QString out = QStringLiteral("%1").arg(startValue & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    int prev = startValue & 0xFF;
    qsizetype k = 0;
    for (QChar ch : plain) {
        const int code = ch.unicode() & 0xFF;
        k = k < key.size() ? k + 1 : 1;
        // Pick c so that DecryptString's "c - prev, or c + 255 - prev" gives code back.
        const int c = (prev + code <= 255) ? prev + code : code - 255 + prev;
        const int b = (c ^ key.at(k - 1).unicode()) & 0xFF;
        out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        prev = b;
    }
    return out;
}

} // namespace ADOHelper
