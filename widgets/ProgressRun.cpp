/*
 * Runs the work on its own thread while the calling thread spins a local event loop. A 50 ms timer
 * polls the atomics the worker sets, so the worker never touches the dialog. What the work throws
 * is kept, and raised again only after the join and once the window has its former enabled state
 * back.
 */
#include "widgets/ProgressRun.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>

namespace ProgressRun {

void run(QWidget *window, const QString &label, const std::function<void(Control &)> &work)
{
    Control control;
    std::exception_ptr failure;
    std::atomic_bool finished {false};

    QProgressDialog dialog(label, QStringLiteral("取消"), 0, 1000, window);
    dialog.setWindowTitle(QStringLiteral("请稍候"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(500);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        control.cancel = true;
        dialog.setLabelText(QStringLiteral("正在取消……"));
    });

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        const qint64 total = control.total;
        // Scaled to thousandths: 30 of 120 gives 250. A total of 0 would divide by zero, so the
        // bar waits for a real one.
        if (total > 0 && !control.cancel)
            dialog.setValue(int(std::min<qint64>(999, control.done * 1000 / total)));
    });

    // Until the work is done, nothing in the window may start a second one.
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    dialog.setValue(0); // starts the dialog's own wait before it shows
    poll.start();
    std::thread worker([&] {
        try {
            work(control);
        } catch (...) {
            failure = std::current_exception();
        }
        // Set last, on failure too, since this flag alone ends the loop.
        finished = true;
    });
    loop.exec(QEventLoop::AllEvents);
    worker.join();
    poll.stop();
    dialog.hide();
    if (window)
        window->setEnabled(wasEnabled);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ProgressRun
