#pragma once

#include "history/DrawImport.h"
#include "history/TrendTable.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TrendModel;

// The 走势图 page of the history window: the stored draws of a span (近 30, 50, 100 期 or
// all), newest at the bottom, one column a number, and the figures over the span below.
// A click on a red's column head picks or drops it; btnTrendPick hands the picked reds on
// through redsWanted. Prints on as many pages as it takes and saves as a PNG picture.
class TrendChart final : public QWidget
{
    Q_OBJECT

public:
    explicit TrendChart(QWidget *parent = nullptr);
    ~TrendChart() override;

    // The history, newest first (as DrawStore::loadAll gives it); the picks are kept.
    void setDraws(const QList<StoredDraw> &newestFirst);
    const TrendTable::Table &table() const { return *m_table; }
    // The picked reds, ascending.
    QList<int> pickedReds() const;

    // Handlers; each may also be called directly.
    // Recomputes the grid for the span chosen in cbTrendSpan.
    void refresh();
    // Picks a red, or drops it when picked; a blue column is no pick.
    void columnHeadClick(int column);
    void btnTrendPickClick();
    void btnTrendClearClick();
    void btnTrendPrintClick();
    void btnTrendSaveClick();
    // Writes the grid as a PNG picture; throws FileError naming the file when it cannot.
    void savePng(const QString &path) const;

    // Controls, named as their objectName.
    QComboBox *cbTrendSpan = nullptr;
    QLabel *lblTrendPicked = nullptr;
    QPushButton *btnTrendPick = nullptr;
    QPushButton *btnTrendClear = nullptr;
    QPushButton *btnTrendPrint = nullptr;
    QPushButton *btnTrendSave = nullptr;
    QLabel *lblTrendLegend = nullptr;
    QTableView *tvTrend = nullptr;
    QTableView *tvTrendStatistics = nullptr;

Q_SIGNALS:
    // Reds the player wants in the main window's picker, ascending.
    void redsWanted(const QList<int> &reds);

private:
    void showPicks();
    QString spanText() const;

    QList<StoredDraw> m_draws;
    std::shared_ptr<const TrendTable::Table> m_table;
    QSet<int> m_picked;
    TrendModel *m_model = nullptr;
    TrendModel *m_statisticsModel = nullptr;
};
