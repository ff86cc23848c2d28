#pragma once

// The rules of the object type designers without a widget: the template of a new type, the checks
// of a type's and a type body's CREATE text, the name a saved type text stores, the method
// dictionary query of either server generation, the methods read from its rows and the body
// generated from them.

#include "designers/source/SourceDesignRules.h"

// The first server version whose method dictionary has FINAL, INSTANTIABLE and the arguments' view.
inline constexpr int kFirstVersionWithMethodArguments = 90000;

// One method of the type while its body template is built.
class TypeProcFunc
{
public:
    QString name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    // PUBLIC, MAP or ORDER
    QString type() const { return m_type; }
    void setType(const QString &v) { m_type = v; }
    int order() const { return m_order; }
    void setOrder(int v) { m_order = v; }
    // 0 when the method is not overloaded
    int overload() const { return m_overload; }
    void setOverload(int v) { m_overload = v; }
    bool final() const { return m_final; }
    void setFinal(bool v) { m_final = v; }
    bool instantiable() const { return m_instantiable; }
    void setInstantiable(bool v) { m_instantiable = v; }
    // The parameters in row order, with a result row for a function.
    const QList<FunctionParameter> &argumentList() const { return m_argumentList; }
    QList<FunctionParameter> &argumentList() { return m_argumentList; }
    void setArgumentList(const QList<FunctionParameter> &v) { m_argumentList = v; }

private:
    QString m_name = QStringLiteral("");
    QString m_type = QStringLiteral("");
    int m_order = 0;
    int m_overload = 0;
    bool m_final = false;
    bool m_instantiable = false;
    QList<FunctionParameter> m_argumentList;
};

// The text of a new object type.
QString ObjectTypeTemplate();
// CREATE [OR REPLACE] TYPE name: a body text is invalid; the name may change.
int CheckObjectTypeDefinition(const QString &text);
// CREATE [OR REPLACE] TYPE BODY name: a name other than the type's gives kDefinitionNameChanged.
int CheckObjectTypeBodyDefinition(const QString &text, const QString &typeName);
// The dictionary name after the first TYPE of the text; empty without one.
QString ObjectTypeNameFromText(const QString &text);

// The methods and their parameters of schema.type, in method order.
QString TypeMethodQuery(const QString &schema, const QString &type, int version,
                        const FormatContext *connection);
// The methods the query's rows (by column name) describe, in the order they first appear. Rows
// that pair an overloaded name's method number with another overload's arguments are dropped.
QList<TypeProcFunc> TypeMethodsOfRows(const QList<QVariantMap> &rows, int version);
// A body with one empty block per method; owner is the body's owner, schema the type's schema.
QString ObjectTypeBodyTemplate(const QString &type, const QString &owner, const QString &schema,
                               const QList<TypeProcFunc> &methods, int version,
                               const FormatContext *connection);
