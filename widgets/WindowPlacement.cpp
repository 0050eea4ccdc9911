#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

void CentreOnDesktop(QWidget *window)
{
    QScreen *desktop = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!desktop)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    window->move(frame.topLeft());
}

bool BringForwardIfShown(QWidget *window, bool visible)
{
    if (!visible || !window->isVisible())
        return false;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    Activate(window);
    return true;
}

void Activate(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

} // namespace WindowPlacement
