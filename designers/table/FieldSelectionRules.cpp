/*
 * Turns a definition's field list into the rows of the field-selection sheet and turns edited rows
 * back into text and structured entries. The mode and server type in the context decide between a
 * check list, a chosen list and a foreign key mapping, and the small predicates at the top hold
 * that choice for the functions below. InitialFieldSelectionRows builds the rows, reorderIndex and
 * the append and remove functions edit them, and then convertToNamesFromSelections gives the text
 * while applyFieldSelection updates the definition object. The rows are parallel lists, so an edit
 * has to touch each list in use at the same position. PostgreSQL's index and exclude cases are
 * mostly handed to the Pg functions.
 */
#include "designers/table/FieldSelectionRules.h"

#include "Common/ServerType.h"
#include "designers/table/FieldSelectionPgOptions.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TableKeyRules.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "platform/Localized.h"

#include <QVariantMap>
#include <algorithm>
#include <cstring>

namespace {

// The modes whose rows are the chosen fields only, picked in combo boxes.
bool chosenList(const FieldSelectionContext &c)
{
    switch (c.mode) {
    case kSelectIndexFields:
        // The MySQL family ticks its index fields in a check list instead, where withKeys adds a
        // key length to each row.
        return !IsMySQLFamily(c.serverType);
    case kSelectUniqueFields:
        // On other servers a unique is a check list, filled from the cell's text rather than from
        // the definition's entries.
        return c.serverType == kServerTypeSQLite || c.serverType == kServerTypeSQLServer;
    case kSelectExcludeFields:
        return c.serverType == kServerTypePostgreSQL;
    default:
        return false;
    }
}

// Only Oracle pairs local with referenced fields row by row; a foreign key on another server gets
// a plain check list.
bool mapping(const FieldSelectionContext &c)
{
    return c.mode == kSelectForeignKeyFields && c.serverType == kServerTypeOracle;
}

// Looks at mode and server only, not at the index type, so rows can carry orders even where the
// layout has no Orders column. PostgreSQL is left out because its orders are handled by the Pg
// functions.
bool withOrders(const FieldSelectionContext &c)
{
    return chosenList(c) && (c.serverType == kServerTypeOracle || c.serverType == kServerTypeSQLServer ||
                             c.serverType == kServerTypeSQLite);
}

bool withCollates(const FieldSelectionContext &c)
{
    return chosenList(c) && c.serverType == kServerTypeSQLite;
}

bool withKeys(const FieldSelectionContext &c)
{
    return c.mode == kSelectIndexFields && IsMySQLFamily(c.serverType);
}

// An entry that is no map, or lacks the key, gives an empty string, so callers need no check of
// their own.
QString entryText(const QVariant &entry, const char *key)
{
    return entry.toMap().value(QLatin1String(key)).toString();
}

QStringList splitItems(const QString &text)
{
    QStringList items;
    // Splitting an empty string would give one empty item, not none, and a field with an empty
    // name would then be looked up.
    if (text.isEmpty())
        return items;
    for (const QString &item : text.split(QLatin1Char(',')))
        items << item.trimmed();
    return items;
}

// MySQL names as the dictionary stores them: enclosing back-quotes dropped, doubled ones halved.
QString unquotedBackQuoted(QString name)
{
    // The size test keeps a lone back-quote from counting as both the opening and the closing one.
    if (name.size() > 1 && name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        out += name[i];
        // Skips the second of a doubled pair: `a``b` loses its outer quotes, then a``b becomes
        // a`b.
        if (name[i] == QLatin1Char('`'))
            ++i;
    }
    return out;
}

// Completes a check list after its checked rows are in. A name that already has a row is skipped,
// so a checked field does not come back unchecked and a name repeated in source appears once.
void appendUnchecked(FieldSelectionRows &rows, const QStringList &source, const FieldSelectionContext &c)
{
    for (const QString &name : source) {
        if (rows.fieldnames.contains(name))
            continue;
        rows.fieldnames << name;
        rows.selectedfields << false;
        // keys must grow with fieldnames, because moving and removing rows skip a list whose
        // length differs from the row count.
        if (withKeys(c))
            rows.keys << 0;
    }
}

// Fills only the lists that the context uses and leaves the others empty. selectedfields is not
// filled either: in a chosen list the presence of a row is the selection.
void appendChosen(FieldSelectionRows &rows, const FieldSelectionContext &c, const QString &name,
                  const QString &collate, const QString &order)
{
    rows.fieldnames << name;
    if (withOrders(c))
        rows.orders << order;
    if (withCollates(c))
        rows.collates << collate;
}

// Entries are not compared with the table's field names, so one that names no current field still
// gets its row, unlike in the check lists.
FieldSelectionRows chosenRowsOf(const QVariantList &entries, const FieldSelectionContext &c)
{
    FieldSelectionRows rows;
    for (const QVariant &entry : entries)
        appendChosen(rows, c, IndexColumnName(entryText(entry, "column")), entryText(entry, "collate"),
                     entryText(entry, "order"));
    return rows;
}

// The inverse of chosenRowsOf. Reading the lists with value(i) gives an empty order or collation
// where a list is shorter than the names.
QVariantList entriesOf(const FieldSelectionRows &rows, bool collates)
{
    QVariantList entries;
    for (qsizetype i = 0; i < rows.fieldnames.size(); ++i) {
        // Marked as a field, so that the statements quote it as a name.
        QVariantMap entry{{QStringLiteral("column"), rows.fieldnames[i]},
                          {QStringLiteral("order"), rows.orders.value(i)},
                          {QStringLiteral("field"), true}};
        if (collates)
            entry.insert(QStringLiteral("collate"), rows.collates.value(i));
        entries << entry;
    }
    return entries;
}

QStringList checkedNames(const FieldSelectionRows &rows)
{
    QStringList names;
    for (qsizetype i = 0; i < rows.fieldnames.size(); ++i)
        if (rows.selectedfields.value(i))
            names << rows.fieldnames[i];
    return names;
}

// A list whose length differs from the row count is not in use for this context. Moving inside it
// would go out of range, so it is left alone. The count must be that of fieldnames.
template <typename T> void moveEntry(QList<T> &list, int from, int to, qsizetype count)
{
    if (list.size() == count)
        list.move(from, to);
}

} // namespace

FieldSelectionLayout FieldSelectionLayoutFor(const FieldSelectionContext &c)
{
    const auto chosen = [](QStringList columns) {
        return FieldSelectionLayout{FieldSelectionLayoutKind::ChosenList, std::move(columns), true};
    };
    const auto checks = [](QStringList columns) {
        return FieldSelectionLayout{FieldSelectionLayoutKind::CheckList, std::move(columns), true};
    };
    // A unique counts as index-like only where it is a chosen list. On PostgreSQL, MySQL and
    // Oracle it falls through to the plain check list at the end.
    const bool indexLike = c.mode == kSelectIndexFields || (c.mode == kSelectUniqueFields && chosenList(c));
    if (indexLike) {
        switch (c.serverType) {
        case kServerTypeOracle:
            // For the other index types the rows may still hold orders;
            // convertToNamesFromSelections checks the layout for the Orders column and so keeps
            // them out of the text.
            return c.indexType == 1 || c.indexType == 2 ? chosen({"Dummy", "Fields", "Orders"})
                                                        : chosen({"Dummy", "Fields"});
        case kServerTypeSQLServer:
            return chosen({"Dummy", "Fields", "Orders"});
        case kServerTypeSQLite:
            // The bound is exclusive: 2999999 has no Collates column, 3000000 has one.
            return c.serverVersion < 3000000 ? chosen({"Dummy", "Fields", "Orders"})
                                             : chosen({"Dummy", "Fields", "Collates", "Orders"});
        case kServerTypeMySQL:
        case kServerTypeMariaDB:
            return checks({"Option", "Fields", "Keys"});
        case kServerTypePostgreSQL:
            return PgFieldSelectionLayout(c);
        default:
            return chosen({"Dummy", "Fields"});
        }
    }
    if (c.mode == kSelectExcludeFields && c.serverType == kServerTypePostgreSQL)
        return PgFieldSelectionLayout(c);
    // The pairs are fixed by the referenced fields, so there is nothing to select and the last
    // value hides the select buttons.
    if (mapping(c))
        return {FieldSelectionLayoutKind::ForeignKeyMapping, {"LocalFields", "ReferenceFields"}, false};
    return checks({"Option", "Fields"});
}

bool FieldSelectionAddsRows(const FieldSelectionContext &context)
{
    return chosenList(context);
}

FieldSelectionColumn FieldSelectionColumnFor(const QString &identifier, const FieldSelectionContext &c)
{
    static const FieldSelectionColumn columns[] = {
        {"Dummy", "", 10},
        {"Option", "", 25},
        {"Fields", "field", 205},
        {"LocalFields", "localfieldname", 150},
        {"ReferenceFields", "referencefieldname", 150},
        {"Orders", "order", 55},
        {"Keys", "keyLength", 75},
        {"Collates", "collate", 55},
    };
    // PostgreSQL's own columns take precedence; an identifier that they do not know falls back to
    // the shared table.
    if (c.serverType == kServerTypePostgreSQL)
        if (const std::optional<FieldSelectionColumn> column = PgFieldSelectionColumn(identifier))
            return *column;
    // Each column is copied out of the static table, so narrowing the width below changes only the
    // returned value and not later calls.
    for (FieldSelectionColumn column : columns) {
        if (identifier != QLatin1String(column.identifier))
            continue;
        // Fields gives up half of its 205 where other columns usually stand beside it: in chosen
        // lists and next to the key lengths.
        if (std::strcmp(column.identifier, "Fields") == 0 && chosenList(c))
            column.width = 100;
        else if (std::strcmp(column.identifier, "Fields") == 0 && withKeys(c))
            column.width = 100;
        return column;
    }
    // An unknown identifier yields empty strings rather than null pointers, and no width.
    return {"", "", 0};
}

QStringList FieldSelectionSourceNames(const TAdmTable &table)
{
    QStringList names;
    // Leaving out deleted fields here also drops them from check lists, since those keep only
    // names found in source.
    for (const TAdmFieldDefPtr &field : table.GetFieldDefs())
        if (field->getChangeStatus() != kDefinitionDeleted)
            names << field->name();
    return names;
}

FieldSelectionRows convertToSelectionsFromNames(const QString &text, const QStringList &source,
                                                const FieldSelectionContext &c,
                                                const QStringList &referenceFields)
{
    FieldSelectionRows rows;
    const QStringList items = splitItems(text);
    if (mapping(c)) {
        // The referenced fields set the number of rows. With three of them and the text "A,B" the
        // rows are A, B and empty; items beyond the third would be dropped.
        for (qsizetype i = 0; i < referenceFields.size(); ++i) {
            rows.fieldnames << items.value(i);
            rows.selectedfields << false;
        }
        return rows;
    }
    // Text order is kept because it is the order of the fields in the definition. With "C,A" and
    // the source A, B, C the rows are C and A checked, then B unchecked. A name missing from
    // source is dropped.
    for (const QString &item : items) {
        if (!source.contains(item))
            continue;
        rows.fieldnames << item;
        rows.selectedfields << true;
        if (withKeys(c))
            rows.keys << 0;
    }
    appendUnchecked(rows, source, c);
    return rows;
}

QString convertToNamesFromSelections(const FieldSelectionRows &rows, const FieldSelectionContext &c,
                                     const FieldNameQuoting &quoting)
{
    // The layout, not the mode alone, decides how rows become items: checked rows only, chosen
    // rows with their options, or each mapping row in place.
    const FieldSelectionLayout layout = FieldSelectionLayoutFor(c);
    if (c.serverType == kServerTypePostgreSQL && layout.kind == FieldSelectionLayoutKind::ChosenList)
        return PgFieldListText(rows);
    QStringList items;
    for (qsizetype i = 0; i < rows.fieldnames.size(); ++i) {
        const QString &name = rows.fieldnames[i];
        if (layout.kind == FieldSelectionLayoutKind::CheckList) {
            if (!rows.selectedfields.value(i))
                continue;
            if (!withKeys(c)) {
                items << name;
                continue;
            }
            // Without an isPlainWord function each name counts as plain, so the default quoting
            // writes names as they are. A name that needs quotes also stays bare when no quote
            // function is given.
            const bool bare = !quoting.isPlainWord || quoting.isPlainWord(name);
            QString item = bare || !quoting.quote ? name : quoting.quote(name);
            // Zero means that no key length was set. A plain name NAME with key 10 gives
            // "NAME(10)", with key 0 just "NAME".
            if (const int key = rows.keys.value(i); key != 0)
                item += QStringLiteral("(%1)").arg(key);
            items << item;
            continue;
        }
        QString item = name;
        if (layout.kind == FieldSelectionLayoutKind::ChosenList) {
            if (withCollates(c) && !rows.collates.value(i).isEmpty())
                item += QStringLiteral(" COLLATE %1").arg(rows.collates[i]);
            const QString order = rows.orders.value(i);
            // Just these two exact texts are written; an empty order adds nothing. A SQLite row
            // can thus read "NAME COLLATE NOCASE DESC", with the collation before the order.
            if (layout.has("Orders") && (order == QLatin1String("ASC") || order == QLatin1String("DESC")))
                item += QLatin1Char(' ') + order;
        }
        // In the mapping layout an empty name is kept as an empty item. The rows A, empty, C give
        // "A,,C", which reads back into the same positions.
        items << item;
    }
    return items.join(QLatin1Char(','));
}

FieldSelectionRows InitialFieldSelectionRows(const FieldSelectionContext &c, const TAdmObject *definition,
                                             const QString &cellText, const QStringList &source,
                                             const QStringList &referenceFields)
{
    switch (c.mode) {
    case kSelectIndexFields: {
        // A definition of another class, or a null one, makes the cast fail, and the sheet then
        // starts with no rows.
        const auto *index = dynamic_cast<const TAdmIndex *>(definition);
        if (!index)
            return {};
        if (c.serverType == kServerTypePostgreSQL)
            return PgInitialIndexRows(c, *index);
        if (!withKeys(c))
            return chosenRowsOf(index->columns, c);
        FieldSelectionRows rows;
        for (const QVariant &entry : index->columns) {
            const QString name = unquotedBackQuoted(entryText(entry, "column"));
            // The stored name must lose its quotes before this test, since source holds the
            // table's field names. A column that the table no longer offers is dropped.
            if (!source.contains(name))
                continue;
            rows.fieldnames << name;
            rows.selectedfields << true;
            // A missing or non-numeric key length becomes 0, which is later written as no length.
            rows.keys << entryText(entry, "keylength").toInt();
        }
        appendUnchecked(rows, source, c);
        return rows;
    }
    case kSelectUniqueFields:
        if (chosenList(c)) {
            const auto *unique = dynamic_cast<const TAdmConstraintDef *>(definition);
            return unique ? chosenRowsOf(unique->fields, c) : FieldSelectionRows();
        }
        // The definition is not read here: the rows come from the cell's text, so they match what
        // the grid shows.
        return convertToSelectionsFromNames(cellText, source, c, referenceFields);
    case kSelectForeignKeyFields:
        return convertToSelectionsFromNames(cellText, source, c, referenceFields);
    case kSelectTriggerUpdateOf: {
        const auto *trigger = dynamic_cast<const TAdmTrigger_oracle *>(definition);
        // The same trigger class carries the list for these three servers; on others the sheet has
        // no rows.
        const bool lists = c.serverType == kServerTypeOracle || c.serverType == kServerTypePostgreSQL ||
                           c.serverType == kServerTypeSQLite;
        if (!trigger || !lists)
            return {};
        FieldSelectionRows rows;
        for (const QString &name : trigger->updateOfColumnList())
            if (source.contains(name)) {
                rows.fieldnames << name;
                rows.selectedfields << true;
            }
        appendUnchecked(rows, source, c);
        return rows;
    }
    default:
        return {};
    }
}

void applyFieldSelection(const FieldSelectionRows &rows, const FieldSelectionContext &c,
                         TAdmObject *definition)
{
    switch (c.mode) {
    case kSelectIndexFields:
        // A MySQL or MariaDB index matches neither branch, so its columns are not changed here and
        // its selection is carried by the text alone. A failed cast also leaves the definition as
        // it was.
        if (auto *index = dynamic_cast<TAdmIndex *>(definition);
            index && c.serverType == kServerTypePostgreSQL)
            PgApplyIndexRows(rows, c, *index);
        else if (auto *index = dynamic_cast<TAdmIndex *>(definition);
                 index && (c.serverType == kServerTypeOracle || c.serverType == kServerTypeSQLServer ||
                           c.serverType == kServerTypeSQLite))
            index->columns = entriesOf(rows, c.serverType == kServerTypeSQLite);
        return;
    case kSelectForeignKeyFields:
        // Empty names are stored too, because the position in the list ties a local field to its
        // referenced one. A foreign key outside the mapping layout is not written here.
        if (auto *key = dynamic_cast<TAdmForeignKeyDef *>(definition); key && mapping(c))
            key->fieldNames = rows.fieldnames;
        return;
    case kSelectUniqueFields:
        if (auto *unique = dynamic_cast<TAdmConstraintDef *>(definition)) {
            if (chosenList(c)) {
                unique->fields = entriesOf(rows, c.serverType == kServerTypeSQLite);
                return;
            }
            // The model reads a unique's fields as column entries, so the names go in as such.
            QVariantList entries;
            for (const QString &name : checkedNames(rows))
                entries << QVariantMap{{QStringLiteral("column"), name}};
            unique->fields = entries;
        }
        return;
    case kSelectTriggerUpdateOf:
        if (auto *trigger = dynamic_cast<TAdmTrigger_oracle *>(definition))
            trigger->setUpdateOfColumnList(checkedNames(rows));
        return;
    default:
        return;
    }
}

bool reorderIndex(FieldSelectionRows &rows, int from, int to, const FieldSelectionContext &c)
{
    // Both bounds are checked before anything moves, since QList's move needs valid positions. to
    // is the row's final position: moving 0 to 2 in A, B, C gives B, C, A.
    const qsizetype count = rows.fieldnames.size();
    if (from < 0 || to < 0 || from >= count || to >= count)
        return false;
    rows.fieldnames.move(from, to);
    // The referenced fields are not part of the rows, so moving a local name alone is what changes
    // the pairing.
    if (mapping(c))
        return true;
    // These must follow the same move as the names, or a row would show the order, key length or
    // check mark of another field.
    moveEntry(rows.selectedfields, from, to, count);
    moveEntry(rows.keys, from, to, count);
    moveEntry(rows.orders, from, to, count);
    moveEntry(rows.collates, from, to, count);
    for (QStringList *list : {&rows.nulls, &rows.opClassSchemas, &rows.opClasses, &rows.operators})
        moveEntry(*list, from, to, count);
    moveEntry(rows.opClassList, from, to, count);
    moveEntry(rows.initialRefreshOpClass, from, to, count);
    return true;
}

void AppendEmptyFieldSelectionRow(FieldSelectionRows &rows, const FieldSelectionContext &c)
{
    if (c.serverType == kServerTypePostgreSQL) {
        PgAppendEmptyRow(rows, c);
        return;
    }
    // selectedfields and keys do not grow here, so this suits the chosen lists, the modes for
    // which FieldSelectionAddsRows is true.
    appendChosen(rows, c, QString(), QString(), QString());
}

bool RemoveFieldSelectionRow(FieldSelectionRows &rows, int row)
{
    // Taken before the first removal: the lists below are compared with the old length to tell
    // whether they are in use. Reading the size afterwards would make them look unused and leave
    // them one entry too long.
    const qsizetype count = rows.fieldnames.size();
    if (row < 0 || row >= count)
        return false;
    rows.fieldnames.removeAt(row);
    for (QList<bool> *list : {&rows.selectedfields})
        if (list->size() == count)
            list->removeAt(row);
    if (rows.keys.size() == count)
        rows.keys.removeAt(row);
    for (QStringList *list :
         {&rows.orders, &rows.collates, &rows.nulls, &rows.opClassSchemas, &rows.opClasses, &rows.operators})
        if (list->size() == count)
            list->removeAt(row);
    if (rows.opClassList.size() == count)
        rows.opClassList.removeAt(row);
    if (rows.initialRefreshOpClass.size() == count) {
        rows.initialRefreshOpClass.removeAt(row);
        // The remaining pop-ups are refilled before they next show.
        std::fill(rows.initialRefreshOpClass.begin(), rows.initialRefreshOpClass.end(), true);
    }
    return true;
}

// Position 0 stands for no order and also catches any other text, including lower case.
// FieldOrderAtIndex maps it back to an empty string.
int FieldOrderIndex(const QString &order)
{
    return order == QLatin1String("ASC") ? 1 : order == QLatin1String("DESC") ? 2 : 0;
}

QString FieldOrderAtIndex(int index)
{
    return index == 1 ? QStringLiteral("ASC") : index == 2 ? QStringLiteral("DESC") : QString();
}

QByteArray FieldSelectionDragData(quint64 row)
{
    return QByteArray(reinterpret_cast<const char *>(&row), sizeof row);
}

std::optional<quint64> FieldSelectionDraggedRow(const QByteArray &data)
{
    // Data of another length cannot be a row index, and this test keeps the copy below from
    // reading past its end.
    if (data.size() != sizeof(quint64))
        return std::nullopt;
    quint64 row = 0;
    // Copied byte by byte because the array's data need not be aligned for a 64-bit read.
    std::memcpy(&row, data.constData(), sizeof row);
    return row;
}

QString FieldSelectionTitle(const QString &tableToRefer)
{
    if (tableToRefer.isEmpty())
        return Localized(QStringLiteral("selectFields"));
    return LocalizedWithArguments(QStringLiteral("selectFieldsOfTable"), {tableToRefer});
}
