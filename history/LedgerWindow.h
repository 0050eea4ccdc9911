#pragma once

#include "drawcheck/PrizeRules.h"
#include "history/LedgerSeries.h"
#include "history/SavedBets.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class BalanceChart;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The ledger of the saved bets (盈亏账本) in a window of its own: over a span of the settled
// draws, one row per bet with what it cost and won and a total, and a chart of the running
// balance. It only reads; the coordinator calls refresh() after a draw is stored.
class LedgerWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit LedgerWindow(QWidget *parent = nullptr);
    ~LedgerWindow() override;

    // Reads the ledger afresh, then shows, raises and activates the window.
    void showWindow();
    // Reads the settlements, the titles and the prize names again and shows the chosen span.
    // A failure (reported by the access layer, or a damaged row) leaves the window empty with
    // the reason in lblLedgerMessage and answers false; it never throws.
    bool refresh();

    // Handlers; each may also be called directly.
    // Sets the draw numbers to the span chosen in cbLedgerSpan and shows it.
    void cbLedgerSpanChange();
    // The player set a draw number: the span becomes 自选 and is shown.
    void sbIssueChange();

    // The span the draw numbers choose.
    LedgerSeries::Span span() const;

    // Controls, named as their objectName.
    QComboBox *cbLedgerSpan = nullptr; // item data: the newest so many draws, 0 for all, -1 for 自选
    QSpinBox *sbFromIssue = nullptr;
    QSpinBox *sbToIssue = nullptr;
    QPushButton *btnRefresh = nullptr;
    QLabel *lblLedgerMessage = nullptr;
    QTableWidget *tvLedger = nullptr;
    BalanceChart *cvBalance = nullptr;

private:
    void buildLayout();
    // Shows the ledger and the chart of the span in the draw numbers.
    void showSpan();
    // Empties the table and the chart: message above them (none when empty), chartText in the chart's place.
    void clearView(const QString &message, const QString &chartText);
    void setMessage(const QString &text);
    void addRow(const SavedBets::LedgerRow &row, bool total);

    QList<SavedBets::Settlement> m_settlements;
    QHash<qint64, QString> m_titles;
    PrizeTable m_prizes;
    QList<qint64> m_issues; // the settled draws, ascending
    bool m_loaded = false;
};
