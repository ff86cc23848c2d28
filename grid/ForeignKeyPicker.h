#pragma once

// What the foreign-key value picker needs besides its window: key settings (the referencing columns
// of the target grid, the referenced columns as dotted paths, the columns to show and search), their
// title, and the listing statement of the referenced rows, filtered by a typed text, ordered by the
// clicked column and limited to a number of rows. Pure functions.

#include "model/format/NonFlattenPath.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class FormatContext;
class TAdmForeignKeyDef;

// Both lists present, "foreign_fields" not empty, and as many entries in each.
bool IsValidKeySettings(const QVariantMap &settings);
// The same columns on both sides, whatever their order.
bool CompareKeySettings(const QVariantMap &a, const QVariantMap &b);
QVariantMap GetKeySettingsFromKeyDef(const TAdmForeignKeyDef &key);
QStringList nativeFieldNamesOfKeySettings(const QVariantMap &settings);

// Completes the field paths in place with the table path's last two components (schema, table).
// False, logging, when a field path has more components than that allows; such a path stays as is.
bool ConcatTableToFields(const NonFlattenPath &table, QList<NonFlattenPath> &fields);

// The key settings as the picker keeps them.
struct PickerKey
{
    QStringList nativeFieldNames;
    QList<NonFlattenPath> allReferedTables; // distinct, first seen first
    QList<NonFlattenPath> lookupFields;     // the referenced columns
    QList<NonFlattenPath> readableFields;   // the columns to show and search
};
PickerKey PickerKeyFromSettings(const QVariantMap &settings);
QVariantMap KeySettingsFromPickerKey(const PickerKey &key);
// "(DEPT_ID) - HR.DEPARTMENTS(DEPARTMENT_ID)".
QString PickerTitle(const PickerKey &key);

// The listing statement. The filter text is matched literally in every column to search: % and _
// are escaped with a backslash under ESCAPE '\', quotes doubled. Oracle's row limit applies to the
// ordered rows: the ordered select is a subquery and ROWNUM limits outside it. limit <= 0: no limit.
QString PickerListingQuery(const NonFlattenPath &table, const QList<NonFlattenPath> &searchFields,
                           const QString &filterText, const NonFlattenPath &orderField, bool descending,
                           int limit, const FormatContext *connection);
