#pragma once

#include <QString>
#include <memory>

// How quotes are written: the opening marks, the closing mark of each (same index), an optional escape
// character, and whether two closing marks in a row inside a quote stand for one. A frozen object is
// shared instead of copied; only the owner of an unfrozen one changes it.
class QuoteStyles : public std::enable_shared_from_this<QuoteStyles>
{
public:
    // "'\"" as opening and closing marks, no escape character, doubled marks off, not frozen.
    QuoteStyles() = default;

    // The shared default, made on first use and frozen.
    static std::shared_ptr<const QuoteStyles> defaultQuoteStyles();

    void setQuotationMarks(const QString &marks);
    // Closing marks fewer than the opening ones make no valid style: the old marks are kept.
    void setOpenQuotationMarks(const QString &opening, const QString &closing);
    void setEscapeChar(char16_t escape) { m_cEscapeChar = escape; }
    void setWritesQuotationMarkAsTwo(bool doubled) { m_fWritesQMAsTwo = doubled; }

    const QString &openQuotationMarks() const { return m_sOpenQMs; }
    const QString &closeQuotationMarks() const { return m_sCloseQMs; }
    char16_t escapeChar() const { return m_cEscapeChar; }
    bool writesQuotationMarkAsTwo() const { return m_fWritesQMAsTwo; }

    void finalize() { isFinalized = true; }
    bool finalized() const { return isFinalized; }
    // A frozen object itself (when it is owned by a shared pointer), otherwise a new frozen copy.
    std::shared_ptr<const QuoteStyles> copy() const;
    // A new, unfrozen copy.
    std::shared_ptr<QuoteStyles> mutableCopy() const;

private:
    bool isFinalized = false;
    bool m_fWritesQMAsTwo = false;
    char16_t m_cEscapeChar = 0;
    QString m_sOpenQMs = QStringLiteral("'\"");
    QString m_sCloseQMs = QStringLiteral("'\"");
};
