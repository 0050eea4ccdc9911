#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "wheel/Game.h"

#include <QFile>
#include <QFileInfo>

namespace Schema {

namespace {

struct Column
{
    const char *name;
    const char *type;
};

// The scratch table's columns after its key. The reds and the blue are the grid's texts.
constexpr Column ScratchColumns[] = {
    {"zhu", "integer"},
    {"red1", "text"},
    {"red2", "text"},
    {"red3", "text"},
    {"red4", "text"},
    {"red5", "text"},
    {"red6", "text"},
    {"blue", "text not null default ''"},
};

} // namespace

QStringList scratchFields()
{
    QStringList fields;
    for (const Column &c : ScratchColumns)
        fields << QString::fromLatin1(c.name);
    return fields;
}

QString scratchTableStatement(bool temporary)
{
    QStringList columns {QStringLiteral("id integer primary key autoincrement")};
    for (const Column &c : ScratchColumns)
        columns << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
    return QStringLiteral("create %1table tb_TempResult ( %2)")
        .arg(temporary ? QStringLiteral("temp ") : QString(), columns.join(QStringLiteral(", ")));
}

QStringList createStatements()
{
    // AUTOINCREMENT: keys grow with every insert and are never handed out twice, so
    // the newest formula is always the one with the largest id.
    QStringList statements {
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
        scratchTableStatement(false),
    };
    return statements << upgradeStatements(1);
}

namespace {

// Tables that version 2 adds; "if not exists" keeps a table a player made himself.
QStringList version2Statements()
{
    QStringList statements {
        // One row per winning condition; a level may have several. amount is in yuan,
        // NULL for a floating prize.
        QStringLiteral("create table if not exists tb_PrizeLevel ("
                       " red integer not null check (red between 0 and 6),"
                       " blue integer not null check (blue in (0, 1)),"
                       " level integer not null,"
                       " name text not null,"
                       " amount integer,"
                       " primary key (red, blue))"),
        QStringLiteral("create table if not exists tb_Draw ("
                       " issue integer primary key,"
                       " drawdate text not null default '',"
                       " red1 integer not null, red2 integer not null, red3 integer not null,"
                       " red4 integer not null, red5 integer not null, red6 integer not null,"
                       " blue integer not null check (blue between 1 and %1),"
                       " check (red1 >= 1 and red1 < red2 and red2 < red3 and red3 < red4"
                       " and red4 < red5 and red5 < red6 and red6 <= %2))")
            .arg(game::MaxBlue)
            .arg(game::MaxRed),
    };
    struct Seed
    {
        int red, blue, level;
        const char *name;
        int amount; // 0: floating
    };
    static constexpr Seed seeds[] = {
        {6, 1, 1, "一等奖", 0},
        {6, 0, 2, "二等奖", 0},
        {5, 1, 3, "三等奖", 3000},
        {5, 0, 4, "四等奖", 200},
        {4, 1, 4, "四等奖", 200},
        {4, 0, 5, "五等奖", 10},
        {3, 1, 5, "五等奖", 10},
        {2, 1, 6, "六等奖", 5},
        {1, 1, 6, "六等奖", 5},
        {0, 1, 6, "六等奖", 5},
    };
    for (const Seed &s : seeds) {
        statements << QStringLiteral("insert or ignore into tb_PrizeLevel (red, blue, level, name, amount)"
                                     " values (%1, %2, %3, '%4', %5)")
                          .arg(s.red)
                          .arg(s.blue)
                          .arg(s.level)
                          .arg(QString::fromUtf8(s.name))
                          .arg(s.amount ? QString::number(s.amount) : QStringLiteral("null"));
    }
    return statements;
}

// Tables that version 3 adds: the player's named sets of 缩水 conditions, each kept as the
// text ConditionText writes.
QStringList version3Statements()
{
    return {QStringLiteral("create table if not exists tb_ConditionSet ("
                           " name text primary key,"
                           " conditions text not null)")};
}

// Tables that version 4 adds: the player's saved bets (方案) and what each won on each draw
// it was for. A bet keeps its own tickets, one "01 02 03 04 05 06" line each, so that a
// formula changed or deleted later leaves what was bought as it was; number lists are
// two-digit numbers separated by spaces, kind is 0 for a wheel, 1 for 复式, 2 for 胆拖.
QStringList version4Statements()
{
    return {QStringLiteral("create table if not exists tb_SavedBet ("
                           " id integer primary key autoincrement,"
                           " title text not null default '',"
                           " kind integer not null,"
                           " chosen text not null default '',"
                           " bankers text not null default '',"
                           " blues text not null default '',"
                           " zhong integer not null default 0,"
                           " bao integer not null default 0,"
                           " conditions text not null default '',"
                           " tickets text not null default '',"
                           " cost integer not null default 0,"
                           " issue integer not null,"
                           " draws integer not null default 1 check (draws >= 1),"
                           " created text not null default '')"),
        // levels: "level:plays" pairs separated by spaces, for the levels won.
        QStringLiteral("create table if not exists tb_Settlement ("
                       " bet integer not null,"
                       " issue integer not null,"
                       " cost integer not null,"
                       " levels text not null default '',"
                       " fixed integer not null,"
                       " floating integer not null,"
                       " promised integer not null,"
                       " kept integer not null,"
                       " primary key (bet, issue))"),
        QStringLiteral("create index if not exists ix_Settlement_issue on tb_Settlement (issue)")};
}

} // namespace

QStringList upgradeStatements(int from)
{
    QStringList statements;
    if (from >= Version)
        return statements;
    if (from < 2)
        statements << version2Statements();
    if (from < 3)
        statements << version3Statements();
    if (from < 4)
        statements << version4Statements();
    statements << QStringLiteral("pragma user_version = %1").arg(Version);
    return statements;
}

int fileVersion(Session &session)
{
    Query q;
    session.open(q, {QStringLiteral("pragma user_version"), {}});
    q.first();
    return q.eof() ? 0 : q.fieldValue(QStringLiteral("user_version")).toInt();
}

bool upgrade(Session &session)
{
    const QStringList statements = upgradeStatements(fileVersion(session));
    for (const QString &sql : statements)
        session.exec({sql, {}});
    return !statements.isEmpty();
}

bool upgradeDatabase(const QString &kind)
{
    return ADOHelper::execUpkeep(kind, [](Session &s) { upgrade(s); });
}

bool createDatabase(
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
            c.execPlain("begin");
            for (const QString &sql : createStatements())
                c.exec({sql, {}});
            if (fill)
                fill(c);
            c.execPlain("commit");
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
