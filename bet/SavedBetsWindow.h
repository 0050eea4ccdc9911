#pragma once

#include "history/SavedBets.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// 我的方案: the bets the player saved, with what each won on the draws it was for. A bet is
// opened again into the bet window, checked against a draw, copied, deleted (once the player
// confirms it by name) or exported one play a line; what the program does with them leaves
// through signals.
class SavedBetsWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit SavedBetsWindow(QWidget *parent = nullptr);
    ~SavedBetsWindow() override;

    // Loads the bets, shows the window and brings it forward, the newest bet picked unless
    // one was.
    void showWindow();
    // Loads the bets and their settlements anew, the bet picked kept picked.
    void refresh();
    // Picks the bet with this id in the list, when it is there.
    void selectBet(qint64 id);
    // The bet picked in the list, or nullptr.
    const SavedBets::Saved *currentSaved() const;

    // Controls, named as their objectName.
    QTableWidget *tblSavedBets = nullptr;
    QLabel *lblSavedSummary = nullptr;
    QLabel *lblDamagedBets = nullptr;
    QPlainTextEdit *memSettlements = nullptr; // the picked bet's draws and wins
    QPushButton *btnOpenSaved = nullptr;
    QPushButton *btnCheckSaved = nullptr;
    QPushButton *btnCopySaved = nullptr;
    QPushButton *btnDeleteSaved = nullptr;
    QPushButton *btnExportSaved = nullptr;
    QPushButton *btnLedger = nullptr;

    // Handlers; each may also be called directly.
    void btnOpenSavedClick();
    void btnCheckSavedClick();
    void btnCopySavedClick();
    void btnDeleteSavedClick();
    void btnExportSavedClick();

Q_SIGNALS:
    // The player asks to see the bet in the bet window (caption: what it is, for its head).
    void openWanted(const Bet &bet, const QString &caption);
    void checkWanted(const Bet &bet);
    void ledgerWanted();

private:
    void buildLayout();
    void showBets();
    void showSettlements();
    // The picked bet, or nothing with a hint shown.
    const SavedBets::Saved *picked();

    QList<SavedBets::Saved> m_bets; // as the list shows them, newest first
    QHash<qint64, QList<SavedBets::Settlement>> m_settled; // by bet id, by draw number
};
