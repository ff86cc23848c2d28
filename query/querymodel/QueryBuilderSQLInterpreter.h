#pragma once

// Loads an SQL text into a visual query builder view: the text is read with the query analyser and
// the view is told, item by item, what the statement holds (tables and views with their columns, the
// select list, join links with their select-from side, WHERE, GROUP BY, HAVING and ORDER BY). The
// builder view and its item models are an interface: whoever shows a builder implements them.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct DParser;
struct DParserTab;
struct DParserExpr;

// One table, view or unknown object in the builder.
class KRVQBItemModel
{
public:
    virtual ~KRVQBItemModel() = default;
    void setSchemaName(const QString &schema) { m_schema = schema; }
    QString schemaName() const { return m_schema; }
    void setName(const QString &name) { m_name = name; }
    QString name() const { return m_name; }
    void setAlias(const QString &alias) { m_alias = alias; }
    QString alias() const { return m_alias; }
    QStringList &fields() { return m_fields; }
    void setSelectAll(bool all) { m_selectAll = all; }
    bool selectAll() const { return m_selectAll; }
    QStringList selectedFields() const { return m_selected; }
    void setSelected(bool selected, const QString &field);
    void setAliasName(const QString &alias, const QString &field) { m_fieldAliases.append({field, alias}); }
    QList<std::pair<QString, QString>> fieldAliases() const { return m_fieldAliases; }
    virtual QString kind() const = 0;

private:
    QString m_schema, m_name, m_alias;
    QStringList m_fields, m_selected;
    QList<std::pair<QString, QString>> m_fieldAliases;
    bool m_selectAll = false;
};
class KRVQBTableModel : public KRVQBItemModel
{
public:
    QString kind() const override { return QStringLiteral("table"); }
};
class KRVQBViewModel : public KRVQBItemModel
{
public:
    QString kind() const override { return QStringLiteral("view"); }
};
class KRVQBUnknownItemModel : public KRVQBItemModel
{
public:
    QString kind() const override { return QStringLiteral("unknown"); }
};
using KRVQBItemPtr = std::shared_ptr<KRVQBItemModel>;

// What the interpreter sends to the builder view.
class KRVQueryBuilderView
{
public:
    virtual ~KRVQueryBuilderView() = default;
    virtual void removeAllItems() = 0;
    // The query analyser's dialect code.
    virtual int databaseType() const = 0;
    virtual void addItem(const KRVQBItemPtr &item) = 0;
    virtual KRVQBItemPtr itemWithName(const QString &nameOrAlias, const QString &schema) const = 0;
    virtual KRVQBItemPtr itemContainsField(const QString &field) const = 0;
    virtual void addSelectRowWithName(const QString &text, const QString &alias) = 0;
    virtual void setWhereString(const QString &text) = 0;
    virtual void setGroupByString(const QString &text) = 0;
    virtual void setHavingString(const QString &text) = 0;
    virtual void addOrderByAscRowWithNameOrAlias(const QString &name, const QString &item,
                                                 const QString &schema) = 0;
    virtual void addOrderByDescRowWithNameOrAlias(const QString &name, const QString &item,
                                                  const QString &schema) = 0;
    virtual void addJoinLinkWhereItem(const KRVQBItemPtr &item, const QString &field,
                                      const KRVQBItemPtr &other, const QString &otherField) = 0;
    virtual void updateJoinLinkWithItem(const KRVQBItemPtr &item, const KRVQBItemPtr &other,
                                        const KRVQBItemPtr &selectFrom) = 0;
};

class QueryBuilderSQLInterpreter
{
public:
    // 0 unknown object, 1 table, 2 view; anything else leaves the object out.
    using ItemTypeFunc = std::function<int(const QString &schema, const QString &name)>;
    using FieldSource = std::function<QStringList(const QString &schema, const QString &name)>;
    // A join operand: the item of the operand's table and the column.
    struct Operand
    {
        KRVQBItemPtr item;
        QString field;
    };

    explicit QueryBuilderSQLInterpreter(KRVQueryBuilderView *view) : m_queryBuilderView(view) {}

    bool interpretSQL(const QString &sql, const FieldSource &fieldSource, const ItemTypeFunc &itemTypeFunc);
    bool interpretDParser(DParser *parser, const FieldSource &fieldSource, const ItemTypeFunc &itemTypeFunc);
    KRVQBItemPtr interpretDParserReferenceTable(DParserTab *node, const FieldSource &fieldSource,
                                                const ItemTypeFunc &itemTypeFunc);
    std::optional<Operand> interpretDParserJoinCondition(DParserExpr *node, const KRVQBItemPtr &toItem,
                                                         const KRVQBItemPtr &fromItem);

private:
    KRVQueryBuilderView *m_queryBuilderView; // not owned
};
