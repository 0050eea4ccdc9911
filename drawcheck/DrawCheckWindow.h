#pragma once

#include "drawcheck/Draw.h"
#include "drawcheck/DrawCheckText.h"
#include "drawcheck/PrizeRules.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class BallImage;
class BallPanel;
class DrawCheckModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

// Checks the computed tickets against a draw: per ticket and blue played the red hits,
// the blue hit and the prize level; a summary by level with cost, winnings and balance;
// and whether the formula kept its 中/保 promise on this draw. Not modal: the player can
// keep it open beside the main window. The handlers report what the player did wrong on
// the window itself and let other failures go to the caller's error report.
class DrawCheckWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DrawCheckWindow(QWidget *parent = nullptr);
    ~DrawCheckWindow() override;

    // Shows the window for the tickets of computation, with the prize rules of the
    // database (read again on every call, so a change of rules shows at once). With no
    // tickets the window says that there is nothing to check yet. A draw already typed is
    // checked again.
    void openFor(const Computation &computation);
    // The same with the prize rules given.
    void openFor(const Computation &computation, std::shared_ptr<const PrizeTable> prizes);
    // Shows the window for a bet as it was bought: its tickets, its promise (with bankers, a
    // 胆拖's) and its blues, which become the blues chosen here.
    void openFor(const Bet &bet);
    void openFor(const Bet &bet, std::shared_ptr<const PrizeTable> prizes);

    // The blue numbers chosen, ascending.
    QList<int> selectedBlues() const;
    DrawCheckModel *model() const { return m_model; }

    // Controls, named as their objectName.
    QLabel *lblFormula = nullptr;
    QLineEdit *edtDraw = nullptr;
    QPushButton *btnCheck = nullptr;
    QLabel *lblMessage = nullptr;
    BallPanel *gpnlBlueBalls = nullptr;
    QList<BallImage *> imgBlue; // imgBlue01 .. imgBlue16, the panel's balls
    QPushButton *btnCleanBlueSelected = nullptr;
    QLabel *lblGuarantee = nullptr;
    QLabel *lblMoney = nullptr;
    QTableWidget *tblLevels = nullptr;
    QCheckBox *chkOnlyWinning = nullptr;
    QTableView *tblPlays = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnHistory = nullptr; // shown only where a draw history answers historyWanted

    // Handlers; each may also be called directly.
    void btnCheckClick();
    // Chooses or unchooses the blue of number.
    void imgBlueClick(int number);
    void btnCleanBlueSelectedClick();
    void chkOnlyWinningClick();
    void btnCopyClick();
    void btnExportClick();

public Q_SLOTS:
    // Puts a stored draw into the draw field and checks it.
    void setDraw(const Draw &draw);

Q_SIGNALS:
    // The player asks for the stored draws ("开奖历史").
    void historyWanted();

private:
    void buildLayout();
    void showBet(Bet bet, std::shared_ptr<const PrizeTable> prizes);
    // Reads the draw field and checks the tickets against it with the chosen blues;
    // whatever an earlier check showed is cleared first.
    void check();
    void clearOutcome();
    void showMessage(const QString &text, bool problem);
    void showOutcome(const DrawCheckText::Outcome &outcome);

    Bet m_bet; // without blues: the blues played are the panel's
    std::shared_ptr<const PrizeTable> m_prizes;
    QString m_prizesError;
    DrawCheckModel *m_model = nullptr;
};
