/*
 * Keeps one list of observers behind a lock and hands each posting to the entries whose name
 * matches. Posting copies the matching handlers under the lock, releases it, then calls them one
 * at a time on the posting thread. Tokens count up from 1 and identify an entry for removal,
 * whether by hand or when its context object is destroyed.
 */
#include "platform/NotificationCenter.h"

#include <QObject>
#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

quint64 NotificationCenter::addObserver(const QString &name, QObject *context, Handler handler)
{
    quint64 token;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        token = m_nextToken++;
        m_entries.push_back({token, name, context, std::make_shared<Handler>(std::move(handler))});
    }
    // A token whose entry is already gone matches nothing, so the destroyed signal does no harm
    // after an explicit removeObserver.
    if (context)
        QObject::connect(context, &QObject::destroyed, [this, token] { removeObserver(token); });
    return token;
}

void NotificationCenter::removeObserver(quint64 token)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_entries, [token](const Entry &e) { return e.token == token; });
}

void NotificationCenter::removeObservers(QObject *context)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_entries, [context](const Entry &e) { return e.context == context; });
}

void NotificationCenter::postNotification(const QString &name, const QVariant &object,
                                          const QVariantMap &userInfo)
{
    // Handlers run outside the lock, so they may add or remove observers themselves.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const Entry &e : m_entries) {
            if (e.name == name)
                targets.emplace_back(e.token, e.handler);
        }
    }
    const Notification note{name, object, userInfo};
    for (const auto &[token, handler] : targets) {
        // Looked up again before each call: if the first of two handlers removes the second, the
        // second is skipped in this same round.
        bool stillRegistered;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            stillRegistered = std::any_of(m_entries.begin(), m_entries.end(),
                                          [token = token](const Entry &e) { return e.token == token; });
        }
        if (stillRegistered)
            (*handler)(note);
    }
}
