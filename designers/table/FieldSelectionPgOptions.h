#pragma once

// The field-selection sheet's PostgreSQL options: nulls order, collation, operator class and the
// exclusion operator per row, the layouts by server version and access method, the rows an index
// opens with and the entries OK writes back, the operators that fit a field and the operator classes
// of a schema (each schema loaded once per sheet). The Oracle table designer reaches none of it;
// these are finished components for a PostgreSQL designer.

#include "designers/table/FieldSelectionRules.h"

#include <QHash>
#include <functional>
#include <memory>

class TAdmIndex;
class TAdmObjectSpace;
class TAdmTable;

inline constexpr int kPgOrdersFrom = 80300;
inline constexpr int kPgCollationsFrom = 90100;

FieldSelectionLayout PgFieldSelectionLayout(const FieldSelectionContext &context);
// The column's header key and width; none for a column the PostgreSQL sheet does not add.
std::optional<FieldSelectionColumn> PgFieldSelectionColumn(const QString &identifier);

FieldSelectionRows PgInitialIndexRows(const FieldSelectionContext &context, const TAdmIndex &index);
void PgApplyIndexRows(const FieldSelectionRows &rows, const FieldSelectionContext &context, TAdmIndex &index);
void PgAppendEmptyRow(FieldSelectionRows &rows, const FieldSelectionContext &context);
// Modes 0 and 3: every name quoted as PostgreSQL quotes identifiers, joined by ",".
QString PgFieldListText(const FieldSelectionRows &rows);

// The nulls pop-up's index of a text, and back.
int PgNullsIndex(const QString &nulls);
QString PgNullsAtIndex(int index);

// One operator of the database as its list gives it.
struct CatalogOperator
{
    QString schemaName;
    QString name;
    QString leftTypeSchema, leftType;
    QString rightTypeSchema, rightType;
};
// The type name operators are matched on: its catalog spelling, the last part of a qualified name,
// a user-defined type for "(TYPE)" and "(DOMAIN)".
QString PgOperatorTypeName(const QString &type, const QString &userDefinedType);
// "schema.operator" for each operator whose operands are both of the field's type, in list order.
QStringList PgOperatorListForField(const QString &type, const QString &userDefinedType,
                                   const QList<CatalogOperator> &operators);

// The operator classes a schema offers, each schema's list loaded once. The finder answers the
// schema object of a name (made and activated when the database lacks it).
class PgOperatorClassLists
{
public:
    using SchemaFinder = std::function<std::shared_ptr<TAdmObjectSpace>(const QString &name)>;
    explicit PgOperatorClassLists(SchemaFinder finder) : m_finder(std::move(finder)) {}
    // The names in list order, sorted by name, each once; empty for the empty name.
    QStringList _reloadOperatorClassListWithSchemaName(const QString &schemaName);

private:
    SchemaFinder m_finder;
    QHash<QString, std::shared_ptr<TAdmObjectSpace>> m_operatorClassListSchemas;
};

// A row's operator-class pop-up refilled for its schema: only when the schema is one of the list's
// (the empty item first) does the row's list become the empty item and the schema's classes.
void PgRefreshOperatorClasses(FieldSelectionRows &rows, int row, const QStringList &opClassSchemaList,
                              PgOperatorClassLists &lists);

// What a PostgreSQL sheet offers beside the field names: the schemas of the table's database (the
// empty item first), the collations of its holder, the operators of a field and the schema objects
// operator classes are read from.
struct FieldSelectionPgLists
{
    QStringList opClassSchemaList{QString()};
    QStringList collations;
    std::function<QStringList(const QString &fieldName)> operatorsForField;
    PgOperatorClassLists::SchemaFinder schemaFinder;
};
// The lists for a working copy, from its holder's database; a schema the database lacks is made on
// the holder's connection and activated.
FieldSelectionPgLists PgListsForTable(const std::shared_ptr<TAdmTable> &table);
