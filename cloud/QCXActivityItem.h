#pragma once

// One entry of an activity feed: its JSON object, its line split into segments once, its time and
// the acting member's avatar.

#include "cloud/QCXTemplateItem.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTextDocumentFragment>
#include <cstdint>

class QJsonValue;

class QCXActivityItem
{
public:
    explicit QCXActivityItem(const QJsonObject &info);

    const QJsonObject &itemsInfo() const { return m_itemsInfo; }
    const QList<QCXTemplateItem> &templateItems() const { return m_templateItems; }
    int64_t timeStamp() const { return m_timeStamp; }
    // Null when the entry names no avatar or its file does not decode.
    const QImage &avatar() const { return m_avatar; }

    QString getFullTemplate() const;
    QTextDocumentFragment getFullAttributeTemplate() const;
    // Reads the avatar again (the library may have downloaded its file since).
    void getAvatar();

    // Milliseconds from a JSON number or a numeric text; 0 for anything else.
    static int64_t timeFromJson(const QJsonValue &value);
    // The picture of an entry without one of its own.
    static QImage defaultAvatar();

private:
    void getTemplate();

    QJsonObject m_itemsInfo;
    QList<QCXTemplateItem> m_templateItems;
    int64_t m_timeStamp = 0;
    QImage m_avatar;
};
