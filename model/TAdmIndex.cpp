#include "model/TAdmIndex.h"

#include "model/TAdmConstraintDef.h"

std::shared_ptr<TAdmIndex> TAdmIndex::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmIndex>(context);
}

bool TAdmIndex::init()
{
    if (!TAdmNamedObject::init())
        return false;
    oldname = QString();
    constraintSymbol = QStringLiteral("");
    type = 0;
    columns.clear();
    return true;
}

std::shared_ptr<TAdmIndex> TAdmIndex::copy() const
{
    auto index = GetInstanceByContext(getSQLContext());
    index->setName(name());
    index->oldname = oldname;
    index->constraintSymbol = constraintSymbol;
    index->type = type;
    index->columns = columns;
    return index;
}

QString TAdmIndex::getListFromColumns() const
{
    return ColumnEntriesText(columns, getSQLContext().get());
}
