#pragma once

#include <QApplication>

// The application object. Its notify() is the one place that reports a failure that
// escaped an event handler: the failure's text is shown in a message box and the
// program goes on.
class LotteryApplication : public QApplication
{
    Q_OBJECT

public:
    LotteryApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Loads the built-in style sheet and wires the database layer's failure reports
    // to their plain message dialog.
    static void applyLook(QApplication &app);
    static void routeDatabaseReports();
};

// Shows what a handler let escape; used by notify() and by code that runs handlers
// outside the event loop (window creation).
void ReportUnhandled(const std::exception_ptr &error);

// Runs handler; a failure it raises is shown by the error report instead of escaping.
template<typename F>
void RunHandler(F &&handler)
{
    try {
        handler();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}
