/*
 * Stacks a summary label over two read-only tables and replaces their texts on request. Both
 * showTables() and clearTables() pass through fill(), which rebuilds a table from nothing, so no
 * cell of an earlier call survives.
 */
#include "widgets/WinTableView.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *table(const QString &name, QWidget *parent)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->hide();
    // The hidden header still governs the row height, here 22 pixels.
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Columns are counted from the headers, not the rows. With 3 headers, a row of 2 texts leaves its
// third cell without an item; a row must not hold more texts than there are headers.
void fill(QTableWidget *t, const QStringList &headers, const QList<QStringList> &rows)
{
    t->clear();
    t->setColumnCount(int(headers.size()));
    t->setHorizontalHeaderLabels(headers);
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).at(c));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            t->setItem(r, c, item);
        }
}

} // namespace

WinTableView::WinTableView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblWinSummary = new QLabel(this);
    lblWinSummary->setObjectName(QStringLiteral("lblWinSummary"));
    lblWinSummary->setWordWrap(true);
    lblWinSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblWinSummary);
    tblWinLevels = table(QStringLiteral("tblWinLevels"), this);
    // The stretch factors 1 and 2 give the guarantee table about twice the height of the levels
    // table.
    layout->addWidget(tblWinLevels, 1);
    tblWinGuarantee = table(QStringLiteral("tblWinGuarantee"), this);
    layout->addWidget(tblWinGuarantee, 2);
}

void WinTableView::showTables(const QString &summary, const QStringList &levelHeaders,
    const QList<QStringList> &levelRows, const QStringList &guaranteeHeaders, const QList<QStringList> &guaranteeRows)
{
    lblWinSummary->setText(summary);
    fill(tblWinLevels, levelHeaders, levelRows);
    fill(tblWinGuarantee, guaranteeHeaders, guaranteeRows);
}

void WinTableView::clearTables(const QString &note)
{
    lblWinSummary->setText(note);
    // Empty lists give zero columns and zero rows, so the table stays in the layout as a blank
    // area under the note.
    fill(tblWinLevels, {}, {});
    fill(tblWinGuarantee, {}, {});
}
