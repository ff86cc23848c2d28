#pragma once

// Conditions, operands and join specifications of the visual query model: keyed records holding a plain
// text, a resolved column, or an operator with its operands ("left", "op", "right", "mid", "op2",
// "extra"), written back as SQL text. The column-resolution context is process-wide: readers set it
// before they turn operand texts into columns.

#include "query/querymodel/NamedEntity.h"

#include <QMap>
#include <QStringList>
#include <optional>
#include <variant>

class OperationModel;
class ParseTreeEnumerator;
using OperationModelPtr = std::shared_ptr<OperationModel>;
// An operand: a text, an operation or a named entity.
using Operand = std::variant<QString, OperationModelPtr, NamedEntityPtr>;

class MyMutableDictionary
{
public:
    MyMutableDictionary() : values(QMap<QString, Operand>()) {}
    explicit MyMutableDictionary(const QString &text) : values(text) {}
    virtual ~MyMutableDictionary() = default;

    // The text of a plain operation, else nothing.
    virtual std::optional<QString> getString() const;
    bool isStructured() const { return std::holds_alternative<QMap<QString, Operand>>(values); }
    // Keyed access works on structured operations only; the others answer nothing and stay as they are.
    std::optional<Operand> objectForKey(const QString &key) const;
    void setObjectForKey(const Operand &value, const QString &key);
    void removeObjectForKey(const QString &key);
    qsizetype count() const;
    QStringList keys() const;

protected:
    std::variant<QMap<QString, Operand>, QString, NamedEntityPtr> values;
};

class OperationModel : public MyMutableDictionary, public std::enable_shared_from_this<OperationModel>
{
public:
    OperationModel() = default;
    explicit OperationModel(const QString &text) : MyMutableDictionary(text) {}

    // The empty condition; it also clears the resolution context.
    static OperationModelPtr operation();
    // "=" between two empty operations.
    static OperationModelPtr defaultOperation();
    // A plain operation; with parse set and a text, resolved to a column of the context when exactly one
    // matches. Without a connection the text is read with the rules of a MySQL connection.
    static OperationModelPtr withString(const QString &text, SQLConnection *conn = nullptr,
                                        bool parse = true);
    static OperationModelPtr operationWithTag(const QString &tag, const std::optional<Operand> &left,
                                              const std::optional<QString> &op,
                                              const std::optional<Operand> &right);
    // The third operand goes under "right" with a left operand, else under "mid" with an op2.
    static OperationModelPtr operationWithTag(const QString &tag, const std::optional<Operand> &left,
                                              const std::optional<QString> &op,
                                              const std::optional<Operand> &third,
                                              const std::optional<QString> &op2,
                                              const std::optional<Operand> &extra);
    static OperationModelPtr operationWithLeft(const std::optional<Operand> &left,
                                               const std::optional<Operand> &right, const QString &op);
    static OperationModelPtr operationWithLeft(const std::optional<Operand> &left,
                                               const std::optional<Operand> &right, const QString &op,
                                               const QString &op2, const std::optional<Operand> &extra);
    static QStringList availableKeysInOrderForOperationModel();
    // Sets the resolution context (the operand rule, the available and the selected columns).
    static bool prepareParsingParseTreeOperationForOperandTag(const QString &tag,
                                                              const NamedEntityList *available,
                                                              const NamedEntityList *selected);
    static QString operandTag();
    // The operation of the enumerator's current parse-tree node (SQLQuery+ParseTree.cpp).
    static OperationModelPtr operationFromParseTree(ParseTreeEnumerator &enumerator,
                                                    SQLConnection *conn = nullptr);

    std::optional<QString> getString() const override;
    NamedEntityPtr entity() const;
    QString stringValue() const;
    QString stringValueForNETableJoinDeclaration(SQLConnection *conn) const;
    std::optional<QString> keyForObject(const Operand &object) const;
    OperationModel *parent() const { return m_parent; }
    void setParent(OperationModel *parent) { m_parent = parent; }

protected:
    void setOperands(const QString &tag, const std::optional<Operand> &left, const std::optional<QString> &op,
                     const std::optional<Operand> &right, const std::optional<QString> &op2,
                     const std::optional<Operand> &extra, const QString &thirdKey);

private:
    OperationModel *m_parent = nullptr; // not owned
};

// The join of two tables in the query model: "left" and "right" tables, "op" the join words, "op2" "ON"
// and "extra" the condition; its group number and the walk's time stamp.
class NEJoinLinkage : public OperationModel
{
public:
    NETablePtr leftTable() const;
    NETablePtr rightTable() const;
    QString joinWords() const;
    OperationModelPtr condition() const;
    uint64_t groupID = 0;
    int16_t tVisit = 0;
};
using NEJoinLinkagePtr = std::shared_ptr<NEJoinLinkage>;

QString itselfOrItsStringValue(const Operand &object);
QString itselfOrItsDeclaration(const Operand &object);
