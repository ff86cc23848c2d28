/*
 * Splits a text into words and quotes on top of one embedded scanner, which holds the text and the
 * only scan location. Words go through its set scan, while quotes are walked by index here and the
 * location is set once the closing mark is found. The set that ends a word is built on first use
 * and kept until either of its two parts changes.
 */
#include "query/WordOrQuoteScanner.h"

namespace {

bool isDefaultPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    // Must come before the isPunct test below, which counts "_" as punctuation and would end a
    // word there.
    if (u == u'_')
        return false;
    const bool asciiAlnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    // The range test is needed beside isPunct, because Unicode classes "+", "<" or "$" as symbols,
    // not punctuation.
    return (u >= 33 && u <= 127 && !asciiAlnum) || c.isPunct();
}

} // namespace

WordOrQuoteScanner::WordOrQuoteScanner(const QString &text)
    : punctuations(&isDefaultPunctuation), quoteStyles(QuoteStyles::defaultQuoteStyles()), _embeded(text)
{
    // Copied in the body because _embeded is declared last and so is constructed after
    // skippingChars.
    skippingChars = _embeded.charactersToBeSkipped();
}

void WordOrQuoteScanner::setCharactersToBeSkipped(const CharacterSet &set)
{
    _embeded.setCharactersToBeSkipped(set);
    skippingChars = _embeded.charactersToBeSkipped();
    // The cached union still holds the old characters; scanWord rebuilds it when it finds none.
    notInWordSet.reset();
}

void WordOrQuoteScanner::setPunctuations(const CharacterSet &set)
{
    punctuations = set;
    notInWordSet.reset();
}

bool WordOrQuoteScanner::isAtASkippingCharacter() const
{
    const uint64_t at = _embeded.scanLocation();
    return at < uint64_t(string().size()) && skippingChars.contains(string().at(qsizetype(at)));
}

bool WordOrQuoteScanner::scanWord(QString *word)
{
    if (!notInWordSet)
        notInWordSet = skippingChars.united(punctuations);
    const uint64_t start = _embeded.scanLocation();
    QString read;
    if (_embeded.scanUpToCharactersFromSet(*notInWordSet, &read) && !read.isEmpty()) {
        if (word)
            *word = read;
        return true;
    }
    _embeded.setScanLocation(start);
    return false;
}

bool WordOrQuoteScanner::scanWord(const QString &expected, QString *word)
{
    const uint64_t start = _embeded.scanLocation();
    QString read;
    const Qt::CaseSensitivity cs = caseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (scanWord(&read) && read.compare(expected, cs) == 0) {
        if (word)
            *word = read;
        return true;
    }
    _embeded.setScanLocation(start);
    if (word)
        *word = QString();
    return false;
}

bool WordOrQuoteScanner::scanQuote(QString *quote, bool literally)
{
    const QString &text = string();
    const qsizetype size = text.size();
    const uint64_t start = _embeded.scanLocation();
    qsizetype at = qsizetype(start);
    while (at < size && skippingChars.contains(text.at(at)))
        ++at;
    if (at >= size)
        return false;
    const qsizetype mark = quoteStyles->openQuotationMarks().indexOf(text.at(at));
    if (mark < 0)
        return false;
    const QChar close = quoteStyles->closeQuotationMarks().at(mark);
    const char16_t escape = quoteStyles->escapeChar();
    const bool doubled = quoteStyles->writesQuotationMarkAsTwo();
    const qsizetype quoteStart = at;

    QString value;
    qsizetype i = at + 1;
    qsizetype closedAt = -1;
    while (i < size) {
        const qsizetype closeAt = text.indexOf(close, i);
        const qsizetype escapeAt = escape ? text.indexOf(QChar(escape), i) : -1;
        // Whichever comes first decides. An escape before the closing mark makes the next
        // character plain text, even if that is the mark itself; where both are the same
        // character, the closing branch handles it.
        if (escapeAt >= 0 && (closeAt < 0 || escapeAt < closeAt)) {
            // An escape as the last character has nothing to protect, and no closing mark can
            // follow.
            if (escapeAt == size - 1)
                return false;
            value += QStringView(text).mid(i, escapeAt - i);
            value += text.at(escapeAt + 1);
            i = escapeAt + 2;
            continue;
        }
        if (closeAt < 0)
            return false;
        // With doubling, 'it''s' finds a mark at 3 and another at 4, adds "it'" and goes on from
        // 5; the mark at 6 is the last character, so it closes and the value is "it's".
        if (doubled && closeAt < size - 1 && text.at(closeAt + 1) == close) {
            value += QStringView(text).mid(i, closeAt + 1 - i);
            i = closeAt + 2;
            continue;
        }
        value += QStringView(text).mid(i, closeAt - i);
        closedAt = closeAt;
        break;
    }
    if (closedAt < 0)
        return false;
    if (quote)
        *quote = literally ? text.mid(quoteStart, closedAt + 1 - quoteStart) : value;
    // The location is first written here, so the failing returns above have nothing to restore.
    _embeded.setScanLocation(uint64_t(closedAt + 1));
    return true;
}

bool WordOrQuoteScanner::scanWordOrQuote(QString &result, bool literally, bool *isQuote)
{
    QString read;
    bool quoted = false;
    // A failed word leaves the location alone, so the quote is tried from the same place. On
    // failure of both, result and isQuote stay untouched.
    if (!scanWord(&read)) {
        if (!scanQuote(&read, literally))
            return false;
        quoted = true;
    }
    result = read;
    if (isQuote)
        *isQuote = quoted;
    return true;
}
