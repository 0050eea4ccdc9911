#pragma once

#include "history/SavedBets.h"
#include "logic/Computation.h"
#include "logic/Formula.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <optional>

class BallImage;
class BallPanel;
class DrawHistoryWindow;
class QAction;
class QGroupBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;
class Session;
class StringGrid;
class FormulaEditor;
class TfrmAboutMatrix;
class WheelCheckWindow;
class DrawCheckWindow;
class TfrmBet;
class SavedBetsWindow;
class LedgerWindow;

// The main window: step 1 the formula list, step 2 the red-ball picker, step 3 the
// computation with its results, export and print.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The windows this one opens; set once they exist (they are created after it).
    void SetEditor(FormulaEditor *editor) { m_editor = editor; }
    void SetAboutWindow(TfrmAboutMatrix *about) { m_frmAboutMatrix = about; }

    // Reloads the formula list from the database; also after the editor stored a formula.
    void LoadFormulaList();

    // The formula picked last, with its rows; an empty formula (xuan 0) when none is.
    const Formula &CurrentFormula() const;
    const QList<int> &SelectedReds() const { return m_selectedReds; }
    // What 开始计算 made of the picked formula and the reds chosen now; null when nothing
    // was computed since the pick, or the reds have changed since.
    const Computation *CurrentComputation() const;
    // The formula list's columns.
    enum FormulaListColumn {
        ListNumberColumn,
        ListTitleColumn,
        ListXuanColumn,
        ListZhongColumn,
        ListBaoColumn,
        ListZhuColumn,
        ListIdColumn
    };
    // Step one's width when the window has room; on a small screen it gives up part of it.
    static constexpr int Step1Width = 500;
    static constexpr int Step1LeastWidth = 420;

    // lblMsg's caption before any computation, and again after every pick.
    static QString StartCaption();

    // Controls, named as their objectName.
    QGroupBox *grp1 = nullptr;
    StringGrid *sgMathTitle = nullptr;
    QSplitter *spltr1 = nullptr;
    QGroupBox *grpAllBalls = nullptr;
    QLabel *lblCopy1 = nullptr;
    BallPanel *gpnlRedBalls = nullptr;
    QList<BallImage *> imgRed; // imgRed01 .. imgRed33
    QPushButton *btnCleanRedSelected = nullptr;
    QLabel *lblRedBallMsg = nullptr;
    QLabel *lbl1 = nullptr;
    BallPanel *gpnlBlueBalls = nullptr;
    QList<BallImage *> imgBlue; // imgBlue01 .. imgBlue16
    QPushButton *btnCleanBlueSelected = nullptr;
    QGroupBox *grp3 = nullptr;
    QWidget *spnl1 = nullptr;
    QPushButton *btnCompute = nullptr;
    QPushButton *btnPrintResult = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnDrawCheck = nullptr;
    QPushButton *btnBet = nullptr;
    QPushButton *btnSavedBets = nullptr; // 我的方案
    QLabel *lblMsg = nullptr;
    QTabWidget *pgResult = nullptr;
    QWidget *stbshtMathContent = nullptr;
    StringGrid *sgMathContent = nullptr;
    QWidget *stbshtResult = nullptr;
    StringGrid *sgResult = nullptr;
    QMenu *pmResult = nullptr;
    QAction *mniDrawCheck = nullptr;
    QAction *mniBet = nullptr;
    QMenu *pmMath = nullptr;
    QAction *mniAddMath = nullptr;
    QAction *mniUpdateMath = nullptr;
    QAction *mniDeleteMath = nullptr;
    QAction *mniCheckMath = nullptr;
    QAction *mniGenerateMath = nullptr;
    QAction *mniN1 = nullptr;
    QAction *mniClearAll = nullptr;
    QAction *mniDrawHistory = nullptr;
    QAction *mniAboutMatrix = nullptr;
    QAction *mniHomePage = nullptr;

    // Handlers; each may also be called directly.
    void sgMathTitleClick();
    void mniAddMathClick();
    void mniUpdateMathClick();
    void mniDeleteMathClick();
    void mniClearAllClick();
    void mniCheckMathClick();
    void mniGenerateMathClick();
    // The check window, created on first use.
    WheelCheckWindow *CheckWindow();
    void imgRed01Click(int number);
    // The draw history window, created on first use, and its menu item.
    DrawHistoryWindow *HistoryWindow();
    void mniDrawHistoryClick();
    // Clears the red picker and clicks these reds through imgRed01Click, so its rules and
    // refusals apply; stops at the first refusal. Returns how many reds are chosen then.
    int PickReds(const QList<int> &reds);
    void ResetBallImages();
    void btnCleanRedSelectedClick();
    void btnCleanBlueSelectedClick();
    void btnComputeClick();
    void btnExportClick();
    void btnPrintResultClick();
    // Opens the draw-check window for the tickets of the result grid.
    void btnDrawCheckClick();
    // The draw-check window, created on first use.
    DrawCheckWindow *CheckDrawWindow();
    // Opens the bet window for the current computation.
    void btnBetClick();
    // The bet window, created on first use.
    TfrmBet *BetWindow();
    // 我的方案, created on first use, and its button.
    SavedBetsWindow *SavedWindow();
    void btnSavedBetsClick();
    // 盈亏账本, created on first use (from 我的方案).
    LedgerWindow *BalanceWindow();
    // Says once what the saved bets won on the draws stored since the last such notice (at
    // start), or on the draws just stored; offers 我的方案 for the details.
    void NoticeSettledDraws();
    void NoticeSettled(const SavedBets::Settled &settled);
    void ClearTempResult();
    void FillTempResult();
    void InsertTempResult(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
        const QString &red4, const QString &red5, const QString &red6, const QString &blue);
    void mniAboutMatrixClick();
    void mniHomePageClick();

    // The pictures every ball shows when the window opens, decoded ahead while the
    // window is being built.
    static void PreloadBallPictures();
    static Qt::Alignment sgMathTitleGetAlignment(int row, int col);
    static Qt::Alignment sgResultGetAlignment(int row, int col);

private:
    void FormCreate();
    void InitGrids();
    void buildLayout();
    void buildMenus();
    void rebuildSelectedReds();
    // No formula picked: both grids hold their header only.
    void forgetFormula();
    // Writes the picked formula into sgMathContent and its ticket numbers into sgResult.
    void showFormula();
    // Why the computation made last cannot be handed out (the reds changed since, or a ticket
    // repeats a number), or the empty text: also when nothing was computed.
    QString computationProblem() const;
    // The same, and a hint when nothing was computed: export and print need a computation.
    QString resultProblem() const;
    // True when the editor holds no unsaved input, or the player agrees to replace it.
    bool mayReplaceEditorInput();
    // Notes the newest draw told of, then tells the lines and offers 我的方案.
    void tellSettled(const QStringList &lines, qint64 newest);
    // Hands the bet window the newest stored draw, for its 重号 condition.
    void showLastDrawToBet();
    // Scratch-table statements run in the print's transaction when there is one.
    void execTemp(const struct SqlStatement &statement);

    QList<Formula> m_listed; // the heads of sgMathTitle's rows, in its order
    QStringList m_damagedShown; // the damaged heads last reported, so a reload repeats no report
    std::optional<Formula> m_formula; // picked
    std::optional<Computation> m_computation; // made last for m_formula
    QList<int> m_selectedReds;
    Session *m_tempSession = nullptr; // the print's transaction while the scratch table is filled
    FormulaEditor *m_editor = nullptr;
    TfrmAboutMatrix *m_frmAboutMatrix = nullptr;
    WheelCheckWindow *m_checkWindow = nullptr;
    DrawHistoryWindow *m_historyWindow = nullptr;
    DrawCheckWindow *m_drawCheckWindow = nullptr;
    TfrmBet *m_betWindow = nullptr;
    SavedBetsWindow *m_savedWindow = nullptr;
    LedgerWindow *m_ledgerWindow = nullptr;
};
