/*
 * Holds the text checks and the body generation of the two object type designers. Generating a
 * body is a chain: the query's rows, read by column name, become methods with their parameters,
 * and those become the text. The query, the row reader and the generator must all get the same
 * server version, because it decides which columns exist and how results, members and constructors
 * are recognized.
 */
#include "designers/source/ObjectTypeDesignRules.h"

#include "designers/source/PackageDesignRules.h"
#include "model/format/FormatIdent.h"

namespace {

bool isWord(const QString &token, const char *word)
{
    return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString textOf(const QVariantMap &row, const char *column)
{
    // A column the query did not select reads like a NULL one, so code for both server generations
    // can ask for the same names.
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

bool isNull(const QVariantMap &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid();
}

int numberOf(const QVariantMap &row, const char *column)
{
    // Gives 0 for NULL or text that is no number, so a caller that must tell NULL from 0 asks
    // isNull as well.
    return textOf(row, column).trimmed().toInt();
}

// The parameter one row describes.
FunctionParameter parameterOfRow(const QVariantMap &row, bool newDictionary)
{
    FunctionParameter p;
    // The name stays a null QVariant rather than an empty string, because the result row of a
    // function is recognized by it below.
    p.name = isNull(row, "ARGUMENT_NAME") ? QVariant() : QVariant(textOf(row, "ARGUMENT_NAME"));
    const QString dataType = textOf(row, "DATA_TYPE");
    if (isNull(row, "TYPE_OWNER")) {
        // Without an owner the type is built in. On the newer dictionary DATA_TYPE NUMBER with
        // PLS_TYPE INTEGER gives INTEGER, while VARCHAR2 is taken from DATA_TYPE as it is.
        p.type = !newDictionary                        ? textOf(row, "TYPE_NAME")
                 : dataType == QLatin1String("NUMBER") ? textOf(row, "PLS_TYPE")
                                                       : dataType;
    } else {
        p.typeSchema = textOf(row, "TYPE_OWNER");
        p.type = newDictionary && !isNull(row, "TYPE_SUBNAME") ? textOf(row, "TYPE_SUBNAME")
                                                               : textOf(row, "TYPE_NAME");
    }
    p.mode = ParameterModeNumber(textOf(row, "IN_OUT"));
    if (newDictionary) {
        // ALL_ARGUMENTS lists a function's result as an argument without a name. The older
        // dictionary has its results in a view of their own, which TypeMethodsOfRows reads.
        p.returnValue = p.name.isNull();
        p.dataType = dataType;
        p.datalink = textOf(row, "TYPE_LINK");
    }
    return p;
}

// The outer join's row of a method without parameters.
bool describesNoParameter(const QVariantMap &row)
{
    // All three must be null: a function's result row has no name either, but it does have a data
    // type.
    return isNull(row, "ARGUMENT_NAME") && isNull(row, "DATA_TYPE") && isNull(row, "TYPE_NAME");
}

} // namespace

QString ObjectTypeTemplate()
{
    return QStringLiteral("CREATE OR REPLACE\nType /*TYPE_NAME*/ AS OBJECT (\n\t/*Attribute and method "
                          "declarations*/\n);");
}

int CheckObjectTypeDefinition(const QString &text)
{
    // The first function tells how many tokens the unit's keyword takes, the second judges the
    // name after it. For TYPE BODY X only TYPE is taken as the keyword, so BODY arrives as the
    // name and the text is invalid.
    return CheckCreateDefinition(
        text,
        [](const QStringList &tokens, qsizetype at) { return isWord(tokens.value(at), "TYPE") ? 1 : 0; },
        [](const QString &name) {
            return isWord(name, "BODY") ? int(kDefinitionInvalid) : int(kDefinitionValid);
        });
}

int CheckObjectTypeBodyDefinition(const QString &text, const QString &typeName)
{
    return CheckCreateDefinition(
        text,
        [](const QStringList &tokens, qsizetype at) {
            // Two tokens are taken here. value() gives an empty string past the end, so a text
            // that stops after TYPE is no match instead of an overrun.
            return isWord(tokens.value(at), "TYPE") && isWord(tokens.value(at + 1), "BODY") ? 2 : 0;
        },
        [&typeName](const QString &name) {
            // The name is put in its dictionary form first, so the way it is written in the text
            // does not count as a rename.
            return NameInOracleDB(name).compare(typeName, Qt::CaseInsensitive) == 0
                       ? int(kDefinitionValid)
                       : int(kDefinitionNameChanged);
        });
}

QString ObjectTypeNameFromText(const QString &text)
{
    // saveChange asks for the name after the definition check has passed, so a body's text has
    // been refused by then.
    return NameAfterKeyword(text, [](const QString &token) { return isWord(token, "TYPE"); });
}

QString TypeMethodQuery(const QString &schema, const QString &type, int version,
                        const FormatContext *connection)
{
    // The older query renames its columns to ARGUMENT_NAME, IN_OUT, TYPE_OWNER and TYPE_NAME so
    // that one reader serves both. The newer one joins arguments by method name without the method
    // number, so overloads come back paired with each other's arguments. TypeMethodsOfRows sorts
    // that out and relies on the order by METHOD_NO, then OVERLOAD.
    const QString query =
        version >= kFirstVersionWithMethodArguments
            ? QStringLiteral(
                  "SELECT M.METHOD_NAME, M.METHOD_NO, M.METHOD_TYPE, M.RESULTS, M.FINAL, M.INSTANTIABLE, "
                  "A.ARGUMENT_NAME, A.DATA_LEVEL, A.DATA_TYPE, A.DEFAULT_VALUE, A.DEFAULT_LENGTH, A.IN_OUT, "
                  "A.TYPE_OWNER, A.TYPE_NAME, A.TYPE_SUBNAME, A.TYPE_LINK, A.PLS_TYPE, A.OVERLOAD FROM "
                  "ALL_TYPE_METHODS M,\tALL_ARGUMENTS A WHERE M.OWNER = A.OWNER(+) AND M.TYPE_NAME = "
                  "A.PACKAGE_NAME(+) AND M.METHOD_NAME = A.OBJECT_NAME(+) AND A.DATA_LEVEL = 0 AND M.OWNER = "
                  "%1 AND M.TYPE_NAME = %2 ORDER BY M.METHOD_NO, A.OVERLOAD, A.POSITION")
            : QStringLiteral(
                  "SELECT M.METHOD_NAME, M.METHOD_NO, M.METHOD_TYPE, M.RESULTS, P.PARAM_NAME AS "
                  "ARGUMENT_NAME, P.PARAM_MODE AS IN_OUT, P.PARAM_TYPE_OWNER AS TYPE_OWNER, P.PARAM_TYPE_NAME "
                  "AS TYPE_NAME, R.RESULT_TYPE_OWNER, R.RESULT_TYPE_NAME FROM ALL_TYPE_METHODS M,\t"
                  "ALL_METHOD_PARAMS P, SYS.ALL_METHOD_RESULTS R WHERE M.OWNER = P.OWNER(+) AND M.TYPE_NAME "
                  "= P.TYPE_NAME(+) AND M.METHOD_NAME = P.METHOD_NAME(+) AND M.METHOD_NO = P.METHOD_NO(+) "
                  "AND M.OWNER = R.OWNER(+) AND M.TYPE_NAME = R.TYPE_NAME(+) AND M.METHOD_NAME = "
                  "R.METHOD_NAME(+) AND M.METHOD_NO = R.METHOD_NO(+) AND M.OWNER = %1 AND M.TYPE_NAME = %2 "
                  "ORDER BY M.METHOD_NO, P.PARAM_NO");
    // Both values go into one arg() call, so a %2 inside the schema's name is not taken for a
    // placeholder.
    return query.arg(FormatValue(schema, connection), FormatValue(type, connection));
}

QList<TypeProcFunc> TypeMethodsOfRows(const QList<QVariantMap> &rows, int version)
{
    const bool newDictionary = version >= kFirstVersionWithMethodArguments;
    QList<TypeProcFunc> methods;
    for (const QVariantMap &row : rows) {
        const QString name = textOf(row, "METHOD_NAME");
        const int order = numberOf(row, "METHOD_NO");
        const bool overloadNull = isNull(row, "OVERLOAD");
        const int overload = numberOf(row, "OVERLOAD");
        TypeProcFunc *method = nullptr;
        // A row belongs to a method already listed when name and number agree, and the overload
        // too if the row has one.
        for (TypeProcFunc &m : methods)
            if (m.name() == name && m.order() == order && (overloadNull || m.overload() == overload)) {
                method = &m;
                break;
            }
        if (!method && newDictionary && !overloadNull) {
            // Arguments join by method name alone: the k-th method number of a name takes overload k.
            int k = 1, largest = 0;
            // Take ADD with numbers 1 and 2 and overloads 1 and 2. Row (1,1) finds k = 1 and is
            // kept. Row (1,2) has k = 2, but largest is 1, not below its number, so it is dropped.
            // Row (2,1) has k = 2 against overload 1 and is dropped. Row (2,2) has k = 2 and
            // largest 1, and makes the second method.
            for (const TypeProcFunc &m : methods)
                if (m.name() == name) {
                    ++k;
                    largest = std::max(largest, m.order());
                }
            if (k != overload || largest >= order)
                continue;
        }
        if (!method) {
            TypeProcFunc fresh;
            fresh.setName(name);
            fresh.setType(textOf(row, "METHOD_TYPE"));
            fresh.setOrder(order);
            if (newDictionary) {
                fresh.setFinal(textOf(row, "FINAL") == QLatin1String("YES"));
                fresh.setInstantiable(textOf(row, "INSTANTIABLE") == QLatin1String("YES"));
                fresh.setOverload(overloadNull ? 0 : overload);
            } else if (textOf(row, "RESULTS") == QLatin1String("1")) {
                // Each joined row repeats the result columns, so the result is added once, when
                // the method is first met.
                FunctionParameter result;
                result.type = textOf(row, "RESULT_TYPE_NAME");
                if (!isNull(row, "RESULT_TYPE_OWNER"))
                    result.typeSchema = textOf(row, "RESULT_TYPE_OWNER");
                result.returnValue = true;
                fresh.argumentList() << result;
            }
            methods << fresh;
            // Taken after the append, which may move the list's elements; the pointer is used for
            // this row alone.
            method = &methods.last();
        }
        if (!describesNoParameter(row))
            method->argumentList() << parameterOfRow(row, newDictionary);
    }
    return methods;
}

QString ObjectTypeBodyTemplate(const QString &type, const QString &owner, const QString &schema,
                               const QList<TypeProcFunc> &methods, int version,
                               const FormatContext *connection)
{
    const bool newDictionary = version >= kFirstVersionWithMethodArguments;
    QString body;
    for (const TypeProcFunc &method : methods) {
        QString list, result;
        bool function = false, member = false;
        for (const FunctionParameter &p : method.argumentList()) {
            const QString typeText = BodyTemplateTypeText(p, owner);
            if (p.returnValue) {
                result = QStringLiteral("\n\tRETURN %1").arg(typeText);
                function = true;
                continue;
            }
            const QString name = p.name.toString();
            // Each entry ends in a comma and a line break, two characters, which are cut from the
            // last one below: "A IN NUMBER,\n" becomes "(A IN NUMBER)". Without parameters the
            // list stays empty and gets no parentheses.
            list += QStringLiteral("%1 %2 %3,\n")
                        .arg(SmartFormatIdent(name, connection), ParameterModeText(p.mode), typeText);
            // A SELF parameter separates a member from a static method. The newer dictionary shows
            // it by the data type OBJECT, the older one by the type's own name and schema.
            if (name == QLatin1String("SELF"))
                member = member || (newDictionary ? p.dataType == QLatin1String("OBJECT")
                                                  : p.type == type && p.typeSchema == schema);
        }
        if (list.size() > 1)
            list = QStringLiteral("(%1)").arg(list.chopped(2));
        QString prefix;
        // Tested before member, since a constructor with a SELF row would otherwise come out as
        // MEMBER. The result found in the rows gives way to SELF AS RESULT.
        if (newDictionary && method.name().compare(type, Qt::CaseInsensitive) == 0) {
            prefix = QStringLiteral("%1%2CONSTRUCTOR")
                         .arg(method.final() ? QStringLiteral("FINAL ") : QString(),
                              method.instantiable() ? QStringLiteral("INSTANTIABLE ") : QString());
            result = QStringLiteral("\n\tRETURN SELF AS RESULT");
        } else if (member) {
            // PUBLIC gives plain MEMBER; MAP gives MAP MEMBER.
            prefix = method.type() == QLatin1String("PUBLIC")
                         ? QStringLiteral("MEMBER")
                         : QStringLiteral("%1 MEMBER").arg(method.type());
        } else {
            prefix = QStringLiteral("STATIC");
        }
        body += QStringLiteral("\n\n\t%1 %2 %3 %4%5 AS\n\tBEGIN\n\t\tNULL;\n\tEND;")
                    .arg(prefix, function ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE"),
                         SmartFormatIdent(method.name(), connection), list, result);
    }
    // A type without methods gives an empty body, with AS followed by END.
    return QStringLiteral("CREATE OR REPLACE\nTYPE BODY %1 AS%2\n\nEND;")
        .arg(SmartFormatIdent(type, connection), body);
}
