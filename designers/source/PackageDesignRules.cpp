/*
 * Text rules for package interfaces and bodies, as functions that keep no state. One group checks
 * CREATE text or reads the name from it, using small token matchers passed to the shared source
 * helpers. Another turns the package's member map into keyed units, and the unit chosen by key
 * then goes through PackageUnitArguments into a run block. The last builds a body skeleton from
 * the same member map.
 */
#include "designers/source/PackageDesignRules.h"

#include "model/format/FormatIdent.h"

namespace {

// Compares a whole token without regard to case. The matchers read tokens with value(), which
// gives an empty string past the end, so a text that is too short simply does not match.
bool is(const QString &token, const char *word)
{
    return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The type of a unit key: schema-qualified, with its data link.
QString keyTypeText(const FunctionParameter &p)
{
    QString text = p.typeSchema.isEmpty() ? p.type : QStringLiteral("%1.%2").arg(p.typeSchema, p.type);
    if (!p.datalink.isEmpty())
        text += QStringLiteral("@%1").arg(p.datalink);
    return text;
}

} // namespace

// The type of a generated body: the owner's own schema stays a comment.
QString BodyTemplateTypeText(const FunctionParameter &p, const QString &owner)
{
    QString text = p.type;
    if (p.typeSchema == owner)
        text = QStringLiteral("/*%1.*/%2").arg(p.typeSchema, p.type);
    else if (p.typeSchema == QLatin1String("PUBLIC"))
        text = QStringLiteral("/*\"PUBLIC\".*/%1").arg(p.type);
    else if (!p.typeSchema.isEmpty())
        text = QStringLiteral("%1.%2").arg(p.typeSchema, p.type);
    if (!p.datalink.isEmpty())
        text += QStringLiteral("@%1").arg(p.datalink);
    return text;
}

QString PackageTemplate()
{
    // The name is only a comment here, so the text names no package until the user types one.
    return QStringLiteral("CREATE OR REPLACE\nPACKAGE /*PACKAGE_NAME*/ AS\n\t/*Package declarations*/\nEND;");
}

int CheckPackageDefinition(const QString &text)
{
    // The matcher returns how many tokens the object type takes up, or 0 for no match. It takes
    // PACKAGE alone, so in PACKAGE BODY CALC the word BODY arrives as the name and marks the text
    // invalid.
    return CheckCreateDefinition(
        text, [](const QStringList &tokens, qsizetype at) { return is(tokens.value(at), "PACKAGE") ? 1 : 0; },
        [](const QString &name) {
            return is(name, "BODY") ? int(kDefinitionInvalid) : int(kDefinitionValid);
        });
}

int CheckPackageBodyDefinition(const QString &text, const QString &packageName)
{
    return CheckCreateDefinition(
        text,
        [](const QStringList &tokens, qsizetype at) {
            // Both words have to match, so an interface text is not accepted as a body.
            return is(tokens.value(at), "PACKAGE") && is(tokens.value(at + 1), "BODY") ? 2 : 0;
        },
        [&packageName](const QString &name) {
            // The name is brought to its dictionary form first, then compared without case: Calc
            // in the text still matches the package CALC.
            return NameInOracleDB(name).compare(packageName, Qt::CaseInsensitive) == 0
                       ? int(kDefinitionValid)
                       : int(kDefinitionNameChanged);
        });
}

QString PackageNameFromText(const QString &text)
{
    return NameAfterKeyword(text, [](const QString &token) { return is(token, "PACKAGE"); });
}

// The result type is left out, so a function NEXT_ID without parameters has the key NEXT_ID, with
// no parentheses.
QString PackageUnitKey(const QString &unit, const QList<FunctionParameter> &parameters)
{
    QStringList types;
    for (const FunctionParameter &p : parameters)
        if (!p.returnValue)
            types << keyTypeText(p);
    return types.isEmpty() ? unit : QStringLiteral("%1(%2)").arg(unit, types.join(QLatin1Char(',')));
}

// Flattens units and their overloads into one map. The value keeps the plain unit name beside the
// parameters, so a run never has to parse the key.
PackageProcList PackageProcListOf(const PackageMemberMap &members)
{
    PackageProcList list;
    for (auto unit = members.begin(); unit != members.end(); ++unit)
        for (auto overload = unit->begin(); overload != unit->end(); ++overload)
            list.insert(PackageUnitKey(unit.key(), overload.value()), {unit.key(), overload.value()});
    return list;
}

// Follows the conventions of Oracle's ALL_ARGUMENTS view: the result of a function is an OUT
// argument with a null name. A type with a schema is passed as OBJECT, with its owner and name in
// separate fields.
QList<RoutineArgument> PackageUnitArguments(const QList<FunctionParameter> &parameters)
{
    static const char *const modes[] = {"IN", "OUT", "IN/OUT"};
    QList<RoutineArgument> arguments;
    for (const FunctionParameter &p : parameters) {
        RoutineArgument argument;
        argument.name = p.returnValue ? QVariant() : p.name;
        // The clamp keeps the index inside the table: mode 5 reads as IN/OUT and mode -1 as IN.
        argument.inOut = QString::fromLatin1(p.returnValue ? "OUT" : modes[std::clamp(p.mode, 0, 2)]);
        argument.dataType = p.typeSchema.isEmpty() ? p.type : QStringLiteral("OBJECT");
        argument.typeOwner = p.typeSchema;
        argument.typeName = p.type;
        arguments << argument;
    }
    return arguments;
}

QString PackageRunBlock(const QString &schema, const QString &package, const QString &unit,
                        const QList<FunctionParameter> &parameters, const QStringList &values,
                        const FormatContext *connection)
{
    const bool function = std::any_of(parameters.begin(), parameters.end(),
                                      [](const FunctionParameter &p) { return p.returnValue; });
    // Each part is formatted on its own before joining, so the dots between them stay separators.
    const QString callee = QStringList{FormatIdent(schema, connection), FormatIdent(package, connection),
                                       FormatIdent(unit, connection)}
                               .join(QLatin1Char('.'));
    // The values have to follow the order of the parameters with the result skipped, which is the
    // order PackageInputWindow::typedValues gives.
    return RunBlockOfCall(callee, function, PackageUnitArguments(parameters), values, true, connection);
}

QString PackageBodyTemplate(const QString &package, const QString &owner, const PackageMemberMap &members,
                            const FormatContext *connection)
{
    QString body;
    for (auto unit = members.begin(); unit != members.end(); ++unit) {
        for (auto overload = unit->begin(); overload != unit->end(); ++overload) {
            QString list, result;
            bool function = false;
            for (const FunctionParameter &p : overload.value()) {
                if (p.returnValue) {
                    result = QStringLiteral("\n\tRETURN %1").arg(BodyTemplateTypeText(p, owner));
                    function = true;
                } else {
                    list += QStringLiteral("%1 %2 %3,\n")
                                .arg(SmartFormatIdentReserved(p.name.toString(), connection),
                                     ParameterModeText(p.mode), BodyTemplateTypeText(p, owner));
                }
            }
            // Every entry ends in a comma and a line break, and chopped(2) drops the last pair: "A
            // IN NUMBER,\n" becomes "(A IN NUMBER)". Without parameters the list stays empty and
            // gets no parentheses, as PL/SQL requires.
            if (list.size() > 1)
                list = QStringLiteral("(%1)").arg(list.chopped(2));
            // NULL; is there because a PL/SQL block needs at least one statement.
            body += QStringLiteral("\n\n\t%1 %2 %3%4 AS\n\tBEGIN\n\t\tNULL;\n\tEND;")
                        .arg(function ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE"),
                             SmartFormatIdentReserved(unit.key(), connection), list, result);
        }
    }
    // One arg() call fills both places in a single pass, so a percent sign inside the generated
    // body is not taken for a placeholder.
    return QStringLiteral("CREATE OR REPLACE\nPACKAGE BODY %1 AS%2\n\nEND;")
        .arg(SmartFormatIdentReserved(package, connection), body);
}
