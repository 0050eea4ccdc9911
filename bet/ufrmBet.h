#pragma once

#include "logic/Bet.h"
#include "logic/Computation.h"

#include <QDialog>

#include <optional>

class BallImage;
class BallPanel;
class QLabel;
class QPushButton;
class QTableWidget;

// The bet window (投注方案): the main window's computation played with the blue numbers the
// player picks, with its count and price at once, and the plays as the lottery counters take
// them: exported or copied one play a line. Shown without being modal, hidden on close.
class TfrmBet : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBet(QWidget *parent = nullptr);
    ~TfrmBet() override;

    // Shows the window for computation, or says that there is none yet. The blues chosen
    // stay as they were.
    void openFor(const std::optional<Computation> &computation);
    // The bet as it stands; no tickets without a computation.
    const Bet &currentBet() const { return m_bet; }

    // Controls, named as their objectName.
    QLabel *lblComputation = nullptr;
    BallPanel *gpnlBlueBalls = nullptr;
    QList<BallImage *> imgBlue; // imgBlue01 .. imgBlue16
    QPushButton *btnAllBlues = nullptr;
    QPushButton *btnCleanBlues = nullptr;
    QWidget *pnlBankers = nullptr; // one checkable button per chosen red: btnBanker01 ..
    QLabel *lblCount = nullptr;
    QTableWidget *tblWays = nullptr; // 复式 beside the wheel: 注数, 金额, what each guarantees
    QPushButton *btnExportPlays = nullptr;
    QPushButton *btnCopyPlays = nullptr;

    // Handlers; each may also be called directly.
    void imgBlueClick(int number);
    // Marks or unmarks a chosen red as 胆; a sixth banker is refused.
    void btnBankerClick(int number);
    void btnAllBluesClick();
    void btnCleanBluesClick();
    void btnExportPlaysClick();
    void btnCopyPlaysClick();

private:
    void buildLayout();
    // Makes the bet anew from the computation and the blues chosen, and shows its figures.
    void updateBet();
    // The comparison of the ways to play the same reds with the blues chosen.
    void showWays();
    // Why the plays cannot be handed out (no computation, no blue), or the empty text.
    QString playsProblem() const;

    // One button per chosen red of the computation, none marked.
    void showBankerButtons();

    std::optional<Computation> m_computation;
    QList<int> m_bankers; // ascending, among the computation's chosen reds
    Bet m_bet;
};
