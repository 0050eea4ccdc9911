#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace Schema {

QStringList CreateStatements()
{
    // AUTOINCREMENT: keys grow with every insert and are never handed out twice, so
    // the newest formula is always the one with the largest id.
    return {
        QStringLiteral("create table tb_MathTitle ("
                       " id integer primary key autoincrement,"
                       " title text not null default '',"
                       " xuan integer not null,"
                       " zhong integer not null,"
                       " bao integer not null,"
                       " zhu integer not null)"),
        QStringLiteral("create table tb_MathContent ("
                       " TitleID integer not null,"
                       " zhu integer not null,"
                       " red1 integer not null, red2 integer not null, red3 integer not null,"
                       " red4 integer not null, red5 integer not null, red6 integer not null)"),
        QStringLiteral("create index ix_MathContent_TitleID on tb_MathContent (TitleID, zhu)"),
        QStringLiteral("create table tb_TempResult ("
                       " id integer primary key autoincrement,"
                       " zhu integer,"
                       " red1 text, red2 text, red3 text, red4 text, red5 text, red6 text,"
                       " blue text not null default '')"),
        QStringLiteral("pragma user_version = %1").arg(Version),
    };
}

bool CreateDatabase(
    const QString &path, const QString &password, const std::function<void(Session &)> &fill, QString *error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件已存在，不会覆盖：%1").arg(path);
        return false;
    }
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        {
            Connection c = Connection::create(partial, password);
            c.ExecPlain("begin");
            for (const QString &sql : CreateStatements())
                c.Exec({sql, {}});
            if (fill)
                fill(c);
            c.ExecPlain("commit");
        }
        if (!QFile::rename(partial, path))
            throw DatabaseError(QStringLiteral("无法把数据库文件移动到 %1").arg(path));
        return true;
    } catch (const LotteryError &e) {
        QFile::remove(partial);
        if (error)
            *error = e.message();
    } catch (const std::exception &e) {
        QFile::remove(partial);
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

} // namespace Schema
