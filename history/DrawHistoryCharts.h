#pragma once

#include <QChartView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QBarSet;
class QBarCategoryAxis;
class QValueAxis;

// A bar chart of one figure per category (a number's count or gap, a prize level's
// plays). Hovering a bar shows the text tipText gives for it.
class BarChartView final : public QChartView
{
    Q_OBJECT

public:
    BarChartView(const QString &title, const QColor &colour, QWidget *parent = nullptr);

    void setBars(const QStringList &categories, const QList<int> &values);
    void setTitle(const QString &title);
    void setTipText(std::function<QString(int index)> tipText) { m_tipText = std::move(tipText); }
    const QList<int> &values() const { return m_values; }

    // Writes the chart as a PNG picture; throws FileError naming the file when it cannot.
    void savePng(const QString &path);

private:
    void hovered(bool on, int index);

    QBarSet *m_set = nullptr;
    QBarCategoryAxis *m_categories = nullptr;
    QValueAxis *m_axis = nullptr;
    QList<int> m_values;
    std::function<QString(int)> m_tipText;
};
