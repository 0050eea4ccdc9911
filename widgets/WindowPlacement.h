#pragma once

class QWidget;

// How the program's secondary windows appear: centred on the desktop the first time,
// and brought forward, not shown again, when asked to show while already up.
namespace WindowPlacement {

void CentreOnDesktop(QWidget *window);

// For a setVisible(true) override: when the window is already up, restores it from the
// task bar, raises and activates it, and answers true (nothing else to do).
bool BringForwardIfShown(QWidget *window, bool visible);

// After the window was shown: raise and activate it.
void Activate(QWidget *window);

} // namespace WindowPlacement
