/*
 * Turns the values chosen for an Oracle collection type into SQL text, and what the dictionary
 * reports back into such values. The functions share no state. An element type name is first
 * mapped to a field number, and both the parameter layout and the written element type branch on
 * that number, so a kind added to one switch usually belongs in the other.
 * CollectionCreateStatement checks the numbers before it composes any text and treats a null
 * connection as server version 0.
 */
#include "designers/objects/CollectionTypeForm.h"

#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "query/TBasicParser.h"

#include <QRegularExpression>

int CollectionElementFieldNumber(const QString &typeName)
{
    TAdmFieldDef_oracle field;
    field.setType(typeName);
    return field.GetOracleFieldNumber();
}

CollectionParameterLayout CollectionParameters(int fieldNumber, int serverVersion)
{
    CollectionParameterLayout layout;
    // The group starts as shown and the default branch takes that back, so a number without a
    // case, -1 included, leaves it hidden with empty keys.
    layout.shown = true;
    switch (fieldNumber) {
    case 4:
    case 23:
        layout.label1Key = QStringLiteral("size");
        // CollectionElementText writes the unit from the same 90000 limit on, so the two tests
        // have to change together.
        layout.charUnit = serverVersion >= 90000;
        if (layout.charUnit)
            layout.label2Key = QStringLiteral("unit");
        break;
    case 7:
    case 22:
    case 14:
    case 17:
    case 18:
        layout.label1Key = QStringLiteral("size");
        break;
    case 10:
        layout.label1Key = QStringLiteral("dayprecision");
        layout.label2Key = QStringLiteral("fractionalsecondsprecision");
        layout.field2 = true;
        break;
    case 11:
        layout.label1Key = QStringLiteral("yearprecision");
        break;
    case 16:
        layout.label1Key = QStringLiteral("precision");
        layout.label2Key = QStringLiteral("scale");
        layout.field2 = true;
        break;
    case 20:
    case 21:
        layout.label1Key = QStringLiteral("fractionalsecondsprecision");
        break;
    case 24:
        layout.label1Key = QStringLiteral("schema");
        layout.label2Key = QStringLiteral("typename");
        layout.userDefined = true;
        break;
    default:
        layout.shown = false;
        break;
    }
    return layout;
}

namespace {

// Keeps the punctuation with its value: "(%1) " with 2 gives "(2) ", while an empty value leaves
// no bare brackets or comma behind.
QString withText(const char *format, const QString &value)
{
    return value.isEmpty() ? QStringLiteral("") : QString::fromLatin1(format).arg(value);
}

} // namespace

QString CollectionElementText(const CollectionTypeForm &form, int serverVersion,
                              const FormatContext *connection)
{
    const QString &name = form.dataType;
    switch (CollectionElementFieldNumber(name)) {
    case 4:
    case 23:
        if (form.field1.isEmpty())
            return name;
        // CHAR with 20 and BYTE gives "CHAR (20 BYTE)"; without a unit, or below 90000, it is
        // "CHAR (20)".
        return QStringLiteral("%1 (%2%3)")
            .arg(name, form.field1,
                 serverVersion >= 90000 && !form.charUnit.isEmpty() ? QStringLiteral(" %1").arg(form.charUnit)
                                                                    : QStringLiteral(""));
    case 7:
    case 22:
    case 14:
    case 17:
    case 18:
        return form.field1.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, form.field1);
    case 10:
        // The precisions stand inside the type's words, so the name cannot just be extended: 2 and
        // 6 give "INTERVAL DAY (2) TO SECOND (6)".
        return QStringLiteral("INTERVAL DAY %1TO SECOND%2")
            .arg(withText("(%1) ", form.field1), withText(" (%1)", form.field2));
    case 11:
        return QStringLiteral("INTERVAL YEAR %1TO MONTH").arg(withText("(%1) ", form.field1));
    case 16:
        // A scale is written only behind a precision: 10 and 2 give "(10,2)", while a scale alone
        // is dropped.
        return form.field1.isEmpty()
                   ? name
                   : QStringLiteral("%1 (%2%3)").arg(name, form.field1, withText(",%1", form.field2));
    case 20:
    case 21: {
        // Oracle wants the precision before the zone words, so the text is rebuilt from TIMESTAMP:
        // 3 with a time zone gives "TIMESTAMP (3) WITH TIME ZONE".
        QString text = form.field1.isEmpty() ? QStringLiteral("TIMESTAMP")
                                             : QStringLiteral("TIMESTAMP (%1)").arg(form.field1);
        if (name == QLatin1String("TIMESTAMP WITH TIME ZONE"))
            text += QStringLiteral(" WITH TIME ZONE");
        else if (name == QLatin1String("TIMESTAMP WITH LOCAL TIME ZONE"))
            text += QStringLiteral(" WITH LOCAL TIME ZONE");
        return text;
    }
    case 24:
        // Quoted only where the name needs it: HR.ADDR_T stays bare.
        return (form.udtSchema.isEmpty()
                    ? QStringLiteral("")
                    : QStringLiteral("%1.").arg(SmartFormatIdent(form.udtSchema, connection))) +
               SmartFormatIdent(form.udtName, connection);
    default:
        return name;
    }
}

QString CollectionCreateStatement(const CollectionTypeForm &form, const QString &schema, const QString &name,
                                  const FormatContext *connection, QString *error)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    // A user-defined element is written from its schema and name, so text left in the number
    // fields must not block it.
    const bool numbers = CollectionParameters(CollectionElementFieldNumber(form.dataType),
                                              connection ? connection->serverVersion() : 0)
                             .userDefined == false;
    // The digits pattern also matches an empty text, which is fine for optional parameters but not
    // for a VARRAY limit, hence the extra test. A nested TABLE ignores the limit.
    if (form.varray && (form.limit.isEmpty() || !digits.match(form.limit).hasMatch())) {
        *error = QStringLiteral("invalidlimit");
        return QStringLiteral("");
    }
    if (numbers && (!digits.match(form.field1).hasMatch() || !digits.match(form.field2).hasMatch())) {
        *error = QStringLiteral("invalidparameter");
        return QStringLiteral("");
    }
    // The pointer is written on success as well as on refusal without a null test, so callers have
    // to pass a string.
    error->clear();
    // A VARRAY with limit 10 of CHAR and size 20 ends in "AS VARRAY (10) OF CHAR (20)"; a nested
    // TABLE ends in "AS TABLE OF CHAR (20)".
    return QStringLiteral("CREATE OR REPLACE TYPE %1.%2 AS %3 %4OF %5")
        .arg(FormatIdent(schema, connection), FormatIdent(name, connection),
             form.varray ? QStringLiteral("VARRAY") : QStringLiteral("TABLE"),
             form.varray ? QStringLiteral("(%1) ").arg(form.limit) : QStringLiteral(""),
             CollectionElementText(form, connection ? connection->serverVersion() : 0, connection));
}

QString CollectionTypeQuery(const QString &schema, const QString &name, const FormatContext *connection)
{
    return QStringLiteral(
               "SELECT COLL_TYPE, UPPER_BOUND, ELEM_TYPE_MOD, ELEM_TYPE_OWNER, ELEM_TYPE_NAME, LENGTH, "
               "PRECISION, SCALE, CHARACTER_SET_NAME FROM SYS.ALL_COLL_TYPES WHERE OWNER = %1 AND "
               "TYPE_NAME = %2")
        .arg(FormatValue(schema, connection), FormatValue(name, connection));
}

QString CollectionSourceQuery(const QString &schema, const QString &name, const FormatContext *connection)
{
    // The dictionary stores source one line per row, and CollectionCharUnitOfSource looks at the
    // end of the text, so the order matters. The TYPE condition keeps the rows of a type body out.
    return QStringLiteral(
               "SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = %1 AND NAME = %2 AND TYPE = %3 ORDER BY LINE")
        .arg(FormatValue(schema, connection), FormatValue(name, connection),
             FormatValue(QStringLiteral("TYPE"), connection));
}

QString CollectionUDTNameQuery(const QString &schema, const FormatContext *connection)
{
    return QStringLiteral("SELECT TYPE_NAME FROM SYS.ALL_TYPES WHERE OWNER = %1 ORDER BY TYPE_NAME")
        .arg(FormatValue(schema, connection));
}

// The zone names returned here must match those CollectionElementText compares with, or the zone
// words would be lost when the type is written again.
QString CollectionElementTypeName(const QString &elemTypeName, const QString &characterSetName)
{
    if (elemTypeName == QLatin1String("TIMESTAMP WITH TZ"))
        return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    if (elemTypeName == QLatin1String("TIMESTAMP WITH LOCAL TZ"))
        return QStringLiteral("TIMESTAMP WITH LOCAL TIME ZONE");
    if (characterSetName == QLatin1String("NCHAR_CS")) {
        if (elemTypeName == QLatin1String("CHAR"))
            return QStringLiteral("NCHAR");
        if (elemTypeName == QLatin1String("VARCHAR2"))
            return QStringLiteral("NVARCHAR2");
    }
    return elemTypeName;
}

QString CollectionCharUnitOfSource(const QString &source, SQLConnection *connection)
{
    // Only the last two significant tokens are kept. A source ending in "(20 CHAR)" leaves CHAR
    // and ")", which gives CHAR; one ending in "(20)" leaves 20 and ")", which gives the empty
    // text.
    TBasicParser parser(source, connection);
    QString last, beforeLast;
    while (TTokenProps *token = parser.NextToken(true)) {
        if (token->TokenType == 0)
            break;
        if (token->TokenType == 8 || token->TokenType == 9 || token->TokenType == 10 ||
            parser.lastTokenIsComment())
            continue;
        beforeLast = last;
        last = token->TokenStr;
    }
    const QString unit = beforeLast.toUpper();
    return last == QLatin1String(")") && (unit == QLatin1String("BYTE") || unit == QLatin1String("CHAR"))
               ? unit
               : QStringLiteral("");
}
