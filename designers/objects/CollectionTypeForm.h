#pragma once

// The collection type designer's rules without a widget: which parameter controls an element type
// shows (by its Oracle field number), how the element type is written, the one CREATE OR REPLACE
// TYPE statement with its numbers checked, the dictionary reads, the element type name as the
// dictionary reports it, and the character unit found in the type's source.

#include <QString>
#include <QStringList>

class FormatContext;
class SQLConnection;

// The placeholder name of a type not saved yet, and the element type item of user-defined types.
inline const QString kTypePlaceholderName = QStringLiteral("<type_name>");
inline const QString kUserDefinedElementType = QStringLiteral("(USER-DEFINED)");

// The field number of an element type name (4 CHAR ... 24 user-defined), -1 for others.
int CollectionElementFieldNumber(const QString &typeName);

// What the parameter group shows for a field number; an empty key hides that control.
struct CollectionParameterLayout
{
    bool shown = false;
    QString label1Key; // above txtField1, or the schema combo for user-defined types
    QString label2Key; // above txtField2, the unit list or the type name combo
    bool field2 = false;
    bool charUnit = false;
    bool userDefined = false;
};
CollectionParameterLayout CollectionParameters(int fieldNumber, int serverVersion);

struct CollectionTypeForm
{
    bool varray = false; // row 1; row 0 is the nested TABLE
    QString limit;
    QString dataType;
    QString field1;
    QString field2;
    QString udtSchema;
    QString udtName;
    QString charUnit; // "", "BYTE" or "CHAR"
};

// The element type as the statement writes it.
QString CollectionElementText(const CollectionTypeForm &form, int serverVersion,
                              const FormatContext *connection);

// The statement, or the empty text with *error set to the localisation key of a number field that
// holds anything but digits ("invalidlimit" or "invalidparameter").
QString CollectionCreateStatement(const CollectionTypeForm &form, const QString &schema, const QString &name,
                                  const FormatContext *connection, QString *error);

QString CollectionTypeQuery(const QString &schema, const QString &name, const FormatContext *connection);
QString CollectionSourceQuery(const QString &schema, const QString &name, const FormatContext *connection);
QString CollectionUDTNameQuery(const QString &schema, const FormatContext *connection);

// ELEM_TYPE_NAME as the combo shows it: the zone kinds spelt out, CHAR and VARCHAR2 in the
// national character set as NCHAR and NVARCHAR2.
QString CollectionElementTypeName(const QString &elemTypeName, const QString &characterSetName);

// "BYTE" or "CHAR" when the source's last tokens but comments are that word and ")", else "".
QString CollectionCharUnitOfSource(const QString &source, SQLConnection *connection);
