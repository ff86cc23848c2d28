#include "platform/MainThread.h"
#include "platform/ModalSession.h"

#include <QCoreApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(MainThread, WorkerWaitsForWorkDoneOnTheMainThread)
{
    QThread *mainThread = QCoreApplication::instance()->thread();
    QThread *ranOn = nullptr;
    bool workerDone = false;
    std::thread worker([&] {
        EXPECT_FALSE(IsMainThread());
        RunOnMainThreadAndWait([&] { ranOn = QThread::currentThread(); });
        EXPECT_EQ(ranOn, mainThread) << "the caller resumes only after the work has run";
        workerDone = true;
    });
    while (!workerDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(ranOn, mainThread);
}

TEST(ModalSession, StopModalFromAWorkerEndsTheRunWithItsCode)
{
    QDialog dialog;
    std::thread stopper;
    QTimer::singleShot(0, [&] { stopper = std::thread([&] { StopModal(&dialog, 7); }); });
    EXPECT_EQ(RunModal(&dialog), 7);
    stopper.join();
}

} // namespace
