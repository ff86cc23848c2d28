// CREATE TABLE statements of a table known only by its model object: built on a detached table
// object, from the given columns and indexes or from those loaded for it.
#include "access/SQLConnectionBase.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/ModelConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmTable_oracle.h"

namespace {
// Full model objects and stubs carry their name in unrelated classes, so both are tried; any other
// object gives an empty name.
QString objectName(const DEMObject *object)
{
    if (auto named = dynamic_cast<const TAdmNamedObject *>(object))
        return named->name();
    if (auto stub = dynamic_cast<const DEMStubObject *>(object))
        return stub->name();
    return QString();
}

QString parentName(const DEMObject *object)
{
    // The cast also turns a missing parent into null, so a top-level object simply has an empty
    // parent name.
    auto named = dynamic_cast<const TAdmNamedObject *>(object->parentNode());
    return named ? named->name() : QString();
}

template <class T> QList<std::shared_ptr<T>> objectsOf(const QList<TAdmNamedObjectPtr> &list)
{
    QList<std::shared_ptr<T>> objects;
    for (const TAdmNamedObjectPtr &object : list) {
        // Null entries and objects of another class are dropped without notice.
        if (auto typed = std::dynamic_pointer_cast<T>(object))
            objects.append(typed);
    }
    return objects;
}

// Loads the members of one kind through a storage proxy, as the entity-model layer does.
template <class T, class Loader>
bool loadMembers(const DEMObject *object, int code, Loader loader, QList<std::shared_ptr<T>> *out)
{
    // The proxy is given the address of this list, so the list is declared first and outlives it.
    QList<TAdmNamedObjectPtr> storage;
    DEMObjectStorageProxy proxy(
        &storage,
        [](const std::shared_ptr<SQLContext> &context) -> TAdmNamedObjectPtr {
            return T::GetInstanceByContext(context);
        },
        true, object->sharedConnection());
    QSet<QString> names;
    // The object is const here but the loader takes a plain pointer, hence the const_cast. The
    // list behind out is replaced even when the load fails.
    const bool loaded =
        loader(dynamic_cast<TAdmObject *>(const_cast<DEMObject *>(object)), code, &proxy, &names);
    *out = objectsOf<T>(storage);
    return loaded;
}
} // namespace

// Returns false with both outputs untouched when an argument is missing, no table object can be
// made, or a list is given and the table is not a TAdmTable_oracle. Past those checks the
// statements are written even if a load failed, so a false answer can come with incomplete text.
bool D_GetTableCreateDefinition(const DEMObject *object, QString *statements,
                                const QList<TAdmFieldDefPtr> *columns, const QList<TAdmIndexPtr> *indexes,
                                const QString &schemaName, QString *foreignKeys)
{
    if (!object || !statements)
        return false;
    const std::shared_ptr<SQLConnectionBase> connection = object->sharedConnection();
    const std::shared_ptr<TAdmTable> table = TAdmTable::GetInstanceByContext(connection);
    if (!table)
        return false;
    table->setupTmpTable(objectName(object), parentName(object), connection);
    table->setNewTable(true);

    bool succeeded = true;
    // Run after each load. The connection is asked first, so the check happens even after an
    // earlier failure, and a failure once noted is never cleared by a later success.
    const auto loaded = [&] { succeeded = ConnectionSucceeded(connection.get()) && succeeded; };
    DefinitionRead read = DefinitionRead::whole();
    // Given lists go into the table's own lists, which only the Oracle table class keeps.
    auto lists = std::dynamic_pointer_cast<TAdmTable_oracle>(table);
    // Answers false only when a list is given but cannot be stored. A failed load still answers
    // true and is kept in read and succeeded, so the remaining loads go on. A given list that is
    // empty counts as given: nothing is loaded in its place.
    const auto giveOrLoad = [&](const auto *given, auto add, auto load) {
        if (!given) {
            read &= load();
            loaded();
            return true;
        }
        if (!lists)
            return false;
        for (const auto &item : *given)
            add(item);
        return true;
    };
    if (!giveOrLoad(
            columns, [&](const TAdmFieldDefPtr &column) { lists->addField(column); },
            [&] { return table->GetFieldsInfo(); }) ||
        !giveOrLoad(
            indexes, [&](const TAdmIndexPtr &index) { lists->addIndex(index); },
            [&] { return table->GetIndexesInfoWithUpdatePrimaryKeyInfo(true); }))
        return false;
    // A reader's own answer, and the connection's error for a reader that gives none.
    read &= table->GetForeignKeysInfo();
    loaded();
    table->GetChecksInfo();
    loaded();
    table->GetRulesInfo();
    loaded();
    read &= table->GetTriggersInfo();
    loaded();
    succeeded = succeeded && read.isWhole();

    // Comes after all loads and before either build, so the statements and the foreign keys are
    // both made from the relocated table.
    if (!schemaName.isEmpty())
        table->relocateSchema(schemaName);

    // The builder's follow-up statements (comments, keys, indexes) belong to the script too.
    QStringList list, followUp;
    if (!foreignKeys) {
        table->PrepareAlterSQL(&list, &followUp, nullptr);
    } else {
        // This build and the one for the keys below pass opposite flags, false and true here, true
        // and false there, which divides the output between the two results. It must run before
        // the table stops being new and its keys are changed.
        table->PrepareAlterSQL(&list, &followUp, false, true, nullptr);
        // Against itself the table differs only in its foreign keys, all of them marked new and
        // without a loaded name, so that none is found as loaded.
        table->setNewTable(false);
        for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs()) {
            key->setMarkStatusAsNew();
            key->oldname = QString();
        }
        QStringList keys, keysFollowUp;
        table->PrepareAlterSQL(&keys, &keysFollowUp, true, false, table.get());
        keys += keysFollowUp;
        if (!keys.isEmpty())
            keys.last() += QStringLiteral("\n\n");
        *foreignKeys = keys.join(QStringLiteral("\n"));
    }
    *statements = (list + followUp).join(QStringLiteral(";\n"));
    return succeeded;
}

// Writes the statement directly from column and index texts instead of building a table object, so
// given lists work for any table class. The statement is set even when a load failed; only the
// answer tells.
bool D_GetTableCreateDefinition_Hide(const DEMObject *object, QString *statement,
                                     const QList<TAdmFieldDefPtr> *columns,
                                     const QList<TAdmIndexPtr> *indexes, const QString &schemaName)
{
    if (!object || !statement)
        return false;
    bool succeeded = true;
    QList<TAdmFieldDefPtr> columnList;
    QList<TAdmIndexPtr> indexList;
    if (columns)
        columnList = *columns;
    else
        succeeded = loadMembers<TAdmFieldDef>(object, 24, DEM_GetFields, &columnList);
    if (indexes)
        indexList = *indexes;
    else if (succeeded)
        succeeded = loadMembers<TAdmIndex>(object, 25, DEM_GetIndexes, &indexList);

    QString text = QStringLiteral("(");
    for (const TAdmFieldDefPtr &column : columnList)
        text += QStringLiteral("%1,\n").arg(
            column->getSaveChangeSQL(ChangeStatusFullDefinition, nullptr, nullptr));
    for (const TAdmIndexPtr &index : indexList) {
        // Only a primary key without a constraint name gets a line here; named keys and all other
        // indexes are left out.
        if (index->constraintSymbol.isEmpty() && index->type == TAdmIndex::PrimaryKeyType)
            text += QStringLiteral("primary key (%1),\n").arg(index->getListFromColumns());
    }
    // Removes the last ",\n". Columns "A NUMBER" and "B DATE" give "(A NUMBER,\nB DATE)"; the size
    // test protects the opening bracket when nothing was added.
    if (text.size() > 1)
        text.chop(2);
    text += QLatin1Char(')');

    const SQLContext *context = object->sharedConnection().get();
    // Both values go into one arg call below, which fills the places in a single pass, so a "%1"
    // inside a name or a default value is not taken for a place.
    const QString table = FormatIdent(objectName(object), context);
    *statement =
        schemaName.isEmpty()
            ? QStringLiteral("create table %1 %2").arg(table, text)
            : QStringLiteral("create table %1.%2 %3").arg(FormatIdent(schemaName, context), table, text);
    return succeeded;
}
