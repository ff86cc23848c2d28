#pragma once

// The rules of the package designers without a widget: the template of a new package interface, the
// checks of an interface's and a body's CREATE text, the units a run offers by key, the block
// that runs one of them and the body generated from the interface's units.

#include "designers/source/SourceDesignRules.h"

#include <QMap>
#include <QPair>

// The text of a new package interface.
QString PackageTemplate();
// CREATE [OR REPLACE] PACKAGE name: a body text is invalid; the name may change.
int CheckPackageDefinition(const QString &text);
// CREATE [OR REPLACE] PACKAGE BODY name: a name other than the package's gives kDefinitionNameChanged.
int CheckPackageBodyDefinition(const QString &text, const QString &packageName);
// The dictionary name after the first PACKAGE of the text; empty without one.
QString PackageNameFromText(const QString &text);

// The unit name, and the parameters' types in parentheses when it has any besides the result:
// CALC(NUMBER,SCOTT.ADDR_T).
QString PackageUnitKey(const QString &unit, const QList<FunctionParameter> &parameters);
// Unit key -> [unit name, parameters], for every overload of every unit; keys sort as text.
using PackageProcList = QMap<QString, QPair<QString, QList<FunctionParameter>>>;
PackageProcList PackageProcListOf(const PackageMemberMap &members);
// The parameters as the run block takes them.
QList<RoutineArgument> PackageUnitArguments(const QList<FunctionParameter> &parameters);
// The block that runs schema.package.unit with the typed values, one per parameter but the result.
QString PackageRunBlock(const QString &schema, const QString &package, const QString &unit,
                        const QList<FunctionParameter> &parameters, const QStringList &values,
                        const FormatContext *connection);
// A parameter's or result's type in a generated body: a type of the owner's schema keeps its
// schema as a comment, PUBLIC's too; another schema prefixes it; a data link follows after "@".
QString BodyTemplateTypeText(const FunctionParameter &parameter, const QString &owner);
// A body with an empty block for every overload of every unit; a type of the owner's schema keeps
// its schema as a comment.
QString PackageBodyTemplate(const QString &package, const QString &owner, const PackageMemberMap &members,
                            const FormatContext *connection);
