/*
 * Turns what the source designers hold into SQL text, and reads dictionary rows and source text
 * back, keeping no state between calls. For a run, the argument rows become RoutineArgument
 * values, the input ones say which values to ask for, and the block builder takes the typed values
 * by position. The check of a definition and the search for a name use the same tokenizer, so a
 * keyword inside a comment does not count. The helpers for the parameter list change the caller's
 * list in place, and the template is written from it.
 */
#include "designers/source/SourceDesignRules.h"

#include "Common/ServerType.h"
#include "model/format/FormatIdent.h"
#include "model/format/OracleCodeTokens.h"

#include <QSet>

// ATTRIBUTE is asked for from kFirstVersionWithErrorAttribute on only, because naming a column the
// view lacks would fail the whole query; FunctionErrorOfRow splits at the same version. The
// four-argument arg() replaces all places in one pass, so a percent sign inside a name is not
// taken for a place marker.
QString CompilationErrorQuery(const QString &schema, const QString &name, const QString &kind, int version,
                              const FormatContext *connection)
{
    return QStringLiteral(
               "SELECT LINE,POSITION,TEXT%1 FROM SYS.ALL_ERRORS WHERE OWNER = %2 AND NAME = %3 AND "
               "TYPE = '%4' ORDER BY LINE, POSITION")
        .arg(version >= kFirstVersionWithErrorAttribute ? QStringLiteral(",ATTRIBUTE") : QStringLiteral(""),
             FormatValue(schema, connection), FormatValue(name, connection), kind);
}

FunctionError FunctionErrorOfRow(const QVariantMap &row, const QString &kind, int version)
{
    FunctionError error;
    error.line = row.value(QStringLiteral("LINE")).toLongLong();
    error.position = row.value(QStringLiteral("POSITION")).toLongLong();
    if (kind != QLatin1String("TRIGGER") && error.line > 0)
        ++error.line;
    error.message = row.value(QStringLiteral("TEXT")).toString();
    error.type = version < kFirstVersionWithErrorAttribute
                     ? QStringLiteral("ERROR")
                     : row.value(QStringLiteral("ATTRIBUTE")).toString();
    return error;
}

int ErrorRowLines(const QList<FunctionError> &errors)
{
    // Starts at 1 so that an empty list still gives a usable height; a message with one line break
    // counts as 2 lines.
    int lines = 1;
    for (const FunctionError &error : errors)
        lines = std::max(lines, int(error.message.count(QLatin1Char('\n'))) + 1);
    return lines;
}

std::optional<qsizetype> ErrorCaretOffset(const QString &text, qint64 line, qint64 position)
{
    qsizetype lineStart = 0;
    // A line number beyond the last line stops at the start of the last line instead of failing,
    // and the position then counts from there.
    for (qint64 n = 1; n < line; ++n) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), lineStart);
        if (end < 0)
            break;
        lineStart = end + 1;
    }
    const qint64 offset = qint64(lineStart) + position - 1;
    if (qint64(lineStart) + position < 2 || offset > text.size())
        return std::nullopt;
    return qsizetype(offset);
}

namespace {

// The tokens of the text that are no comment.
QStringList codeTokens(const QString &text, qsizetype limit)
{
    // Returning false from the callback ends the walk once limit tokens are collected, so a long
    // package body is not tokenized to its end just to check its head.
    QStringList tokens;
    VisitOracleCodeTokens(text.toUtf8(), kServerTypeOracle, [&](const QByteArray &token, size_t, size_t) {
        tokens << QString::fromUtf8(token);
        return tokens.size() < limit;
    });
    return tokens;
}

bool isRoutineKeyword(const QString &token)
{
    return token.compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0 ||
           token.compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Walks the leading tokens with one index. For CREATE OR REPLACE PACKAGE BODY s.p the kind starts
// at 3 and spells 2 tokens, the name is token 5, and the dot at 6 gives kDefinitionSchemaGiven.
// The name check comes before the look at the dot, so an answer of checkName other than
// kDefinitionValid wins.
int CheckCreateDefinition(const QString &text,
                          const std::function<qsizetype(const QStringList &, qsizetype)> &kind,
                          const std::function<int(const QString &)> &checkName)
{
    // Ten tokens cover the longest head needed here: three for CREATE OR REPLACE, the words of the
    // kind, the name and the token after it.
    const QStringList tokens = codeTokens(text, 10);
    const auto is = [&](qsizetype at, const char *word) {
        // value() gives an empty string past the end, so a text that is too short simply fails the
        // comparison.
        return tokens.value(at).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    qsizetype at = 0;
    if (!is(at++, "CREATE"))
        return kDefinitionInvalid;
    if (is(at, "OR")) {
        if (!is(++at, "REPLACE"))
            return kDefinitionInvalid;
        ++at;
    }
    const qsizetype words = kind(tokens, at);
    if (words == 0 || at + words >= tokens.size())
        return kDefinitionInvalid;
    at += words;
    if (const int name = checkName(tokens.at(at)); name != kDefinitionValid)
        return name;
    // Something must follow the name: CREATE PROCEDURE p alone is still invalid, while CREATE
    // PROCEDURE p IS passes.
    if (++at >= tokens.size())
        return kDefinitionInvalid;
    return tokens.at(at) == QLatin1String(".") ? kDefinitionSchemaGiven : kDefinitionValid;
}

// Takes any name, so only the shape of the head decides the answer.
int CheckRoutineDefinition(const QString &text)
{
    return CheckCreateDefinition(
        text,
        [](const QStringList &tokens, qsizetype at) { return isRoutineKeyword(tokens.value(at)) ? 1 : 0; },
        [](const QString &) { return int(kDefinitionValid); });
}

// The flag raised by a keyword makes the very next token the name, and the walk ends there. For
// s.p that token is s; CheckCreateDefinition reports such a text as kDefinitionSchemaGiven.
QString NameAfterKeyword(const QString &text, const std::function<bool(const QString &)> &isKeyword)
{
    bool afterKeyword = false;
    QString name = QStringLiteral("");
    VisitOracleCodeTokens(text.toUtf8(), kServerTypeOracle, [&](const QByteArray &token, size_t, size_t) {
        if (afterKeyword) {
            name = NameInOracleDB(QString::fromUtf8(token));
            return false;
        }
        afterKeyword = isKeyword(QString::fromUtf8(token));
        return true;
    });
    return name;
}

QString RoutineNameFromBody(const QString &text)
{
    return NameAfterKeyword(text, isRoutineKeyword);
}

QString ParameterModeText(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("IN");
    case 1:
        return QStringLiteral("OUT");
    default:
        return QStringLiteral("IN OUT");
    }
}

// Inverse of ParameterModeText. The comparison is case-sensitive, and any text other than IN and
// OUT counts as 2, just as any other number reads as IN OUT there.
int ParameterModeNumber(const QString &text)
{
    if (text == QLatin1String("IN"))
        return 0;
    if (text == QLatin1String("OUT"))
        return 1;
    return 2;
}

QString ReturnValueRowName()
{
    return QStringLiteral("(Return Value)");
}

// Choosing FUNCTION again keeps the present result row, and with it the type already picked. Any
// kind other than PROCEDURE is treated like FUNCTION.
void ApplyRoutineKind(QList<FunctionParameter> &parameters, const QString &kind)
{
    const auto result = std::find_if(parameters.begin(), parameters.end(),
                                     [](const FunctionParameter &p) { return p.returnValue; });
    if (kind == QLatin1String("PROCEDURE")) {
        if (result != parameters.end())
            parameters.erase(result);
        return;
    }
    if (result != parameters.end())
        return;
    FunctionParameter row;
    row.name = ReturnValueRowName();
    row.type = QStringLiteral("VARCHAR2");
    row.returnValue = true;
    parameters.append(row);
}

bool MoveParameterByDrop(QList<FunctionParameter> &parameters, int from, int drop)
{
    // The gaps directly above and below the row are both its own place, hence from and from + 1. A
    // drop equal to the size is the gap below the last row.
    if (from < 0 || from >= parameters.size() || drop < 0 || drop > parameters.size() || drop == from ||
        drop == from + 1)
        return false;
    const FunctionParameter moved = parameters.takeAt(from);
    // Taking the row out shifts the later ones up by one, so a move down inserts one lower. In A B
    // C D, from 1 to drop 3 gives A C B D; from 3 to drop 1 gives A D B C.
    parameters.insert(from < drop ? drop - 1 : drop, moved);
    return true;
}

QString RoutineTemplate(const QString &kind, const QString &name, const QList<FunctionParameter> &parameters,
                        bool withParameters, const FormatContext *connection)
{
    QString list, result;
    if (withParameters) {
        for (const FunctionParameter &p : parameters) {
            // The result row goes into the RETURN clause after the list, wherever it stands among
            // the parameters.
            if (p.returnValue) {
                result = QStringLiteral(" RETURN %1").arg(p.type);
                continue;
            }
            const QString defaultValue =
                p.defaultValue.isEmpty()
                    ? QString()
                    : QStringLiteral(" Default %1").arg(FormatValue(p.defaultValue, connection));
            list += QStringLiteral("%1 %2 %3%4,\n")
                        .arg(FormatIdent(p.name.toString(), connection), ParameterModeText(p.mode), p.type,
                             defaultValue);
        }
    }
    // Each entry ends in a comma and a line break, and chopping two characters drops the last
    // pair. With no entries the parentheses are left out too, since PL/SQL does not accept an
    // empty parameter list in a declaration.
    if (!list.isEmpty())
        list = QStringLiteral("\n(%1)").arg(list.chopped(2));
    return QStringLiteral("CREATE OR REPLACE\n%1 %2%3%4 AS\nBEGIN\n  NULL;\nEND;")
        .arg(kind, FormatIdent(name, connection), list, result);
}

// RoutineArgumentsOfRows reads the columns by index, so their order here must match it. DATA_LEVEL
// = 0 leaves out the nested parts of composite types, and PACKAGE_NAME IS NULL the routines inside
// packages. The dictionary gives a function's result position 0, so it comes first.
QString RoutineArgumentQuery(const QString &schema, const QString &name, const FormatContext *connection)
{
    // The white space of each break is one blank, fourteen tabs and three blanks, as sent before.
    const QString gap = QStringLiteral(" ") + QString(14, QLatin1Char('\t')) + QStringLiteral("   ");
    return QStringLiteral("SELECT ARGUMENT_NAME, IN_OUT, DATA_TYPE, TYPE_OWNER, TYPE_NAME, POSITION FROM "
                          "SYS.ALL_ARGUMENTS WHERE") +
           gap + QStringLiteral("OWNER = %1 AND").arg(FormatValue(schema, connection)) + gap +
           QStringLiteral("OBJECT_NAME = %1 AND").arg(FormatValue(name, connection)) + gap +
           QStringLiteral("DATA_LEVEL = 0 AND") + gap + QStringLiteral("PACKAGE_NAME IS NULL") + gap +
           QStringLiteral("ORDER BY POSITION");
}

QList<RoutineArgument> RoutineArgumentsOfRows(const QList<QVariantList> &rows)
{
    const auto text = [](const QVariant &value) { return value.isNull() ? QString() : value.toString(); };
    QList<RoutineArgument> arguments;
    for (const QVariantList &row : rows) {
        RoutineArgument argument;
        const QVariant name = row.value(0);
        // Null and empty names both become a null QVariant, the single form that marks a
        // function's result from here on.
        argument.name = name.isNull() || name.toString().isEmpty() ? QVariant() : QVariant(name.toString());
        argument.inOut = text(row.value(1));
        argument.dataType = text(row.value(2));
        argument.typeOwner = text(row.value(3));
        argument.typeName = text(row.value(4));
        if (argument.name.isNull() && argument.dataType.isEmpty())
            continue;
        arguments << argument;
    }
    return arguments;
}

// The order is kept because RunBlockOfCall, when it does not assign outputs, pairs the typed
// values with just these arguments by position.
QList<RoutineArgument> RoutineInputArguments(const QList<RoutineArgument> &arguments)
{
    QList<RoutineArgument> inputs;
    for (const RoutineArgument &argument : arguments)
        if (argument.isInput())
            inputs << argument;
    return inputs;
}

namespace {

// Gives a type that a variable can be declared with. The argument row carries no length, which
// PL/SQL demands for strings and RAW, so VARCHAR2 becomes VARCHAR2(2000). "PL/SQL BOOLEAN" loses
// its seven-character prefix, and OBJECT is replaced by the owner and name of the actual type.
QString declaredType(const RoutineArgument &argument, const FormatContext *connection)
{
    QString type = argument.dataType;
    if (type.startsWith(QLatin1String("PL/SQL ")))
        type = type.mid(7);
    static const QSet<QString> sized = {QStringLiteral("CHAR"), QStringLiteral("NCHAR"),
                                        QStringLiteral("VARCHAR2"), QStringLiteral("NVARCHAR2"),
                                        QStringLiteral("RAW")};
    if (sized.contains(type))
        return QStringLiteral("%1(2000)").arg(type);
    if (type == QLatin1String("OBJECT"))
        return FormatIdent(argument.typeOwner, connection) + QLatin1Char('.') +
               FormatIdent(argument.typeName, connection);
    return type;
}

bool isBoolean(const RoutineArgument &argument)
{
    return argument.dataType == QLatin1String("BOOLEAN") ||
           argument.dataType == QLatin1String("PL/SQL BOOLEAN");
}

} // namespace

QString RoutineRunBlock(const QString &schema, const QString &name, const QString &kind,
                        const QList<RoutineArgument> &arguments, const QStringList &values,
                        const FormatContext *connection)
{
    const bool function = kind == QLatin1String("FUNCTION");
    if (!function && kind != QLatin1String("PROCEDURE"))
        return QString();
    // Schema and name are formatted apart, so the dot between them stays outside any quoting.
    const QString callee = FormatIdent(schema, connection) + QLatin1Char('.') + FormatIdent(name, connection);
    return RunBlockOfCall(callee, function, arguments, values, false, connection);
}

QString RunBlockOfCall(const QString &callee, bool function, const QList<RoutineArgument> &arguments,
                       const QStringList &values, bool assignOutputs, const FormatContext *connection)
{
    // Quoted and in upper case, this is the same identifier as the unquoted KORVANE_RETURN in the
    // output lines below, because Oracle folds unquoted names to upper case.
    const QString result = QStringLiteral("\"KORVANE_RETURN\"");
    const auto variable = [&](const RoutineArgument &argument) {
        return argument.isResult() ? result : FormatIdent(argument.name.toString(), connection);
    };
    QString block;
    // A function must come with its result row in arguments, as that row is what declares the
    // variable the call assigns to.
    if (!arguments.isEmpty()) {
        block += QStringLiteral("DECLARE \n");
        for (const RoutineArgument &argument : arguments)
            block += QStringLiteral("\t%1 %2;\n").arg(variable(argument), declaredType(argument, connection));
    }
    block += QStringLiteral("BEGIN\n");
    // Counts only arguments that take a value. For A IN, B OUT, C IN the values go to A and C, or
    // with assignOutputs to A, B and C. A missing value reads as an empty string.
    qsizetype input = 0;
    for (const RoutineArgument &argument : arguments) {
        if (argument.isResult() || (!argument.isInput() && !assignOutputs))
            continue;
        const QString typed = values.value(input++);
        QString value;
        if (argument.dataType == QLatin1String("OBJECT"))
            value = typed; // an object constructor expression, as typed
        else if (isBoolean(argument))
            value = FormatValueWithBoolean(typed, connection);
        else
            value = FormatValue(typed, connection);
        block += QStringLiteral("\t%1 := %2;\n").arg(variable(argument), value);
    }
    block += QStringLiteral("\n");
    block += function ? QStringLiteral("\t%1 := %2(\n").arg(result, callee)
                      : QStringLiteral("\t%1(\n").arg(callee);
    QStringList named;
    // Each variable bears its parameter's name, so one text fills both sides of the arrow. Named
    // notation also makes the call independent of the order of the arguments.
    for (const RoutineArgument &argument : arguments)
        if (!argument.isResult())
            named << QStringLiteral("\t\t%1 => %1").arg(variable(argument));
    if (!named.isEmpty())
        block += named.join(QStringLiteral(",\n")) + QStringLiteral("\n");
    block += QStringLiteral("\t);\n");
    for (const RoutineArgument &argument : arguments) {
        if (!argument.isOutput())
            continue;
        // PL/SQL cannot concatenate a BOOLEAN to a string, so the result is printed through a
        // branch.
        if (argument.isResult() && isBoolean(argument)) {
            block += QStringLiteral("\tIF (KORVANE_RETURN) THEN"
                                    "\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'TRUE');"
                                    "\n\tELSE"
                                    "\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'FALSE');"
                                    "\n\tEND IF;");
            continue;
        }
        if (argument.isResult())
            block += QStringLiteral("\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\n");
        else
            block += QStringLiteral("\tDBMS_OUTPUT.PUT_LINE(%1||' = '||%2);\n")
                         .arg(FormatValue(argument.name.toString(), connection), variable(argument));
    }
    block += QStringLiteral("END;");
    return block;
}
