#include "widgets/WheelGenerateJob.h"

#include <QThread>

WheelGenerateJob::WheelGenerateJob(wheel::GenerateRequest request, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
{
}

WheelGenerateJob::~WheelGenerateJob()
{
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void WheelGenerateJob::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        wheel::GenerateRequest request = m_request;
        request.cancel = &m_cancel;
        request.threads = 0; // a search on every core; the smallest formula of all is kept
        request.onProgress = [this](const wheel::GenerateProgress &p) {
            // Queued: the signal is delivered on the job's own thread.
            QMetaObject::invokeMethod(
                this, [this, p] { Q_EMIT progress(p.bestSize, p.workingSize, p.elapsedSeconds); },
                Qt::QueuedConnection);
        };
        m_result = wheel::generate(request);
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_finished = true;
        Q_EMIT finished();
    });
    m_thread->start(QThread::LowPriority);
}
