#pragma once

#include "db/ADOHelper.h"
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

} // namespace BetSheet
