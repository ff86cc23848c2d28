// The schema's index list, and the design details of every index of an Oracle schema read into new
// index objects that take the place of that list.

#include "access/SQLConnectionBase.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"

// Loads the design of all the schema's indexes into new objects. The rows are gathered first and
// the list is replaced only after the design query has succeeded, so a failure before that leaves
// the old list in place.
QString TAdmSchema_oracle::GetIndexDetails(bool skipPrimaryKeyIndex, bool showError)
{
    using OracleDictionary::fetchRows;
    using OracleDictionary::rowText;
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return QStringLiteral("");
    QVariantList rows;
    if (!fetchRows(connection.get(), TAdmIndex_oracle::GetDesignInfoQueryForObject(this, skipPrimaryKeyIndex),
                   showError, &rows))
        return QStringLiteral("");
    const std::shared_ptr<TAdmSchema> self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    // New objects on every call: a row joins the index made for its INDEX_NAME in this load.
    QList<TAdmNamedObjectPtr> made;
    bool anyJoin = false;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // The search covers only the objects of this load, never the schema's present list. Two
        // rows for IX_A thus fill one object, while an IX_A from an earlier load is left alone.
        auto index =
            std::dynamic_pointer_cast<TAdmIndex_oracle>(FindNamedObject(rowText(row, "INDEX_NAME"), made));
        if (!index) {
            index = std::dynamic_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(connection));
            if (!index)
                continue;
            made.append(index);
        }
        index->setHolder(self);
        index->setConnection(connection);
        index->setDesignInfo(row);
        anyJoin = anyJoin || index->isJoin();
    }
    // The new list goes in before the join rows are read, because those find their index through
    // FindIndex and not through made. A failed join read therefore returns with the new list
    // already in place.
    setKindList(IndexKind, made);
    // Release 9 keeps bitmap join indexes apart from the flag the design row carries.
    if (anyJoin || (connection->version >= 90000 && connection->version <= 99999)) {
        QVariantList joins;
        if (!fetchRows(connection.get(), TAdmIndex_oracle::GetJoinInfoQueryForObject(this), showError,
                       &joins))
            return QStringLiteral("");
        for (const QVariant &entry : joins) {
            const QVariantMap row = entry.toMap();
            if (auto index =
                    std::dynamic_pointer_cast<TAdmIndex_oracle>(FindIndex(rowText(row, "INDEX_NAME")))) {
                // A join row is itself the proof, whatever the design row's flag said. Version
                // 90201 always gets here by its range, 100200 only when a design row reported a
                // join.
                index->setIsJoin(true);
                index->addJoinInfo(row);
            }
        }
    }
    // Runs last, when each index has received all its design and join rows.
    for (const TAdmNamedObjectPtr &object : made)
        if (auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(object))
            index->afterSetDesignInfo();
    return QStringLiteral("");
}

// Refreshes the index list with basic information. Unlike GetIndexDetails it reuses an object that
// already has the row's name, so pointers to it held elsewhere still refer to the listed index.
void TAdmSchema_oracle::GetIndexes(bool showError)
{
    const QString statement = TAdmIndex_oracle::GetBasicInfoQueryForObject(this);
    // Without a statement there is nothing to ask the server, and the list becomes empty.
    if (statement.isEmpty()) {
        setKindList(IndexKind, {});
        return;
    }
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this, [&statement](int32_t, const QString &) { return statement; }, showError,
            [this] { setKindList(IndexKind, {}); }, &start))
        return;
    const std::shared_ptr<TAdmSchema> self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : start.rows) {
        const QVariantMap row = entry.toMap();
        const QString key = OracleDictionary::rowText(row, "INDEX_NAME");
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(FindIndex(key));
        if (!index)
            index = std::dynamic_pointer_cast<TAdmIndex_oracle>(
                TAdmIndex::GetInstanceByContext(start.connection));
        if (!index)
            continue;
        index->setHolder(self);
        index->setConnection(start.connection);
        index->setBasicInfo(row);
        list.append(index);
    }
    // Set only at the end, since FindIndex above has to see the previous list; indexes the server
    // no longer returns drop out here.
    setKindList(IndexKind, list);
}
