#pragma once

#include "db/ADOHelper.h"
#include "logic/Bet.h"
#include "report/Report.h"

#include <QDateTime>
#include <QString>

// The bet sheet (投注单): the computed tickets go through the scratch table tb_TempResult
// into the report template. The window runs the statements on the print's own scratch
// connection (ADOHelper::execScratch) and only shows the report that Assemble returns.
namespace BetSheet {

// Empties the scratch table.
SqlStatement clearTickets();
// One ticket as the result grid shows it. The ticket number is stored as a number when it
// is one, as the grid's text otherwise; the reds and the blue as texts.
SqlStatement insertTicket(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue);

// The tickets now in the scratch table of session, in the order they were inserted, as the
// template's data set frxDs. Throws what the session throws.
report::DataSet readTickets(Session &session);

// The report of the template at templatePath over tickets, prepared with when as its date
// and time. A template that cannot be used throws report::TemplateError.
report::Report assemble(const QString &templatePath, const QDateTime &when, const report::DataSet &tickets);

// The bet sheet of a Bet (template Data/Bet.fr3): every play on a row of its own, with a
// closing line after the last. It is built from the bet in memory, without the scratch table.

// The template's file name in the Data folder, beside Print.fr3.
inline QString betTemplateName()
{
    return QStringLiteral("Bet.fr3");
}

// The plays of bet as the data set "Plays": no (counting from 1), red1 to red6 (the ticket's
// reds ascending) and blue, the numbers in two digits. Ticket by ticket, each ticket with its
// blues ascending; with no blue every ticket once with an empty blue.
report::DataSet playRows(const Bet &bet);

// The closing line as the one record of data set "Bet": description (the formula or the way
// played, as given), bankers ("无" without any), blues ("未选" without any), plays (the rows of
// the sheet: tickets × blues, or the tickets when no blue is chosen) and price (yuan for those).
report::DataSet closingLine(const Bet &bet, const QString &description);

// The report of the template at templatePath over bet, prepared with when as its date and
// time. A missing template gives the report's page that says so; a template that cannot be
// used throws report::TemplateError, one that names other data throws report::DataError.
report::Report assembleBet(
    const QString &templatePath, const QDateTime &when, const Bet &bet, const QString &description);

} // namespace BetSheet
