#pragma once

// The rules of the PL/SQL source designers without a widget: the compilation error rows and where
// an error puts the caret, the check of a routine's CREATE text, the name a saved text stores, the
// template of a new routine and the block that runs a routine with typed values.

#include "model/oracle/TAdmOracleSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class FormatContext;

// The first server version whose error view has ATTRIBUTE (ERROR or WARNING).
inline constexpr int kFirstVersionWithErrorAttribute = 100000;

// One compilation error of a PL/SQL unit.
struct FunctionError
{
    QString message = QStringLiteral("");
    QString type = QStringLiteral("");
    qint64 line = 0;
    qint64 position = 0;
    bool operator==(const FunctionError &) const = default;
};

QString CompilationErrorQuery(const QString &schema, const QString &name, const QString &kind, int version,
                              const FormatContext *connection);
// One row of that query, read by column name. A routine's text shows "CREATE OR REPLACE" above its
// stored lines, so its lines move down by one; a trigger's stay as the server gives them.
FunctionError FunctionErrorOfRow(const QVariantMap &row, const QString &kind, int version);
// The most text lines of any message (at least 1): every row of the list is that high.
int ErrorRowLines(const QList<FunctionError> &errors);
// The caret offset of an error in the text; nothing when it falls before the text or past its end.
std::optional<qsizetype> ErrorCaretOffset(const QString &text, qint64 line, qint64 position);

// What checkDefinition answers.
enum DefinitionCheck : int {
    kDefinitionNameChanged = -2,
    kDefinitionInvalid = -1,
    kDefinitionSchemaGiven = 0,
    kDefinitionValid = 1,
};
// CREATE [OR REPLACE] <kind> name, comments skipped, keywords in any case: kind answers how many
// tokens from at spell the kind (0: not the kind), checkName kDefinitionValid for a name it takes;
// a "." after the name gives kDefinitionSchemaGiven, a text that ends early kDefinitionInvalid.
int CheckCreateDefinition(const QString &text,
                          const std::function<qsizetype(const QStringList &, qsizetype)> &kind,
                          const std::function<int(const QString &)> &checkName);
// CREATE [OR REPLACE] PROCEDURE|FUNCTION name.
int CheckRoutineDefinition(const QString &text);
// The dictionary name after the first keyword of the text isKeyword takes; empty without one.
QString NameAfterKeyword(const QString &text, const std::function<bool(const QString &)> &isKeyword);
// The dictionary name after the first PROCEDURE or FUNCTION of the text; empty without one.
QString RoutineNameFromBody(const QString &text);

// The parameter modes: 0 IN, 1 OUT, 2 IN OUT.
QString ParameterModeText(int mode);
int ParameterModeNumber(const QString &text);
// The row a function's result stands in, in the parameter window.
QString ReturnValueRowName();
// The kind pop-up changed: PROCEDURE drops the result row, FUNCTION adds one at the end if missing.
void ApplyRoutineKind(QList<FunctionParameter> &parameters, const QString &kind);
// Moves the entry of row from to the gap above row drop; NO (nothing moved) onto its own place.
bool MoveParameterByDrop(QList<FunctionParameter> &parameters, int from, int drop);
// The text of a new routine; without parameters (the window cancelled) no list and no RETURN.
QString RoutineTemplate(const QString &kind, const QString &name, const QList<FunctionParameter> &parameters,
                        bool withParameters, const FormatContext *connection);

// One row of the routine's argument query.
struct RoutineArgument
{
    QVariant name; // null for a function's result
    QString inOut, dataType, typeOwner, typeName;
    bool isResult() const { return name.isNull() || name.toString().isEmpty(); }
    bool isInput() const { return inOut == QLatin1String("IN") || inOut == QLatin1String("IN/OUT"); }
    bool isOutput() const { return inOut == QLatin1String("OUT") || inOut == QLatin1String("IN/OUT"); }
};
QString RoutineArgumentQuery(const QString &schema, const QString &name, const FormatContext *connection);
// The rows in order, without the dictionary's placeholder of a routine without parameters (no name
// and no data type), which would declare a nameless variable.
QList<RoutineArgument> RoutineArgumentsOfRows(const QList<QVariantList> &rows);
// The arguments the input window asks for, in order.
QList<RoutineArgument> RoutineInputArguments(const QList<RoutineArgument> &arguments);
// The block that runs the routine with the typed values (one per input argument, in order) and
// prints its OUT values and result; empty for a kind that is neither PROCEDURE nor FUNCTION.
QString RoutineRunBlock(const QString &schema, const QString &name, const QString &kind,
                        const QList<RoutineArgument> &arguments, const QStringList &values,
                        const FormatContext *connection);
// The block that calls callee (quoted) with the typed values, one per input argument or, with
// assignOutputs, one per argument but the result, and prints the OUT values and the result.
QString RunBlockOfCall(const QString &callee, bool function, const QList<RoutineArgument> &arguments,
                       const QStringList &values, bool assignOutputs, const FormatContext *connection);
