#pragma once

// One segment of an activity line: literal text, or a tag standing for members or objects that the
// line names. The rich text of a tag carries the link attributes below on exactly the characters of
// each linked thing; the side panel reads them for hover and click.

#include <QJsonArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <optional>

class QTextCursor;

// Link attributes of the activity lines, as QTextCharFormat properties.
enum QCXActivityLinkProperty {
    QCXActionParamProperty = QTextFormat::UserProperty + 1, // QVariantMap: "action" and its parameters
    QCXObjectNameProperty,                                  // QString: the detail's "value"
    QCXEmailProperty,                                       // QString: a member link's address
    QCXAvatarProperty                                       // QString: a member link's avatar path
};

class QCXTemplateItem
{
public:
    QCXTemplateItem() = default;
    static QCXTemplateItem literal(const QString &text);
    static QCXTemplateItem tag(const QString &written, std::optional<QJsonArray> details,
                               const QString &format);

    bool isActionText() const { return m_isActionText; }
    const QString &sourceString() const { return m_sourceString; }
    // The tag's "tag_details"; none when the entry has no object under the tag's name.
    const std::optional<QJsonArray> &tagsDetailsInfo() const { return m_tagsDetailsInfo; }
    const QString &format() const { return m_format; }

    QString getResultString() const;
    QTextDocumentFragment getAttributedString() const;
    // Appends the rich text of the segment at the cursor (what getAttributedString holds).
    void appendAttributedString(QTextCursor &cursor) const;

    // The font and colours the lines are written in.
    static QTextCharFormat plainFormat();

private:
    bool m_isActionText = false;
    QString m_sourceString;
    std::optional<QJsonArray> m_tagsDetailsInfo;
    QString m_format;
};
