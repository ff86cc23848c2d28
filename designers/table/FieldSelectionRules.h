#pragma once

// The field-selection sheet's rules that need no widget: its layout by definition kind, server
// type, index type and version; its rows read from a definition or from the cell's field list
// text; the text and the structured result it writes back; and the moves of its rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class TAdmObject;
class TAdmTable;

// The kind of definition whose fields are chosen.
enum FieldSelectionMode : int {
    kSelectIndexFields = 0,
    kSelectForeignKeyFields = 1,
    kSelectUniqueFields = 2,
    kSelectExcludeFields = 3,
    kSelectTriggerUpdateOf = 4,
};

struct FieldSelectionContext
{
    int mode = kSelectIndexFields;
    int serverType = 3;
    int indexType = 1; // the index's type number, mode 0 only
    int serverVersion = 0;
    QString accessMethod = {}; // the index's access method, PostgreSQL mode 0 only
    bool viewBased = false;    // the sheet that makes a control per row
};

enum class FieldSelectionLayoutKind { CheckList, ChosenList, ForeignKeyMapping };

// The sheet's layout: its kind, its columns by identifier in order, and whether the select all and
// deselect all buttons show.
struct FieldSelectionLayout
{
    FieldSelectionLayoutKind kind = FieldSelectionLayoutKind::CheckList;
    QStringList columns;
    bool selectButtons = true;
    bool has(const char *column) const { return columns.contains(QLatin1String(column)); }
    bool operator==(const FieldSelectionLayout &) const = default;
};
FieldSelectionLayout FieldSelectionLayoutFor(const FieldSelectionContext &context);

// Whether add and remove act: the chosen-list modes.
bool FieldSelectionAddsRows(const FieldSelectionContext &context);

// One column of the sheet: its header key, its width and what its cell is.
struct FieldSelectionColumn
{
    const char *identifier;
    const char *headerKey; // empty: no header
    int width;
};
FieldSelectionColumn FieldSelectionColumnFor(const QString &identifier, const FieldSelectionContext &context);

// The sheet's rows: one field name a row (empty: not chosen yet) and the per-row lists the layout
// uses, each as long as the names.
struct FieldSelectionRows
{
    QStringList fieldnames;
    QList<bool> selectedfields;
    QList<int> keys;
    QStringList orders;
    QStringList collates;
    // PostgreSQL: nulls order, operator class (schema and name), the classes each row's pop-up offers
    // and whether it must be refilled before it next shows, and the exclusion operator.
    QStringList nulls;
    QStringList opClassSchemas;
    QStringList opClasses;
    QList<QStringList> opClassList;
    QList<bool> initialRefreshOpClass;
    QStringList operators;
    bool operator==(const FieldSelectionRows &) const = default;
};

// The names a sheet offers from a table of the designer: its fields in order, less the deleted.
QStringList FieldSelectionSourceNames(const TAdmTable &table);

// A field list text read into rows. Mapping layout: one row per referenced field, the item at its
// position (or empty). Otherwise the items that are source names become checked rows in text order,
// then every other source name unchecked.
FieldSelectionRows convertToSelectionsFromNames(const QString &text, const QStringList &source,
                                                const FieldSelectionContext &context,
                                                const QStringList &referenceFields);

// How the text names a field on MySQL and MariaDB: the quoted form, and whether a name counts as
// one plain word (kept bare).
struct FieldNameQuoting
{
    std::function<QString(const QString &)> quote;
    std::function<bool(const QString &)> isPlainWord;
};

// The field list text of the rows: items joined by "," without spaces.
QString convertToNamesFromSelections(const FieldSelectionRows &rows, const FieldSelectionContext &context,
                                     const FieldNameQuoting &quoting = {});

// The rows a sheet opens with for the definition object: index columns with their orders (and
// collations, key lengths), a foreign key's or unique's cell text, a trigger's UPDATE OF list.
FieldSelectionRows InitialFieldSelectionRows(const FieldSelectionContext &context,
                                             const TAdmObject *definition, const QString &cellText,
                                             const QStringList &source, const QStringList &referenceFields);

// Writes the structured result into the definition object (the text goes through the grid).
void applyFieldSelection(const FieldSelectionRows &rows, const FieldSelectionContext &context,
                         TAdmObject *definition);

// Moves row from to row to with its per-row entries (in the mapping layout only the local field
// moves); NO, with nothing changed, when either is outside the rows.
bool reorderIndex(FieldSelectionRows &rows, int from, int to, const FieldSelectionContext &context);

// A row appended by the add button: no field, empty options.
void AppendEmptyFieldSelectionRow(FieldSelectionRows &rows, const FieldSelectionContext &context);
// The row removed with its per-row entries; NO for a row outside the rows.
bool RemoveFieldSelectionRow(FieldSelectionRows &rows, int row);

// The order pop-up's index of an order text, and back.
int FieldOrderIndex(const QString &order);
QString FieldOrderAtIndex(int index);

// The sheet's title: "Select Fields of EMP", or "Select Fields" while the table has no name.
QString FieldSelectionTitle(const QString &tableToRefer);

// "PboardType for column reordering": one dragged row's index as 8 bytes in the host's order.
QByteArray FieldSelectionDragData(quint64 row);
std::optional<quint64> FieldSelectionDraggedRow(const QByteArray &data);
