#pragma once

#include "logic/Conditions.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The 缩水 page of the bet window: one row per condition, each switched on by its box, with
// the definition it goes by beside it. It only turns its controls into a ConditionSet; the
// bet window applies it.
class FilterPage : public QWidget
{
    Q_OBJECT

public:
    explicit FilterPage(QWidget *parent = nullptr);

    // The conditions as the controls state them (numbers as typed; Conditions::problem says
    // what is wrong with them), with the last draw for 重号.
    Conditions::ConditionSet conditions() const;
    // Shows set in the controls.
    void setConditions(const Conditions::ConditionSet &set);
    // What is wrong with the typed numbers of 杀号 and 必含, or the empty text; conditions()
    // leaves out what cannot be read.
    QString inputProblem() const;
    // The last stored draw's reds (bit n: red n), 0 without one.
    void setLastDraw(std::uint64_t reds) { m_lastDraw = reds; }

    // The texts of 杀号 and 必含 as numbers, or the problem with them.
    static QList<int> numbersIn(const QString &text, QString *problem);

    // Controls, named as their objectName.
    struct RangeRow
    {
        QCheckBox *check = nullptr; // chkSum, chkOdd, ..
        QSpinBox *low = nullptr; // sbSumLow, ..
        QSpinBox *high = nullptr; // sbSumHigh, ..
    };
    QComboBox *cbConditionSet = nullptr; // the sets of conditions kept in the database
    QLineEdit *edtConditionSetName = nullptr;
    QPushButton *btnSaveConditions = nullptr;
    QPushButton *btnDeleteConditions = nullptr;
    RangeRow sum, odd, big, span, ac, repeats, tails, primes;
    RangeRow zones[3];
    QCheckBox *chkZones = nullptr;
    QCheckBox *chkNoEmptyZone = nullptr;
    QCheckBox *chkConsecutive = nullptr;
    QSpinBox *sbConsecutive = nullptr;
    QCheckBox *chkExcluded = nullptr;
    QLineEdit *edtExcluded = nullptr;
    QCheckBox *chkRequired = nullptr;
    QLineEdit *edtRequired = nullptr;
    QPushButton *btnApplyFilter = nullptr; // 按条件缩水
    QPushButton *btnKeepGuarantee = nullptr; // 保留全部保证
    QPushButton *btnConditionalWheel = nullptr; // 条件旋转矩阵
    QPushButton *btnClearFilter = nullptr;
    QPushButton *btnLostSets = nullptr; // 列出失去保证的组合
    QLabel *lblFilterResult = nullptr;

Q_SIGNALS:
    // The player changed a condition.
    void changed();

private:
    std::uint64_t m_lastDraw = 0;
};
