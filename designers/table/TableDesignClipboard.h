#pragma once

// The rows the table designer copies and pastes: a tab-separated text that other programs read, and
// a private, versioned serialisation of every setting of each item that only the designer reads.
// Both readers take whatever another program put on the clipboard and never trust it.

#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The clipboard types of the pages' private data.
inline constexpr char kTableDesignFieldCopyType[] = "TableDesignFieldCopyType";
inline constexpr char kTableDesignIndexCopyType[] = "TableDesignIndexCopyType";
inline constexpr char kTableDesignForeignKeyCopyType[] = "TableDesignForeignkeyCopyType";
inline constexpr char kTableDesignTriggerCopyType[] = "TableDesignTriggerCopyType";
inline constexpr char kTableDesignUniqueCopyType[] = "TableDesignOracleUniqueCopyType";
inline constexpr char kTableDesignCheckCopyType[] = "TableDesignOracleCheckCopyType";

// A pasted text cut into lines and each line into values: one line feed (or else one carriage
// return) at the end is dropped, lines split at line feeds and values at tabs.
QList<QStringList> SplitPastedRows(QString text);
// Rows of values joined back: values by tabs, rows by line feeds, none after the last.
QString JoinCopiedRows(const QList<QStringList> &rows);

// A field as the values of one text row: key position, name, type, length, scale, allow-null,
// default (as the statement writes it), default-is-NULL, comment, then the values the type adds (precisions,
// size unit, or the schema and name of a user-defined type).
QStringList FieldRowValues(const TAdmFieldDef &field);
// The field a text row describes, bound to the context; none when the row lacks values its type
// needs. Its key position is the row's; its default is SQL only when it is one quoted text or
// one number, else a value to quote.
TAdmFieldDefPtr FieldFromRowValues(const QStringList &values, const std::shared_ptr<SQLContext> &context);
// The text is one whole quoted string (its quotes doubled inside) or one decimal number.
bool IsOneSqlLiteral(const QString &text);
// The text of the named columns of a field, in the order given ("PrimaryKey", "Name", "Type",
// "Length", "Scale", "Not Null" as the allow-null flag); a column without text gives an empty value.
QStringList FieldColumnValues(const TAdmFieldDef &field, const QStringList &columns);

// A trigger as a text row: name, statement-level, AFTER, insert, update and delete flags, UPDATE OF
// columns (", " between them), enabled flag, REFERENCING OLD and NEW names, WHEN condition, owner,
// body; and the trigger a row describes, none when it lacks a value. Its named columns: "Name",
// "Compound", "ForWhat", "BeforeOrAfter" (the before flag itself), "Insert", "Update", "Delete",
// "UpdateOf", "Enabled".
QStringList TriggerRowValues(const TAdmTrigger_oracle &trigger);
std::shared_ptr<TAdmTrigger_oracle> TriggerFromRowValues(const QStringList &values,
                                                         const std::shared_ptr<SQLContext> &context);
QStringList TriggerColumnValues(const TAdmTrigger_oracle &trigger, const QStringList &columns);

// A unique or check constraint as a text row: name, columns (", " between them) or condition,
// enable flag; and the constraint a row describes (type 117 or 99), none when it lacks a value.
QStringList ConstraintRowValues(const TAdmConstraintDef &constraint, bool unique);
TAdmConstraintDefPtr ConstraintFromRowValues(const QStringList &values, bool unique);
// The named columns of a constraint: "Name", "FieldsOrExpr", "Enable".
QStringList ConstraintColumnValues(const TAdmConstraintDef &constraint, bool unique,
                                   const QStringList &columns);

// An index as a text row: name, key columns as text, type number, degree, owner; and the index a
// row describes, none when it lacks a value (its kind may still be one the page does not edit).
// Its named columns: "Name", "Fields", "IndexType" (the type number).
QStringList IndexRowValues(const TAdmIndex_oracle &index);
std::shared_ptr<TAdmIndex_oracle> IndexFromRowValues(const QStringList &values,
                                                     const std::shared_ptr<SQLContext> &context);
QStringList IndexColumnValues(const TAdmIndex_oracle &index, const QStringList &columns);

// A foreign key as a text row: name, referenced schema, table and constraint, referenced and local
// columns (", " between them), delete rule tag (0, 1 CASCADE, 2 SET NULL), enable flag; and the key
// a row describes, the referenced table split under the context's quoting, none when it lacks a
// value. Its named columns: "Name", "ReferDatabase", "ReferTable", "ReferenceConstraint",
// "ReferenceFieldNames", "LocalFieldNames", "DeleteTriggerAction", "Enable".
QStringList ForeignKeyRowValues(const TAdmForeignKeyDef &key);
TAdmForeignKeyDefPtr ForeignKeyFromRowValues(const QStringList &values,
                                             const std::shared_ptr<SQLContext> &context);
QStringList ForeignKeyColumnValues(const TAdmForeignKeyDef &key, const QStringList &columns);

// The private data of a page: the items' archives under the item class's name.
QByteArray ArchiveDefinitionItems(const QString &itemClass, const QList<QVariantMap> &items);
// The archives of the class read back; none when the data is not this format or version, or holds
// no item. Values other than texts, booleans and numbers that fit an int are dropped, and items
// of another class skipped.
std::optional<QList<QVariantMap>> UnarchiveDefinitionItems(const QByteArray &data, const QString &itemClass);
