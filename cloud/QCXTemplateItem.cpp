/*
 * Renders one segment of an activity line as plain or rich text. A literal passes its text
 * through; a tag is built from its array of details, one name each, joined by separators. Rich
 * text is first collected as runs of text and format, so that the last separator can be dropped
 * before anything reaches the cursor. A tag without details shows its written form in plain text
 * but adds nothing to rich text.
 */
#include "cloud/QCXTemplateItem.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

namespace {

// Two characters long, which the chop(2) and the "> 2" tests below count on; change them together.
const QString kSeparator = QStringLiteral(", ");

QTextCharFormat LinkFormat()
{
    QTextCharFormat format = QCXTemplateItem::plainFormat();
    // The colour of the keyboard focus ring, as links of the panel are shown.
    const QColor link = qGuiApp ? QGuiApplication::palette().color(QPalette::Highlight) : QColor(0, 103, 244);
    format.setForeground(link);
    return format;
}

// These actions lead to things rather than members, so their links get no email or avatar
// property.
bool IsObjectAction(const QString &action)
{
    return action == QLatin1String("model") || action == QLatin1String("query") ||
           action == QLatin1String("connection");
}

QString TextOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

QCXTemplateItem QCXTemplateItem::literal(const QString &text)
{
    QCXTemplateItem item;
    item.m_sourceString = text;
    return item;
}

// No details and an empty array differ: the first makes getResultString return the written tag,
// the second an empty string.
QCXTemplateItem QCXTemplateItem::tag(const QString &written, std::optional<QJsonArray> details,
                                     const QString &format)
{
    QCXTemplateItem item;
    item.m_isActionText = true;
    item.m_sourceString = written;
    item.m_tagsDetailsInfo = std::move(details);
    item.m_format = format;
    return item;
}

QTextCharFormat QCXTemplateItem::plainFormat()
{
    QTextCharFormat format;
    // 12 points as 12 pixels, as the program sizes every font its windows name in points; a Qt point
    // size would draw it a third larger.
    QFont font(QStringLiteral("HelveticaNeue"));
    font.setPixelSize(12);
    format.setFont(font);
    format.setForeground(QColor(Qt::black));
    return format;
}

QString QCXTemplateItem::getResultString() const
{
    if (!m_isActionText || !m_tagsDetailsInfo)
        return m_sourceString;
    QString result;
    for (const QJsonValue &detail : *m_tagsDetailsInfo)
        result += TextOf(detail.toObject(), "value") + kSeparator;
    // Each name brings its own separator: "Ann" and "Bob" give "Ann, Bob, ", 10 characters, cut to
    // the 8 of "Ann, Bob".
    if (result.size() > 2)
        result.chop(2);
    return result;
}

void QCXTemplateItem::appendAttributedString(QTextCursor &cursor) const
{
    if (!m_isActionText) {
        QTextCharFormat format;
        // Only the font is set, which leaves the text colour to the document; names in a tag bring
        // their own.
        format.setFont(plainFormat().font());
        cursor.insertText(m_sourceString, format);
        return;
    }
    if (!m_tagsDetailsInfo)
        return;
    const bool bold = !m_format.isEmpty() && m_format.contains(QLatin1Char('b'));
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    qsizetype length = 0;
    for (const QJsonValue &value : *m_tagsDetailsInfo) {
        const QJsonObject detail = value.toObject();
        QTextCharFormat format;
        if (detail.contains(QLatin1String("action_param"))) {
            format = LinkFormat();
            const QJsonObject param = detail.value(QLatin1String("action_param")).toObject();
            format.setProperty(QCXActionParamProperty, param.toVariantMap());
            if (detail.contains(QLatin1String("value")))
                format.setProperty(QCXObjectNameProperty, TextOf(detail, "value"));
            if (param.contains(QLatin1String("action")) && !IsObjectAction(TextOf(param, "action"))) {
                format.setProperty(QCXEmailProperty, TextOf(detail, "email"));
                format.setProperty(QCXAvatarProperty, TextOf(detail, "avatar_local_path"));
            }
        } else {
            format = plainFormat();
        }
        // Comes after the branches, because each of them replaces the whole format and would lose
        // the weight.
        if (bold)
            format.setFontWeight(QFont::Bold);
        QString text = TextOf(detail, "value");
        if (text.isEmpty())
            text = TextOf(detail, "email");
        length += text.size() + kSeparator.size();
        runs.emplace_back(text, format);
        // The separator is a run of its own with an empty format, so hover and click on a link end
        // exactly with the name.
        runs.emplace_back(kSeparator, QTextCharFormat());
    }
    if (length > 2)
        runs.pop_back(); // the separator behind the last thing
    for (const auto &[text, format] : runs)
        cursor.insertText(text, format);
}

QTextDocumentFragment QCXTemplateItem::getAttributedString() const
{
    // A scratch document, needed only until the fragment has copied its content.
    QTextDocument document;
    QTextCursor cursor(&document);
    appendAttributedString(cursor);
    return QTextDocumentFragment(&document);
}
