#include "cloud/QCXCenter.h"

#include <QThreadPool>

QCXCenter *QCXCenter::defaultCenter()
{
    return nullptr;
}

bool QCXCenter::isLogin() const
{
    return false;
}

QString QCXCenter::uuid() const
{
    return {};
}

QString QCXCenter::korvaneID() const
{
    return {};
}

void krv_dispatch_async(std::function<void()> function)
{
    QThreadPool::globalInstance()->start(std::move(function));
}
