/*
 * Drops player input to busy windows and records when events are being processed from inside a
 * long loop. All scopes share one State: a list of guarded windows, one event filter on the
 * application and a depth count for yield(). The first scope installs the filter and the last one
 * to end removes it. The filter and isBusy() ask the same isGuarded() question, while isYielding()
 * reads the depth alone, whatever the window.
 */
#include "widgets/BusyGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QWidget>

namespace {

bool isUserInput(QEvent::Type type)
{
    // Paint, timer and other events fall to the default and pass, so a guarded window can still
    // repaint.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Drops the player's input to the guarded windows; installed on the application while
// any scope lives.
class InputFilter final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

struct State
{
    QList<const QWidget *> windows; // one entry per living scope
    InputFilter *filter = nullptr;
    // A count rather than a flag: an event processed inside yield() may itself call yield(), and
    // the inner return must not end the outer one.
    int yieldDepth = 0;
};

State &state()
{
    static State s;
    return s;
}

bool isGuarded(const QWidget *window)
{
    const QList<const QWidget *> &windows = state().windows;
    if (windows.isEmpty() || !window)
        return false;
    if (windows.contains(window))
        return true;
    // The windows it owns: a store in the formula editor during the print's fill would
    // otherwise wait on the fill's transaction.
    if (window->isModal())
        return false;
    // Climbs the whole parent chain, so a non-modal window owned through several others is guarded
    // too.
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
        if (windows.contains(w))
            return true;
    return false;
}

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees events for objects of all kinds; isWidgetType() has to come before the cast
    // to QWidget.
    if (isUserInput(event->type()) && watched->isWidgetType() && isGuarded(static_cast<QWidget *>(watched)->window()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace

namespace BusyGuard {

Scope::Scope(const QWidget *window)
    : m_window(window)
{
    State &s = state();
    s.windows.append(window);
    // Without an application object there is nothing to install on; the window is still listed,
    // and a later scope tries again.
    if (!s.filter && QCoreApplication::instance()) {
        s.filter = new InputFilter;
        QCoreApplication::instance()->installEventFilter(s.filter);
    }
}

Scope::~Scope()
{
    State &s = state();
    // Removes a single entry, so when two scopes guard the same window and the inner one ends, the
    // outer one still holds.
    s.windows.removeOne(m_window);
    if (s.windows.isEmpty() && s.filter) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(s.filter);
        delete s.filter;
        s.filter = nullptr;
    }
}

bool isBusy(const QWidget *window)
{
    return isGuarded(window);
}

void yield()
{
    State &s = state();
    ++s.yieldDepth;
    // Lowers the depth in a destructor, so it also falls when an exception leaves processEvents();
    // otherwise isYielding() would stay true for good.
    struct Leave
    {
        State &s;
        ~Leave() { --s.yieldDepth; }
    } leave {s};
    // Input is not excluded here: the filter drops what is meant for guarded windows, and a modal
    // box still gets its clicks.
    QCoreApplication::processEvents();
}

bool isYielding()
{
    return state().yieldDepth > 0;
}

} // namespace BusyGuard
