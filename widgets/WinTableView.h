#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

// The table of a bet's wins as words and two tables: the chance of each level and the plays
// expected per draw, and what each count of chosen reds drawn guarantees. It shows texts made
// elsewhere (the draw check's WinTable).
class WinTableView : public QWidget
{
    Q_OBJECT

public:
    explicit WinTableView(QWidget *parent = nullptr);

    void showTables(const QString &summary, const QStringList &levelHeaders, const QList<QStringList> &levelRows,
        const QStringList &guaranteeHeaders, const QList<QStringList> &guaranteeRows);
    void clearTables(const QString &note);

    QLabel *lblWinSummary = nullptr;
    QTableWidget *tblWinLevels = nullptr;
    QTableWidget *tblWinGuarantee = nullptr;
};
