#pragma once

#include "query/CharacterSet.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A range of UTF-16 code units; location kNotFound when nothing was found.
struct TextRange
{
    static constexpr qsizetype kNotFound = -1;
    qsizetype location = kNotFound;
    qsizetype length = 0;
    bool operator==(const TextRange &) const = default;
};

// Splits a text into fields: fields are separated by a separator text, a field may stand between a left
// and a right quote text, and replacement pairs are applied while a field is read, so that a source text
// is written as its target in the value and does not act as a separator or quote. Texts compare exactly;
// positions are UTF-16 code units.
class FieldsTokenizer
{
public:
    // The position after an error: reading ends.
    static constexpr uint64_t kErrorIndex = ~uint64_t(0);

    // Quoting not optional, strict, no replacement pairs.
    FieldsTokenizer(const QString &separator, const QString &leftQuote, const QString &rightQuote);

    // Appends a pair; an empty source would match everywhere and is ignored.
    void configureReplace(const QString &from, const QString &to);
    // NO: every field must begin with the left quote (when there is one).
    void setQuotingOptional(bool optional) { m_fQuotingOptional = optional; }
    // YES: a quoted field without its right quote is an error.
    void setStrictMatching(bool strict) { m_fUseStrict = strict; }

    // Takes a copy of the text and starts at position 0.
    void tokenize(const QString &text);
    // The next field's value, or nothing when there is none (end of text or error).
    std::optional<QString> nextToken();
    // Moves the position over white space.
    void skipws();

    // The owner may start reading at a chosen position.
    uint64_t m_uiCurIndex = 0;
    bool m_fLastTokenQuoted = false;

private:
    qsizetype findBoundary(qsizetype from, bool quoted, qsizetype *length) const;

    QString m_sLeftQuote;
    QString m_sRightQuote;
    bool m_fQuotingOptional = false;
    bool m_fUseStrict = true;
    QString m_sSeparator;
    QStringList m_aReplaceFroms;
    QStringList m_aReplaceTos;
    QString m_sSentence;
};

// The number of consecutive characters of the set from the location; 0 at or past the end.
qsizetype lengthOfSpanOfCharacterFromSet(const QString &text, const CharacterSet &set, qsizetype location);
// (location, that number) when it is not 0, else not found.
TextRange rangeOfSpanOfCharacterFromSet(const QString &text, const CharacterSet &set, qsizetype location);
bool isAnElementOfArray(const QString &text, const QStringList &list);
// The index of the first text of the list (in list order) that occurs in the text at a position from
// `from` up to, not including, `to` (it may run past `to`, not past the end); its first such occurrence
// goes to *range. When none occurs, *range is not found and the result is the list's size.
qsizetype searchListOfString(const QStringList &list, const QString &text, qsizetype from, qsizetype to,
                             TextRange *range);
