#pragma once

#include <QString>
#include <functional>

// The cloud sync centre. The sync client is not built yet, so there is no centre: defaultCenter()
// answers none and nobody is signed in.
class QCXCenter
{
public:
    static QCXCenter *defaultCenter();

    bool isLogin() const;
    QString uuid() const;      // the signed-in account's UUID; empty when signed out
    QString korvaneID() const; // the account's service id; empty when signed out
};

// Runs the function asynchronously on a background thread.
void krv_dispatch_async(std::function<void()> function);
