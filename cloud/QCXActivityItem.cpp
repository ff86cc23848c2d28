/*
 * Turns one activity's JSON into a time, a picture and a list of template pieces. The constructor
 * does all the parsing: it cuts the template text into literals and bracketed tags and looks up
 * each tag's data in the same JSON object. The two full-template methods then only join the pieces
 * in order, as plain or as formatted text. The picture can be read again later through getAvatar
 * without touching the pieces.
 */
#include "cloud/QCXActivityItem.h"

#include "ui/controls/OwnIcons.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kGroupUserMarker = QStringLiteral("QCX_ACTIVITY_GROUP_USER");

// A non-square picture drawn into a square of its smaller side (stretched, as the list shows it).
QImage SquareAvatar(const QImage &loaded)
{
    if (loaded.width() == loaded.height())
        return loaded;
    // A 200 by 100 picture becomes 100 by 100, squeezed in width with nothing cut off.
    const int side = qMin(loaded.width(), loaded.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would show through transparent parts of the
    // picture.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRect(0, 0, side, side), loaded);
    return square;
}

} // namespace

QCXActivityItem::QCXActivityItem(const QJsonObject &info) : m_itemsInfo(info)
{
    m_timeStamp = timeFromJson(m_itemsInfo.value(QLatin1String("timestamp")));
    getTemplate();
}

// Accepts a number or text: 42 and " 42 " both give 42, while "abc", null or a missing value give
// 0.
int64_t QCXActivityItem::timeFromJson(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    return 0;
}

QImage QCXActivityItem::defaultAvatar()
{
    static const QImage picture = OwnImage(QStringLiteral("TB_User"));
    return picture;
}

// No path at all, or a file that cannot be decoded, leaves a null image; the group marker or a
// path without a file gives the default picture.
void QCXActivityItem::getAvatar()
{
    const QJsonValue path = m_itemsInfo.value(QLatin1String("avatar_local_path"));
    if (!path.isString()) {
        m_avatar = QImage();
        return;
    }
    const QString file = path.toString();
    if (file == kGroupUserMarker || !QFileInfo(file).isFile()) {
        m_avatar = defaultAvatar();
        return;
    }
    const QImage loaded(file);
    m_avatar = loaded.isNull() ? QImage() : SquareAvatar(loaded);
}

// Appends to the pieces without clearing them, so it must run just once per item. "[user] edited
// [file]" becomes the tag "[user]", the literal " edited " (from 6, length 8) and the tag
// "[file]".
void QCXActivityItem::getTemplate()
{
    getAvatar();
    // A tag: a left bracket, the shortest run of at least one character, a right bracket.
    static const QRegularExpression tagPattern(QStringLiteral("\\[.+?\\]"));
    const QString text = m_itemsInfo.value(QLatin1String("template")).toString();
    qsizetype position = 0;
    for (auto matches = tagPattern.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > position)
            m_templateItems.append(
                QCXTemplateItem::literal(text.mid(position, match.capturedStart() - position)));
        const QString written = match.captured();
        // The key is the tag without its brackets. An unknown key gives an empty object, so the
        // tag is still kept, with no details and an empty format.
        const QJsonObject tag = m_itemsInfo.value(written.mid(1, written.size() - 2)).toObject();
        const QJsonValue details = tag.value(QLatin1String("tag_details"));
        m_templateItems.append(QCXTemplateItem::tag(
            written, details.isArray() ? std::optional<QJsonArray>(details.toArray()) : std::nullopt,
            tag.value(QLatin1String("format")).toString()));
        position = match.capturedEnd();
    }
    // Text after the last tag, or the whole text when it has none.
    if (position < text.size())
        m_templateItems.append(QCXTemplateItem::literal(text.mid(position)));
}

QString QCXActivityItem::getFullTemplate() const
{
    QString line;
    for (const QCXTemplateItem &item : m_templateItems)
        line += item.getResultString();
    return line;
}

QTextDocumentFragment QCXActivityItem::getFullAttributeTemplate() const
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const QCXTemplateItem &item : m_templateItems)
        item.appendAttributedString(cursor);
    // The fragment copies the content, so it outlives the local document.
    return QTextDocumentFragment(&document);
}
