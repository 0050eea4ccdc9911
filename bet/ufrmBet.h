#pragma once

#include "logic/Assignment.h"
#include "logic/BankerWheel.h"
#include "logic/Bet.h"
#include "logic/Computation.h"
#include "logic/ConditionalWheel.h"
#include "logic/Formula.h"

#include <QDialog>
#include <QHash>

#include <cstdint>
#include <optional>
#include <vector>

class BallImage;
class BallPanel;
class FilterPage;
class WinTableView;
class QTabWidget;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The bet window (投注方案): the reds the player chose played as a wheel (the main window's
// formula), as 胆拖 (1 to 5 bankers beside a wheel over the others with the guarantee the
// player picks) or as 复式, with the blue numbers the player picks; its count and price at
// once beside the other ways to play the same reds; and the plays as the lottery counters
// take them: exported or copied one play a line, printed as a bet sheet, checked against a
// draw and replayed over past draws exactly as bought. Shown without being modal, hidden on
// close.
class TfrmBet : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBet(QWidget *parent = nullptr);
    ~TfrmBet() override;

    // Shows the window for computation (its formula and reds, played as the wheel), or for
    // no computation (the reds and bankers chosen here stay, played as 复式 or 胆拖). The
    // blues chosen stay as they were.
    void openFor(const std::optional<Computation> &computation);
    // Shows a saved bet as it was bought: its own tickets, reds, bankers and blues, whatever
    // became of its formula since. Changing the blues changes that bet; changing the reds,
    // the bankers, the way to play or the 缩水 leaves it for a bet made here from the reds.
    void openSaved(const Bet &bet, const QString &caption);
    // The saved bet shown, while nothing but its blues was changed.
    const std::optional<Bet> &savedBet() const { return m_saved; }
    // The bet as it stands; no tickets when it cannot be played (problem() says why).
    const Bet &currentBet() const { return m_bet; }
    // Why the bet has no tickets, or the empty text.
    const QString &problem() const { return m_problem; }
    // The last stored draw's reds (bit n: red n; 0 without one), for the 重号 condition.
    void setLastDraw(std::uint64_t reds);

    // How the 缩水 conditions apply to the bet.
    enum class Filter {
        None,
        Plain, // only the tickets that pass
        KeepGuarantee, // the wheel relabelled so that the most tickets pass, every ticket kept
        Conditional, // a wheel of passing tickets whose guarantee holds over the passing draws
    };
    Filter filter() const { return m_filter; }

    // Controls, named as their objectName.
    QLabel *lblComputation = nullptr;
    QTabWidget *pgBet = nullptr; // 号码 and 缩水
    FilterPage *pnlFilter = nullptr;
    QPushButton *btnWinTable = nullptr; // 计算中奖分析
    WinTableView *pnlWins = nullptr;
    QRadioButton *rbWheel = nullptr; // 旋转矩阵
    QRadioButton *rbBanker = nullptr; // 胆拖
    QRadioButton *rbFull = nullptr; // 复式
    BallPanel *gpnlRedBalls = nullptr;
    QList<BallImage *> imgRed; // imgRed01 .. imgRed33
    QWidget *pnlBankers = nullptr; // one checkable button per chosen red: btnBanker01 ..
    QComboBox *cbTuoGuarantee = nullptr; // the guarantee over the 拖码
    QLabel *lblTuoGuarantee = nullptr;
    QPushButton *btnGenerateTuo = nullptr; // shown when the library lacks the wheel over the 拖码
    BallPanel *gpnlBlueBalls = nullptr;
    QList<BallImage *> imgBlue; // imgBlue01 .. imgBlue16
    QPushButton *btnAllBlues = nullptr;
    QPushButton *btnCleanBlues = nullptr;
    QLabel *lblCount = nullptr;
    QTableWidget *tblWays = nullptr; // 复式 beside 胆拖 and the wheel: 注数, 金额, what each guarantees
    QPushButton *btnExportPlays = nullptr;
    QPushButton *btnCopyPlays = nullptr;
    QPushButton *btnPrintBet = nullptr;
    QPushButton *btnCheckBet = nullptr;
    QPushButton *btnReplayBet = nullptr;
    QPushButton *btnSaveBet = nullptr; // 保存方案

    // Handlers; each may also be called directly.
    void rbModeClick(Bet::Kind kind);
    void imgRedClick(int number);
    // Marks or unmarks a chosen red as 胆 (and plays 胆拖); a sixth banker is refused.
    void btnBankerClick(int number);
    void cbTuoGuaranteeChange(int index);
    // Generates the wheel over the 拖码 that the library lacks, with a progress dialog; a
    // cancel keeps the best checked wheel found so far.
    void btnGenerateTuoClick();
    void imgBlueClick(int number);
    void btnAllBluesClick();
    void btnCleanBluesClick();
    void btnExportPlaysClick();
    void btnCopyPlaysClick();
    void btnPrintBetClick();
    void btnCheckBetClick();
    void btnReplayBetClick();
    // Stores the bet as it stands (its tickets, reds, bankers, blues and 缩水 conditions) for the
    // draw the player gives, by default the one after the newest stored, and 守号 for as many.
    void btnSaveBetClick();
    void btnApplyFilterClick();
    // Looks for the relabelling of the chosen reds under which the most tickets pass, with a
    // progress dialog, and plays the whole relabelled wheel.
    void btnKeepGuaranteeClick();
    void btnClearFilterClick();
    // Generates the 条件旋转矩阵 of the formula's 中/保 over the chosen reds, with a progress dialog.
    void btnConditionalWheelClick();
    // Fills the conditions of the set picked.
    void cbConditionSetChange(int index);
    // Stores the conditions as they stand under the name typed.
    void btnSaveConditionsClick();
    // Deletes the set picked, once the player confirms it by name.
    void btnDeleteConditionsClick();
    // Lists the draws of the promise that the filtered tickets no longer meet.
    void btnLostSetsClick();
    // The bet's wins counted over every draw, with a progress dialog.
    void btnWinTableClick();

Q_SIGNALS:
    // The player asks to check the bet against a draw, or to replay it over past draws.
    void checkWanted(const Bet &bet);
    void replayWanted(const Bet &bet);
    // A bet was saved under this id.
    void betSaved(qint64 id);

private:
    void buildLayout();
    QWidget *buildNumbersPage();
    QWidget *buildRedRow();
    QWidget *buildBlueRow();
    QWidget *buildButtonRow();
    // Makes the bet anew from the mode, the reds, bankers, guarantee and blues, and shows it.
    void updateBet();
    // The wheel's bet of the formula over the chosen reds, or nothing with why in problem.
    std::optional<Bet> wheelBet(const QList<int> &blues, QString *problem) const;
    std::optional<Bet> bankerBet(const QList<int> &blues, QString *problem) const;
    // The sets of conditions kept in the database into the list, the one named picked.
    void showConditionSets(const QString &picked = QString());
    // "这些条件排除了……": the share of all red draws set excludes, counted once per set.
    QString excludedLine(const Conditions::ConditionSet &set);
    // The conditions as the page states them; problem: why they cannot be used, or empty.
    Conditions::ConditionSet usableConditions(QString *problem) const;
    // Applies the filter to the bet made, and says what it costs; false with m_problem set when
    // the conditions cannot be used or leave nothing.
    bool applyFilter(std::optional<Bet> &made);
    // The comparison of the ways to play the same reds with the blues chosen.
    void showWays(const std::optional<Bet> &wheel);
    // One button per chosen red, the bankers marked.
    void showBankerButtons();
    // The guarantees that the bankers and 拖码 allow, the one picked kept where it still can be.
    void showTuoGuarantees();
    // What the bet sheet's closing line says the bet is.
    QString sheetDescription() const;
    // Why the plays cannot be handed out (no tickets, no blue), or the empty text.
    QString playsProblem() const;
    int tuoCount() const { return int(m_chosen.size() - m_bankers.size()); }
    // The wheel over the 拖码 for the guarantee picked: shipped, generated here, or nothing.
    std::optional<std::vector<std::uint64_t>> tuoBlocks() const;
    static QString blocksKey(int bankers, int tuo, BankerWheel::TuoGuarantee guarantee);

    // Leaves a saved bet shown for a bet made here from its reds.
    void leaveSaved();

    std::optional<Bet> m_saved; // the saved bet shown (openSaved), with the blues chosen since
    std::optional<Formula> m_formula; // the main window's, when it had a computation
    QList<int> m_chosen; // ascending
    QList<int> m_bankers; // ascending, among m_chosen
    Bet::Kind m_mode = Bet::Kind::Full;
    BankerWheel::TuoGuarantee m_guarantee;
    QHash<QString, std::vector<std::uint64_t>> m_generated; // wheels over the 拖码 made here
    QButtonGroup *m_modes = nullptr;
    Filter m_filter = Filter::None;
    // The relabelling found for a wheel, and what it was found for.
    struct Relabelling
    {
        QString key;
        Assignment::Result result;
    };
    std::optional<Relabelling> m_relabelling;
    struct Conditional
    {
        QString key;
        ConditionalWheel::Made made;
    };
    std::optional<Conditional> m_conditional;
    QHash<QString, double> m_drawShares; // share of all red draws excluded, by the conditions' definitions
    std::optional<Bet> m_unfiltered; // the bet before the filter
    QList<Conditions::ConditionSet> m_conditionSets; // as the list shows them
    Bet m_bet;
    QString m_problem;
};
