/*
 * Turns the text of one SELECT into an editable model of tables, columns, join links, criteria and
 * sort entries, and edits that model. Text enters through setLinkedStorage or rescanQuery, is
 * parsed in the connection's dialect, and is handed to interpretDParser, which refuses a query
 * that the model could not write back whole. Tables are read first, because adding one fills
 * availableFields, against which select items, join conditions and later edits are matched. The
 * connection should therefore be set before any text is linked. The two flags m_fSelectStmt and
 * m_fFullModel record whether the reading succeeded, and updateAttributes consults the first
 * before it overwrites the shared text.
 */
#include "query/querymodel/SQLQuery.h"

#include "Common/ServerType.h"
#include "DParser/src/common/dparser.h"
#include "DParser/src/common/dparser_build.h"
#include "access/SQLConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmTable.h"
#include "query/querymodel/EngineText.h"

#include <algorithm>

namespace {

// The analyser's dialect of a server type; 0 for none.
int dialectOfServerType(int type)
{
    // Types 1 to 5 are their own dialect numbers; MariaDB is read with dialect 1, the MySQL one.
    // Everything else gives 0, which makes rescanQuery stop before it creates a parser.
    return type >= 1 && type <= 5 ? type : type == kServerTypeMariaDB ? 1 : 0;
}

// Whether a FROM tree is read whole: every table named (a derived table, a table over a database link or a
// partition has no name to read) and every join a join. An OUTER JOIN without its side is the analyser's
// reading of FULL OUTER JOIN where FULL became the left table's alias.
bool readsWhole(DParserTab *node)
{
    // A missing node counts as not whole, so a join lacking one of its sides fails through the
    // recursion below.
    if (!node || dparser_select_tab_name(node))
        return node != nullptr;
    // Just the start of the operator is tested: LEFT OUTER JOIN passes, while an operator that
    // begins with OUTER is refused.
    if (const char *op = dparser_select_tab_join_op(node))
        return !QString::fromUtf8(op).startsWith(QLatin1String("OUTER"), Qt::CaseInsensitive) &&
               readsWhole(dparser_select_tab_left(node)) && readsWhole(dparser_select_tab_right(node));
    // A node with neither name nor operator is acceptable when it is a pair of parentheses around
    // something that itself reads whole.
    return dparser_select_tab_inside_number_of_parens(node) != 0 && readsWhole(dparser_select_tab_left(node));
}

// Whether only blanks, comments and semicolons stand from at to end.
bool nothingBut(const char *at, const char *end)
{
    while (at < end) {
        if (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == ';') {
            ++at;
        } else if (end - at >= 2 && at[0] == '-' && at[1] == '-') {
            // Stops on the newline itself, which the next round skips as a blank. A line comment
            // on the last line simply runs to the end.
            while (at < end && *at != '\n')
                ++at;
        } else if (end - at >= 2 && at[0] == '/' && at[1] == '*') {
            const char *close = std::search(at + 2, end, "*/", "*/" + 2);
            at = close == end ? end : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Words outside parentheses that begin a clause or an option the model keeps not, by the analyser's
// dialects (bit 1 << dialect): the analyser reads past them, and the text written back would lose them.
struct DroppedWord
{
    const char *word;
    // A mask with one bit per dialect in which the word matters. TOP, for instance, is looked for
    // in SQL Server text alone and stays an ordinary name elsewhere.
    unsigned dialects;
};
constexpr unsigned kMySQL = 1u << 1, kPostgreSQL = 1u << 2, kOracle = 1u << 3, kSQLServer = 1u << 5;
constexpr DroppedWord kDroppedWords[] = {
    {"FOR", kMySQL | kPostgreSQL | kOracle | kSQLServer}, // FOR UPDATE, FOR SHARE, FOR XML
    {"LOCK", kMySQL},                                     // LOCK IN SHARE MODE
    {"FETCH", kPostgreSQL | kOracle},
    {"WINDOW", kPostgreSQL},
    {"TOP", kSQLServer},
    {"OPTION", kSQLServer},
    {"COMPUTE", kSQLServer},
    {"HIGH_PRIORITY", kMySQL},
    {"STRAIGHT_JOIN", kMySQL},
    {"SQL_SMALL_RESULT", kMySQL},
    {"SQL_BIG_RESULT", kMySQL},
    {"SQL_BUFFER_RESULT", kMySQL},
    {"SQL_CACHE", kMySQL},
    {"SQL_NO_CACHE", kMySQL},
    {"SQL_CALC_FOUND_ROWS", kMySQL},
};

// Bytes of 0x80 and above count as word bytes, so a UTF-8 name with accented letters stays one
// word and its ASCII tail is not mistaken for a listed keyword.
bool isWordByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '#' || (c & 0x80);
}

// Whether the text holds what the model cannot write back: an optimizer hint (a comment opening with
// "+"), a version comment ("/*!", which the server runs), or one of the words above outside parentheses,
// strings and quoted names.
bool holdsWhatTheModelDrops(const char *at, const char *end, int dialect)
{
    // Dialect 6 shares the MySQL bit, as dialectOfServerType does for MariaDB. The remaining
    // dialects use their own number as the bit position.
    const unsigned bit = 1u << (dialect == 6 ? 1 : dialect);
    int depth = 0;
    while (at < end) {
        const char c = *at;
        if (end - at >= 2 && c == '-' && at[1] == '-') {
            // This test comes before the comment is skipped, since "--+" opens a hint, whereas a
            // plain "--" comment may be lost without changing the query.
            if (end - at >= 3 && at[2] == '+')
                return true;
            while (at < end && *at != '\n')
                ++at;
        } else if (end - at >= 2 && c == '/' && at[1] == '*') {
            if (end - at >= 3 && (at[2] == '+' || at[2] == '!'))
                return true;
            const char *close = std::search(at + 2, end, "*/", "*/" + 2);
            at = close == end ? end : close + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A doubled quote needs no special case: 'it''s' is read as two strings standing side
            // by side, 'it' and 's'. Square brackets are skipped as a quoted name in every
            // dialect.
            const char closer = c == '[' ? ']' : c;
            for (++at; at < end && *at != closer; ++at) {
            }
            // Steps over the closing quote if there is one. With an unclosed quote at already
            // equals end and must not move past it.
            at += at < end;
        } else if (isWordByte(c)) {
            const char *start = at;
            while (at < end && isWordByte(*at))
                ++at;
            // Inside parentheses the words are left alone, so substring(a FROM 1 FOR 2) does not
            // trip over FOR. Matching ignores case and needs the whole word: "TO" agrees with the
            // first two letters of TOP, but the word goes on with "P" and is rejected. An unquoted
            // column with a listed name also counts, which refuses the query rather than risk
            // losing a clause.
            if (depth == 0)
                for (const DroppedWord &dropped : kDroppedWords)
                    if ((dropped.dialects & bit) && qstrnicmp(start, dropped.word, at - start) == 0 &&
                        dropped.word[at - start] == '\0')
                        return true;
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++at;
        }
    }
    return false;
}

} // namespace

// The three criteria start as operation objects, not null, the same state that clearForReading
// restores before each reading.
SQLQuery::SQLQuery()
    : selectionCriterion(OperationModel::operation()), groupByCriterion(OperationModel::operation()),
      groupingCriterion(OperationModel::operation())
{
}

QStringList SQLQuery::SetOfAggregateFunction()
{
    return {"AVG", "COUNT", "MAX", "MIN", "STD", "STDDEV", "SUM", "VARIANCE"};
}

// Reading

void SQLQuery::setLinkedStorage(const std::shared_ptr<QString> &storage)
{
    // The string is shared with the caller, not copied: updateAttributes later writes into this
    // same object, so whoever holds the storage sees the new text. A null storage is read as empty
    // text, and updateAttributes then creates a string of its own.
    m_psWholeQuery = storage;
    rescanQuery(storage ? *storage : QString());
}

void SQLQuery::rescanQuery(const QString &text)
{
    // Both flags go down first, so every early return below leaves the query marked as unread.
    // With m_fSelectStmt false and no dirty flag, updateAttributes returns at once and the user's
    // text stays as it was.
    m_fSelectStmt = false;
    m_fFullModel = false;
    // The join links are emptied here because clearForReading does not touch them. Code calling
    // interpretDParser directly has to do this itself, or new links join the old ones.
    joinConditions.clear();
    if (text.isEmpty()) {
        // Empty text is complete but is no SELECT, so representsACorrectModel still answers false
        // for it.
        m_fFullModel = true;
        return;
    }
    const int dialect = dialectOfServerType(m_lnkActiveDBConn ? m_lnkActiveDBConn->serverType() : 0);
    // No connection, or a server type without a dialect: the text cannot be parsed and both flags
    // stay false.
    if (!dialect)
        return;
    const QByteArray bytes = text.toUtf8();
    DParser *parser = dparser_create(dialect, bytes.constData(), 0);
    if (!parser)
        return;
    // A refusal leaves both flags false; the parser is freed on either outcome.
    if (interpretDParser(parser)) {
        m_fSelectStmt = true;
        m_fFullModel = true;
    }
    dparser_free(parser);
}

void SQLQuery::clearForReading()
{
    selectionCriterion = OperationModel::operation();
    groupByCriterion = OperationModel::operation();
    groupingCriterion = OperationModel::operation();
    sortingPreference.clear();
    projectionFields.clear();
    availableFields.clear();
    referenceTables.clear();
    availableFieldsForTable.clear();
    isDistinct = false;
}

// Only a query read whole is a model: written back, a part read as the whole would replace the statement
// by another. The analyser's answer for a compound query (UNION, INTERSECT, EXCEPT) is its last part
// alone (the earlier parts are the models that begin before it); a FROM table without a name is left out,
// the model keeps no LIMIT, no hint and no lock clause, and text after the block read is not in it.
DParserSelectModel *SQLQuery::queryModelOf(DParser *parser)
{
    if (dparser_number_of_error(parser) > 0 || dparser_is_multi_stmts(parser) ||
        dparser_last_stmt_type(parser) != 2)
        return nullptr;
    DParserSelectModel *last = dparser_select(parser);
    // Compares where the SELECTs begin. In "SELECT a FROM t UNION SELECT b FROM u" the answer is
    // the second SELECT, and the first begins before it, so the query is refused. A subquery in
    // WHERE begins after its outer SELECT and does no harm.
    for (DParserSelectModel *m = parser->selects; last && m != last; m = m->next)
        if (m->selectStart < last->selectStart)
            return nullptr;
    // A query without FROM, such as SELECT 1, has no tree to check and passes this test.
    if (last && dparser_select_tab(last) && !readsWhole(dparser_select_tab(last)))
        return nullptr;
    if (dparser_select_limit_string(last))
        return nullptr;
    // Text after the block the analyser read: a clause it passed over, or a query it ended too early.
    if (last && last->end && !nothingBut(last->end, parser->text + parser->textLength))
        return nullptr;
    // A hint, a lock clause or an option the analyser read past without keeping it.
    if (holdsWhatTheModelDrops(parser->text, parser->text + parser->textLength, parser->dialect))
        return nullptr;
    return last;
}

bool SQLQuery::interpretDParser(DParser *parser)
{
    // Emptied before the check, so after a refusal the lists do not hold the previous query's
    // tables and columns.
    clearForReading();
    DParserSelectModel *model = queryModelOf(parser);
    if (!model)
        return false;
    SQLConnection *conn = m_lnkActiveDBConn.get();
    // Must precede the select list: addField finds a column through availableFields, which reading
    // the tables fills. The ON conditions are read in the same pass.
    interpretDParserReferenceTable(dparser_select_tab(model));
    isDistinct = dparser_select_is_distinct(model) != 0;

    // Builds the entity for "t.id" with an owner t, and for a bare "id" with no owner, leaving it
    // to the match in availableFields to find the table.
    const auto qualified = [conn](const QString &name, const QString &table) {
        return NamedEntity::entityWithName(
            name, table.isEmpty() ? nullptr : NamedEntity::entityWithName(table, nullptr, conn), conn);
    };
    const int columns = dparser_select_number_of_columns(model);
    for (int i = 0; i < columns; ++i) {
        DParserColumn *column = dparser_select_column_at(model, static_cast<unsigned>(i));
        const QString name = textOf(dparser_select_column_name(column));
        const QString source = dparser_select_column_complex(column)
                                   ? textOf(dparser_select_column_complex(column))
                                   : QString("");
        const QString alias = textOf(dparser_select_column_alias(column));
        NESelectedFieldPtr item;
        // An aggregate such as COUNT(id) is kept as its full source text. Taken by column name it
        // would lose the function around it.
        if (dparser_select_column_aggre_func(column)) {
            item = addField(NESelectedField::entityWithComplexExpression(source, conn));
        } else {
            if (!name.isEmpty())
                item = addField(qualified(name, textOf(dparser_select_column_parent2(column))));
            // addField gives null when the column is unknown, ambiguous or already selected, and
            // the item is then kept as source text. In SELECT a, a the second a goes this way,
            // because the first already stands in projectionFields.
            if (!item)
                item = addField(NESelectedField::entityWithComplexExpression(source, conn));
        }
        if (item && !alias.isNull())
            item->alias = alias;
    }

    // Reading ON conditions calls this with the tag "entity" and pointers to this query's own
    // lists. WHERE, GROUP BY and HAVING are parsed without them, so the call is repeated here with
    // an empty tag and null lists.
    OperationModel::prepareParsingParseTreeOperationForOperandTag(QString(), nullptr, nullptr);
    // A clause the query lacks leaves the fresh operation from clearForReading in place, so the
    // pointer stays usable.
    if (const char *where = dparser_select_where_string(model))
        selectionCriterion = OperationModel::withString(textOf(where), conn, false);
    if (const char *groupBy = dparser_select_group_by_string(model))
        groupByCriterion = OperationModel::withString(textOf(groupBy), conn, false);
    if (const char *having = dparser_select_having_string(model))
        groupingCriterion = OperationModel::withString(textOf(having), conn, false);

    // Read after the select list, since addSortEntry looks for its column among the items already
    // there.
    const int orders = dparser_select_order_by_number_of_columns(model);
    for (int i = 0; i < orders; ++i) {
        DParserColumn *column = dparser_select_order_by_column_at(model, static_cast<unsigned>(i));
        const QString name = textOf(dparser_select_column_name(column));
        const char *source = dparser_select_column_complex(column);
        NamedEntityPtr entity;
        if (!name.isEmpty())
            entity = qualified(name, textOf(dparser_select_column_parent2(column)));
        else if (source)
            entity = NESelectedField::entityWithComplexExpression(textOf(source), conn);
        else
            continue;
        // The direction is stored even where the text gives none, so ORDER BY a is written back as
        // ORDER BY a ASC.
        const QString order = dparser_select_column_is_desc(column) ? "DESC" : "ASC";
        addSortEntry(entity, order);
    }
    return true;
}

void SQLQuery::addSortEntry(const NamedEntityPtr &entity, const QString &order)
{
    // The sort entry shares the select item's own object instead of an equal copy.
    // removeFieldAtIndex depends on this: it compares pointers to find the entry, and consults
    // fSortInOrderByStmt to know whether to search at all.
    if (NamedEntityPtr item = entity->findUniquelyMatchedEntityInArray(projectionFields)) {
        static_cast<NESelectedField *>(item.get())->fSortInOrderByStmt = true;
        sortingPreference.append({item, order});
    } else {
        sortingPreference.append({entity, order});
    }
}

NETablePtr SQLQuery::interpretDParserReferenceTable(DParserTab *node)
{
    if (!node)
        return nullptr;
    SQLConnection *conn = m_lnkActiveDBConn.get();
    if (const char *name = dparser_select_tab_name(node)) {
        const char *schema = dparser_select_tab_parent(node);
        NETablePtr table = NETable::tableWithName(
            textOf(name), schema ? NamedEntity::entityWithName(textOf(schema), nullptr, conn) : nullptr,
            conn);
        // The alias is set before addTable, so the test for a table already referenced sees the
        // name under which this one is used. That is what tells the two sides of t a JOIN t b
        // apart.
        if (const char *alias = dparser_select_tab_alias(node))
            table->renameToName(textOf(alias), referenceTables);
        addTable(table);
        return table;
    }
    if (const char *op = dparser_select_tab_join_op(node)) {
        // Both sides are read before the ON condition, so the columns of both tables are in
        // availableFields when the condition is matched. Left before right also keeps
        // referenceTables in the order of the FROM text.
        const NETablePtr left = interpretDParserReferenceTable(dparser_select_tab_left(node));
        const NETablePtr right = interpretDParserReferenceTable(dparser_select_tab_right(node));
        if (!left || !right)
            return nullptr;
        const int type = JoinTypeFromString(textOf(op).toUpper(), conn);
        // Types above 5 are the natural joins (10 to 12). They carry no ON, so their link is made
        // with a blank operation instead of waiting for a condition.
        if (type > 5) {
            addJoinCondition(makeJoinConditionForTable(left, right, type, OperationModel::operation()));
        } else {
            const OperationModelPtr condition =
                interpretDParserJoinCondition(dparser_select_tab_on_expr(node));
            // Without a condition no link is made, and the writer lists both tables as standalone:
            // a CROSS JOIN b comes back as a, b.
            if (condition && condition->objectForKey("op"))
                addJoinCondition(makeJoinConditionForTable(left, right, type, condition));
        }
        // A join stands for its leftmost table in the join around it. For (a JOIN b) JOIN c the
        // inner call returns a, so the outer link is made for a and c.
        return left;
    }
    if (dparser_select_tab_inside_number_of_parens(node) != 0 && dparser_select_tab_left(node))
        return interpretDParserReferenceTable(dparser_select_tab_left(node));
    return nullptr;
}

OperationModelPtr SQLQuery::interpretDParserJoinCondition(DParserExpr *node)
{
    if (!node)
        return nullptr;
    // An operand with a name is parsed from its source text, with the columns and select items
    // known so far offered for matching. Operator nodes below combine such operands recursively,
    // so a.id = b.id AND a.n = b.n becomes an AND over two comparisons.
    if (dparser_expr_name(node) && dparser_expr_complex(node)) {
        OperationModel::prepareParsingParseTreeOperationForOperandTag("entity", &availableFields,
                                                                      &projectionFields);
        return OperationModel::withString(textOf(dparser_expr_complex(node)), m_lnkActiveDBConn.get());
    }
    if (const char *op = dparser_expr_op(node)) {
        const OperationModelPtr left = interpretDParserJoinCondition(dparser_expr_left(node));
        const OperationModelPtr right = interpretDParserJoinCondition(dparser_expr_right(node));
        // One missing side is passed on as an absent operand; with both missing there is nothing
        // to build, and the caller sees null.
        if (!left && !right)
            return nullptr;
        return OperationModel::operationWithLeft(left ? std::optional<Operand>(left) : std::nullopt,
                                                 right ? std::optional<Operand>(right) : std::nullopt,
                                                 textOf(op).toUpper());
    }
    return nullptr;
}

// Tables and columns

bool SQLQuery::addTable(const NETablePtr &table)
{
    if (!table || tableWasReferenced(table))
        return false;
    referenceTables.append(table);
    addAvailableFieldsForTable(table);
    return true;
}

// The variant for callers that already have the column names: it reads nothing from the server, so
// it fills the columns even without a connection.
bool SQLQuery::addTableWithKnownFieldNames(const NETablePtr &table, const QStringList &names)
{
    if (!table || tableWasReferenced(table))
        return false;
    referenceTables.append(table);
    addAvailableFieldNames(&names, table);
    return true;
}

bool SQLQuery::tableWasReferenced(const NETablePtr &table) const
{
    // Dereferences the table, so callers test for null first, as both add methods do.
    return table->findMatchedEntityInArray(referenceTables) != nullptr;
}

void SQLQuery::addAvailableFieldsForTable(const NETablePtr &table)
{
    SQLConnection *conn = m_lnkActiveDBConn.get();
    // Without a connection the table stays referenced but offers no columns, and select items that
    // name them end up as expression text.
    if (!conn)
        return;
    // Looks the columns up under the table's original name, since the server does not know the
    // alias used in the query.
    const auto read = [this, &table, conn](const QString &schema) {
        std::shared_ptr<TAdmTable> model = TAdmTable::GetInstanceByContext(m_lnkActiveDBConn);
        model->setupTmpTable(table->originalName(), schema, m_lnkActiveDBConn);
        model->GetFieldsInfo();
        (void)conn;
        return model->GetFieldDefs();
    };
    const NamedEntityPtr owner = table->originalOwner();
    QString schema = owner ? owner->fullPath() : QString();
    if (conn->serverType() == kServerTypeOracle && !owner)
        schema = conn->defaultDatabase();
    QList<std::shared_ptr<TAdmFieldDef>> defs = read(schema);
    // PostgreSQL keeps its system tables in pg_catalog, so an unqualified name like pg_class that
    // yielded no columns gets a second try there.
    if (conn->serverType() == kServerTypePostgreSQL && defs.isEmpty() && !owner &&
        table->originalName().startsWith("pg_"))
        defs = read(QStringLiteral("pg_catalog"));
    QStringList names;
    for (const std::shared_ptr<TAdmFieldDef> &defn : defs) {
        availableFields.append(NEInfoProvidedField::fieldWithFieldDef(defn, table, conn));
        names << defn->name();
    }
    availableFieldsForTable.insert(table->originalPath(), names);
}

void SQLQuery::addAvailableFieldNames(const QStringList *names, const NETablePtr &table)
{
    // A null list means the names are unknown and records nothing, whereas an empty list records
    // the table as having no columns.
    if (!names)
        return;
    for (const QString &name : *names)
        availableFields.append(NamedEntity::entityWithName(name, table, m_lnkActiveDBConn.get()));
    availableFieldsForTable.insert(table->originalPath(), *names);
}

NESelectedFieldPtr SQLQuery::addField(const NamedEntityPtr &entity)
{
    if (!entity)
        return nullptr;
    // Expressions are not looked up among the columns and may repeat. Null comes back if the
    // entity is not a NESelectedField.
    if (entity->isComplexExpression()) {
        auto field = std::dynamic_pointer_cast<NESelectedField>(entity);
        if (field)
            projectionFields.append(field);
        return field;
    }
    const NamedEntityPtr column = entity->findUniquelyMatchedEntityInArray(availableFields);
    // Refused when no single column fits, or when it is already selected. ProjectAllFields relies
    // on this to pass over columns chosen earlier.
    if (!column || column->findMatchedEntityInArray(projectionFields))
        return nullptr;
    NESelectedFieldPtr field = NESelectedField::fieldWithNEField(*column, availableFields);
    projectionFields.append(field);
    return field;
}

void SQLQuery::ProjectAllFields()
{
    for (const NamedEntityPtr &column : NamedEntityList(availableFields))
        addField(column);
}

void SQLQuery::removeFieldAtIndex(qsizetype index)
{
    if (index < 0 || index >= projectionFields.size())
        return;
    const NamedEntityPtr item = projectionFields.at(index);
    // The sort entry goes while the item is still in projectionFields: removeSortPrefAtIndex
    // checks that list before it clears the item's flag, so the reverse order would leave the flag
    // set.
    if (static_cast<NESelectedField *>(item.get())->fSortInOrderByStmt)
        for (qsizetype i = 0; i < sortingPreference.size(); ++i)
            if (sortingPreference.at(i).value1 == item) {
                removeSortPrefAtIndex(i);
                break;
            }
    projectionFields.removeAt(index);
}

bool SQLQuery::removeField(const NamedEntityPtr &entity)
{
    const qsizetype at = entity ? entity->indexOfEntityInArray(projectionFields) : -1;
    if (at < 0)
        return false;
    auto *field = static_cast<NESelectedField *>(projectionFields.at(at).get());
    if (field->isComplexExpression() && !field->alias.isEmpty())
        field->fShowInOutput = false;
    removeFieldAtIndex(at);
    return true;
}

bool SQLQuery::removeSortPrefAtIndex(qsizetype index)
{
    if (index < 0 || index >= sortingPreference.size())
        return false;
    const NamedEntityPtr item = sortingPreference.at(index).value1;
    // The membership test also guards the cast, since addSortEntry may have stored a plain entity
    // that is not a NESelectedField.
    if (projectionFields.contains(item))
        static_cast<NESelectedField *>(item.get())->fSortInOrderByStmt = false;
    sortingPreference.removeAt(index);
    return true;
}

bool SQLQuery::removeTable(const NETablePtr &given)
{
    // Works on with the table object stored in the query, not the one given, because the owner
    // comparisons below compare pointers.
    const auto table =
        given ? std::dynamic_pointer_cast<NETable>(given->findUniquelyMatchedEntityInArray(referenceTables))
              : nullptr;
    if (!table)
        return false;
    removeNETableParticipationInJoin(table);
    // Runs backwards so that a removal does not shift items still to be visited. Going forwards,
    // removing index 1 would move the old item 2 to index 1 and skip it.
    for (qsizetype i = projectionFields.size() - 1; i >= 0; --i)
        if (projectionFields.at(i)->owner() == table)
            removeFieldAtIndex(i);
    availableFieldsForTable.remove(table->originalPath());
    projectionFieldsForTable.remove(table->originalPath());
    availableFields.removeIf([&table](const NamedEntityPtr &column) { return column->owner() == table; });
    referenceTables.removeAll(table);
    return true;
}
