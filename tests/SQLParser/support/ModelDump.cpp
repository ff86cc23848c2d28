/*
 * Renders the model an engine keeps as text that tests compare, and builds syntax trees from a
 * written notation to feed a walker without a parser. modelDump hands the engine's statements to
 * one Dumper, which recurses through object() and refers to units by number instead of address, so
 * equal models give equal text. WalkedTree goes the other way: parseWritten and leaf turn the
 * notation into nodes, and the constructor runs the grammar's walker over them into the engine.
 * The remaining functions inspect a parsed engine or prepare its input. Dumping and inspecting
 * read the tree nodes behind the units, so those nodes must still be alive.
 */
#include "tests/SQLParser/support/ModelDump.h"

#include "Common/AntlrTextRange.h"
#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace korvane::test::grammar {

namespace {

// Numbers and output accumulate over the object's life, so one Dumper serves one dump. A second
// dump through the same instance would append to the first and continue its numbering.
class Dumper
{
public:
    Dumper(const Vocabulary &vocabulary, uint64_t base) : vocabulary(vocabulary), base(base) {}

    bool bodies = false; // a program's child scopes it holds outside its statements, as "body: "

    // Writes the indent and label, then picks the handler by class. The handler continues that
    // same line, ends it, and puts children at depth + 1. A null unit still gets a line, so
    // callers that want an absent part left out test for it first.
    void object(const CodeUnit *unit, int depth, const char *label)
    {
        line(depth) << label;
        if (!unit) {
            out << "null\n";
            return;
        }
        // The compound test accepts derived classes, which is how a ParameterCreateStmt reaches
        // block(). The other tests ask for one class type, and each guards the static_cast beside
        // it. A unit that matches none is still printed, with its number, node type and text.
        if (unit->isClassType(ClassTypeSelectStmt))
            select(static_cast<const SelectStmt *>(unit), depth);
        else if (unit->isInheritedFrom(ClassTypeCompoundStmt))
            block(static_cast<const CompoundStmt *>(unit), depth);
        else if (unit->isClassType(ClassTypeVariableInfo))
            variable(static_cast<const VariableInfo *>(unit));
        else if (unit->isClassType(ClassTypeExprInfo))
            expr(static_cast<const ExprInfo *>(unit), depth);
        else if (unit->isClassType(ClassTypeJoinInfo))
            join(static_cast<const JoinInfo *>(unit), depth);
        else if (unit->isClassType(ClassTypeTableInfo))
            table(static_cast<const TableInfo *>(unit), depth);
        else if (unit->isClassType(ClassTypeColumnInfo))
            column(static_cast<const ColumnInfo *>(unit));
        else
            out << "Unit#" << id(unit) << node(unit) << ' ' << text(unit->getText()) << '\n';
    }

    std::string result() const { return out.str(); }

private:
    std::ostringstream &line(int depth)
    {
        out << std::string(static_cast<size_t>(depth) * 2, ' ');
        return out;
    }

    int id(const CodeUnit *unit)
    {
        // emplace keeps an existing entry, so a unit holds the number of its first mention. That
        // mention may be a reference: a child listed in "scopes=#2" has its number before its own
        // line is written. The size is read before the insertion, so the first unit gets 0 + 1 =
        // 1.
        auto [at, added] = ids.emplace(unit, static_cast<int>(ids.size()) + 1);
        return at->second;
    }

    std::string pos(uint64_t marker) const
    {
        // Zero and all ones are tested before the subtraction because they are marks, not
        // positions. Otherwise the marker is absolute: with base 1000, marker 1010 prints as "10",
        // so the dump does not depend on where the stream starts.
        if (marker == 0)
            return "none";
        if (marker == ~uint64_t{0})
            return "open";
        return std::to_string(marker - base);
    }

    std::string range(uint64_t begin, uint64_t end) const { return "[" + pos(begin) + ".." + pos(end) + "]"; }

    static std::string text(const char *t) { return t ? t : "-"; }

    std::string node(const CodeUnit *unit) const
    {
        // The type comes with its leading space, so a unit without a node adds nothing to the
        // line.
        pANTLR3_BASE_TREE n = unit->getNode();
        return n ? " " + typeName(vocabulary, n->getType(n)) : "";
    }

    std::string holder(const CodeUnit *unit)
    {
        // Asking for the holder's number also assigns one if the holder has not been mentioned
        // yet.
        return unit->getHolder() ? " holder=#" + std::to_string(id(unit->getHolder())) : " holder=-";
    }

    // A name, qualifier or alias unit belongs to its object and stands on its node: "{holder=...}" or
    // "{unbound}" after its text says where it does not.
    std::string owned(const CodeObj *obj, const CodeUnit *part)
    {
        if (!part)
            return "";
        std::string s;
        // substr(1) drops the leading space that holder() puts before its text, as the brace comes
        // first here.
        if (part->getHolder() != obj)
            s += holder(part).substr(1);
        pANTLR3_BASE_TREE n = part->getNode();
        // The link must run both ways: the unit names its node and the node's user pointer names
        // the unit. A part with no holder and no such link prints as "{holder=- unbound}"; one
        // that passes both tests adds nothing.
        if (!n || n->u != part)
            s += s.empty() ? "unbound" : " unbound";
        return s.empty() ? "" : "{" + s + "}";
    }

    std::string names(const CodeObj *obj)
    {
        std::string s = " " + text(obj->getNameText()) + owned(obj, obj->getNameUnit());
        if (obj->parentCount()) {
            s += " parents=[";
            for (int i = 0; i < obj->parentCount(); ++i)
                s += (i ? "," : "") + text(obj->getParentText(i)) + owned(obj, obj->getParentUnit(i));
            s += "]";
        }
        if (obj->getAliasText())
            s += std::string(" alias=") + obj->getAliasText() + owned(obj, obj->getAliasUnit());
        return s;
    }

    std::string scopes(const CodeScope *scope)
    {
        std::string s = range(scope->beginPos, scope->endPos);
        // Children are given by number only. Those not seen before are numbered here in list
        // order, ahead of their own lines.
        if (const auto *children = scope->getScopes()) {
            s += " scopes=";
            for (size_t i = 0; i < children->size(); ++i)
                s += (i ? "," : "") + std::string("#") + std::to_string(id((*children)[i]));
        }
        return s;
    }

    void list(const std::vector<CodeUnit *> *units, int depth, const char *label)
    {
        // A missing list and an empty one look the same in the dump: neither writes a line.
        if (!units)
            return;
        for (const CodeUnit *unit : *units)
            object(unit, depth, label);
    }

    void select(const SelectStmt *s, int depth)
    {
        // Operands of << are evaluated left to right since C++17, so the select takes its number
        // before its child scopes and holder take theirs. Reordering these calls would renumber
        // the expected dumps.
        out << "Select#" << id(s) << node(s) << (s->isWholeQuery ? " collected " : " block ") << scopes(s)
            << holder(s);
        if (s->getAliasText())
            out << " alias=" << s->getAliasText();
        // One set end is enough to print the range, so a half-filled one shows, for instance as
        // "[12..none]".
        if (s->fromBeginPos || s->fromEndPos)
            out << " from" << range(s->fromBeginPos, s->fromEndPos);
        if (s->fromAwaitsTable)
            out << " awaits-table";
        if (s->pivotPos)
            out << " pivot@" << pos(s->pivotPos);
        out << '\n';
        // Clauses follow in a fixed order, and numbers are given on the way down, so moving one
        // clause changes the numbers after it as well as the lines.
        if (s->getInnerPivoted())
            object(s->getInnerPivoted(), depth + 1, "pivoted: ");
        if (s->getTopExpr())
            object(s->getTopExpr(), depth + 1, "top: ");
        list(s->getSelectObjects(), depth + 1, "select: ");
        list(s->getColumnAliasList(), depth + 1, "column alias: ");
        list(s->getFromObjects(), depth + 1, "from: ");
        if (s->getWhereExpr())
            object(s->getWhereExpr(), depth + 1, "where: ");
        list(s->getGroupByObjects(), depth + 1, "group: ");
        if (s->getHavingExpr())
            object(s->getHavingExpr(), depth + 1, "having: ");
        list(s->getWindowObjects(), depth + 1, "window: ");
        list(s->getOrderByObjects(), depth + 1, "order: ");
        if (s->getProcExpr())
            object(s->getProcExpr(), depth + 1, "proc: ");
        // Exposed objects are cited by number and not descended into, so an object dumped under
        // another clause is not written out twice.
        if (const auto *exposed = s->getExposedObjects())
            for (const CodeUnit *unit : *exposed)
                line(depth + 1) << "exposed: #" << id(unit) << '\n';
    }

    // Quotes keep an empty string, printed as "", apart from a null pointer, printed as a bare
    // dash.
    static std::string quoted(const char *t) { return t ? "\"" + std::string(t) + "\"" : "-"; }

    // A program line names its kind, name and return type; every block line its range and its lists.
    void block(const CompoundStmt *b, int depth)
    {
        if (b->isClassType(ClassTypeParameterCreateStmt)) {
            const auto *p = static_cast<const ParameterCreateStmt *>(b);
            out << "Program#" << id(p) << node(p) << " kind=" << p->getCreateStmtType() << names(p) << ' '
                << scopes(p) << holder(p);
            if (p->getReturnType())
                out << " returns=" << quoted(p->getReturnType());
            if (const TableInfo *rows = p->getRowsTable())
                out << " rows=" << text(rows->getLastParentText()) << '.' << text(rows->getNameText());
        } else {
            out << "Block#" << id(b) << node(b) << ' ' << scopes(b) << holder(b);
        }
        if (b->declareBeginPos || b->declareEndPos)
            out << " declare" << range(b->declareBeginPos, b->declareEndPos);
        // The loop's alias unit is only referred to here; the expressions themselves are listed
        // further down as "expr: ".
        if (b->getExprsAlias())
            out << " loop=#" << id(b->getExprsAlias());
        out << '\n';
        if (b->isClassType(ClassTypeParameterCreateStmt)) {
            const auto *p = static_cast<const ParameterCreateStmt *>(b);
            if (const auto *parameters = p->getParameters())
                for (const VariableInfo *v : *parameters)
                    object(v, depth + 1, "param: ");
        }
        if (const auto *variables = b->getVariables())
            for (const VariableInfo *v : *variables)
                object(v, depth + 1, "var: ");
        if (const auto *methods = b->getMethods())
            for (const ParameterCreateStmt *m : *methods)
                object(m, depth + 1, "method: ");
        list(b->getExprs(), depth + 1, "expr: ");
        if (const auto *stmts = b->getStmts())
            for (const CodeScope *stmt : *stmts)
                object(stmt, depth + 1, "stmt: ");
        // Picks the child scopes this program holds that are not among its statements, since those
        // were just dumped as "stmt: ". The null test on the statements must come before
        // std::find, which dereferences the list.
        if (bodies && b->isClassType(ClassTypeParameterCreateStmt) && b->getScopes())
            for (const CodeScope *child : *b->getScopes())
                if (child->getHolder() == b &&
                    (!b->getStmts() ||
                     std::find(b->getStmts()->begin(), b->getStmts()->end(), child) == b->getStmts()->end()))
                    object(child, depth + 1, "body: ");
    }

    void variable(const VariableInfo *v)
    {
        out << "Var#" << id(v) << node(v) << names(v) << " type=" << quoted(v->getDataType()) << holder(v)
            << '\n';
    }

    void expr(const ExprInfo *e, int depth)
    {
        out << "Expr#" << id(e) << node(e) << ' ' << scopes(e) << holder(e);
        if (e->getAliasText())
            out << " alias=" << e->getAliasText();
        out << '\n';
        // Operands carry no label; only the deeper indent ties them to their expression.
        list(e->getExprObjects(), depth + 1, "");
    }

    void join(const JoinInfo *j, int depth)
    {
        out << "Join#" << id(j) << node(j);
        // Kinds are printed as bit positions, not names: bits 0 and 3 set give "kinds={0,3}". A
        // set with no bits prints "{}", while a null pointer leaves the field out.
        if (const JoinType *kinds = j->getType()) {
            out << " kinds={";
            bool first = true;
            for (size_t bit = 0; bit < kinds->size(); ++bit)
                if (kinds->test(bit)) {
                    out << (first ? "" : ",") << bit;
                    first = false;
                }
            out << '}';
        }
        out << " on" << range(j->onBeginPos, j->onEndPos) << holder(j);
        if (j->getAliasText())
            out << " alias=" << j->getAliasText();
        out << '\n';
        // Both sides are dumped without a null test, so a join that lacks one shows "left: null"
        // or "right: null".
        object(j->getLeft(), depth + 1, "left: ");
        object(j->getRight(), depth + 1, "right: ");
        if (j->getOnExpr())
            object(j->getOnExpr(), depth + 1, "on: ");
        if (const auto *columns = j->getColumnList())
            for (const ColumnInfo *c : *columns)
                object(c, depth + 1, "using: ");
    }

    void table(const TableInfo *t, int depth)
    {
        out << "Table#" << id(t) << node(t) << names(t);
        if (t->getDblinkText())
            out << " link=" << t->getDblinkText();
        // A zero mask is left out of the line.
        if (const uint32_t mask = t->getIdentMask(0))
            out << " mask=" << mask;
        out << holder(t) << '\n';
        if (const auto *columns = t->getColumns())
            for (const ColumnInfo *c : *columns)
                object(c, depth + 1, "column: ");
    }

    void column(const ColumnInfo *c)
    {
        out << "Column#" << id(c) << node(c) << names(c) << holder(c) << '\n';
    }

    const Vocabulary &vocabulary;
    uint64_t base;
    // Keyed by address, so the model must not change or be freed while the dump runs.
    std::map<const CodeUnit *, int> ids;
    std::ostringstream out;
};

ANTLR3_UINT32 typeNamed(const Vocabulary &vocabulary, const std::string &name)
{
    // A linear search that takes the lowest type carrying the name. An unknown name throws, which
    // CheckRow turns into a failure of that one row.
    for (ANTLR3_UINT32 type = 0; type < vocabulary.count; ++type)
        if (name == reinterpret_cast<const char *>(vocabulary.names[type]))
            return type;
    throw std::invalid_argument("no token type " + name);
}

uint64_t offsetNamed(const std::string &text)
{
    return text == "open" ? korvane::antlr::kOpenEnd : std::stoull(text);
}

// One node of the written tree at pos: "TYPE", "TYPE:text", with "[b..e]" and "/flag" after it.
pANTLR3_BASE_TREE leaf(const Vocabulary &vocabulary, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                       const std::string &word, std::list<std::string> &texts)
{
    std::string head = word;
    std::string range;
    std::string flag;
    // Suffixes come off from the right: flag, range, then text. "IDENT:a[3..5]/1" yields flag "1",
    // range "3..5", name "IDENT" and text "a". A slash counts as a flag only with a digit behind
    // it, so a text such as "a/b" stays whole.
    if (const size_t slash = head.rfind('/'); slash != std::string::npos && slash + 1 < head.size() &&
                                              std::isdigit(static_cast<unsigned char>(head[slash + 1]))) {
        flag = head.substr(slash + 1);
        head.resize(slash);
    }
    // This needs the flag already removed, because it expects the closing bracket to be the last
    // character.
    if (const size_t open = head.find('['); open != std::string::npos && head.back() == ']') {
        range = head.substr(open + 1, head.size() - open - 2);
        head.resize(open);
    }
    // The first colon splits name from text, so the text may hold further colons. Without a colon
    // the whole word is the name and the text is empty.
    const size_t colon = head.find(':');
    const std::string name = head.substr(0, colon);
    // The token keeps a pointer to these characters. A std::list never moves its elements when it
    // grows, whereas a vector could relocate them and leave earlier tokens dangling.
    const std::string &text = texts.emplace_back(colon == std::string::npos ? "" : head.substr(colon + 1));
    auto *node = static_cast<pANTLR3_BASE_TREE>(
        adaptor->createTypeText(adaptor, typeNamed(vocabulary, name),
                                reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>(text.c_str()))));
    pANTLR3_COMMON_TOKEN token = node->getToken(node);
    if (!range.empty()) {
        const size_t dots = range.find("..");
        korvane::antlr::storeRange(token, offsetNamed(range.substr(0, dots)),
                                   offsetNamed(range.substr(dots + 2)));
    }
    if (!flag.empty())
        korvane::antlr::storeFlag(token, static_cast<uint32_t>(std::stoul(flag)));
    return node;
}

// Recursive descent over the notation. pos is shared by all levels and on return stands just
// behind the node read, which is how the caller finds the next sibling.
pANTLR3_BASE_TREE parseWritten(const Vocabulary &vocabulary, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                               const std::string &written, size_t &pos, std::list<std::string> &texts)
{
    while (pos < written.size() && written[pos] == ' ')
        ++pos;
    // With pos at the end of a const string, operator[] yields the null character, so this test is
    // well defined there.
    if (written[pos] == '(') {
        ++pos;
        // The first item after the parenthesis becomes the root, and the ones after it become its
        // children in written order.
        pANTLR3_BASE_TREE root = parseWritten(vocabulary, adaptor, written, pos, texts);
        for (;;) {
            while (pos < written.size() && written[pos] == ' ')
                ++pos;
            if (pos >= written.size())
                throw std::invalid_argument("unclosed tree: " + written);
            if (written[pos] == ')') {
                ++pos;
                return root;
            }
            adaptor->addChild(adaptor, root, parseWritten(vocabulary, adaptor, written, pos, texts));
        }
    }
    // A space or parenthesis ends the word, so a leaf's text cannot contain either.
    const size_t end = written.find_first_of(" ()", pos);
    const std::string word = written.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? written.size() : end;
    return leaf(vocabulary, adaptor, word, texts);
}

} // namespace

// All the work happens here: when the constructor returns, the engine's model is filled. Its units
// stand on nodes of this tree, so dump the model while this object lives. The grammar is held by
// reference and must outlive it too, as the destructor calls it.
WalkedTree::WalkedTree(const Vocabulary &vocabulary, const KParserGrammar &grammar,
                       const std::string &written, KParser *engine)
    : grammar(grammar)
{
    strings = antlr3StringFactoryNew(ANTLR3_ENC_8BIT);
    adaptor = ANTLR3_TREE_ADAPTORNew(strings);
    // Several top-level trees hang under a nil root, as the parser returns them.
    root = static_cast<pANTLR3_BASE_TREE>(adaptor->nilNode(adaptor));
    for (size_t pos = 0; pos < written.size();) {
        adaptor->addChild(adaptor, root, parseWritten(vocabulary, adaptor, written, pos, texts));
        // Trailing spaces are consumed here so that the loop ends, instead of calling parseWritten
        // with nothing left to read.
        while (pos < written.size() && written[pos] == ' ')
            ++pos;
    }
    // Post-processing replaces a nil root that has a single child with that child, so one written
    // tree is walked as itself and only several stay under nil.
    root = static_cast<pANTLR3_BASE_TREE>(adaptor->rulePostProcessing(adaptor, root));
    nodes = antlr3CommonTreeNodeStreamNewTree(root, 1025);
    walker = grammar.newWalker(nodes);
    grammar.walk(walker, engine);
}

WalkedTree::~WalkedTree()
{
    // The string factory is closed last because the adaptor was created on it. The texts member is
    // destroyed after this body, so the characters outlast the tree's release.
    nodes->free(nodes);
    grammar.freeWalker(walker);
    adaptor->free(adaptor);
    strings->close(strings);
}

unsigned WalkedTree::errors() const
{
    return grammar.walkerState(walker)->errorCount;
}

LeafUnits leafUnits(const KParser &engine, ANTLR3_UINT32 nameType)
{
    LeafUnits out;
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. Each
    // statement must have a node, since the nodes are used without a null test.
    std::vector<pANTLR3_BASE_TREE> pending;
    for (const CodeScope *stmt : engine.getStmts())
        pending.push_back(stmt->getNode());
    while (!pending.empty()) {
        pANTLR3_BASE_TREE node = pending.back();
        pending.pop_back();
        ++out.nodes;
        for (ANTLR3_UINT32 i = 0; i < node->getChildCount(node); ++i)
            pending.push_back(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)));
        pANTLR3_STRING chars = node->getText(node);
        const std::string leaf = chars && chars->chars ? reinterpret_cast<const char *>(chars->chars) : "";
        // A set user pointer is checked on nodes of every type, a cleared one only on nodes of
        // nameType, as other nodes may have no unit at all.
        if (node->u && static_cast<CodeUnit *>(node->u)->getNode() != node)
            out.misplaced.push_back(leaf);
        else if (!node->u && node->getType(node) == nameType)
            out.released.push_back(leaf);
    }
    // The stack visits the last child first, so the order found is not the text's order; sorting
    // makes the list comparable.
    std::sort(out.released.begin(), out.released.end());
    return out;
}

std::string nestedBehindOperators(int levels)
{
    // Built from the inside out: 0 levels give "SELECT 1", 1 level gives "SELECT a - (SELECT 1)
    // FROM t".
    std::string text = "SELECT 1";
    for (int i = 0; i < levels; ++i)
        text = "SELECT a - (" + text + ") FROM t";
    return text;
}

int nestedQueryDepth(const KParser &engine)
{
    int depth = 0;
    const CodeUnit *query = engine.getStmts().empty() ? nullptr : engine.getStmts()[0];
    // Each round counts one query, then steps from the collected query to its first member, to
    // that member's first item, to the item's only object. The innermost "SELECT 1" counts as
    // well, so 40 levels give 41.
    while (query && query->isClassType(ClassTypeSelectStmt)) {
        ++depth;
        const auto *members = static_cast<const SelectStmt *>(query)->getSelectObjects();
        const CodeUnit *member = members && !members->empty() ? (*members)[0] : nullptr;
        if (!member || !member->isClassType(ClassTypeSelectStmt))
            break;
        const auto *items = static_cast<const SelectStmt *>(member)->getSelectObjects();
        const CodeUnit *item = items && !items->empty() ? (*items)[0] : nullptr;
        if (!item || !item->isClassType(ClassTypeExprInfo))
            break;
        const auto *objects = static_cast<const ExprInfo *>(item)->getExprObjects();
        // An item with no object or with several ends the count, as does one whose object is not a
        // select.
        query = objects && objects->size() == 1 ? (*objects)[0] : nullptr;
    }
    return depth;
}

std::string modelDump(const Vocabulary &vocabulary, const KParser &engine, bool bodies)
{
    // One Dumper covers all statements, so numbers run on from one statement to the next and a
    // unit shared between them keeps its number.
    Dumper dumper(vocabulary, engine.getStreamStartingPos());
    dumper.bodies = bodies;
    for (const CodeScope *stmt : engine.getStmts())
        dumper.object(stmt, 0, "");
    return dumper.result();
}

} // namespace korvane::test::grammar
