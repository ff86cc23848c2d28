/*
 * Reads a strings file into a hash and answers texts from it by key. Localized loads the table on
 * its first call and keeps it for the rest of the run; LocalizedWithArguments and LocalizedNoun go
 * through it. ParseStringsTable decodes the bytes as UTF-8 and hands them to Reader, which walks
 * the text with a single position.
 */
#include "platform/Localized.h"

#include "platform/MainBundle.h"

#include <QFile>

namespace {

class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    QHash<QString, QString> parse()
    {
        QHash<QString, QString> table;
        for (;;) {
            skipBlanksAndComments();
            if (atEnd())
                break;
            QString key, value;
            if (!readToken(&key, u'=')) {
                // Skipping the rest of the line guarantees progress: a line that starts with "="
                // has an empty key and would otherwise fail here for ever.
                skipLine();
                continue;
            }
            skipInlineBlanks();
            if (!atEnd() && peek() == u'=') {
                ++m_pos;
                skipInlineBlanks();
                readToken(&value, u';');
            }
            skipInlineBlanks();
            if (!atEnd() && peek() == u';')
                ++m_pos;
            // A repeated key keeps its last value.
            table.insert(key, value);
        }
        return table;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }

    void skipInlineBlanks()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\t'))
            ++m_pos;
    }

    void skipLine()
    {
        while (!atEnd() && peek() != u'\n')
            ++m_pos;
    }

    void skipBlanksAndComments()
    {
        while (!atEnd()) {
            if (peek().isSpace()) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("//")) {
                skipLine();
            } else if (m_text.mid(m_pos, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                // An unclosed comment takes the rest of the text with it.
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else {
                break;
            }
        }
    }

    // A quoted string, or a bare token up to the stop character or the line end.
    bool readToken(QString *out, QChar stop)
    {
        if (atEnd())
            return false;
        if (peek() != u'"') {
            const qsizetype start = m_pos;
            // The stop character stays unread for parse to consume: in "size = 10;" the key ends
            // before "=" and the value before ";".
            while (!atEnd() && peek() != stop && peek() != u'\n')
                ++m_pos;
            *out = m_text.mid(start, m_pos - start).trimmed();
            return !out->isEmpty();
        }
        ++m_pos;
        while (!atEnd() && peek() != u'"') {
            QChar c = peek();
            ++m_pos;
            if (c == u'\\' && !atEnd()) {
                const QChar e = peek();
                ++m_pos;
                // n, t and r become control characters; any other escaped character stands for
                // itself, which covers the quote and the backslash.
                c = e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e == u'r' ? QChar(u'\r') : e;
            }
            out->append(c);
        }
        if (atEnd())
            return false;
        ++m_pos; // closing quote
        return true;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

QHash<QString, QString> ParseStringsTable(const QByteArray &text)
{
    QString decoded = QString::fromUtf8(text);
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    return Reader(decoded).parse();
}

QString Localized(const QString &key)
{
    // A file that cannot be opened leaves the table empty, so each key then answers itself.
    static const QHash<QString, QString> table = [] {
        QFile file(MainBundle::resourcePath() + QStringLiteral("/en.lproj/Localizable.strings"));
        return file.open(QIODevice::ReadOnly) ? ParseStringsTable(file.readAll()) : QHash<QString, QString>();
    }();
    const auto it = table.constFind(key);
    return it == table.cend() ? key : it.value();
}

QString LocalizedWithArguments(const QString &key, const QStringList &arguments)
{
    QString text = Localized(key);
    // Placeholders count from 1. With the arguments A and B, "Drop %1?" first becomes "Drop A?",
    // then "Drop A? B", as it has no %2.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString placeholder = QLatin1Char('%') + QString::number(i + 1);
        if (text.contains(placeholder))
            text.replace(placeholder, arguments[i]);
        else
            text += QLatin1Char(' ') + arguments[i];
    }
    return text;
}

QString ShownAsButtonText(const QString &text)
{
    // Works on a copy because replace changes the string it is called on.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString LocalizedNoun(qsizetype count, const QString &singularKey, const QString &pluralKey)
{
    return Localized(count == 1 ? singularKey : pluralKey);
}
