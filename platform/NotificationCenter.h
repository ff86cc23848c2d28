#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <vector>

class QObject;

struct Notification
{
    QString name;    // e.g. "TAdmServerColorDidChange"
    QVariant object; // the sender's object, when it passes one
    QVariantMap userInfo;
};

// The process-wide notification centre: observers register for a notification name and are called
// synchronously, on the posting thread, in the order they registered. An observer given a context
// object is dropped when that object is destroyed.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Answers a token for removeObserver.
    quint64 addObserver(const QString &name, QObject *context, Handler handler);
    void removeObserver(quint64 token);
    void removeObservers(QObject *context);

    void postNotification(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

private:
    struct Entry
    {
        quint64 token;
        QString name;
        QObject *context;
        std::shared_ptr<Handler> handler;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
    quint64 m_nextToken = 1;
};
