// The import worker this program installs: the definitions of the checked tables and views, read
// through the model on the wizard's copy, into an in-memory design.

#include "model/DefinitionRead.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/NonFlattenPath.h"
#include "platform/Localized.h"
#include "tools/DMImportWorker.h"

namespace {

// The checked tables and views among the loaded descendants, in tree order.
void CollectCheckedObjects(const ObjectTreeNode &node, QList<const ObjectTreeNode *> &found)
{
    // Only children already loaded are walked, so the wizard loads rows before it starts the job.
    for (const ObjectTreeNodePtr &child : node.getChildNodes()) {
        const char kind = child->getType();
        // Groups are ruled out by class, so a group that answers 'T' or 'V' is still descended
        // into, not taken for an object.
        if ((kind == 'T' || kind == 'V') && !dynamic_cast<const IdentifierTreeNode *>(child.get())) {
            if (child->getSelectedState() == ObjectTreeNode::Selected)
                found << child.get();
            // What lies below a table or view is not looked at.
            continue;
        }
        // The state of a schema or group is not asked here; each object's own state decides.
        CollectCheckedObjects(*child, found);
    }
}

// A template because tables and views keep their fields in lists of different types. Null entries
// are dropped, the order is kept.
template <class Field> QList<DMImportedColumn> ColumnsOf(const QList<Field> &fields)
{
    QList<DMImportedColumn> columns;
    for (const auto &field : fields)
        if (field)
            columns.append({field->name(), field->typeWithLengthAndModifiers()});
    return columns;
}

QStringList ColumnNamesOf(const QList<QVariantMap> &entries)
{
    // An entry without a "column" value gives an empty name in its place, so the names stay in
    // step with the entries.
    QStringList names;
    for (const QVariantMap &entry : entries)
        names << entry.value(QStringLiteral("column")).toString();
    return names;
}

QStringList ColumnNamesOf(const QVariantList &entries)
{
    // The same for entries held as QVariant; one that is no map also gives an empty name.
    QStringList names;
    for (const QVariant &entry : entries)
        names << entry.toMap().value(QStringLiteral("column")).toString();
    return names;
}

// The table's definition into read, with how its reads ended.
DefinitionRead ReadTable(TAdmTable &table, DMImportedTable &read)
{
    // All three reads run even if an earlier one failed, and their outcomes are combined. The
    // definitions are picked up only after them.
    DefinitionRead outcome = table.GetFieldsInfo();
    outcome &= table.GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
    outcome &= table.GetForeignKeysInfo();
    // Schema and name are set whatever the outcome, because Keep names an unread table by them.
    read.schema = table.holderName();
    read.name = table.name();
    read.columns = ColumnsOf(table.GetFieldDefs());
    // Without a primary key the list stays empty, which ImportedSummary counts as no key.
    if (const TAdmPrimaryKeyDefPtr key = table.primaryKeyDef())
        read.primaryKey = ColumnNamesOf(key->columnList);
    for (const TAdmIndexPtr &index : table.GetIndexDefs())
        if (index)
            read.indexes.append({index->name(), ColumnNamesOf(index->columns)});
    // Only the last component of the referred table's path is kept, so the result does not carry
    // its schema.
    for (const TAdmForeignKeyDefPtr &key : table.GetForeignKeyDefs())
        if (key)
            read.foreignKeys.append(
                {key->name(), key->fieldNames, key->referTable.lastPathComponent(), key->referenceFields});
    return outcome;
}

DefinitionRead ReadView(TAdmView &view, DMImportedView &read)
{
    const DefinitionRead outcome = view.GetViewInfo();
    const std::shared_ptr<TAdmSchema> holder = view.holder();
    // A view whose holder is gone gets an empty schema name.
    read.schema = holder ? holder->name() : QString();
    read.name = view.name();
    // The columns are read after the outcome was taken. A view that ends up without any is named
    // by ImportedSummary among the partly read ones.
    read.columns = ColumnsOf(view.loadFieldsInfo());
    read.text = view.text();
    return outcome;
}

// Keeps a whole read in the list, names a failed one among the unread.
template <class Read>
void Keep(const Read &read, const DefinitionRead &outcome, QList<Read> &list, QStringList &unread)
{
    // An unread object is noted as "schema.name (error)". The three values go into one arg() call,
    // so a "%1" inside a name is not replaced in turn.
    if (outcome.isWhole())
        list << read;
    else
        unread << QStringLiteral("%1.%2 (%3)").arg(read.schema, read.name, outcome.error());
}

} // namespace

void ReadDefinitionsIntoModel(DMImportJob &job)
{
    // Runs on the worker's thread and reaches the wizard only through the job.
    job.setIsPhysicalModel(true);
    job.setProgressIndicatorValue(0);
    QList<const ObjectTreeNode *> checked;
    for (const ObjectTreeNodePtr &top : job.topNodes()) {
        // An unselected top node is skipped with all below it; a mixed one is walked for its
        // checked objects.
        if (top->getSelectedState() != ObjectTreeNode::Unselected)
            CollectCheckedObjects(*top, checked);
    }
    // Results are gathered in a design of their own and handed over at the end, so a cancelled run
    // leaves a given design as it was.
    auto design = std::make_shared<DMImportedModel>();
    qsizetype done = 0;
    int shown = 0;
    for (const ObjectTreeNode *node : checked) {
        // Asked before each object, so a stop takes effect between two objects.
        if (job.shouldStop()) {
            job.importCancelled();
            return;
        }
        // An object that is neither a table nor a view reads nothing but still counts as progress.
        const TAdmObjectPtr &object = node->getRepresentingObject();
        if (auto *table = dynamic_cast<TAdmTable *>(object.get())) {
            DMImportedTable read;
            const DefinitionRead outcome = ReadTable(*table, read);
            Keep(read, outcome, design->tables, design->unread);
        } else if (auto *view = dynamic_cast<TAdmView *>(object.get())) {
            DMImportedView read;
            const DefinitionRead outcome = ReadView(*view, read);
            Keep(read, outcome, design->views, design->unread);
        }
        ++done;
        // The share is worked out from the total each time and only the difference is sent, so
        // rounding does not add up. With a maximum of 100 and three objects, 33, 66 and 100 are
        // reached by steps of 33, 33 and 34. An empty list never gets to the division.
        const int reached = int(kDMImportProgressMaximum * done / checked.size());
        job.setProgressIndicatorValueWithIncrement(reached - shown);
        shown = reached;
    }
    // A statement broken off by the stop reads as no rows: the stop is checked once more.
    if (job.shouldStop()) {
        job.importCancelled();
        return;
    }
    // A given design gets the results appended to what it holds.
    if (auto given = std::dynamic_pointer_cast<DMImportedModel>(job.modelDesign())) {
        given->tables << design->tables;
        given->views << design->views;
        given->unread << design->unread;
    } else if (!job.modelDesign()) {
        // Has to come before importFinished, whose handler in the wizard shows the design it holds
        // by then.
        job.setModelDesign(design);
    }
    job.importFinished();
}

QString ImportedSummary(const DMImportedModel &model)
{
    qsizetype columns = 0, keys = 0, indexes = 0, foreignKeys = 0, viewColumns = 0;
    QStringList partly;
    for (const DMImportedTable &table : model.tables) {
        columns += table.columns.size();
        // A key counts once however many columns it has: a key over two columns adds 1.
        keys += table.primaryKey.isEmpty() ? 0 : 1;
        indexes += table.indexes.size();
        foreignKeys += table.foreignKeys.size();
        // A table that was kept but has no columns is named as partly read; for a view an empty
        // text is enough too.
        if (table.columns.isEmpty())
            partly << table.name;
    }
    for (const DMImportedView &view : model.views) {
        viewColumns += view.columns.size();
        if (view.columns.isEmpty() || view.text.isEmpty())
            partly << view.name;
    }
    const auto n = [](qsizetype value) { return QString::number(value); };
    // The order is that of the texts' arguments: tables, columns, primary keys, indexes, foreign
    // keys, views, view columns. Both count texts take the same list, so a change here touches
    // both.
    const QStringList counts{n(model.tables.size()), n(columns),    n(keys), n(indexes), n(foreignKeys),
                             n(model.views.size()),  n(viewColumns)};
    // "Read fully" only when nothing failed: the unread objects come first.
    QString text = model.unread.isEmpty()
                       ? LocalizedWithArguments(QStringLiteral("dmimportedcounts"), counts)
                       : LocalizedWithArguments(QStringLiteral("dmimportednotread"),
                                                {model.unread.join(QStringLiteral("; "))}) +
                             QLatin1Char(' ') +
                             LocalizedWithArguments(QStringLiteral("dmimportedread"), counts);
    // Added after either text, since objects kept with gaps can occur with or without unread ones.
    if (!partly.isEmpty())
        text += QLatin1Char(' ') + LocalizedWithArguments(QStringLiteral("dmimportedpartly"),
                                                          {partly.join(QStringLiteral(", "))});
    return text;
}
