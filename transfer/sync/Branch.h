#pragma once

// One range of primary-key values of a table: record synchronisation's entity at the table level. The
// lower bound is where the range starts (empty for the first range), the upper bound where it ends.

#include <QVariant>

class Branch
{
public:
    QVariantList primaryKeyLowerBound() const { return m_lower; }
    void setPrimaryKeyLowerBound(const QVariantList &bound) { m_lower = bound; }
    QVariantList primaryKeyUpperBound() const { return m_upper; }
    void setPrimaryKeyUpperBound(const QVariantList &bound) { m_upper = bound; }
    // The value of one key column; an invalid value outside the bound.
    QVariant getPrimaryKeyLowerBoundAtIndex(qsizetype index) const { return m_lower.value(index); }
    QVariant getPrimaryKeyUpperBoundAtIndex(qsizetype index) const { return m_upper.value(index); }
    // The URL of the table the range belongs to.
    QVariant url() const { return m_url; }
    void setUrl(const QVariant &url) { m_url = url; }

private:
    QVariantList m_lower;
    QVariantList m_upper;
    QVariant m_url;
};
