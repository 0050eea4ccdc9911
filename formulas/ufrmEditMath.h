#pragma once

#include "formulas/FormulaEditor.h"

#include <QString>
#include <QStringList>
#include <QWidget>

struct Formula;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class StringGrid;
class UpDown;
class WheelCheckWindow;

// The formula editor: the player types a formula's title, its figures 选, 中, 保 and
// 注数 and the six ordinals of every ticket, then stores it as a new formula (增加) or
// in place of the one being changed (修改). Shown without being modal, hidden on close.
class TfrmEditMath : public QWidget, public FormulaEditor
{
    Q_OBJECT

public:
    explicit TfrmEditMath(QWidget *parent = nullptr);
    ~TfrmEditMath() override;

    // Shows the window; when it is open already it is raised and activated.
    void setVisible(bool visible) override;

    void OpenForAdd() override;
    void OpenForChange(const Formula &formula) override;
    void OpenForNew(const Formula &formula) override;
    bool HasUnsavedInput() const override;

    // The key, as decimal text, of the formula being changed or of the one stored last.
    QString EditingId;

    // Controls, named as their objectName.
    QLabel *lbl1 = nullptr;
    QLineEdit *edtTitle = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtXuan = nullptr;
    UpDown *udXuan = nullptr;
    QLabel *lbl3 = nullptr;
    QLineEdit *edtZhong = nullptr;
    UpDown *udZhong = nullptr;
    QLabel *lbl4 = nullptr;
    QLineEdit *edtBao = nullptr;
    UpDown *udBao = nullptr;
    QLabel *lbl5 = nullptr;
    QLineEdit *edtZhu = nullptr;
    UpDown *udZhu = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCleanInput = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnCheck = nullptr; // 校验: does the typed formula keep its 中/保?
    StringGrid *sgMathContent = nullptr;
    QTimer *tmrAutoClearMsg = nullptr;

    // Handlers; each may also be called directly.
    void btnAddClick();
    void btnUpdateClick();
    void btnCleanInputClick();
    void btnCancelClick();
    void btnCheckClick();
    // The check window, created on first use.
    WheelCheckWindow *CheckWindow();
    void edtZhuChange();
    void sgMathContentKeyUp();
    void tmrAutoClearMsgTimer();

Q_SIGNALS:
    // A formula was stored, as a new one or in place of the one being changed.
    void FormulaStored();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Reads the typed formula for storing or checking; false after a message on the message line.
    bool takeFormula(Formula &draft);
    // False when the draft's stated guarantee fails and the player does not want it stored.
    bool confirmGuarantee(const Formula &draft);
    WheelCheckWindow *m_checkWindow = nullptr;
    void FormCreate();
    void buildLayout();
    void InitGrid();
    bool FindEmptyCell();
    // Reads and checks the whole input; false (with the reason on the message line) when
    // something cannot be stored.
    bool readFormula(Formula &draft);
    bool edtXuanKeyPress(QObject *watched, QKeyEvent *event) const;
    void showMessage(const QString &text);
    void emptyCurrentCell();
    static Qt::Alignment sgMathContentGetAlignment(int row, int col);

    // Fills the boxes, spinners and grid with a formula; what it holds then counts as stored.
    void fill(const Formula &formula);
    // The title, the figures and every cell, to tell typed input from what was filled in.
    QStringList contents() const;
    void markUnchanged() { m_unchanged = contents(); }

    QStringList m_unchanged;
    // Timer periods before the message line is reset to "提示: ".
    int m_msgCountdown = 6;
    bool m_placed = false;
};
