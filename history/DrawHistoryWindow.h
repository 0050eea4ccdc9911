#pragma once

#include "history/DrawImport.h"
#include "history/DrawStatistics.h"
#include "history/DrawStore.h"
#include "history/SavedBets.h"
#include "history/WheelReplay.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class BarChartView;
class DrawListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class TrendChart;

// The draw history in a window of its own: the stored draws with their import, the newest
// draw typed in, and deletion, charts of how often and how long ago each number came, and the replay of the
// main window's wheel over the draws. Results leave through signals: a draw picked for
// the draw check, reds for the main window's picker, what storing draws settled.
class DrawHistoryWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit DrawHistoryWindow(QWidget *parent = nullptr);
    ~DrawHistoryWindow() override;

    // Where the replay gets the wheel from: the formula picked and the reds chosen in the
    // main window, read when a replay starts.
    void setWheelSource(std::function<WheelReplay::Pick()> source) { m_wheelSource = std::move(source); }

    // Shows the window with the draws read afresh.
    void showWindow();
    // Shows the window on the replay page for a bet as it was bought (its tickets, bankers
    // and blues) and replays it, until the player goes back to the main window's wheel.
    void openReplayFor(const Bet &bet);
    // Reads the stored draws again; a failure is reported by the access layer and leaves
    // the list as it was (false). Rows of tb_Draw that are no valid draw are named in
    // lblDamagedDraws, with btnDeleteDamaged to delete them.
    bool loadDraws();
    const QList<StoredDraw> &draws() const;
    const QList<DrawStore::DamagedRow> &damagedRows() const { return m_damaged; }

    // Handlers; each may also be called directly.
    void btnImportClick();
    // Reads the file at path into a preview; stores nothing.
    void importFile(const QString &path);
    // Stores the previewed draws in one transaction with the settlements of the saved bets
    // they are for, after the preview.
    void btnConfirmImportClick();
    // Stores the draw typed in edtNewDraw with its settlements; lblEnterDraw says what came of
    // it. A line the reader refuses, or a number stored with other numbers, stores nothing.
    void btnEnterDrawClick();
    void btnDeleteDrawsClick();
    // Deletes the damaged rows, after asking.
    void btnDeleteDamagedClick();
    void btnCheckDrawClick();
    void btnHotRedsClick();
    void btnColdRedsClick();
    void btnSaveChartClick();
    void btnReplayClick();
    // Forgets the bet: the replay takes the main window's formula and reds again.
    void btnReplayWheelClick();
    // Recomputes the charts for the window chosen in cbStatWindow.
    void refreshCharts();

    // Controls, named as their objectName.
    QTabWidget *pgHistory = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnConfirmImport = nullptr;
    QPushButton *btnDeleteDraws = nullptr;
    QPushButton *btnCheckDraw = nullptr;
    QLineEdit *edtNewDraw = nullptr;
    QPushButton *btnEnterDraw = nullptr;
    QLabel *lblEnterDraw = nullptr;
    QLabel *lblDrawCount = nullptr;
    QLabel *lblDamagedDraws = nullptr;
    QPushButton *btnDeleteDamaged = nullptr;
    QTableView *tvDraws = nullptr;
    QPlainTextEdit *memImportPreview = nullptr;
    QComboBox *cbStatWindow = nullptr;
    QSpinBox *sbPickCount = nullptr;
    QPushButton *btnHotReds = nullptr;
    QPushButton *btnColdReds = nullptr;
    QComboBox *cbChart = nullptr;
    QPushButton *btnSaveChart = nullptr;
    BarChartView *cvRedFrequency = nullptr;
    BarChartView *cvRedGap = nullptr;
    BarChartView *cvBlueFrequency = nullptr;
    BarChartView *cvBlueGap = nullptr;
    TrendChart *tsTrend = nullptr; // the 走势图 page
    QLabel *lblWheel = nullptr;
    QSpinBox *sbReplayBlue = nullptr;
    QComboBox *cbReplayWindow = nullptr;
    QPushButton *btnReplay = nullptr;
    QPushButton *btnReplayWheel = nullptr; // shown while a bet is replayed
    QTableWidget *tvReplay = nullptr;
    QTableWidget *tvReplayLevels = nullptr;
    QLabel *lblReplaySummary = nullptr;
    BarChartView *cvReplay = nullptr;

Q_SIGNALS:
    // The draw the player picked for the draw check.
    void drawPicked(const Draw &draw);
    // Reds the player wants in the main window's picker, ascending.
    void redsWanted(const QList<int> &reds);
    // Draws were stored (typed in or imported) and saved bets settled on them: per draw
    // number, what each bet won. Not sent when no saved bet was for any of them.
    void drawsSettled(const SavedBets::Settled &settled);

private:
    void buildLayout();
    void setDraws(DrawStore::Contents contents);
    // The result of a typed draw in lblEnterDraw: a refusal in the colour of problems.
    void tellEntry(const QString &text, bool refused);
    QWidget *buildDrawsPage();
    QWidget *buildChartsPage();
    QWidget *buildReplayPage();
    QList<qint64> selectedIssues() const;
    // The newest draws within the window a combo box chooses (its item data: 0 for all).
    QList<StoredDraw> lastDraws(const QComboBox *window) const;
    // Replays bet over the draws of the chosen span with a progress dialog and shows it; summary
    // words what was replayed.
    void runReplay(const Bet &bet, const std::function<QString(const WheelReplay::Result &)> &summary);
    void showReplay(const WheelReplay::Result &result, const QString &summary);
    void pickReds(bool hottest);
    void showWheel();
    QString numberTip(bool blue, int number) const;

    DrawListModel *m_model = nullptr;
    QList<DrawStore::DamagedRow> m_damaged;
    DrawStatistics::Figures m_figures;
    std::optional<DrawImport::Preview> m_preview;
    std::function<WheelReplay::Pick()> m_wheelSource;
    std::optional<Bet> m_replayBet; // set while the replay is of a bet
};
