/*
 * Turns the select models of a handle into indented text that tests can compare as a string.
 * DumpModels walks the handle's list of selects, DumpModel writes one select clause by clause, and
 * DumpExpr and dumpTab recurse through the expression and table trees. Names of expressions,
 * columns and tables share one path: tables of reader functions are applied by dotted, which
 * formats the parts and joins them. The result is an independent string, but the handle must stay
 * alive while it is built.
 */
#include "DParser/support/ModelDump.h"

#include "DParser/src/common/dparser_build.h"

#include <cstring>

namespace {

// A null string prints the same as an empty one, as two quotes.
std::string quoted(const char *s)
{
    return std::string("'") + (s ? s : "") + "'";
}

// Formats one name part as name:text@start/quote. Name "T" with text "[T]" at 14, length 3 and
// quote "[" gives "T:[T]@14/[". With neither name nor text the result is empty, which callers take
// as "part absent".
std::string part(const char *name, const char *text, int start, int length, const char *quote)
{
    if (!name && !text)
        return {};
    // A name without source text has no position to print; a nonzero length is still shown, as in
    // "a#3".
    if (!text)
        return std::string(name) + (length ? "#" + std::to_string(length) : "");
    std::string r = std::string(name ? name : "") + ":" + (text ? text : "") + "@" + std::to_string(start);
    if (quote)
        r += std::string("/") + quote;
    // The length appears only when it disagrees with the text, so the usual case stays short and a
    // mismatch shows up in the dump.
    if (!text || static_cast<int>(std::strlen(text)) != length)
        r += "#" + std::to_string(length);
    return r;
}

// Skipping empty pieces keeps absent qualifiers from leaving stray dots: "a", "" and "b" become
// "a.b".
void join(std::string &to, const std::string &piece)
{
    if (piece.empty())
        return;
    if (!to.empty())
        to += ".";
    to += piece;
}

// The five read functions of one name part of a record kind.
template <typename Rec> struct PartReaders
{
    // The member order is what READERS fills by position, so the two must change together. Only
    // start also takes the model.
    const char *(*name)(Rec *);
    const char *(*text)(Rec *);
    int (*start)(DParserSelectModel *, Rec *);
    int (*length)(Rec *);
    const char *(*quote)(Rec *);
};

// Builds the five function names by pasting: READERS(dparser_expr, name) begins with
// dparser_expr_name and dparser_expr_formatted_name. A part lacking one of the five accessors does
// not compile.
#define READERS(prefix, part)                                                                                \
    {                                                                                                        \
        prefix##_##part, prefix##_formatted_##part, prefix##_formatted_##part##_start,                       \
            prefix##_formatted_##part##_length, prefix##_formatted_##part##_quote                            \
    }

// Array order is output order, with the qualifiers ahead of the name.
const PartReaders<DParserExpr> kExprParts[] = {READERS(dparser_expr, parent1), READERS(dparser_expr, parent2),
                                               READERS(dparser_expr, name)};
const PartReaders<DParserColumn> kColumnParts[] = {
    READERS(dparser_select_column, parent0), READERS(dparser_select_column, parent1),
    READERS(dparser_select_column, parent2), READERS(dparser_select_column, name)};
const PartReaders<DParserColumn> kColumnAlias = READERS(dparser_select_column, alias);
const PartReaders<DParserTab> kTabParts[] = {
    READERS(dparser_select_tab, parent0), READERS(dparser_select_tab, parent1),
    READERS(dparser_select_tab, parent), READERS(dparser_select_tab, name)};
const PartReaders<DParserTab> kTabAlias = READERS(dparser_select_tab, alias);

template <typename Rec> std::string readPart(DParserSelectModel *m, Rec *r, const PartReaders<Rec> &p)
{
    return part(p.name(r), p.text(r), p.start(m, r), p.length(r), p.quote(r));
}

// N is deduced from the array, so the three expression parts and the four column or table parts
// use the same code.
template <typename Rec, size_t N>
std::string dotted(DParserSelectModel *m, Rec *r, const PartReaders<Rec> (&parts)[N])
{
    std::string out;
    for (const PartReaders<Rec> &p : parts)
        join(out, readPart(m, r, p));
    return out;
}

std::string exprNames(DParserSelectModel *m, DParserExpr *e)
{
    return dotted(m, e, kExprParts);
}

// True for a node with no operands, operator or name parts, which leaves its source text as the
// only thing to print. Null gives false.
bool isBareLeaf(DParserSelectModel *m, DParserExpr *e)
{
    return e && !e->left && !e->right && !e->op && exprNames(m, e).empty();
}

// A node without children is a table, one with only a left child is a parenthesis, and one with a
// right child is a join. Each level indents by two more spaces, and the null check ends the
// recursion.
void dumpTab(DParserSelectModel *m, DParserTab *t, const std::string &indent, std::string &out)
{
    if (!t)
        return;
    DParserTab *l = dparser_select_tab_left(t);
    DParserTab *r = dparser_select_tab_right(t);
    std::string parens = t->parens ? "^" + std::to_string(t->parens) : "";
    if (!l && !r) {
        out += indent + "tab " + quoted(dparser_select_tab_complex(t));
        std::string names = dotted(m, t, kTabParts);
        if (!names.empty())
            out += " " + names;
        std::string alias = readPart(m, t, kTabAlias);
        if (!alias.empty())
            out += " as " + alias;
        out += parens + "\n";
        return;
    }
    if (!r) {
        out += indent + "paren" + parens + "\n";
    } else {
        out += indent + "join " + quoted(dparser_select_tab_join_op(t));
        if (dparser_select_tab_on_expr(t))
            out += " on " + DumpExpr(m, dparser_select_tab_on_expr(t));
        out += parens + "\n";
    }
    dumpTab(m, l, indent + "  ", out);
    dumpTab(m, r, indent + "  ", out);
}

// Shared by group by and order by. A clause that has text but no items still prints its heading
// line; the direction and nulls marks appear only when set.
void dumpItems(DParserSelectModel *m, const char *keyword, const char *text, DParserColumn *c,
               std::string &out)
{
    if (!c && !text)
        return;
    out += std::string("  ") + keyword + " " + quoted(text) + "\n";
    for (; c; c = dparser_select_column_next(c)) {
        out += "    item " + DumpExpr(m, c->expr);
        if (dparser_select_column_is_desc(c))
            out += " desc";
        if (dparser_select_column_nulls_order(c))
            out += " nulls=" + std::to_string(dparser_select_column_nulls_order(c));
        out += "\n";
    }
}

} // namespace

std::string DumpExpr(DParserSelectModel *m, DParserExpr *e)
{
    if (!e)
        return "-";
    std::string r = exprNames(m, e);
    DParserExpr *l = dparser_expr_left(e);
    DParserExpr *rt = dparser_expr_right(e);
    const char *op = dparser_expr_op(e);
    // Parentheses around a bare leaf are folded into one node: the wrapper's own quoted text is
    // printed with "^1" instead of a child with an unknown operator.
    bool parenLeaf = e->parens > 0 && !rt && isBareLeaf(m, l);
    bool children = (l || rt) && !parenLeaf;
    // The source text stands in when there are no names and the structure alone would not identify
    // the node, because it has no children to show or no operator between them.
    if (r.empty() && (!children || !op))
        r = quoted(dparser_expr_complex(e));
    // An absent operand prints as "_" and an absent operator as "?", so a node with only a right
    // operand and operator "-" reads "(_ - x)", x being the dump of that operand.
    if (children)
        r += "(" + (l ? DumpExpr(m, l) : "_") + " " + (op ? op : "?") + " " + (rt ? DumpExpr(m, rt) : "_") +
             ")";
    else if (op)
        r += " op=" + std::string(op);
    if (e->parens)
        r += "^" + std::to_string(e->parens);
    // The suffixes keep a fixed order: parenthesis count, list in braces, then the aggregate after
    // "!". Changing it would alter the expected dumps.
    if (DParserColumn *item = dparser_expr_list_item(e)) {
        r += "{";
        for (bool first = true; item; item = dparser_select_column_next(item), first = false)
            r += (first ? "" : ", ") + DumpExpr(m, item->expr);
        r += "}";
    }
    if (dparser_expr_aggre_func(e))
        r += std::string("!") + dparser_expr_aggre_func(e) + "(" +
             (dparser_expr_aggre_func_param(e) ? dparser_expr_aggre_func_param(e) : "") + ")";
    return r;
}

std::string DumpModel(DParserSelectModel *m)
{
    if (!m)
        return {};
    std::string out = "select d=" + std::to_string(dparser_select_is_distinct(m)) + "\n";
    for (DParserColumn *c = dparser_select_column_at(m, 0); c; c = dparser_select_column_next(c)) {
        // A column with an expression prints its text, alias and tree; one without falls back to
        // its dotted name parts.
        if (c->expr) {
            out += "  col " + quoted(dparser_select_column_complex(c));
            std::string alias = readPart(m, c, kColumnAlias);
            if (!alias.empty())
                out += " as " + alias;
            out += " = " + DumpExpr(m, c->expr) + "\n";
        } else {
            out += "  col " + dotted(m, c, kColumnParts) + "\n";
        }
    }
    if (DParserTab *t = dparser_select_tab(m)) {
        out += "  from\n";
        dumpTab(m, t, "    ", out);
    }
    if (m->where)
        out += "  where " + DumpExpr(m, dparser_select_where_expr(m)) + "\n";
    if (m->groupBy)
        dumpItems(m, "group", dparser_select_group_by_string(m), m->groupBy->columns, out);
    if (m->having)
        out += "  having " + DumpExpr(m, dparser_select_having_expr(m)) + "\n";
    if (m->orderBy)
        dumpItems(m, "order", dparser_select_order_by_string(m), m->orderBy->columns, out);
    // A dash marks a limit or offset the accessor returns as null, which keeps it apart from an
    // empty string.
    if (m->limit) {
        out += "  limit " + quoted(dparser_select_limit_string(m)) +
               " limit=" + (dparser_select_limit_limit(m) ? dparser_select_limit_limit(m) : "-") +
               " offset=" + (dparser_select_limit_offset(m) ? dparser_select_limit_offset(m) : "-") + "\n";
    }
    return out;
}

std::string DumpModels(DParser *p)
{
    std::string out;
    if (!p)
        return out;
    // Dumps follow the order of the handle's list with no separator, as each begins with its own
    // "select" line. A null handle or an empty list gives an empty string.
    for (DParserSelectModel *m = p->selects; m; m = m->next)
        out += DumpModel(m);
    return out;
}
