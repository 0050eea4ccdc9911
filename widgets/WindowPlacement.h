#pragma once

class QSize;
class QString;
class QWidget;

// How the program's secondary windows appear: centred on the desktop the first time,
// and brought forward, not shown again, when asked to show while already up.
namespace WindowPlacement {

void centreOnDesktop(QWidget *window);

// For a setVisible(true) override: when the window is already up, restores it from the
// task bar, raises and activates it, and answers true (nothing else to do).
bool bringForwardIfShown(QWidget *window, bool visible);

// After the window was shown: raise and activate it.
void activate(QWidget *window);

// The size to open window at: wanted, made no larger than its screen's free area less a
// window frame, and no smaller than the window's minimum size.
QSize fitScreen(const QWidget *window, QSize wanted);

// Places window over the middle of over's window, moved as far as needed to lie on
// over's screen with its frame.
void centreOver(QWidget *window, const QWidget *over);

// For a window asked for again: shows it, restores it from the task bar when it was
// minimised (a maximised one comes back maximised), raises and activates it.
void showForward(QWidget *window);

// The window's restored (not maximized) size and position, kept between runs under name
// in window.ini of the per-user config folder (never in Config.ini). Restoring sets the
// restored geometry only where one was saved and still fits a screen; showing the window
// (maximized or not) is the caller's. Reports nothing: a file that cannot be read or
// written leaves the window where Qt puts it.
void restoreGeometry(QWidget *window, const QString &name);
void saveGeometry(const QWidget *window, const QString &name);

// The file restoreGeometry() and saveGeometry() use.
QString geometryFile();

} // namespace WindowPlacement
