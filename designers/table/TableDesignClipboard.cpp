/*
 * Turns table design items (fields, triggers, constraints, indexes and foreign keys) into text
 * rows and JSON bytes, and builds them again from either form. In a text row a value is known only
 * by its position, so a writer such as FieldRowValues and its reader FieldFromRowValues must keep
 * the same order. JoinCopiedRows makes one text of the rows, and SplitPastedRows cuts it back into
 * the lists the readers take. The column functions give the values of chosen grid columns instead.
 * ArchiveDefinitionItems and UnarchiveDefinitionItems carry whole property maps in a tagged
 * envelope. The functions share no mutable state.
 */
#include "designers/table/TableDesignClipboard.h"

#include "access/SQLContext.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableKeyRules.h"
#include "model/format/FormatIdent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The values a type adds after the nine every field row has, by Oracle type number.
enum class FieldExtra { FractionalSeconds, SizeUnit, YearPrecision, DayPrecision, TypeSchema, TypeName };
// One type number with its extra values, in the order they stand in the text row.
struct FieldExtrasRow
{
    int32_t typeNumber;
    QList<FieldExtra> extras;
};
// The order inside a list is the layout of the row: type number 10 gives 9 + 2 = 11 values, with
// the day precision at index 9 and the fractional seconds at index 10. Reordering a list changes
// how rows that were already copied are read.
const FieldExtrasRow kFieldExtras[] = {
    {20, {FieldExtra::FractionalSeconds}},
    {21, {FieldExtra::FractionalSeconds}},
    {4, {FieldExtra::SizeUnit}},
    {23, {FieldExtra::SizeUnit}},
    {11, {FieldExtra::YearPrecision}},
    {10, {FieldExtra::DayPrecision, FieldExtra::FractionalSeconds}},
    {24, {FieldExtra::TypeSchema, FieldExtra::TypeName}},
};
// Equals the number of values FieldRowValues lists before the extras. FieldFromRowValues uses it
// both as the minimum size and as the index of the first extra, so a new common value has to
// change both places and this number.
constexpr int kFieldCommonValues = 9;

// Looks the type number up in kFieldExtras. Writer and reader both come through here, which is
// what keeps their row lengths equal for the same type.
QList<FieldExtra> fieldExtrasOf(const TAdmFieldDef &field)
{
    const int32_t number = field.GetOracleFieldNumber();
    for (const FieldExtrasRow &row : kFieldExtras)
        if (row.typeNumber == number)
            return row.extras;
    // A type that is not in the table has a row of just the nine common values.
    return {};
}

// The writing half of a pair with setFieldExtra: a new FieldExtra needs a case in both, and the
// text made here must be readable there.
QString fieldExtraText(const TAdmFieldDef &field, FieldExtra extra)
{
    switch (extra) {
    case FieldExtra::FractionalSeconds:
        return QString::number(field.fractionalSecondPrecision());
    case FieldExtra::SizeUnit:
        return field.sizeUnit();
    case FieldExtra::YearPrecision:
        return QString::number(field.yearPrecision());
    case FieldExtra::DayPrecision:
        return QString::number(field.dayPrecision());
    case FieldExtra::TypeSchema:
        return field.typeSchema();
    case FieldExtra::TypeName:
        return field.userDefinedType();
    }
    return QString();
}

// Reads back what fieldExtraText wrote. Precisions go through toInt, so text that is not a number
// becomes 0.
void setFieldExtra(TAdmFieldDef &field, FieldExtra extra, const QString &text)
{
    switch (extra) {
    case FieldExtra::FractionalSeconds:
        field.setFractionalSecondPrecision(text.toInt());
        break;
    case FieldExtra::SizeUnit:
        field.setSizeUnit(text);
        break;
    case FieldExtra::YearPrecision:
        field.setYearPrecision(text.toInt());
        break;
    case FieldExtra::DayPrecision:
        field.setDayPrecision(text.toInt());
        break;
    case FieldExtra::TypeSchema:
        field.setTypeSchema(text);
        break;
    case FieldExtra::TypeName:
        field.setUserDefinedType(text);
        break;
    }
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The private data's envelope: a name no other data carries, and the version of its layout.
const QString kArchiveFormat = QStringLiteral("korvane.tabledesign.items");
constexpr int kArchiveVersion = 1;

// A value as the item coders read it: texts, booleans, numbers that fit an int, and lists and
// maps of those (column entries), a few levels deep; null for anything else.
constexpr int kArchiveDepth = 4;
// The depth counts the containers around a value. An item map enters at 0, and a list or map that
// would sit at depth 4 is dropped, while a plain value at depth 4 is still kept. This bounds the
// recursion whatever the nesting of the data.
QVariant cleanArchiveValue(const QJsonValue &value, int depth = 0)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // JSON has one number type, held as a double, while the result is an int. The range is
        // checked before the conversion, so 3000000000 gives a null value and is not wrapped; a
        // fraction within range is rounded, 2.6 to 3.
        const double number = value.toDouble();
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return QVariant();
        return int(std::lround(number));
    }
    case QJsonValue::Array: {
        if (depth >= kArchiveDepth)
            return QVariant();
        QVariantList list;
        for (const QJsonValue &element : value.toArray()) {
            const QVariant clean = cleanArchiveValue(element, depth + 1);
            // A dropped element leaves no gap, so the elements after it move up: [1, null, 2]
            // becomes a list of two values.
            if (clean.isValid())
                list << clean;
        }
        return list;
    }
    case QJsonValue::Object: {
        if (depth >= kArchiveDepth)
            return QVariant();
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QVariant clean = cleanArchiveValue(it.value(), depth + 1);
            // The key of a dropped value is left out altogether, so a reader finds it missing
            // rather than present with a null value.
            if (clean.isValid())
                map.insert(it.key(), clean);
        }
        return map;
    }
    default:
        return QVariant();
    }
}

} // namespace

// Rows end at a line feed and cells at a tab. For example, "a\tb\nc" gives two rows, the first
// with two cells and the second with one; rows may differ in length, which is why the readers
// check the size themselves.
QList<QStringList> SplitPastedRows(QString text)
{
    // The line end after the last row would otherwise add a row with one empty cell.
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    QList<QStringList> rows;
    // Splitting an empty text would still give one empty piece, so nothing to paste is answered
    // here with no rows.
    if (text.isEmpty())
        return rows;
    for (const QString &line : text.split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}

// Decides whether a pasted default may stand as SQL. The pattern is anchored at both ends and a
// quote inside the text must be doubled, so 'O''Brien', '' and -12.5 match, while SYSDATE, 'a' ||
// 'b' and an empty text do not. Loosening it would let expressions through as SQL.
bool IsOneSqlLiteral(const QString &text)
{
    // Static, so the pattern is compiled once and shared by later calls.
    static const QRegularExpression literal(
        QStringLiteral("\\A(?:'(?:[^']|'')*'|[+-]?[0-9]+(?:\\.[0-9]*)?)\\z"));
    return literal.match(text).hasMatch();
}

// Puts no line feed after the last row; SplitPastedRows accepts the text with or without one.
QString JoinCopiedRows(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

// Positions 0 to 8 are fixed and read by number in FieldFromRowValues; the extras of the type
// follow. An empty default is written as an empty cell without going through the formatter, so the
// reader sees it as no default.
QStringList FieldRowValues(const TAdmFieldDef &field)
{
    QStringList values{QString::number(field.primaryKeyOrder()),
                       field.name(),
                       field.type(),
                       QString::number(field.getLength()),
                       QString::number(field.getDecimals()),
                       flagText(field.isAllowNull()),
                       field.getDefaultValue().isEmpty() ? QString() : field._getFormattedDefaultValue(),
                       flagText(field.isDefaultNull()),
                       field.comment()};
    for (FieldExtra extra : fieldExtrasOf(field))
        values << fieldExtraText(field, extra);
    return values;
}

// Returns null when the row is too short, first for the common values and then for the extras its
// type needs. Values beyond those are ignored. Numbers that cannot be parsed become 0, and a flag
// is on only for exactly "1".
TAdmFieldDefPtr FieldFromRowValues(const QStringList &values, const std::shared_ptr<SQLContext> &context)
{
    if (values.size() < kFieldCommonValues)
        return nullptr;
    TAdmFieldDefPtr field = TAdmFieldDef::GetInstanceByContext(context);
    // A negative key position is raised to 0.
    field->setPrimaryKeyOrder(qMax(0, values[0].toInt()));
    field->setName(values[1]);
    field->setType(values[2]);
    // Asked for only after setType, because the extras are chosen by the type number of the field
    // itself. A row of nine values is enough for a type without extras but is refused for one that
    // has them.
    const QList<FieldExtra> extras = fieldExtrasOf(*field);
    if (values.size() < kFieldCommonValues + extras.size())
        return nullptr;
    field->setLength(values[3].toInt(), false);
    field->setDecimals(static_cast<int16_t>(values[4].toInt()), false);
    field->setAllowNull(values[5] == QLatin1String("1"));
    // A copied default is written as the statement has it, so a whole quoted text or a number is
    // SQL already; anything else is a value to quote, as a typed default is, never SQL to run.
    const QString pastedDefault = values[6];
    field->setDefaultValue(pastedDefault.isEmpty() ? QString() : pastedDefault,
                           IsOneSqlLiteral(pastedDefault));
    field->setDefaultNull(values[7] == QLatin1String("1"));
    // The default-null flag wins over a default text in the same row: the text set just above is
    // cleared again.
    if (field->isDefaultNull())
        field->setDefaultValue(QString(), false);
    field->setComment(values[8]);
    // The first extra is at index 9; the size check above guarantees that all of them are there.
    for (int i = 0; i < extras.size(); ++i)
        setFieldExtra(*field, extras[i], values[kFieldCommonValues + i]);
    return field;
}

// Gives exactly one value per requested column, in the order asked. A name that is not known
// yields an empty text, so the values stay aligned with the columns.
QStringList FieldColumnValues(const TAdmFieldDef &field, const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns) {
        if (column == QLatin1String("PrimaryKey"))
            values << QString::number(field.primaryKeyOrder());
        else if (column == QLatin1String("Name"))
            values << field.name();
        else if (column == QLatin1String("Type"))
            values << field.type();
        else if (column == QLatin1String("Length"))
            values << QString::number(field.getLength());
        else if (column == QLatin1String("Scale"))
            values << QString::number(field.getDecimals());
        else if (column == QLatin1String("Not Null"))
            values << flagText(field.isAllowNull());
        else
            values << QString();
    }
    return values;
}

// Writes 13 values that TriggerFromRowValues reads by index. The third is "1" when the trigger is
// not a before trigger, and the reader negates it back.
QStringList TriggerRowValues(const TAdmTrigger_oracle &trigger)
{
    return {trigger.name(),
            flagText(trigger.forEachStatement()),
            flagText(!trigger.before()),
            flagText(trigger.insertEvent()),
            flagText(trigger.updateEvent()),
            flagText(trigger.deleteEvent()),
            trigger.updateOfColumnList().join(QStringLiteral(", ")),
            flagText(trigger.enabled()),
            trigger.refOld(),
            trigger.refNew(),
            trigger.whenClause(),
            trigger.owner(),
            trigger.statement()};
}

// Returns null for a row of fewer than 13 values, or when the context does not produce an Oracle
// trigger, as the cast then gives null.
std::shared_ptr<TAdmTrigger_oracle> TriggerFromRowValues(const QStringList &values,
                                                         const std::shared_ptr<SQLContext> &context)
{
    if (values.size() < 13)
        return nullptr;
    auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(context));
    if (!trigger)
        return nullptr;
    // Any nonzero number counts as on, while an empty or non-numeric text counts as off.
    const auto set = [&values](int i) { return values[i].toInt() != 0; };
    trigger->setName(values[0]);
    trigger->setForEachStatement(set(1));
    trigger->setBefore(!set(2));
    trigger->setInsertEvent(set(3));
    trigger->setUpdateEvent(set(4));
    trigger->setDeleteEvent(set(5));
    // The names are added to the list the new trigger already has. An empty cell splits into one
    // empty piece, which is skipped, so it adds no column. The separator must stay the same as the
    // one TriggerRowValues joins with.
    QStringList columns = trigger->updateOfColumnList();
    for (const QString &column : values[6].split(QStringLiteral(", ")))
        if (!column.isEmpty())
            columns << column;
    trigger->setUpdateOfColumnList(columns);
    trigger->setEnabled(set(7));
    trigger->setRefOld(values[8]);
    trigger->setRefNew(values[9]);
    trigger->setWhenClause(values[10]);
    trigger->setOwner(values[11]);
    trigger->setStatement(values[12]);
    return trigger;
}

// Matches each column against a table of names and getters, and calls a getter only when its
// column is asked for. The lambdas hold the trigger by reference, which is enough because the
// table does not outlive the call.
QStringList TriggerColumnValues(const TAdmTrigger_oracle &trigger, const QStringList &columns)
{
    const struct
    {
        const char *identifier;
        std::function<QString()> text;
    } named[] = {
        {"Name", [&trigger] { return trigger.name(); }},
        {"Compound", [&trigger] { return flagText(trigger.compound()); }},
        {"ForWhat", [&trigger] { return flagText(trigger.forEachStatement()); }},
        {"BeforeOrAfter", [&trigger] { return flagText(trigger.before()); }},
        {"Insert", [&trigger] { return flagText(trigger.insertEvent()); }},
        {"Update", [&trigger] { return flagText(trigger.updateEvent()); }},
        {"Delete", [&trigger] { return flagText(trigger.deleteEvent()); }},
        {"UpdateOf", [&trigger] { return trigger.updateOfColumnList().join(QStringLiteral(", ")); }},
        {"Enabled", [&trigger] { return flagText(trigger.enabled()); }},
    };
    QStringList values;
    for (const QString &column : columns) {
        // Stays empty when no entry matches, so an unknown column still takes its place in the
        // result.
        QString value;
        for (const auto &entry : named)
            if (column == QLatin1String(entry.identifier))
                value = entry.text();
        values << value;
    }
    return values;
}

// Takes its values from ConstraintColumnValues; the order of the three names here is what
// ConstraintFromRowValues reads as indexes 0, 1 and 2.
QStringList ConstraintRowValues(const TAdmConstraintDef &constraint, bool unique)
{
    return ConstraintColumnValues(
        constraint, unique,
        {QStringLiteral("Name"), QStringLiteral("FieldsOrExpr"), QStringLiteral("Enable")});
}

// The row does not say which kind of constraint it holds, so the caller must pass the same unique
// flag as when it was written: the second cell is split into column names for a unique constraint
// and kept unchanged as the expression for a check.
TAdmConstraintDefPtr ConstraintFromRowValues(const QStringList &values, bool unique)
{
    if (values.size() < 3)
        return nullptr;
    auto constraint = std::make_shared<TAdmConstraintDef>();
    constraint->init();
    constraint->constraintSymbol = values[0];
    if (unique) {
        constraint->type = TAdmConstraintDef::TypeUnique;
        // Each name becomes a map with the single key "column", one entry per column, in the order
        // of the text; empty pieces add no entry.
        for (const QString &column : SplitCommaSeparatedIdent(values[1]))
            if (!column.isEmpty())
                constraint->fields << QVariantMap{{QStringLiteral("column"), column}};
    } else {
        constraint->type = TAdmConstraintDef::TypeCheck;
        constraint->checkExpression = values[1];
    }
    constraint->enable = values[2] == QLatin1String("1");
    return constraint;
}

// The FieldsOrExpr column has two sources: the column list for a unique constraint and the
// expression for a check.
QStringList ConstraintColumnValues(const TAdmConstraintDef &constraint, bool unique,
                                   const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns) {
        if (column == QLatin1String("Name")) {
            values << constraint.constraintSymbol;
        } else if (column == QLatin1String("FieldsOrExpr")) {
            values << (unique ? UniqueColumnsText(constraint) : constraint.checkExpression);
        } else if (column == QLatin1String("Enable")) {
            values << flagText(constraint.enable);
        } else {
            values << QString();
        }
    }
    return values;
}

namespace {

// The foreign key columns in the order of the text row.
const char *const kForeignKeyColumns[] = {"Name",
                                          "ReferDatabase",
                                          "ReferTable",
                                          "ReferenceConstraint",
                                          "ReferenceFieldNames",
                                          "LocalFieldNames",
                                          "DeleteTriggerAction",
                                          "Enable"};

// QString() compares equal to an empty string, so removeAll drops empty pieces and an empty cell
// gives an empty list rather than one blank name.
QStringList nonEmptyIdents(const QString &text)
{
    QStringList names = SplitCommaSeparatedIdent(text);
    names.removeAll(QString());
    return names;
}

} // namespace

// The order of the names passed here is the row layout that IndexFromRowValues reads by position.
QStringList IndexRowValues(const TAdmIndex_oracle &index)
{
    return IndexColumnValues(index,
                             {QStringLiteral("Name"), QStringLiteral("Fields"), QStringLiteral("IndexType"),
                              QStringLiteral("Degree"), QStringLiteral("Owner")});
}

// Returns null for fewer than five values, or when the context does not produce an Oracle index.
// The type is taken as the number written, with no range check, and becomes 0 if the text is not a
// number.
std::shared_ptr<TAdmIndex_oracle> IndexFromRowValues(const QStringList &values,
                                                     const std::shared_ptr<SQLContext> &context)
{
    if (values.size() < 5)
        return nullptr;
    auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(context));
    if (!index)
        return nullptr;
    index->setName(values[0]);
    index->setColumnsWithList(values[1]);
    index->type = values[2].toInt();
    index->setDegree(values[3].toLongLong());
    index->setOwner(values[4]);
    return index;
}

// Also supplies the text rows, so a change to how a value is written here must be matched in
// IndexFromRowValues. Unknown columns give an empty text to keep the positions.
QStringList IndexColumnValues(const TAdmIndex_oracle &index, const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns) {
        if (column == QLatin1String("Name"))
            values << index.name();
        else if (column == QLatin1String("Fields"))
            values << index.getListFromColumns();
        else if (column == QLatin1String("IndexType"))
            values << QString::number(index.type);
        else if (column == QLatin1String("Degree"))
            values << QString::number(index.degree());
        else if (column == QLatin1String("Owner"))
            values << index.owner();
        else
            values << QString();
    }
    return values;
}

// Copies all of kForeignKeyColumns, so that array alone sets the layout; ForeignKeyFromRowValues
// indexes into the same order from 0 to 7.
QStringList ForeignKeyRowValues(const TAdmForeignKeyDef &key)
{
    QStringList columns;
    for (const char *column : kForeignKeyColumns)
        columns << QString::fromLatin1(column);
    return ForeignKeyColumnValues(key, columns);
}

TAdmForeignKeyDefPtr ForeignKeyFromRowValues(const QStringList &values,
                                             const std::shared_ptr<SQLContext> &context)
{
    // The minimum follows the size of the column array, so a column added there makes shorter rows
    // unreadable.
    if (values.size() < int(std::size(kForeignKeyColumns)))
        return nullptr;
    auto key = std::make_shared<TAdmForeignKeyDef>();
    key->init();
    key->bindWithContext(context);
    key->setName(values[0]);
    key->referDatabase = values[1];
    // The table path is parsed from schema and table together, under the quoting rules of the
    // connection: "HR" and "EMP" are parsed as "HR.EMP". If that fails, the two cells are used
    // unparsed as the two parts of the path. An empty table cell leaves the path as it was.
    if (!values[2].isEmpty() &&
        !NonFlattenPath::splitPath(values[1] + QLatin1Char('.') + values[2], QStringLiteral("."),
                                   GetQuoteSyntaxInConnection(context.get()), &key->referTable))
        key->referTable = NonFlattenPath(QStringList{values[1], values[2]});
    key->referenceConstraint = values[3];
    key->referenceFields = nonEmptyIdents(values[4]);
    key->fieldNames = nonEmptyIdents(values[5]);
    // Only 0, 1 and 2 are accepted as the delete action; 3, -1 or a text that is not a number all
    // end as 0.
    const int rule = values[6].toInt();
    key->deleteTrigger = rule >= 0 && rule <= 2 ? rule : 0;
    key->enable = values[7] == QLatin1String("1");
    return key;
}

// Lists of names are joined with a comma and a space, and nonEmptyIdents takes them apart again on
// reading. The delete action is written as its number, not as a label.
QStringList ForeignKeyColumnValues(const TAdmForeignKeyDef &key, const QStringList &columns)
{
    const QString separator = QStringLiteral(", ");
    QStringList values;
    for (const QString &column : columns) {
        if (column == QLatin1String("Name"))
            values << key.name();
        else if (column == QLatin1String("ReferDatabase"))
            values << key.referDatabase;
        else if (column == QLatin1String("ReferTable"))
            values << ReferencedTableName(key);
        else if (column == QLatin1String("ReferenceConstraint"))
            values << key.referenceConstraint;
        else if (column == QLatin1String("ReferenceFieldNames"))
            values << key.referenceFields.join(separator);
        else if (column == QLatin1String("LocalFieldNames"))
            values << key.fieldNames.join(separator);
        else if (column == QLatin1String("DeleteTriggerAction"))
            values << QString::number(key.deleteTrigger);
        else if (column == QLatin1String("Enable"))
            values << flagText(key.enable);
        else
            values << QString();
    }
    return values;
}

// Wraps the items with format, version and class, the three marks UnarchiveDefinitionItems checks
// before it looks at any item. A change to the layout needs a new kArchiveVersion, so that data in
// the old layout is refused instead of misread.
QByteArray ArchiveDefinitionItems(const QString &itemClass, const QList<QVariantMap> &items)
{
    QJsonArray archived;
    for (const QVariantMap &item : items)
        archived.append(QJsonObject::fromVariantMap(item));
    const QJsonObject root{{QStringLiteral("format"), kArchiveFormat},
                           {QStringLiteral("version"), kArchiveVersion},
                           {QStringLiteral("class"), itemClass},
                           {QStringLiteral("items"), archived}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Returns either at least one item or nullopt, never an empty list, so a caller needs only one
// test. The item class must equal the one given when archiving, which keeps items of one kind from
// being read as another.
std::optional<QList<QVariantMap>> UnarchiveDefinitionItems(const QByteArray &data, const QString &itemClass)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A missing or non-numeric version reads as -1 and so fails the comparison like a wrong one.
    if (root.value(QStringLiteral("format")).toString() != kArchiveFormat ||
        root.value(QStringLiteral("version")).toInt(-1) != kArchiveVersion ||
        !root.value(QStringLiteral("items")).isArray())
        return std::nullopt;
    if (root.value(QStringLiteral("class")).toString() != itemClass)
        return std::nullopt;
    QList<QVariantMap> items;
    for (const QJsonValue &element : root.value(QStringLiteral("items")).toArray()) {
        // Elements that are not objects are skipped without refusing the rest. An object is kept
        // even if cleaning removed all its values, so an item may arrive as an empty map.
        if (element.isObject())
            items << cleanArchiveValue(element).toMap();
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}
