/*
 * Prepares the report data for two bet sheets. One goes through the scratch table: clearTickets,
 * insertTicket for each row, then readTickets and assemble; the first two only build statements
 * for the caller to run. The other is built from a Bet in memory, where assembleBet joins one
 * record per play with a single closing record. In both, templates refer to the data set and field
 * names, so a rename here needs the same in the template.
 */
#include "logic/BetSheet.h"

#include "db/Schema.h"
#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <algorithm>
#include <array>

namespace BetSheet {

SqlStatement clearTickets()
{
    return {ADOHelper::joinSqlLines({QStringLiteral(" delete from tb_TempResult ")}), {}};
}

SqlStatement insertTicket(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    // The column list and the question marks both come from scratchFields, so the eight values
    // bound below must match that list in number and order.
    const QStringList fields = Schema::scratchFields();
    const QStringList SqlLines {QStringLiteral(" insert into tb_TempResult "),
        QStringLiteral(" (%1) values ").arg(fields.join(QStringLiteral(", "))),
        QStringLiteral(" (%1)").arg(QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')))};
    bool isNumber = false;
    // " 12 " is stored as the number 12; text such as "12A" fails the conversion and is stored as
    // it came, untrimmed.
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
    // An empty table ends the loop at once and leaves a data set with fields but no records.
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

report::DataSet playRows(const Bet &bet)
{
    report::DataSet plays;
    plays.userName = QStringLiteral("Plays");
    plays.fields
        = QStringList {QStringLiteral("no"), QStringLiteral("red1"), QStringLiteral("red2"), QStringLiteral("red3"),
            QStringLiteral("red4"), QStringLiteral("red5"), QStringLiteral("red6"), QStringLiteral("blue")};
    // A sheet of 320,000 plays: every number's text is made once and shared by its rows.
    std::array<QString, game::MaxRed + 1> digits;
    for (int n = 1; n <= game::MaxRed; ++n)
        digits[std::size_t(n)] = NumberText::twoDigits(n);
    const auto text
        = [&digits](int n) { return n >= 1 && n <= game::MaxRed ? digits[std::size_t(n)] : NumberText::twoDigits(n); };
    QList<QString> blues;
    for (int blue : bet.blues)
        blues << text(blue);
    // One empty text keeps the inner loop running once a ticket; with an empty list no ticket
    // would get a row.
    if (blues.isEmpty())
        blues << QString();

    plays.records.reserve(bet.tickets.size() * blues.size());
    qint64 no = 0;
    QStringList row;
    for (const Ticket &ticket : bet.tickets) {
        Ticket reds = ticket;
        std::sort(reds.begin(), reds.end());
        row.clear();
        row.reserve(plays.fields.size());
        // An empty place for the play's number, and another after the reds for the blue, so that
        // the row lines up with the eight fields; each play's copy fills them in.
        row << QString();
        for (int red : reds)
            row << text(red);
        row << QString();
        for (const QString &blue : std::as_const(blues)) {
            QStringList play = row;
            // Numbering runs on across tickets: with 3 blues the second ticket starts at 4.
            play.first() = QString::number(++no);
            play.last() = blue;
            plays.records << play;
        }
    }
    return plays;
}

report::DataSet closingLine(const Bet &bet, const QString &description)
{
    // At least 1 for the blues, as in playRows, so the figures match the sheet's rows;
    // Bet::plays() would give 0 with no blue.
    const qint64 rows = qint64(bet.tickets.size()) * std::max<qint64>(1, bet.blues.size());
    report::DataSet line;
    line.userName = QStringLiteral("Bet");
    line.fields = QStringList {QStringLiteral("description"), QStringLiteral("bankers"), QStringLiteral("blues"),
        QStringLiteral("plays"), QStringLiteral("price")};
    line.records << QStringList {description,
        bet.bankers.isEmpty() ? QStringLiteral("无") : NumberText::listed(bet.bankers),
        bet.blues.isEmpty() ? QStringLiteral("未选") : NumberText::listed(bet.blues), QString::number(rows),
        QString::number(rows * game::PricePerPlay)};
    return line;
}

report::Report assembleBet(
    const QString &templatePath, const QDateTime &when, const Bet &bet, const QString &description)
{
    report::Report sheet;
    sheet.loadFromFile(templatePath);
    sheet.addDataSet(playRows(bet));
    sheet.addDataSet(closingLine(bet, description));
    sheet.prepare(when);
    return sheet;
}

} // namespace BetSheet
