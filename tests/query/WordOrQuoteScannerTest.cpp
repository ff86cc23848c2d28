#include "query/WordOrQuoteScanner.h"

#include <gtest/gtest.h>

namespace {

struct QuoteCase
{
    const char *what;
    QString text;
    bool doubled;
    char16_t escape;
    bool literally;
    bool ok;
    QString quote;     // read, when ok
    uint64_t location; // afterwards
};

TEST(WordOrQuoteScanner, ReadsQuotes)
{
    const QuoteCase cases[] = {
        {"doubled on, not literally", "'a''b' x", true, 0, false, true, "a'b", 6},
        {"doubled on, literally", "'a''b' x", true, 0, true, true, "'a''b'", 6},
        {"doubled off", "'a''b' x", false, 0, false, true, "a", 3},
        {"escaped mark", "'a\\'b'", false, u'\\', false, true, "a'b", 6},
        {"escaped mark, literally", "'a\\'b'", false, u'\\', true, true, "'a\\'b'", 6},
        {"escape after the closing mark", "'ab'\\", false, u'\\', false, true, "ab", 4},
        {"no closing mark", "  'abc", false, 0, false, false, "", 0},
        {"escape last", " 'ab\\", false, u'\\', false, false, "", 0},
        {"double quote closes only a double quote", "\"a'b\"", false, 0, false, true, "a'b", 5},
        {"blank before the mark", "   'x'", false, 0, false, true, "x", 6},
        {"letter before the mark", "a'x'", false, 0, false, false, "", 0},
        {"end of text", "   ", false, 0, false, false, "", 0},
    };
    for (const QuoteCase &c : cases) {
        WordOrQuoteScanner scanner(c.text);
        QuoteStyles styles;
        styles.setWritesQuotationMarkAsTwo(c.doubled);
        styles.setEscapeChar(c.escape);
        scanner.setQuoteStyle(styles);
        QString quote = QStringLiteral("untouched");
        EXPECT_EQ(scanner.scanQuote(&quote, c.literally), c.ok) << c.what;
        EXPECT_EQ(quote, c.ok ? c.quote : QStringLiteral("untouched")) << c.what;
        EXPECT_EQ(scanner.scanLocation(), c.location) << c.what;
    }
}

TEST(WordOrQuoteScanner, BracketsAsQuotesCloseWithTheirPartner)
{
    QuoteStyles styles;
    styles.setOpenQuotationMarks(QStringLiteral("(["), QStringLiteral(")]"));
    WordOrQuoteScanner scanner(QStringLiteral("(a]b) [c)d]"));
    scanner.setQuoteStyle(styles);
    QString quote;
    ASSERT_TRUE(scanner.scanQuote(&quote, false));
    EXPECT_EQ(quote, QStringLiteral("a]b"));
    ASSERT_TRUE(scanner.scanQuote(&quote, true));
    EXPECT_EQ(quote, QStringLiteral("[c)d]"));
}

TEST(QuoteStyles, FewerClosingMarksKeepTheOldOnes)
{
    QuoteStyles styles;
    styles.setOpenQuotationMarks(QStringLiteral("(["), QStringLiteral(")"));
    EXPECT_EQ(styles.openQuotationMarks(), QStringLiteral("'\""));
    EXPECT_EQ(styles.closeQuotationMarks(), QStringLiteral("'\""));
    // The scanner then reads with a valid style and never looks past the closing marks.
    WordOrQuoteScanner scanner(QStringLiteral("[x"));
    scanner.setQuoteStyle(styles);
    EXPECT_FALSE(scanner.scanQuote(nullptr, false));
}

TEST(QuoteStyles, CopiesShareFrozenObjectsOnly)
{
    const std::shared_ptr<const QuoteStyles> shared = WordOrQuoteScanner::defaultQuoteStyles();
    EXPECT_TRUE(shared->finalized());
    EXPECT_EQ(shared->copy(), shared);
    EXPECT_EQ(QuoteStyles::defaultQuoteStyles(), shared);
    const std::shared_ptr<QuoteStyles> mutableOne = shared->mutableCopy();
    EXPECT_NE(mutableOne.get(), shared.get());
    EXPECT_FALSE(mutableOne->finalized());
    EXPECT_EQ(mutableOne->openQuotationMarks(), shared->openQuotationMarks());
    const std::shared_ptr<const QuoteStyles> frozen = mutableOne->copy();
    EXPECT_NE(frozen.get(), mutableOne.get());
    EXPECT_TRUE(frozen->finalized());

    // A later change to the caller's style does not reach the scanner.
    QuoteStyles styles;
    styles.setQuotationMarks(QStringLiteral("`"));
    WordOrQuoteScanner scanner(QStringLiteral("`a`"));
    scanner.setQuoteStyle(styles);
    styles.setQuotationMarks(QStringLiteral("'"));
    QString quote;
    EXPECT_TRUE(scanner.scanQuote(&quote, false));
    EXPECT_EQ(quote, QStringLiteral("a"));
}

TEST(WordOrQuoteScanner, ReadsWords)
{
    WordOrQuoteScanner scanner(QStringLiteral("  ab_cd, next"));
    QString word;
    ASSERT_TRUE(scanner.scanWord(&word));
    EXPECT_EQ(word, QStringLiteral("ab_cd"));
    EXPECT_FALSE(scanner.scanWord(&word)); // on the comma
    EXPECT_EQ(scanner.scanLocation(), 7u);
    EXPECT_TRUE(scanner.scanString(QStringLiteral(","), nullptr));

    QString expected = QStringLiteral("untouched");
    EXPECT_FALSE(scanner.scanWord(QStringLiteral("other"), &expected));
    EXPECT_TRUE(expected.isNull());
    EXPECT_EQ(scanner.scanLocation(), 8u);
    EXPECT_TRUE(scanner.scanWord(QStringLiteral("NEXT"), &expected)); // not case-sensitive
    EXPECT_EQ(expected, QStringLiteral("next"));
    EXPECT_TRUE(scanner.isAtEnd());

    WordOrQuoteScanner sensitive(QStringLiteral("next"));
    sensitive.setCaseSensitive(true);
    EXPECT_FALSE(sensitive.scanWord(QStringLiteral("NEXT"), nullptr));
}

TEST(WordOrQuoteScanner, NewSetsTakeEffectAtTheNextWord)
{
    WordOrQuoteScanner scanner(QStringLiteral("a-b c_d"));
    QString word;
    scanner.setPunctuations(CharacterSet());
    ASSERT_TRUE(scanner.scanWord(&word));
    EXPECT_EQ(word, QStringLiteral("a-b"));
    scanner.setPunctuations(CharacterSet::fromCharacters(QStringLiteral("_")));
    ASSERT_TRUE(scanner.scanWord(&word));
    EXPECT_EQ(word, QStringLiteral("c"));

    WordOrQuoteScanner skipping(QStringLiteral("xxab cd"));
    skipping.setCharactersToBeSkipped(CharacterSet::fromCharacters(QStringLiteral("x")));
    ASSERT_TRUE(skipping.scanWord(&word));
    EXPECT_EQ(word, QStringLiteral("ab cd")); // a blank is no longer skipped or ending
    EXPECT_FALSE(skipping.isAtASkippingCharacter());
}

TEST(WordOrQuoteScanner, WordOrQuote)
{
    WordOrQuoteScanner scanner(QStringLiteral("name'it''s' ,"));
    QuoteStyles styles;
    styles.setWritesQuotationMarkAsTwo(true);
    scanner.setQuoteStyle(styles);
    QString item;
    bool isQuote = true;
    ASSERT_TRUE(scanner.scanWordOrQuote(item, false, &isQuote));
    EXPECT_EQ(item, QStringLiteral("name"));
    EXPECT_FALSE(isQuote);
    ASSERT_TRUE(scanner.scanWordOrQuote(item, false, &isQuote)); // a quote right after a word
    EXPECT_EQ(item, QStringLiteral("it's"));
    EXPECT_TRUE(isQuote);
    EXPECT_TRUE(scanner.isAtASkippingCharacter());
    isQuote = true;
    item = QStringLiteral("untouched");
    EXPECT_FALSE(scanner.scanWordOrQuote(item, false, &isQuote));
    EXPECT_EQ(item, QStringLiteral("untouched"));
    EXPECT_TRUE(isQuote);
}

} // namespace
