#include "widgets/WindowPlacement.h"

#include "db/AppPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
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

QSize FitScreen(const QWidget *window, QSize wanted)
{
    // Room for a title bar and borders, which are not known before the window is shown.
    const QSize frame(16, 40);
    if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    return wanted.expandedTo(window->minimumSize());
}

void ShowForward(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    Activate(window);
}

QString GeometryFile()
{
    return AppPaths::userConfigDir() + QStringLiteral("/window.ini");
}

void RestoreGeometry(QWidget *window, const QString &name)
{
    const QSettings settings(GeometryFile(), QSettings::IniFormat);
    const QByteArray saved = settings.value(name + QStringLiteral("/geometry")).toByteArray();
    if (!saved.isEmpty())
        window->restoreGeometry(saved); // moves the window onto a screen when it no longer fits
}

void SaveGeometry(const QWidget *window, const QString &name)
{
    const QString key = name + QStringLiteral("/geometry");
    const QByteArray geometry = window->saveGeometry();
    // Writing takes a lock file and two trips to the disk; most runs end where the last did.
    if (QSettings(GeometryFile(), QSettings::IniFormat).value(key).toByteArray() == geometry)
        return;
    QDir().mkpath(AppPaths::userConfigDir());
    QSettings settings(GeometryFile(), QSettings::IniFormat);
    settings.setValue(key, geometry);
}

} // namespace WindowPlacement
