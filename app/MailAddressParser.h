#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Reads a list of mail addresses ("Name" <a@b>, c@d; ...), one address per scanEmail call.
class MailAddressParser
{
public:
    // nullptr when the text cannot be converted.
    static std::unique_ptr<MailAddressParser> parserWithContent(const QString &text);
    // The address alone when the name is empty, else "\"name\" <address>" with \ and " escaped.
    static QString formatAddressWithName(const QString &name, const QString &email);

    // The next address and its display name (empty when none); false at the end or on a malformed entry.
    bool scanEmail(QString *email, QString *displayName);
    // Moves behind the next "," or ";" outside double quotes; false when the end was reached.
    bool skipToNextAddressAllowingError();
    void skipWs();
    qsizetype getIndex() const { return p; }
    QString extractStringFromIndex(qsizetype from) const { return extractStringFromTo(from, p); }
    QString extractStringFromTo(qsizetype from, qsizetype to) const;

private:
    explicit MailAddressParser(const QByteArray &content) : content(content), len(content.size()) {}
    bool atEnd() const { return p >= len; }
    char at(qsizetype i) const { return content.at(i); }

    QByteArray content; // private UTF-8 copy of the text
    qsizetype p = 0;    // read position
    qsizetype len = 0;
};
