#include "access/BindSQL.h"

BindOutputObject::BindOutputObject(uint64_t length) : m_ptr(length, 0), m_ptrlen(length) {}

BindSQL::BindSQL(const QString &query, const QVariantList &values, const QList<int> &types,
                 const QList<bool> &nchars)
    : query(query), values(values), types(types), nchars(nchars)
{
}

BindSQL::BindSQL(const char *cquery, uint32_t length, const QVariantList &values, const QList<int> &types,
                 const QList<bool> &nchars)
    : values(values), types(types), nchars(nchars), usecquery(true), cquery(cquery), cquerylen(length)
{
}
