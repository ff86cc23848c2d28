#pragma once

#include "query/CharacterSet.h"

#include <QString>
#include <cstdint>

// A plain string scanner: a text, a scan location (UTF-16 code units), case sensitivity and the
// characters passed over before each scan (white space and line ends at first). Every scan first passes
// over those characters; a scan that reads nothing leaves the location where it was.
class TextScanner
{
public:
    explicit TextScanner(const QString &text) : m_string(text) {}

    const QString &string() const { return m_string; }
    uint64_t scanLocation() const { return m_location; }
    void setScanLocation(uint64_t location) { m_location = std::min<uint64_t>(location, m_string.size()); }
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool sensitive) { m_caseSensitive = sensitive; }
    const CharacterSet &charactersToBeSkipped() const { return m_skipped; }
    void setCharactersToBeSkipped(const CharacterSet &set) { m_skipped = set; }

    // YES when only characters to be skipped remain.
    bool isAtEnd() const;
    bool scanString(const QString &text, QString *into);
    bool scanCharactersFromSet(const CharacterSet &set, QString *into);
    bool scanUpToString(const QString &text, QString *into);
    bool scanUpToCharactersFromSet(const CharacterSet &set, QString *into);

private:
    qsizetype afterSkipped() const;
    bool take(qsizetype from, qsizetype to, QString *into);

    QString m_string;
    uint64_t m_location = 0;
    bool m_caseSensitive = false;
    CharacterSet m_skipped = CharacterSet::whitespaceAndNewlines();
};
