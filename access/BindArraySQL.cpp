#include "access/BindArraySQL.h"

BindArraySQL::BindArraySQL(const QString &query, const QList<int> &types, const QList<bool> &nchars)
    : query(query), types(types), nchars(nchars)
{
}

BindArraySQL::BindArraySQL(const char *cquery, uint32_t length, const QList<int> &types,
                           const QList<bool> &nchars)
    : usecquery(true), cquery(cquery), cquerylen(length), types(types), nchars(nchars)
{
}
