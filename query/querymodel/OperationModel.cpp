/*
 * Conditions and operands are built here and written back as SQL text. A record holds one of three
 * things in values: a map of keyed operands, a plain text, or a resolved entity, and the keyed
 * calls act on the map alone. The factories fill that map through setOperands, and stringValue
 * then writes it out by descending into nested operands with itselfOrItsStringValue. withString
 * resolves names against column lists kept in process-wide variables, so
 * prepareParsingParseTreeOperationForOperandTag has to run before it. Those lists are borrowed by
 * pointer and must stay alive until another call replaces them.
 */
#include "query/querymodel/OperationModel.h"

#include "access/SQLConnection.h"
#include "query/querymodel/SQLQuery.h"

#include <mutex>

namespace {

// The column-resolution context of the readers.
std::mutex lckParseTreeAnalysisProcess;
// Set and read under the mutex together with the two lists; withString does not consult it.
QString sNameOfOperandToken;
// Not owned. A null list is skipped by withString, so with both null a text stays a text.
const NamedEntityList *c_aAvailableFields = nullptr;
const NamedEntityList *c_aExtraAvailableFields = nullptr;

// Built on the first call and shared by later ones; it stands in when withString gets no
// connection.
SQLConnection *defaultConnection()
{
    static SQLConnection connection(1);
    return &connection;
}

} // namespace

// The holder

std::optional<QString> MyMutableDictionary::getString() const
{
    if (const auto *text = std::get_if<QString>(&values))
        return *text;
    return std::nullopt;
}

std::optional<Operand> MyMutableDictionary::objectForKey(const QString &key) const
{
    const auto *map = std::get_if<QMap<QString, Operand>>(&values);
    // Without the contains test a missing key would come back as a default Operand, an empty
    // QString, and look like a stored text.
    if (!map || !map->contains(key))
        return std::nullopt;
    return map->value(key);
}

void MyMutableDictionary::setObjectForKey(const Operand &value, const QString &key)
{
    if (auto *map = std::get_if<QMap<QString, Operand>>(&values))
        map->insert(key, value);
}

void MyMutableDictionary::removeObjectForKey(const QString &key)
{
    if (auto *map = std::get_if<QMap<QString, Operand>>(&values))
        map->remove(key);
}

// Zero means an empty map as well as a text or an entity; isStructured tells them apart.
qsizetype MyMutableDictionary::count() const
{
    const auto *map = std::get_if<QMap<QString, Operand>>(&values);
    return map ? map->size() : 0;
}

// QMap sorts its keys, so "extra" comes before "left" here. The writing order comes from
// availableKeysInOrderForOperationModel.
QStringList MyMutableDictionary::keys() const
{
    const auto *map = std::get_if<QMap<QString, Operand>>(&values);
    return map ? map->keys() : QStringList();
}

// Creation

OperationModelPtr OperationModel::operation()
{
    // After this, withString leaves texts unresolved until the context is set again, so a caller
    // in the middle of a read loses its column lists.
    prepareParsingParseTreeOperationForOperandTag(QString(), nullptr, nullptr);
    return std::make_shared<OperationModel>(QString(""));
}

OperationModelPtr OperationModel::defaultOperation()
{
    auto op = std::make_shared<OperationModel>();
    auto left = std::make_shared<OperationModel>(QString("")),
         right = std::make_shared<OperationModel>(QString(""));
    // The map owns both children while the way back is a raw pointer; shared pointers in both
    // directions would keep the three records alive for good. The operationWithTag factories set
    // no parent.
    left->setParent(op.get());
    right->setParent(op.get());
    op->setObjectForKey(left, "left");
    op->setObjectForKey(QString("="), "op");
    op->setObjectForKey(right, "right");
    return op;
}

OperationModelPtr OperationModel::withString(const QString &text, SQLConnection *conn, bool parse)
{
    // A null text becomes an empty one, so a plain record made here does not hold a null string.
    auto op = std::make_shared<OperationModel>(text.isNull() ? QString("") : text);
    if (!parse || text.isEmpty())
        return op;
    const NamedEntityPtr path = NamedEntity::entityWithPath(text, conn ? conn : defaultConnection());
    // The lock is held while the lists are searched, so the context cannot be swapped between the
    // null test and the lookup.
    std::lock_guard<std::mutex> lock(lckParseTreeAnalysisProcess);
    // Available columns are tried first and win over a selected field of the same name. A match
    // replaces the text by the entity, and getString then answers with the entity's own text.
    if (c_aAvailableFields)
        if (NamedEntityPtr column = path->findUniquelyMatchedEntityInArray(*c_aAvailableFields)) {
            op->values = column;
            return op;
        }
    if (c_aExtraAvailableFields)
        if (NamedEntityPtr selected = path->findUniquelyMatchedEntityInArray(*c_aExtraAvailableFields)) {
            const auto *field = dynamic_cast<const NESelectedField *>(selected.get());
            // A selected field counts when its alias is the whole text, with the same case: for
            // the alias total, "total" resolves, while "t.total" stays a text.
            if (field && field->alias == text)
                op->values = selected;
        }
    return op;
}

// An absent operand leaves its key unset, which is not the same as storing an empty text:
// stringValue picks its layout by which keys exist. The tag is left out when null, but an empty
// tag is stored.
void OperationModel::setOperands(const QString &tag, const std::optional<Operand> &left,
                                 const std::optional<QString> &op, const std::optional<Operand> &right,
                                 const std::optional<QString> &op2, const std::optional<Operand> &extra,
                                 const QString &thirdKey)
{
    if (!tag.isNull())
        setObjectForKey(tag, "tag");
    if (left)
        setObjectForKey(*left, "left");
    if (op)
        setObjectForKey(*op, "op");
    if (right)
        setObjectForKey(*right, thirdKey);
    if (op2)
        setObjectForKey(*op2, "op2");
    if (extra)
        setObjectForKey(*extra, "extra");
}

OperationModelPtr OperationModel::operationWithTag(const QString &tag, const std::optional<Operand> &left,
                                                   const std::optional<QString> &op,
                                                   const std::optional<Operand> &right)
{
    auto made = std::make_shared<OperationModel>();
    made->setOperands(tag, left, op, right, std::nullopt, std::nullopt, "right");
    return made;
}

OperationModelPtr OperationModel::operationWithTag(const QString &tag, const std::optional<Operand> &left,
                                                   const std::optional<QString> &op,
                                                   const std::optional<Operand> &third,
                                                   const std::optional<QString> &op2,
                                                   const std::optional<Operand> &extra)
{
    auto made = std::make_shared<OperationModel>();
    // With op "(", third x, op2 ")" and no left, x goes under "mid" and stringValue writes "( x
    // )". With op "NOT", no left and no op2 it goes under "right" and gives "NOT x".
    made->setOperands(tag, left, op, third, op2, extra, left ? "right" : op2 ? "mid" : "right");
    return made;
}

OperationModelPtr OperationModel::operationWithLeft(const std::optional<Operand> &left,
                                                    const std::optional<Operand> &right, const QString &op)
{
    return operationWithTag(QString(), left, op, right);
}

OperationModelPtr OperationModel::operationWithLeft(const std::optional<Operand> &left,
                                                    const std::optional<Operand> &right, const QString &op,
                                                    const QString &op2, const std::optional<Operand> &extra)
{
    return operationWithTag(QString(), left, op, right, op2, extra);
}

// "right" and "mid" are both listed although setOperands fills one of them at most; "tag" is
// absent because it is not part of the written text.
QStringList OperationModel::availableKeysInOrderForOperationModel()
{
    return {"left", "op", "right", "mid", "op2", "extra"};
}

bool OperationModel::prepareParsingParseTreeOperationForOperandTag(const QString &tag,
                                                                   const NamedEntityList *available,
                                                                   const NamedEntityList *selected)
{
    std::lock_guard<std::mutex> lock(lckParseTreeAnalysisProcess);
    sNameOfOperandToken = tag;
    c_aAvailableFields = available;
    c_aExtraAvailableFields = selected;
    return true;
}

QString OperationModel::operandTag()
{
    std::lock_guard<std::mutex> lock(lckParseTreeAnalysisProcess);
    return sNameOfOperandToken;
}

// Text

std::optional<QString> OperationModel::getString() const
{
    if (const auto *entity = std::get_if<NamedEntityPtr>(&values))
        return (*entity)->stringValue();
    return MyMutableDictionary::getString();
}

NamedEntityPtr OperationModel::entity() const
{
    const auto *entity = std::get_if<NamedEntityPtr>(&values);
    return entity ? *entity : nullptr;
}

// A null operation or entity gives a null string. The final std::get cannot throw, because the two
// other alternatives have returned by then.
QString itselfOrItsStringValue(const Operand &object)
{
    if (const auto *text = std::get_if<QString>(&object))
        return *text;
    if (const auto *op = std::get_if<OperationModelPtr>(&object))
        return *op ? (*op)->stringValue() : QString();
    const NamedEntityPtr &entity = std::get<NamedEntityPtr>(object);
    return entity ? entity->stringValue() : QString();
}

// Differs from itselfOrItsStringValue for tables and selected fields alone. An operation goes
// through its stringValue, so tables nested inside it are not written as declarations.
QString itselfOrItsDeclaration(const Operand &object)
{
    if (const auto *entity = std::get_if<NamedEntityPtr>(&object)) {
        if (const auto *table = dynamic_cast<const NETable *>(entity->get()))
            return table->declaration();
        if (const auto *field = dynamic_cast<const NESelectedField *>(entity->get()))
            return field->declaration();
    }
    return itselfOrItsStringValue(object);
}

QString OperationModel::stringValue() const
{
    if (const std::optional<QString> text = getString())
        return *text;
    // Yields an empty string for a missing key, so an absent "op" leaves a gap in the text instead
    // of failing.
    const auto part = [this](const char *key) {
        const std::optional<Operand> value = objectForKey(key);
        return value ? itselfOrItsStringValue(*value) : QString();
    };
    const bool hasExtra = objectForKey("extra").has_value();
    if (objectForKey("mid"))
        return hasExtra
                   ? QStringLiteral("%1 %2 %3 %4").arg(part("op"), part("mid"), part("op2"), part("extra"))
                   : QStringLiteral("%1 %2 %3").arg(part("op"), part("mid"), part("op2"));
    if (!objectForKey("left"))
        return QStringLiteral("%1 %2").arg(part("op"), part("right"));
    // The multi-argument arg fills all markers in one pass, so an operand such as '%1' in a LIKE
    // is copied unchanged; chained calls would substitute inside it. For left a, "BETWEEN", right
    // 1, "AND", extra 5 this gives "a BETWEEN 1", and the next step adds " AND 5".
    QString text = objectForKey("right")
                       ? QStringLiteral("%1 %2 %3").arg(part("left"), part("op"), part("right"))
                       : QStringLiteral("%1 %2").arg(part("left"), part("op"));
    if (hasExtra)
        text += QStringLiteral(" %1 %2").arg(part("op2"), part("extra"));
    return text;
}

QString OperationModel::stringValueForNETableJoinDeclaration(SQLConnection *conn) const
{
    const auto part = [this](const char *key) {
        const std::optional<Operand> value = objectForKey(key);
        return value ? itselfOrItsDeclaration(*value) : QString();
    };
    QString text = QStringLiteral("%1 %2 %3").arg(part("left"), part("op"), part("right"));
    const std::optional<Operand> op = objectForKey("op"), extra = objectForKey("extra");
    // Types above 5 are the natural joins, which take no condition, so their "op2" and "extra" are
    // left out. Unknown join words map to 0 and keep theirs.
    if (op && JoinTypeFromString(itselfOrItsStringValue(*op), conn) <= 5 && extra) {
        const std::optional<Operand> op2 = objectForKey("op2");
        text += QStringLiteral(" %1 %2").arg(op2 ? itselfOrItsStringValue(*op2) : QString(),
                                             itselfOrItsStringValue(*extra));
    }
    return text;
}

// Texts compare by value, operations and entities by identity. When several keys match, the first
// in sorted order is returned: the text x under "left" and "right" gives "left".
std::optional<QString> OperationModel::keyForObject(const Operand &object) const
{
    const auto *map = std::get_if<QMap<QString, Operand>>(&values);
    if (!map)
        return std::nullopt;
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        if (it.value() == object)
            return it.key();
    return std::nullopt;
}

// Join links

NETablePtr NEJoinLinkage::leftTable() const
{
    // Null when the key is missing, is no entity or is another kind of entity. The graph walk of
    // the join code dereferences both tables, so a link in the list needs a table on each side.
    const std::optional<Operand> value = objectForKey("left");
    const auto *entity = value ? std::get_if<NamedEntityPtr>(&*value) : nullptr;
    return entity ? std::dynamic_pointer_cast<NETable>(*entity) : nullptr;
}

NETablePtr NEJoinLinkage::rightTable() const
{
    const std::optional<Operand> value = objectForKey("right");
    const auto *entity = value ? std::get_if<NamedEntityPtr>(&*value) : nullptr;
    return entity ? std::dynamic_pointer_cast<NETable>(*entity) : nullptr;
}

QString NEJoinLinkage::joinWords() const
{
    const std::optional<Operand> value = objectForKey("op");
    return value ? itselfOrItsStringValue(*value) : QString();
}

OperationModelPtr NEJoinLinkage::condition() const
{
    // The stored operation itself is returned, not a copy, so a change made through it shows in
    // the link.
    const std::optional<Operand> value = objectForKey("extra");
    const auto *op = value ? std::get_if<OperationModelPtr>(&*value) : nullptr;
    return op ? *op : nullptr;
}
