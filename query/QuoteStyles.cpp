#include "query/QuoteStyles.h"

std::shared_ptr<const QuoteStyles> QuoteStyles::defaultQuoteStyles()
{
    static const std::shared_ptr<const QuoteStyles> shared = [] {
        auto styles = std::make_shared<QuoteStyles>();
        styles->finalize();
        return std::shared_ptr<const QuoteStyles>(styles);
    }();
    return shared;
}

void QuoteStyles::setQuotationMarks(const QString &marks)
{
    m_sOpenQMs = marks;
    m_sCloseQMs = marks;
}

void QuoteStyles::setOpenQuotationMarks(const QString &opening, const QString &closing)
{
    if (closing.size() < opening.size())
        return;
    m_sOpenQMs = opening;
    m_sCloseQMs = closing;
}

std::shared_ptr<const QuoteStyles> QuoteStyles::copy() const
{
    if (isFinalized) {
        if (std::shared_ptr<const QuoteStyles> self = weak_from_this().lock())
            return self;
    }
    auto frozen = std::make_shared<QuoteStyles>(*this);
    frozen->finalize();
    return frozen;
}

std::shared_ptr<QuoteStyles> QuoteStyles::mutableCopy() const
{
    auto copy = std::make_shared<QuoteStyles>(*this);
    copy->isFinalized = false;
    return copy;
}
