#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// Long work (reading a big history file, a replay over thousands of draws) runs on a
// worker thread while the window waits with a progress dialog, so the program keeps
// repainting and the player can cancel.
namespace ProgressRun {

// What the work and the dialog share.
struct Control
{
    std::atomic<qint64> done {0};
    std::atomic<qint64> total {0};
    std::atomic_bool cancel {false};

    // For the work's progress callbacks: records the figures, false once cancelled.
    bool report(qint64 doneNow, qint64 totalNow)
    {
        done = doneNow;
        total = totalNow;
        return !cancel;
    }
};

// Runs work on a worker thread and returns when it has returned. Meanwhile window is
// disabled and, when the work takes longer than a moment, a modal dialog with label
// shows control's progress; its 取消 button sets control.cancel. What work throws is
// thrown again here, on the calling thread. work must not touch widgets or the database.
void run(QWidget *window, const QString &label, const std::function<void(Control &)> &work);

} // namespace ProgressRun
