#pragma once

// An activity feed: the entries of one project or object, possibly merged from several pages, with
// the newest time and the oldest time loaded so far (where the next older page starts).

#include "cloud/QCXActivityItem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class QCXActivity
{
public:
    QCXActivity() = default;
    explicit QCXActivity(const QString &json) { divideJsonIntoActivityItem(json); }

    // Parses one page of the activities JSON and appends its entries; a null text does nothing.
    void divideJsonIntoActivityItem(const QString &json);
    void refreshAvatars();
    // A page of newer entries goes in front (taking its newest time), one of older entries behind
    // (taking its oldest time); a missing or empty page changes nothing.
    void addQCXActivityToFront(const QCXActivity *other);
    void addQCXActivityToEnd(const QCXActivity *other);

    const QList<std::shared_ptr<QCXActivityItem>> &items() const { return m_items; }
    int64_t newestTimestamp() const { return m_newestTimestamp; }
    void setNewestTimestamp(int64_t value) { m_newestTimestamp = value; }
    int64_t lastTimestamp() const { return m_lastTimestamp; }
    void setLastTimestamp(int64_t value) { m_lastTimestamp = value; }

private:
    QList<std::shared_ptr<QCXActivityItem>> m_items;
    int64_t m_newestTimestamp = 0;
    int64_t m_lastTimestamp = 0;
};
