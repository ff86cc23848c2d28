#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

bool IsMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void RunOnMainThread(std::function<void()> function)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        function();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(function), Qt::QueuedConnection);
}

void RunOnMainThreadAndWait(const std::function<void()> &function)
{
    if (IsMainThread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), function, Qt::BlockingQueuedConnection);
}

void krv_dispatch_async(std::function<void()> function)
{
    QThreadPool::globalInstance()->start(std::move(function));
}
