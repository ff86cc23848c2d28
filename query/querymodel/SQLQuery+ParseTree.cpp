// The second reading route of the query model: a parse tree of the default SELECT grammar instead of
// the query analyser's model.

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "query/BNFParser.h"
#include "query/ParseTreeEnumerator.h"
#include "query/TBasicParser.h"
#include "query/querymodel/SQLQuery.h"

#include <QRegularExpression>
#include <limits>

namespace {

// A null node gives an empty string, so a lookup that may fail, such as partNamed, can be passed
// in directly.
QString treeText(const NamedValuePtr &node)
{
    return node ? BNFParser::stringValueOfParseTree(node).trimmed() : QString();
}

// True for a node with neither text nor children, which is how an optional part of a rule looks
// when it matched nothing. The node must not be null.
bool isEmptyNode(const NamedValuePtr &node)
{
    return !node->isStringValue() && !node->hasChildNodes();
}

// A part of a rule: a child of that name, looked for also inside the rule's own optional parts.
NamedValuePtr partNamed(const NamedValuePtr &node, const QString &name)
{
    // Accepting null lets callers chain lookups without testing each step.
    if (!node)
        return nullptr;
    for (const NamedValuePtr &child : node->children()) {
        if (child->name() == name)
            return child;
        // Only children whose name extends this node's name with an underscore are entered: below
        // "FROM", a child "FROM_x" is searched but "WHERE_ETC" is not. This keeps the search from
        // straying into a nested rule that has a part of the same name. On each recursion the
        // prefix becomes the child's own, longer name.
        if (child->name().startsWith(node->name() + QLatin1Char('_')))
            if (NamedValuePtr inner = partNamed(child, name))
                return inner;
    }
    return nullptr;
}

// The first node of that name, depth first, the node itself included.
NamedValuePtr findNamed(const NamedValuePtr &node, const QString &name)
{
    // A null node is returned as it is, so null serves both for "no tree" and for "not found".
    if (!node || node->name() == name)
        return node;
    for (const NamedValuePtr &child : node->children())
        if (NamedValuePtr found = findNamed(child, name))
            return found;
    return nullptr;
}

// Every node of that name, depth first, without looking inside the ones found.
void collectNamed(const NamedValuePtr &node, const QString &name, NamedValueList *found)
{
    // The starting node itself is not tested, and it must not be null. Since a match is not
    // entered, an item of a subquery nested inside another item is not mixed into the outer list.
    for (const NamedValuePtr &child : node->children()) {
        if (child->name() == name)
            found->push_back(child);
        else
            collectNamed(child, name, found);
    }
}

// The text of a part's last child: the name after an optional AS.
QString lastText(const NamedValuePtr &part)
{
    // Taking the last child makes "AS e" and a bare "e" give the same name. A part without
    // children gives an empty string.
    return part->hasChildNodes() ? treeText(part->children().back()) : QString();
}

// Expects upper-case words with single spaces and the JOIN included, as the comparison is exact.
// Any other wording, such as "JOIN" or "INNER JOIN", gives 0.
int joinTypeOfWords(const QString &words)
{
    if (words == QLatin1String("LEFT JOIN") || words == QLatin1String("LEFT OUTER JOIN"))
        return 1;
    if (words == QLatin1String("RIGHT JOIN") || words == QLatin1String("RIGHT OUTER JOIN"))
        return 2;
    return 0;
}

// Gives the subtree its own enumerator, so reading it does not move the caller's position. It and
// operationFromParseTree call each other, one level of the tree per round.
OperationModelPtr operationOfNode(const NamedValuePtr &node, SQLConnection *conn)
{
    ParseTreeEnumerator enumerator(node);
    return OperationModel::operationFromParseTree(enumerator, conn);
}

} // namespace

// Joins the text of the leaf children that follow the enumerator's current child and leaves the
// enumerator on the last leaf taken. With children "a", "b", X, where X has children of its own,
// it returns "ab" and the next nextChild() yields X.
QString AccumulatedStringUntilNonStringNode(ParseTreeEnumerator &enumerator)
{
    QString text(QLatin1String(""));
    const NamedValuePtr node = enumerator.me();
    if (!node)
        return text;
    const NamedValueList &children = node->children();
    // Peek before stepping, so the first child that is not a leaf stays for the caller.
    for (NamedValuePtr last = enumerator.lastChild();;) {
        // With no child visited yet the peek starts at the first child, otherwise at the one after
        // the last visited.
        const auto at = last ? std::find(children.begin(), children.end(), last) + 1 : children.begin();
        if (at == children.end() || !(*at)->isStringValue())
            return text;
        last = enumerator.nextChild();
        text += last->stringValue();
    }
}

// Turns one node into an operation by splitting its children into runs of leaf text, which become
// operators, and subtrees, which become operands read recursively. Nodes named operandTag() are
// not split but kept as text, so the tag has to be set through
// prepareParsingParseTreeOperationForOperandTag before a tree is read.
OperationModelPtr OperationModel::operationFromParseTree(ParseTreeEnumerator &enumerator, SQLConnection *conn)
{
    const NamedValuePtr node = enumerator.me();
    if (!node)
        return operation();
    if (node->name() == operandTag() || node->isStringValue())
        return withString(treeText(node), conn, true);

    const NamedValueList &children = node->children();
    // Shared cursor of the three lambdas below. Each call consumes children from here on, so the
    // order of the calls decides which part of the operation a child becomes.
    std::size_t at = 0;
    const auto skipEmpty = [&] {
        while (at < children.size() && isEmptyNode(children[at]))
            ++at;
    };
    // Empty nodes are skipped between leaves too, so an unmatched optional part does not cut an
    // operator of several words in two.
    const auto leafRun = [&] {
        QString text;
        for (skipEmpty(); at < children.size() && children[at]->isStringValue(); skipEmpty())
            text += children[at++]->stringValue();
        return text.trimmed();
    };
    // Returns nothing, and leaves the cursor where it is, if the next non-empty child is a leaf or
    // there is none left.
    const auto subtree = [&]() -> std::optional<Operand> {
        skipEmpty();
        if (at >= children.size() || children[at]->isStringValue())
            return std::nullopt;
        return Operand(operationOfNode(children[at++], conn));
    };

    std::optional<Operand> left, second, extra;
    std::optional<QString> op, op2;
    // Leading text means a prefix form. "NOT x" gives prefix "NOT" and second x, while "a = b" has
    // no prefix and gives left a, op "=" and second b. If the node is laid out flat, "a BETWEEN 1
    // AND 2" fills all five: a, BETWEEN, 1, AND, 2.
    const QString prefix = leafRun();
    if (prefix.isEmpty()) {
        left = subtree();
        if (const QString text = leafRun(); !text.isEmpty())
            op = text;
    }
    second = subtree();
    if (second) {
        if (const QString text = leafRun(); !text.isEmpty())
            op2 = text;
        extra = subtree();
    }

    // The fuller shapes are tested before the shorter ones, because a node with a closing operator
    // also meets the condition for a plain prefix and would lose that operator there.
    OperationModelPtr result;
    if (left && op && second)
        result = op2 || extra ? operationWithTag(node->name(), left, op, second, op2, extra)
                              : operationWithTag(node->name(), left, op, second);
    else if (!prefix.isEmpty() && second && op2)
        result = operationWithTag(node->name(), std::nullopt, prefix, second, op2, extra);
    else if (!prefix.isEmpty() && second)
        result = operationWithTag(node->name(), std::nullopt, prefix, second);
    else if (left && !op)
        return std::get<OperationModelPtr>(*left);
    else if (!prefix.isEmpty())
        return withString(prefix, conn, true);
    else
        return operation();
    // Parents can be set only now that the result exists. Deeper levels were already linked by
    // their own calls.
    for (const std::optional<Operand> &operand : {left, second, extra})
        if (operand && std::holds_alternative<OperationModelPtr>(*operand))
            std::get<OperationModelPtr>(*operand)->setParent(result.get());
    return result;
}

// Reads the next "Table+Alias" child, adds its table to the query and returns it, or returns null
// if there is no such child. The position is saved only after that test, so each save is matched
// by the restore at the end and the caller can go on from the same child.
NETablePtr ParseAndAddTable(SQLQuery &query, ParseTreeEnumerator &enumerator)
{
    const NamedValuePtr node = enumerator.nextChildForName(QStringLiteral("Table+Alias"));
    if (!node)
        return nullptr;
    enumerator.savePos();
    enumerator.toChild();
    SQLConnection *conn = query.m_lnkActiveDBConn.get();
    QString path = treeText(partNamed(node, QStringLiteral("entity")));
    // Oracle folds unquoted names to upper case, so emp becomes EMP, while a path starting with a
    // quote, such as "Emp", keeps its case. Without a connection the path stays as written.
    if (conn && conn->serverType() == kServerTypeOracle && !path.startsWith(QLatin1Char('"')))
        path = path.toUpper();
    const NETablePtr table = NETable::tableWithPath(path, conn);
    query.addTable(table);
    const NamedValueList &children = node->children();
    // The second child is the optional alias part, present but without children when no alias was
    // written.
    if (children.size() > 1 && children[1]->hasChildNodes()) {
        const QString alias = lastText(children[1]);
        if (!alias.isEmpty())
            table->renameToName(NamedEntity::entityWithPath(alias, conn)->fullPath(), query.referenceTables);
    }
    enumerator.loadLastSaved();
    return table;
}

qsizetype SQLQuery::matchFieldPath(const QString &, const NamedEntityList &, JoinRange, qsizetype *) const
{
    return -1;
}

// Fills the query from the tree in a fixed order: tables and joins, select list, then the clauses
// behind FROM. Tables go first because the later steps refer to fields of those tables.
void SQLQuery::interpretParseTree(const NamedValuePtr &tree)
{
    m_fSelectStmt = true;
    clearForReading();
    SQLConnection *conn = m_lnkActiveDBConn.get();
    // A null tree, or one without this node, leaves the query as clearForReading left it.
    const NamedValuePtr statement = findNamed(tree, QStringLiteral("SELECT stmt"));
    if (!statement)
        return;
    const NamedValuePtr from = partNamed(statement, QStringLiteral("FROM"));
    const bool hasFrom = from && from->hasChildNodes();
    const auto criterion = [&](const NamedValuePtr &node) {
        // The operand tag is static state shared by all reads, so it is set again before each
        // condition. With "entity" as the tag, a name like t.id stays one string operand instead
        // of being split at its parts.
        OperationModel::prepareParsingParseTreeOperationForOperandTag(QStringLiteral("entity"),
                                                                      &availableFields, &projectionFields);
        return operationOfNode(node, conn);
    };

    // Tables, chain by chain, with the tables each chain joins.
    for (NamedValuePtr chain = hasFrom ? findNamed(from, QStringLiteral("Table+Alias*")) : nullptr; chain;
         chain = partNamed(chain, QStringLiteral("Table+Alias*"))) {
        ParseTreeEnumerator enumerator(chain);
        const qsizetype chainStart = referenceTables.size();
        // A chain without a table ends the loop, so chains nested below it are not read either.
        if (!ParseAndAddTable(*this, enumerator))
            break;
        NamedValueList joins;
        if (const NamedValuePtr list = partNamed(chain, QStringLiteral("Join-list")))
            collectNamed(list, QStringLiteral("Join-spec"), &joins);
        qsizetype joinNumber = 0;
        for (const NamedValuePtr &join : joins) {
            ++joinNumber;
            // With no join type written the text is " JOIN", which the trimming turns into "JOIN".
            const QString words =
                (treeText(partNamed(join, QStringLiteral("Join-type"))).toUpper() + QStringLiteral(" JOIN"))
                    .trimmed();
            ParseTreeEnumerator inJoin(join);
            const NETablePtr joined = ParseAndAddTable(*this, inJoin);
            const NamedValuePtr on = partNamed(join, QStringLiteral("BOOL-expr"));
            // The joined table has already been added at this point, so a join without an ON
            // expression still contributes its table, just no condition.
            if (!joined || !on)
                continue;
            const OperationModelPtr condition = criterion(on);
            // A condition that is a bare string has no left and right side to look at.
            if (!condition->isStructured())
                continue;
            const QString rightText = condition->objectForKey("right")
                                          ? itselfOrItsStringValue(*condition->objectForKey("right"))
                                          : QString();
            const QString leftText = condition->objectForKey("left")
                                         ? itselfOrItsStringValue(*condition->objectForKey("left"))
                                         : QString();
            const NamedEntityList joinedAlone = {joined};
            qsizetype field = 0;
            QString other;
            if (matchFieldPath(rightText, joinedAlone, {0, 1}, &field) >= 0)
                other = leftText;
            else if (matchFieldPath(leftText, joinedAlone, {0, 1}, &field) >= 0)
                other = rightText;
            else
                continue;
            const qsizetype found = matchFieldPath(
                other, referenceTables, {chainStart - 1 < 0 ? 0 : chainStart - 1, joinNumber}, &field);
            if (found < 0 || found >= referenceTables.size())
                continue;
            addJoinCondition(
                makeJoinConditionForTable(std::static_pointer_cast<NETable>(referenceTables[found]), joined,
                                          joinTypeOfWords(words), condition));
        }
    }

    // The select list.
    const NamedValuePtr selectList = partNamed(statement, QStringLiteral("select expr"));
    // Only a list that is nothing but the star takes this path; "*, a" is read item by item below.
    if (selectList && treeText(selectList) == QLatin1String("*")) {
        ProjectAllFields();
    } else if (selectList) {
        NamedValueList items;
        collectNamed(selectList, QStringLiteral("Field+Alias"), &items);
        const bool postgres = conn && conn->serverType() == kServerTypePostgreSQL;
        for (const NamedValuePtr &itemNode : items) {
            if (itemNode->children().empty())
                continue;
            const NamedValuePtr expression = itemNode->children().front();
            // No field lists are passed here, unlike for the conditions.
            OperationModel::prepareParsingParseTreeOperationForOperandTag(QStringLiteral("entity"), nullptr,
                                                                          nullptr);
            OperationModelPtr operation = operationOfNode(expression, conn);
            // For PostgreSQL a cast around an item is dropped so that the field beneath is
            // recognised: (x)::int has its operand under "mid", x::int under "left". Only an
            // operand that is itself an operation replaces the item; otherwise the cast stays in
            // the text.
            if (postgres && operation->isStructured()) {
                const auto text = [&](const char *key) {
                    const std::optional<Operand> value = operation->objectForKey(key);
                    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value)
                                                                            : QString();
                };
                const char *castKey = text("op") == QLatin1String("(") && text("op2") == QLatin1String(")::")
                                          ? "mid"
                                      : text("op") == QLatin1String("::") ? "left"
                                                                          : nullptr;
                if (castKey)
                    if (const std::optional<Operand> value = operation->objectForKey(castKey);
                        value && std::holds_alternative<OperationModelPtr>(*value))
                        operation = std::get<OperationModelPtr>(*value);
            }
            // Taken after the cast is removed, so the text follows the unwrapped operation. The
            // raw tree text is the fallback when the operation has none.
            const QString itemText = operation->stringValue().trimmed().isEmpty()
                                         ? treeText(expression)
                                         : operation->stringValue().trimmed();
            NamedEntityPtr entity;
            QString aggregate;
            bool plainPath = false;
            const std::optional<QString> plain = operation->getString();
            const NamedValuePtr function = findNamed(expression, QStringLiteral("func-entity"));
            // The order of these tests matters: this one rules out empty text, which makes front()
            // valid in the next branch.
            if (!plain || plain->trimmed().isEmpty()) {
                entity = NESelectedField::entityWithComplexExpression(itemText, conn);
            } else if (plain->trimmed().front().isDigit() && plain->trimmed().front() <= QLatin1Char('9')) {
                entity = NESelectedField::entityWithComplexExpression(plain->trimmed(), conn);
            } else if (function && treeText(function) == plain->trimmed()) {
                const QString name =
                    function->hasChildNodes() ? treeText(function->children().front()) : QString();
                const QString inside = treeText(findNamed(function, QStringLiteral("any-in-bracket")));
                if (SetOfAggregateFunction().contains(name.toUpper()) && !inside.isEmpty()) {
                    entity = NamedEntity::entityWithPath(inside, conn);
                    aggregate = name;
                } else {
                    entity = NESelectedField::entityWithComplexExpression(plain->trimmed(), conn);
                }
            } else {
                entity = NamedEntity::entityWithPath(plain->trimmed(), conn);
                plainPath = true;
            }
            NESelectedFieldPtr added = addField(entity);
            // A path that addField turns down gets a second try as an expression, so the column is
            // not lost from the select list.
            if (!added && plainPath)
                added = addField(NESelectedField::entityWithComplexExpression(plain->trimmed(), conn));
            if (!added)
                continue;
            added->aggregate = aggregate;
            const NamedValueList &parts = itemNode->children();
            const NamedValuePtr aliasPart = parts.size() > 1 ? parts[1] : nullptr;
            if (aliasPart && aliasPart->hasChildNodes())
                added->alias = NamedEntity::entityWithPath(lastText(aliasPart), conn)->fullPath();
            else if (!aggregate.isEmpty())
                added->alias = QStringLiteral("");
        }
    }

    // WHERE, HAVING and ORDER BY; GROUP BY is passed over and LIMIT is not read.
    const NamedValuePtr rest = hasFrom ? findNamed(from, QStringLiteral("WHERE_ETC")) : nullptr;
    // These clauses are looked up beneath FROM, so for a statement without FROM reading ends here.
    if (!rest)
        return;
    // Returns the outermost boolean expression of the clause, or null if the clause is missing or
    // empty, in which case the criterion is not assigned.
    const auto conditionOf = [&](const QString &part) -> NamedValuePtr {
        const NamedValuePtr node = partNamed(rest, part);
        return node && node->hasChildNodes() ? findNamed(node, QStringLiteral("BOOL-expr")) : nullptr;
    };
    if (const NamedValuePtr where = conditionOf(QStringLiteral("WHERE")))
        selectionCriterion = criterion(where);
    if (const NamedValuePtr having = conditionOf(QStringLiteral("HAVING")))
        groupingCriterion = criterion(having);
    const NamedValuePtr orderBy = partNamed(rest, QStringLiteral("ORDER BY"));
    // The entries are nested like the table chains, each holding the next, so partNamed steps from
    // one sort column to the one after it.
    for (NamedValuePtr entry =
             orderBy && orderBy->hasChildNodes() ? findNamed(orderBy, QStringLiteral("cols order")) : nullptr;
         entry; entry = partNamed(entry, QStringLiteral("cols order"))) {
        const NamedValuePtr item = entry->children().empty() ? nullptr : entry->children().front();
        if (!item)
            continue;
        // A plain name becomes an entity path; anything else, such as price * 2, is kept as an
        // expression.
        const bool isEntity =
            item->hasChildNodes() && item->children().front()->name() == QLatin1String("entity");
        const NamedEntityPtr entity =
            isEntity ? NamedEntity::entityWithPath(treeText(item), conn)
                     : NESelectedField::entityWithComplexExpression(treeText(item), conn);
        // Ascending is the SQL default. It is replaced only when the sort part has a second child,
        // whose text is taken as written.
        QString order = QStringLiteral("ASC");
        if (const NamedValuePtr sort = partNamed(entry, QStringLiteral("SortOrder"));
            sort && sort->children().size() > 1)
            order = treeText(sort->children()[1]);
        addSortEntry(entity, order);
    }
}

// Rewrites text so that nested joins between FROM and WHERE stand without parentheses. Returns 0
// on success and -1 if the nesting is not a simple left-to-right one, in which case text is not
// assigned.
int RemoveParenthesesInJoins(QString &text, SQLConnection *conn)
{
    TBasicParser_WC tokens(text, conn);
    ConfigureAsScriptTokenizer(tokens);
    QString copy;
    bool afterFrom = false, done = false;
    // lowestJoin is the depth of the last JOIN seen in the current table list entry; the maximum
    // means none yet, so a first JOIN passes at any depth.
    int depth = 0, lowestJoin = std::numeric_limits<int>::max();
    for (const TTokenProps *token = tokens.NextToken(false); token->TokenType != sqltoken::kEnd;
         token = tokens.NextToken(false)) {
        const QString word = token->TokenStr;
        // Everything up to and including FROM, and everything after WHERE, is copied token by
        // token, so parentheses there survive.
        if (done || !afterFrom) {
            afterFrom = afterFrom || word.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0;
            copy += word;
            continue;
        }
        if (word == QLatin1String("(") || word == QLatin1String(")")) {
            depth += word == QLatin1String("(") ? 1 : -1;
            // A space takes the place of the parenthesis, otherwise "JOIN(b" would run together as
            // "JOINb".
            copy += QLatin1Char(' ');
            continue;
        }
        if (word.compare(QLatin1String("JOIN"), Qt::CaseInsensitive) == 0) {
            // Each JOIN must lie further out than the one before. In ((a JOIN b) JOIN c) the
            // depths are 2 and 1, which passes. In a JOIN (b JOIN c) they are 0 and 1, and
            // dropping the parentheses would change the grouping, so it is refused. Two joins at
            // the same depth are refused as well.
            if (depth >= lowestJoin)
                return -1;
            lowestJoin = depth;
        } else if (word == QLatin1String(",")) {
            // A comma outside parentheses starts a new table with its own joins, hence the reset.
            // One inside them cannot be told apart from a nested list, so the rewrite is given up.
            if (depth > 0)
                return -1;
            lowestJoin = std::numeric_limits<int>::max();
        } else if (word.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            done = true;
        }
        copy += word;
    }
    // Assigned only after the whole text has been read, so no half-rewritten statement reaches the
    // caller.
    text = copy;
    return 0;
}
