#pragma once

#include <memory>

class TfrmAboutMatrix;
class TfrmEditMath;
class TfrmMain;
class QWidget;

namespace Startup {

// Before the windows: in the installed layout the player's formula database is copied
// from the shipped one on the first start (a failure is shown in a message box naming the
// path and the reason; the program goes on and its windows report the missing database
// as always), and the database key is derived on a worker thread meanwhile.
void prepareData();

// Before the application object, which takes a while to reach the display: the key of a
// database that is already in place starts being derived on a worker thread, so that it
// is ready by the time the formula list is loaded. Changes nothing and shows nothing.
void prepareKeyEarly();

// For start-up measurements and checks: once window has painted for the first time,
// "shown" is written as a line on standard output and the program ends. Should no paint
// come (a platform that never exposes the window), it ends after ten seconds anyway.
void quitAfterFirstPaint(QWidget *window);

} // namespace Startup

// The program's three windows, created in their fixed order and living until the end.
struct ProgramWindows
{
    ProgramWindows();
    ~ProgramWindows();

    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<TfrmEditMath> frmEditMath;
    std::unique_ptr<TfrmAboutMatrix> frmAboutMatrix;
};
