#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons bound to an edit box: every step, and every setting of the
// position, writes the value as decimal text into the box; the up and down arrow keys
// in the box step it too.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    UpDown(QLineEdit *associate, int min, int max, QWidget *parent = nullptr);

    int position() const { return m_position; }
    // Clamped to the range and written into the box; a box that already shows the given
    // figure keeps it even beyond the range, so a loaded formula is never cut.
    void setPosition(int position);
    int min() const { return m_min; }
    int max() const { return m_max; }
    void stepBy(int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QLineEdit *m_associate;
    int m_min;
    int m_max;
    int m_position;
};
