#pragma once

// An index of a table, as far as the table's lookups and CREATE writers read it.

#include "model/TAdmObject.h"

#include <QVariantList>

class TAdmIndex : public TAdmNamedObject
{
public:
    static constexpr int32_t PrimaryKeyType = 255;

    static std::shared_ptr<TAdmIndex> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    // A working copy bound to the same context.
    std::shared_ptr<TAdmIndex> copy() const;

    // The indexed columns as text: quoted names with their collation and order, joined by ", ".
    QString getListFromColumns() const;

    // The name as loaded; null for an index added in a designer.
    QString oldname;
    // The constraint behind the index; empty for a plain index.
    QString constraintSymbol = QStringLiteral("");
    int32_t type = 0;
    // Entries with "column", "collate" and "order".
    QVariantList columns;
};

using TAdmIndexPtr = std::shared_ptr<TAdmIndex>;
