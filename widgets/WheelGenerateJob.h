#pragma once

#include "wheel/Generator.h"

#include <QObject>

#include <atomic>

class QThread;

// Runs the wheel generator on a worker thread. Progress and the end arrive as signals
// on the thread that started the job, so the windows stay responsive meanwhile.
class WheelGenerateJob : public QObject
{
    Q_OBJECT

public:
    explicit WheelGenerateJob(wheel::GenerateRequest request, QObject *parent = nullptr);
    ~WheelGenerateJob() override; // cancels and waits for the worker

    void start();
    void cancel() { m_cancel = true; }
    bool isFinished() const { return m_finished; }
    const wheel::GenerateResult &result() const { return m_result; }
    const wheel::GenerateRequest &request() const { return m_request; }

Q_SIGNALS:
    void progress(int bestSize, int workingSize, double elapsedSeconds);
    void finished();

private:
    wheel::GenerateRequest m_request;
    wheel::GenerateResult m_result;
    std::atomic<bool> m_cancel = false;
    bool m_finished = false;
    QThread *m_thread = nullptr;
};
