#pragma once

// A sheet's answer that asks again or saves runs once the sheet's own click is handled: a prompt or
// a list reload runs the window's events, and a sheet deleted on close would go under its button.

#include <QObject>
#include <functional>

inline void RunAfterSheet(QObject *context, std::function<void()> answer)
{
    QMetaObject::invokeMethod(context, std::move(answer), Qt::QueuedConnection);
}
