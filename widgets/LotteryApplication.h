#pragma once

#include "widgets/BusyGuard.h"

#include <QApplication>

// The application object. Handlers stop their own failures (RunHandler, Guarded);
// notify() is only the last resort for a failure that escaped one anyway: it is shown
// in the same message box and counted, and the program goes on.
class LotteryApplication : public QApplication
{
    Q_OBJECT

public:
    LotteryApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // How many failures reached notify() instead of stopping at their handler.
    static int escapedFailures();

    // Loads the built-in style sheet and wires the database layer's failure reports
    // to their plain message dialog.
    static void applyLook(QApplication &app);
    static void routeDatabaseReports();
};

// Shows what a handler let escape; used by notify() and by code that runs handlers
// outside the event loop (window creation).
void ReportUnhandled(const std::exception_ptr &error);

// Runs handler; a failure it raises is shown by the error report instead of escaping.
// A handler that would start while a busy loop yields (BusyGuard) does not run: the
// loop's work is half done, and the player's input that might have asked for it is
// dropped as well.
template <typename F> void RunHandler(F &&handler)
{
    if (BusyGuard::isYielding())
        return;
    try {
        handler();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

// The slot to connect a signal to a handler that takes no arguments: the handler runs
// inside RunHandler, so what it throws is reported there and never unwinds through Qt.
template <typename F> auto Guarded(F handler)
{
    return [handler = std::move(handler)] { RunHandler(handler); };
}
