#include "model/TAdmIndex.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"

std::shared_ptr<TAdmIndex> TAdmIndex::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmIndex_oracle>(context);
}

bool TAdmIndex::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    oldname = QString();
    constraintSymbol = QStringLiteral("");
    type = 1;
    status = -1;
    columns.clear();
    return true;
}

void TAdmIndex::copyIndexFieldsTo(TAdmIndex &target) const
{
    target.setName(name());
    target.oldname = oldname;
    target.constraintSymbol = constraintSymbol;
    target.type = type;
    target.status = status;
    // Entries are values: an edit of the copy's never reaches this index.
    target.columns = columns;
    target.m_holder = m_holder;
    target.m_connection = m_connection;
}

std::shared_ptr<TAdmIndex> TAdmIndex::copy() const
{
    auto index = NewModelObject<TAdmIndex>(getSQLContext());
    copyIndexFieldsTo(*index);
    return index;
}

QString TAdmIndex::getListFromColumns() const
{
    return ColumnEntriesText(columns, getSQLContext().get());
}

QString TAdmIndex::typeString() const
{
    switch (type) {
    case 1:
        return QStringLiteral("itNormal");
    case 2:
        return QStringLiteral("itUnique");
    case 5:
        return QStringLiteral("itBitmap");
    case 6:
        return QStringLiteral("itDomain");
    case 7:
        return QStringLiteral("itCluster");
    case 8:
        return QStringLiteral("itIOTTop");
    case 9:
        return QStringLiteral("itIOTNested");
    case 10:
        return QStringLiteral("itSecondary");
    case 11:
        return QStringLiteral("itAnsi");
    case 12:
        return QStringLiteral("itLob");
    case PrimaryKeyType:
        return QStringLiteral("itPrimaryKey");
    default:
        return QStringLiteral("itUnknown");
    }
}

QString TAdmIndex::holderName() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->name() : QString();
}

TAdmObject *TAdmIndex::parentNode() const
{
    return holder().get();
}

std::shared_ptr<SQLContext> TAdmIndex::contextForEntity() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection() : nullptr;
}
