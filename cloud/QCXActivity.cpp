/*
 * Builds a feed from JSON pages and joins feeds at either end, sharing the entries instead of
 * copying them.
 */
#include "cloud/QCXActivity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void QCXActivity::divideJsonIntoActivityItem(const QString &json)
{
    if (json.isNull())
        return;
    // Text that is not null but empty or unreadable parses to an empty object: no entries are
    // added, yet both times become 0.
    const QJsonObject page = QJsonDocument::fromJson(json.toUtf8()).object();
    m_newestTimestamp = QCXActivityItem::timeFromJson(page.value(QLatin1String("newest_timestamp")));
    m_lastTimestamp = QCXActivityItem::timeFromJson(page.value(QLatin1String("oldest_timestamp")));
    for (const QJsonValue &entry : page.value(QLatin1String("activities")).toArray())
        if (entry.isObject())
            m_items.append(std::make_shared<QCXActivityItem>(entry.toObject()));
}

void QCXActivity::refreshAvatars()
{
    // Entries are shared, so feeds merged from this one see the new pictures too.
    for (const auto &item : m_items)
        item->getAvatar();
}

void QCXActivity::addQCXActivityToFront(const QCXActivity *other)
{
    if (!other || other->m_items.isEmpty())
        return;
    // Entries [7, 6] put before [5, 4] give [7, 6, 5, 4]; duplicates are not looked for, and the
    // oldest time stays.
    m_items = other->m_items + m_items;
    m_newestTimestamp = other->m_newestTimestamp;
}

void QCXActivity::addQCXActivityToEnd(const QCXActivity *other)
{
    if (!other || other->m_items.isEmpty())
        return;
    m_items += other->m_items;
    m_lastTimestamp = other->m_lastTimestamp;
}
