#include "widgets/WindowPlacement.h"

#include "db/AppPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

void centreOnDesktop(QWidget *window)
{
    QScreen *desktop = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!desktop)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    window->move(frame.topLeft());
}

bool bringForwardIfShown(QWidget *window, bool visible)
{
    if (!visible || !window->isVisible())
        return false;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    activate(window);
    return true;
}

void activate(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

namespace {

// Room for a title bar and borders, which are not known before a window is shown.
const QSize FrameAllowance(16, 40);

const QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

QSize fitScreen(const QWidget *window, QSize wanted)
{
    if (const QScreen *screen = screenOf(window))
        wanted = wanted.boundedTo(screen->availableGeometry().size() - FrameAllowance);
    return wanted.expandedTo(window->minimumSize());
}

void centreOver(QWidget *window, const QWidget *over)
{
    QRect frame(QPoint(), window->size() + FrameAllowance);
    frame.moveCenter(over->window()->frameGeometry().center());
    if (const QScreen *screen = screenOf(over)) {
        const QRect free = screen->availableGeometry();
        frame.moveBottom(std::min(frame.bottom(), free.bottom()));
        frame.moveRight(std::min(frame.right(), free.right()));
        frame.moveTop(std::max(frame.top(), free.top()));
        frame.moveLeft(std::max(frame.left(), free.left()));
    }
    window->move(frame.topLeft());
}

void showForward(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    activate(window);
}

QString geometryFile()
{
    return AppPaths::userConfigDir() + QStringLiteral("/window.ini");
}

void restoreGeometry(QWidget *window, const QString &name)
{
    const QSettings settings(geometryFile(), QSettings::IniFormat);
    const QByteArray saved = settings.value(name + QStringLiteral("/geometry")).toByteArray();
    if (saved.isEmpty())
        return;
    window->restoreGeometry(saved); // moves the window onto a screen when it no longer fits
    // A place saved on a larger screen, or by a version that needed more room, may still
    // stand partly off this one: the window is made to fit and moved inside.
    const QScreen *screen = screenOf(window);
    if (!screen || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect free = screen->availableGeometry();
    window->resize(fitScreen(window, window->size()));
    QRect frame(window->pos(), window->size() + FrameAllowance);
    frame.moveRight(std::min(frame.right(), free.right()));
    frame.moveBottom(std::min(frame.bottom(), free.bottom()));
    frame.moveLeft(std::max(frame.left(), free.left()));
    frame.moveTop(std::max(frame.top(), free.top()));
    window->move(frame.topLeft());
}

void saveGeometry(const QWidget *window, const QString &name)
{
    const QString key = name + QStringLiteral("/geometry");
    const QByteArray geometry = window->saveGeometry();
    // Writing takes a lock file and two trips to the disk; most runs end where the last did.
    if (QSettings(geometryFile(), QSettings::IniFormat).value(key).toByteArray() == geometry)
        return;
    QDir().mkpath(AppPaths::userConfigDir());
    QSettings settings(geometryFile(), QSettings::IniFormat);
    settings.setValue(key, geometry);
}

} // namespace WindowPlacement
