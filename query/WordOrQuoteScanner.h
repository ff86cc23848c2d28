#pragma once

#include "query/CharacterSet.h"
#include "query/QuoteStyles.h"
#include "query/TextScanner.h"

#include <memory>
#include <optional>

// Reads a text as words and quoted strings. A word is a run of characters that are neither skipped nor
// punctuation (by default "_" is a word character and every other ASCII or Unicode punctuation mark
// ends a word); a quote follows the QuoteStyles in force. Ordinary scanning is forwarded to the embedded
// string scanner. Every reading answers false when it cannot read what was asked, and moves nothing.
class WordOrQuoteScanner
{
public:
    explicit WordOrQuoteScanner(const QString &text);

    static std::shared_ptr<const QuoteStyles> defaultQuoteStyles()
    {
        return QuoteStyles::defaultQuoteStyles();
    }

    const QString &string() const { return _embeded.string(); }
    uint64_t scanLocation() const { return _embeded.scanLocation(); }
    void setScanLocation(uint64_t location) { _embeded.setScanLocation(location); }
    bool caseSensitive() const { return _embeded.caseSensitive(); }
    void setCaseSensitive(bool sensitive) { _embeded.setCaseSensitive(sensitive); }
    bool isAtEnd() const { return _embeded.isAtEnd(); }
    bool scanString(const QString &text, QString *into) { return _embeded.scanString(text, into); }
    bool scanCharactersFromSet(const CharacterSet &set, QString *into)
    {
        return _embeded.scanCharactersFromSet(set, into);
    }
    bool scanUpToString(const QString &text, QString *into) { return _embeded.scanUpToString(text, into); }
    bool scanUpToCharactersFromSet(const CharacterSet &set, QString *into)
    {
        return _embeded.scanUpToCharactersFromSet(set, into);
    }

    const CharacterSet &charactersToBeSkipped() const { return skippingChars; }
    void setCharactersToBeSkipped(const CharacterSet &set);
    void setPunctuations(const CharacterSet &set);
    // Keeps the style's copy: a frozen style is shared, an unfrozen one copied, so later changes to the
    // caller's object do not reach the scanner.
    void setQuoteStyle(const QuoteStyles &styles) { quoteStyles = styles.copy(); }
    const QuoteStyles &quoteStyle() const { return *quoteStyles; }

    // false at the end of the text.
    bool isAtASkippingCharacter() const;
    bool scanWord(QString *word);
    // Reads a word only when it is the expected one (without regard to case unless case-sensitive);
    // otherwise writes a null string to *word.
    bool scanWord(const QString &expected, QString *word);
    // Literally: the quote as written, marks included; otherwise its text with escapes removed and
    // doubled marks as one. On failure the location returns to before any skipped characters.
    bool scanQuote(QString *quote, bool literally);
    bool scanWordOrQuote(QString &result, bool literally, bool *isQuote);

private:
    CharacterSet skippingChars;
    CharacterSet punctuations;
    std::shared_ptr<const QuoteStyles> quoteStyles;
    std::optional<CharacterSet> notInWordSet;
    TextScanner _embeded;
};
