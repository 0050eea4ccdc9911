#pragma once

#include <QDialog>

#include "wheel/Checker.h"

class QLabel;
class QTableWidget;
class WinTableView;

// Shows whether a formula keeps its stated 中/保 guarantee, with one missed draw when
// it does not, and the win distribution over every 中 and 保. Not modal: the player can
// keep it open beside the formula.
class WheelCheckWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WheelCheckWindow(QWidget *parent = nullptr);

    // The verdict of the report, and the distribution computed from its tickets.
    void showReport(const QString &title, const wheel::CheckReport &report);

    QLabel *lblFormula = nullptr;
    WinTableView *pnlWins = nullptr; // the wins over every draw, played with one blue
    QLabel *lblVerdict = nullptr;
    QTableWidget *tblDistribution = nullptr;
};
