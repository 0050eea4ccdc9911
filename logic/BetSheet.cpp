#include "logic/BetSheet.h"

#include "db/Schema.h"

namespace BetSheet {

SqlStatement clearTickets()
{
    return {ADOHelper::joinSqlLines({QStringLiteral(" delete from tb_TempResult ")}), {}};
}

SqlStatement insertTicket(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    const QStringList fields = Schema::scratchFields();
    const QStringList SqlLines {QStringLiteral(" insert into tb_TempResult "),
        QStringLiteral(" (%1) values ").arg(fields.join(QStringLiteral(", "))),
        QStringLiteral(" (%1)").arg(QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')))};
    bool isNumber = false;
    const qlonglong number = zhu.trimmed().toLongLong(&isNumber);
    return {ADOHelper::joinSqlLines(SqlLines),
        {isNumber ? QVariant(number) : QVariant(zhu), red1, red2, red3, red4, red5, red6, blue}};
}

report::DataSet readTickets(Session &session)
{
    Query query;
    const QStringList SqlLines {
        QStringLiteral(" select * "), QStringLiteral(" from tb_TempResult "), QStringLiteral(" order by id asc ")};
    session.open(query, {ADOHelper::joinSqlLines(SqlLines), {}});

    report::DataSet frxDs;
    frxDs.userName = QStringLiteral("frxDs");
    frxDs.fields = Schema::scratchFields();
    for (query.first(); !query.eof(); query.next()) {
        QStringList record;
        for (const QString &field : frxDs.fields)
            record << query.fieldText(field);
        frxDs.records << record;
    }
    return frxDs;
}

report::Report assemble(const QString &templatePath, const QDateTime &when, const report::DataSet &tickets)
{
    report::Report frxRpt;
    frxRpt.loadFromFile(templatePath);
    frxRpt.addDataSet(tickets);
    frxRpt.prepare(when);
    return frxRpt;
}

} // namespace BetSheet
