#pragma once

#include <QWidget>

class QTextEdit;

// The "什么是旋转矩阵?" window: a help text on wheel formulas in one editable box.
//
// Created once when the program starts and only hidden when closed, so anything the
// player types into the text stays there until the program ends (it is never saved).
// Each time the window appears the caret goes back to the start of the text.
class TfrmAboutMatrix : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAboutMatrix(QWidget *parent = nullptr);

    QTextEdit *edt1 = nullptr;

    // Showing the window while it is already up brings it to the front instead.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs whenever the window is shown: caret before the first character, nothing selected.
    void FormShow();

    bool m_placed = false;
};
