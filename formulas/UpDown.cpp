/*
 * Keeps a bounded number in step with an edit box through two buttons and the arrow keys. Clicks,
 * keys in the box and keys on the widget itself all end in stepBy, which reads the box first,
 * because the user may have typed there. setPosition is the way in for code. The box may show a
 * figure outside the range, while the stored position stays within it.
 */
#include "formulas/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// A max below min is raised to min, so that qBound gets a valid range: 5 and 3 become 5 to 5. The
// box is not written to here.
UpDown::UpDown(QLineEdit *associate, int min, int max, QWidget *parent)
    : QWidget(parent)
    , m_associate(associate)
    , m_min(min)
    , m_max(qMax(min, max))
    , m_position(min)
{
    setFocusPolicy(Qt::TabFocus);

    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("btnUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("btnDown"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        // A held button keeps emitting clicked, and so keeps stepping. Without focus of their own
        // the buttons leave the cursor where it is.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });

    if (m_associate)
        m_associate->installEventFilter(this);
    resize(16, 27);
}

// With a range of 1 to 33, setPosition(40) stores 33. A box showing "40" is left as it is; one
// showing anything else gets "33".
void UpDown::setPosition(int position)
{
    m_position = qBound(m_min, position, m_max);
    if (!m_associate)
        return;
    // A box that already shows the given figure keeps it, even beyond the range: a
    // formula loaded into the editor is shown with its own figures, never cut.
    const QString given = QString::number(position);
    if (position != m_position && m_associate->text() == given)
        return;
    m_associate->setText(QString::number(m_position));
}

void UpDown::stepBy(int delta)
{
    // The box may have been typed into since the last step: step from what it shows.
    int base = m_position;
    // Text that is no number falls back to the stored position. In a range of 1 to 33 a box
    // showing 40 counts as 33, so a step down gives 32.
    if (m_associate) {
        bool ok = false;
        const int shown = m_associate->text().trimmed().toInt(&ok);
        if (ok)
            base = qBound(m_min, shown, m_max);
    }
    // Added in 64 bits, so a large delta cannot overflow before the clamp.
    const qint64 wanted = qint64(base) + delta;
    m_position = int(qBound(qint64(m_min), wanted, qint64(m_max)));
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys may carry the keypad modifier on some platforms. Combinations with Shift or
        // Ctrl are left to the box.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                stepBy(1);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                stepBy(-1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Used when the widget itself holds the focus, reached by Tab. Left and Right step here too, while
// in the box they still move the cursor.
void UpDown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        stepBy(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        stepBy(-1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An odd height gives the spare pixel to the lower button: 27 splits into 13 and 14.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
