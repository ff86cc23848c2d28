/*
 * An SQL text is parsed and replayed as calls on a builder view. The FROM tree comes first,
 * because the later steps find their items by asking the view for them. Each selected column then
 * becomes either a mark on its item or a select row of its own, and the remaining clauses are
 * passed on as text or as sort rows. Join conditions are walked recursively, and each equality
 * between two known columns becomes a link. False is returned before anything has been added, so a
 * failed read leaves the view as removeAllItems left it.
 */
#include "query/querymodel/QueryBuilderSQLInterpreter.h"

#include "DParser/src/common/dparser.h"
#include "query/querymodel/EngineText.h"
#include "query/querymodel/SQLQuery.h"

#include <optional>

// A field is held once, in order of first selection; unselecting one that is not there changes
// nothing.
void KRVQBItemModel::setSelected(bool selected, const QString &field)
{
    if (selected && !m_selected.contains(field))
        m_selected.append(field);
    else if (!selected)
        m_selected.removeAll(field);
}

bool QueryBuilderSQLInterpreter::interpretSQL(const QString &sql, const FieldSource &fieldSource,
                                              const ItemTypeFunc &itemTypeFunc)
{
    m_queryBuilderView->removeAllItems();
    // This local outlives the parser, which is given a pointer into its buffer.
    const QByteArray bytes = sql.toUtf8();
    DParser *parser = dparser_create(m_queryBuilderView->databaseType(), bytes.constData(), 0);
    // The callbacks are tested first, since calling an empty std::function throws. The parser is
    // created before that test and is released whatever the outcome.
    const bool read =
        fieldSource && itemTypeFunc && parser && interpretDParser(parser, fieldSource, itemTypeFunc);
    dparser_free(parser);
    return read;
}

bool QueryBuilderSQLInterpreter::interpretDParser(DParser *parser, const FieldSource &fieldSource,
                                                  const ItemTypeFunc &itemTypeFunc)
{
    DParserSelectModel *model = SQLQuery::queryModelOf(parser);
    if (!model)
        return false;
    // Has to precede the column loop: itemWithName and itemContainsField can find just what this
    // call has added.
    interpretDParserReferenceTable(dparser_select_tab(model), fieldSource, itemTypeFunc);
    KRVQueryBuilderView *view = m_queryBuilderView;
    const int columns = dparser_select_number_of_columns(model);
    for (int i = 0; i < columns; ++i) {
        DParserColumn *column = dparser_select_column_at(model, static_cast<unsigned>(i));
        const QString source = textOf(dparser_select_column_complex(column));
        const QString alias = textOf(dparser_select_column_alias(column));
        const auto selectRow = [&] { view->addSelectRowWithName(source, alias); };
        // A function result is not a plain column of one item, so its full text goes into a row.
        if (dparser_select_column_aggre_func(column) || dparser_select_column_func(column)) {
            selectRow();
            continue;
        }
        const QString name = textOf(dparser_select_column_name(column));
        const QString table = textOf(dparser_select_column_parent2(column));
        const QString schema = textOf(dparser_select_column_parent1(column));
        // A qualified column is looked up by its table. An unqualified one goes to whichever item
        // the view says contains the field.
        const KRVQBItemPtr item = !table.isEmpty() || !schema.isEmpty() ? view->itemWithName(table, schema)
                                                                        : view->itemContainsField(name);
        if (!item) {
            // An expression or a column of an unknown table is kept as text; an entry without text
            // is dropped.
            if (!source.isEmpty())
                selectRow();
            continue;
        }
        if (name == QLatin1String("*")) {
            // The first star marks the item and a second one for the same item becomes a row, as
            // the flag can record it once.
            if (!item->selectAll())
                item->setSelectAll(true);
            else
                selectRow();
            continue;
        }
        item->setSelectAll(false);
        // The item holds a field once, so a repeat needs a row: in SELECT id, id AS n the first id
        // is marked on the item and the second becomes the row "id" with alias n.
        if (item->selectedFields().contains(name)) {
            selectRow();
            continue;
        }
        item->setSelected(true, name);
        if (!alias.isNull())
            item->setAliasName(alias, name);
    }
    // A missing clause is sent as an empty text, so the setter runs in either case.
    view->setWhereString(dparser_select_where_string(model) ? textOf(dparser_select_where_string(model))
                                                            : QString(""));
    view->setGroupByString(
        dparser_select_group_by_string(model) ? textOf(dparser_select_group_by_string(model)) : QString(""));
    view->setHavingString(dparser_select_having_string(model) ? textOf(dparser_select_having_string(model))
                                                              : QString(""));
    const int orders = dparser_select_order_by_number_of_columns(model);
    for (int i = 0; i < orders; ++i) {
        DParserColumn *column = dparser_select_order_by_column_at(model, static_cast<unsigned>(i));
        // A sort entry without a column name, such as an expression, is passed with its full text.
        const QString name = dparser_select_column_name(column)
                                 ? textOf(dparser_select_column_name(column))
                                 : textOf(dparser_select_column_complex(column));
        const QString table = textOf(dparser_select_column_parent2(column));
        const QString schema = textOf(dparser_select_column_parent1(column));
        if (dparser_select_column_is_desc(column))
            view->addOrderByDescRowWithNameOrAlias(name, table, schema);
        else
            view->addOrderByAscRowWithNameOrAlias(name, table, schema);
    }
    return true;
}

KRVQBItemPtr QueryBuilderSQLInterpreter::interpretDParserReferenceTable(DParserTab *node,
                                                                        const FieldSource &fieldSource,
                                                                        const ItemTypeFunc &itemTypeFunc)
{
    if (!node)
        return nullptr;
    // A node is tried as a named table, then as a join, then as a pair of parentheses around
    // another node; anything else yields null.
    if (const char *tableName = dparser_select_tab_name(node)) {
        const QString schema = textOf(dparser_select_tab_parent(node)), name = textOf(tableName);
        KRVQBItemPtr item;
        switch (itemTypeFunc(schema, name)) {
        case 0:
            item = std::make_shared<KRVQBUnknownItemModel>();
            break;
        case 1:
            item = std::make_shared<KRVQBTableModel>();
            break;
        case 2:
            item = std::make_shared<KRVQBViewModel>();
            break;
        default:
            // A null item makes the enclosing join skip its condition and return null too, while
            // items already added stay: in a JOIN b with b left out, a remains without a link.
            return nullptr;
        }
        item->setSchemaName(schema);
        item->setName(name);
        item->setAlias(textOf(dparser_select_tab_alias(node)));
        item->fields().clear();
        item->fields().append(fieldSource(schema, name));
        m_queryBuilderView->addItem(item);
        // Clears any select-all set while the view took the item; the column loop sets it again
        // for a star.
        item->setSelectAll(false);
        return item;
    }
    if (const char *op = dparser_select_tab_join_op(node)) {
        // Both sides are read before the condition, because its operands may name items from
        // either.
        const KRVQBItemPtr left =
            interpretDParserReferenceTable(dparser_select_tab_left(node), fieldSource, itemTypeFunc);
        const KRVQBItemPtr right =
            interpretDParserReferenceTable(dparser_select_tab_right(node), fieldSource, itemTypeFunc);
        if (!left || !right)
            return nullptr;
        const QString words = textOf(op).toUpper();
        // Both stay null for joins other than left and right ones; the condition then adds links
        // without choosing a select-from side.
        KRVQBItemPtr from, to;
        if (words == QLatin1String("LEFT JOIN") || words == QLatin1String("LEFT OUTER JOIN"))
            from = left, to = right;
        else if (words == QLatin1String("RIGHT JOIN") || words == QLatin1String("RIGHT OUTER JOIN"))
            from = right, to = left;
        interpretDParserJoinCondition(dparser_select_tab_on_expr(node), to, from);
        // The leftmost item stands for the whole join one level up: in a LEFT JOIN b LEFT JOIN c,
        // a is the from side of both joins.
        return left;
    }
    if (dparser_select_tab_inside_number_of_parens(node) != 0 && dparser_select_tab_left(node))
        return interpretDParserReferenceTable(dparser_select_tab_left(node), fieldSource, itemTypeFunc);
    return nullptr;
}

std::optional<QueryBuilderSQLInterpreter::Operand>
QueryBuilderSQLInterpreter::interpretDParserJoinCondition(DParserExpr *node, const KRVQBItemPtr &toItem,
                                                          const KRVQBItemPtr &fromItem)
{
    if (!node)
        return std::nullopt;
    // Just a column with a table qualifier counts as an operand. A literal gives nothing, so a.id
    // = 5 adds no link.
    if (dparser_expr_name(node) && dparser_expr_parent2(node)) {
        const KRVQBItemPtr item = m_queryBuilderView->itemWithName(textOf(dparser_expr_parent2(node)),
                                                                   textOf(dparser_expr_parent1(node)));
        if (!item)
            return std::nullopt;
        return Operand{item, textOf(dparser_expr_name(node))};
    }
    // Operators are walked on both sides, so a.id = b.id AND a.k = b.k adds two links. An operator
    // itself returns no operand.
    if (const char *op = dparser_expr_op(node)) {
        const std::optional<Operand> left =
            interpretDParserJoinCondition(dparser_expr_left(node), toItem, fromItem);
        const std::optional<Operand> right =
            interpretDParserJoinCondition(dparser_expr_right(node), toItem, fromItem);
        if (QLatin1String(op) == QLatin1String("=") && left && right) {
            m_queryBuilderView->addJoinLinkWhereItem(left->item, left->field, right->item, right->field);
            KRVQBItemPtr chosen;
            // One known side is enough, since the condition may name a table that is neither from
            // nor to. In a LEFT JOIN b LEFT JOIN c ON b.id = c.id, from is a and to is c; c on the
            // right matches to, so b is chosen. Swapping the operands gives b as well.
            if ((toItem && left->item == toItem) || (fromItem && right->item == fromItem))
                chosen = right->item;
            else if ((fromItem && left->item == fromItem) || (toItem && right->item == toItem))
                chosen = left->item;
            if (chosen)
                m_queryBuilderView->updateJoinLinkWithItem(left->item, right->item, chosen);
        }
    }
    return std::nullopt;
}
