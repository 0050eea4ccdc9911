/*
 * Builds a non-modal dialog once and refills it for each report. showReport() sets the title and
 * verdict, computes the distribution synchronously, rebuilds its table and only then brings the
 * window forward, so it comes up with the new contents. It leaves pnlWins untouched: that panel is
 * filled through its own showTables().
 */
#include "widgets/WheelCheckWindow.h"

#include "logic/WheelCheckText.h"
#include "widgets/Look.h"
#include "widgets/WinTableView.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

WheelCheckWindow::WheelCheckWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheckMath"));
    setWindowTitle(QStringLiteral("校验旋转矩阵公式"));
    setModal(false);
    resize(760, 640);

    auto *layout = new QVBoxLayout(this);
    lblFormula = new QLabel(this);
    lblFormula->setObjectName(QStringLiteral("lblFormula"));
    lblFormula->setFont(Look::titleFont(lblFormula->font()));
    layout->addWidget(lblFormula);

    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setWordWrap(true);
    lblVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblVerdict);

    auto *caption = new QLabel(
        QStringLiteral("中奖分布：开出的红球中有 m 个在所选号码之内时（行），至少有一注含其中 t 个（列）的机会"), this);
    caption->setWordWrap(true);
    layout->addWidget(caption);

    tblDistribution = new QTableWidget(this);
    tblDistribution->setObjectName(QStringLiteral("tblDistribution"));
    tblDistribution->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblDistribution->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(tblDistribution, 1);

    pnlWins = new WinTableView(this);
    pnlWins->setObjectName(QStringLiteral("pnlWins"));
    layout->addWidget(pnlWins, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    // The Close button has the reject role, so it arrives here as rejected(). Hiding keeps the
    // widgets and their contents for the next showReport().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
}

void WheelCheckWindow::showReport(const QString &title, const wheel::CheckReport &report)
{
    lblFormula->setText(title);
    lblVerdict->setText(WheelCheckText::verdict(report));
    // Set on every report because the label is reused: a problem colour would otherwise stay on
    // after a later report that is ok.
    lblVerdict->setStyleSheet(Look::textColourStyle(report.ok() ? Look::KeptColour : Look::ProblemColour));

    // the distribution walks every draw of up to six numbers: a moment for a large formula
    const WheelCheckText::Table table = [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor runs when the lambda is left, after the result is computed or if an
        // exception passes through, so each override cursor set is taken back once.
        struct Restore
        {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        return WheelCheckText::distribution(report);
    }();
    // clear() deletes the old items and header texts but keeps the old dimensions, so both counts
    // are set anew. The labels must follow the counts, since they reach only rows and columns that
    // already exist.
    tblDistribution->clear();
    tblDistribution->setRowCount(int(table.rowHeaders.size()));
    tblDistribution->setColumnCount(int(table.columnHeaders.size()));
    tblDistribution->setHorizontalHeaderLabels(table.columnHeaders);
    tblDistribution->setVerticalHeaderLabels(table.rowHeaders);
    // The bounds come from the cells, the dimensions from the headers, so cells must not outgrow
    // the headers. The table owns each item once setItem() has placed it.
    for (int r = 0; r < table.cells.size(); ++r)
        for (int c = 0; c < table.cells.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(table.cells.at(r).at(c));
            item->setTextAlignment(Qt::AlignCenter);
            tblDistribution->setItem(r, c, item);
        }
    WindowPlacement::showForward(this); // restored when the player had minimised it
}
