// The completion candidates a SELECT scope offers at a caret, and those it lists for a whole statement.
#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"

namespace {

using Text = std::unique_ptr<char[]>;

bool isEmpty(const char *word)
{
    return !word || !*word;
}

// Each text is copied, so the caller's dequoted buffers may be freed right after the call. An
// empty text becomes null here, which lets later code test the alias pointer alone. desired_type
// keeps the column default until findPossibleIdents sets another.
PossibleIdent *newCandidate(const char *name1, const char *name2, const char *alias, int32_t mask)
{
    PossibleIdent *c = newPossibleIdent();
    c->name1 = newIdentFromIdent(name1);
    c->name2 = newIdentFromIdent(name2);
    c->alias = newIdentFromIdent(alias);
    c->mask = mask;
    return c;
}

// A table reference's name, alias and schema (its last qualifier), dequoted.
struct TableTexts
{
    TableTexts(const TableInfo *table, ConnType type)
        : alias(dequoted(table->getAliasText(), type, true)),
          name(dequoted(table->getNameText(), type, false)),
          schema(dequoted(table->getLastParentText(), type, false))
    {
    }
    Text alias;
    Text name;
    Text schema;
};

// The alias is passed apart from the texts because the record names it just when the word matched
// by alias; a table offered for another reason gets null, even if it has one.
PossibleIdent *tableCandidate(const TableInfo *table, const TableTexts &texts, const char *alias)
{
    return newCandidate(texts.schema.get(), texts.name.get(), alias,
                        static_cast<int32_t>(table->getIdentMask(PossibleIdentTable)));
}

PossibleIdent *aliasCandidate(const char *alias)
{
    return newCandidate(nullptr, alias, alias, PossibleIdentTableAlias);
}

// Appends what one table reference offers for the word and returns how many candidates that was, 0
// meaning the word does not name this table. For emp e, the word e gives the table and its alias
// (2), but after a dot the table alone (1). The word emp gives the table in a table context and
// nothing elsewhere, because an alias hides the name in the rest of the query.
int32_t tableCandidates(const TableInfo *table, ConnType type, const char *word,
                        std::vector<PossibleIdent *> &result, bool afterDot, bool tableContext)
{
    const TableTexts t(table, type);
    const char *alias = t.alias.get();
    const char *name = t.name.get();
    if (alias && word && mystr_equal_cs(alias, word, type)) {
        result.push_back(tableCandidate(table, t, alias));
        if (afterDot)
            return 1;
        result.push_back(aliasCandidate(alias));
        return 2;
    }
    // No word restricts the choice, so the table is offered, followed by its alias as a separate
    // candidate when there is one.
    if (isEmpty(word)) {
        result.push_back(tableCandidate(table, t, nullptr));
        if (!alias)
            return 1;
        result.push_back(aliasCandidate(alias));
        return 2;
    }
    // A star stands for every table and arrives from a select list's own star column. The real
    // name counts without an alias, or with one where tables are being named.
    if (mystr_equal_cs(word, "*", type) || (!alias && name && mystr_equal_cs(name, word, type)) ||
        (tableContext && alias && name && mystr_equal_cs(name, word, type))) {
        result.push_back(tableCandidate(table, t, nullptr));
        return 1;
    }
    // A schema is compared last, so a word equal to both the table's name and its schema yields
    // the table. The candidate carries the schema as its name, with no qualifier.
    if (tableContext && table->parentCount() > 0 && mystr_equal_cs(t.schema.get(), word, type)) {
        result.push_back(newCandidate(nullptr, t.schema.get(), nullptr,
                                      static_cast<int32_t>(table->getIdentMask(PossibleIdentSchema))));
        return 1;
    }
    return 0;
}

// Builds the schema reading of a candidate found in a FROM clause. With an alias, that alias
// becomes the name and the qualifier is dropped; otherwise qualifier and name are kept. The caller
// sets desired_type.
PossibleIdent *copyCandidate(const PossibleIdent *c)
{
    return newCandidate(c->alias ? nullptr : c->name1, c->alias ? c->alias : c->name2, c->alias,
                        PossibleIdentSchema);
}

const JoinInfo *asJoin(const CodeUnit *unit)
{
    return unit && unit->isClassType(ClassTypeJoinInfo) ? static_cast<const JoinInfo *>(unit) : nullptr;
}

enum class FromCaret {
    AwaitsTable, // a table is being named: nothing of the list answers
    InTables,    // among the list's tables: they are offered as tables
    InOn,        // in a join's ON condition: the list's names are offered as the condition's
};

// Where the caret stands in a FROM clause. Any ON condition holding it counts, whichever join of whichever
// object it belongs to: a join below another, or a join after a comma or after an UPDATE's or a DELETE's
// target standing first. Elsewhere a join still lacking its table asks for one, and otherwise the
// clause's tables are offered as long as one object holds a table.
FromCaret caretInFromList(const std::vector<CodeUnit *> &objects, uint64_t offset, uint64_t base)
{
    // This pass has to finish before any join is asked for a missing table: an earlier join
    // without its table would otherwise hide the ON condition of a later one that holds the caret.
    for (const CodeUnit *object : objects)
        if (const JoinInfo *join = asJoin(object); join && posInsideAnyOn(offset, join, base))
            return FromCaret::InOn;
    bool holdsTable = false;
    // A join lacking its table wins at once, even after an earlier object has set holdsTable. A
    // plain table counts wherever the caret is, while a join counts by position. Derived tables
    // set nothing, so a list made up of them ends as AwaitsTable.
    for (const CodeUnit *object : objects) {
        if (const JoinInfo *join = asJoin(object)) {
            if (awaitsTable(offset, join, base))
                return FromCaret::AwaitsTable;
            holdsTable = holdsTable || posInsideJoinOn(offset, join, base);
        } else {
            holdsTable = holdsTable || (object && object->isClassType(ClassTypeTableInfo));
        }
    }
    return holdsTable ? FromCaret::InTables : FromCaret::AwaitsTable;
}

} // namespace

// A non-empty column alias list replaces the select list: (select a, b from t) d(x, y) offers x
// and y, not a and b.
void SelectStmt::addSubqueryColumns(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                                    bool afterDot)
{
    if (columnAliasList && !columnAliasList->empty())
        getPossibleColumnAliasList(type, word, result, afterDot);
    else
        getPossibleSelectObjects(type, word, result, afterDot);
}

// Offers one result column, or the columns of a subquery in its place. The word is handed on to
// nested calls but never compared here, so columns are not filtered by it.
void SelectStmt::getPossibleSelectObjects(ConnType type, const char *word, CodeUnit *object,
                                          std::vector<PossibleIdent *> &result, bool afterDot)
{
    if (!object)
        return;
    if (object->isClassType(ClassTypeColumnInfo)) {
        const auto *column = static_cast<const ColumnInfo *>(object);
        const Text alias = dequoted(column->getAliasText(), type, true);
        const Text name = dequoted(column->getNameText(), type, false);
        const Text qualifier = dequoted(column->getLastParentText(), type, false);
        const int32_t mask = static_cast<int32_t>(column->getIdentMask(PossibleIdentColumn));
        // A bare star turns into the tables of this scope's FROM clause. A qualified one asks for
        // the table its qualifier names; if none answers, a table is made up from the text, so
        // s.t.* gives name t with qualifier s.
        if (mystr_equal_cs(name.get(), "*", type)) {
            if (!qualifier) {
                getPossibleFromObjects(type, "*", result, afterDot, false);
            } else if (getPossibleFromObjects(type, qualifier.get(), result, afterDot, false) == 0) {
                const Text before = dequoted(column->getOneBeforeLastParentText(), type, false);
                result.push_back(newCandidate(before.get(), qualifier.get(), nullptr, PossibleIdentTable));
            }
        } else if (alias) {
            result.push_back(newCandidate(nullptr, alias.get(), alias.get(), mask));
        } else if (name) {
            result.push_back(newCandidate(nullptr, name.get(), nullptr, mask));
        }
    } else if (object->isClassType(ClassTypeSelectStmt)) {
        static_cast<SelectStmt *>(object)->addSubqueryColumns(type, word, result, afterDot);
    } else if (object->isClassType(ClassTypeExprInfo)) {
        // An expression has no name of its own, so without an alias it offers nothing.
        const auto *expr = static_cast<const ExprInfo *>(object);
        if (const Text alias = dequoted(expr->getAliasText(), type, true))
            result.push_back(newCandidate(nullptr, alias.get(), alias.get(),
                                          static_cast<int32_t>(expr->getIdentMask(PossibleIdentColumn))));
    }
}

void SelectStmt::getPossibleSelectObjects(ConnType type, const char *word,
                                          std::vector<PossibleIdent *> &result, bool afterDot)
{
    if (const std::vector<CodeUnit *> *visible = getMostVisibleObjects())
        for (CodeUnit *object : *visible)
            getPossibleSelectObjects(type, word, object, result, afterDot);
}

void SelectStmt::getPossibleColumnAliasList(ConnType type, const char *word,
                                            std::vector<PossibleIdent *> &result, bool afterDot)
{
    if (columnAliasList)
        for (CodeUnit *unit : *columnAliasList)
            getPossibleSelectObjects(type, word, unit, result, afterDot);
}

// The return value says how strongly the word was answered, not how many candidates were added. A
// caller that must know whether anything was appended has to compare the size of result as well.
int32_t SelectStmt::getPossibleFromObjects(ConnType type, const char *word, CodeUnit *object,
                                           std::vector<PossibleIdent *> &result, bool afterDot,
                                           bool tableContext)
{
    if (!object)
        return 0;
    if (object->isClassType(ClassTypeTableInfo)) {
        const auto *table = static_cast<const TableInfo *>(object);
        // A table that carries its own column list offers those columns in place of itself. It
        // returns 0 although result may have grown.
        if (const std::vector<ColumnInfo *> *columns = table->getColumns()) {
            for (ColumnInfo *column : *columns)
                getPossibleSelectObjects(type, word, column, result, afterDot);
            return 0;
        }
        return tableCandidates(table, type, word, result, afterDot, tableContext);
    }
    // A derived table answers in up to three ways, each adding 1 whatever the number of columns.
    // Its alias as the word gives its columns. With no word, alias d gives the candidate d and,
    // outside a table context, the columns too, for a count of 2.
    if (object->isClassType(ClassTypeSelectStmt)) {
        auto *derived = static_cast<SelectStmt *>(object);
        const Text alias = dequoted(derived->getAliasText(), type, true);
        int32_t count = 0;
        if (alias && mystr_equal_cs(alias.get(), word, type)) {
            ++count;
            derived->addSubqueryColumns(type, word, result, afterDot);
        }
        if (isEmpty(word) && alias) {
            ++count;
            result.push_back(aliasCandidate(alias.get()));
        }
        if (!tableContext && isEmpty(word)) {
            ++count;
            derived->addSubqueryColumns(type, word, result, afterDot);
        }
        return count;
    }
    if (object->isClassType(ClassTypeJoinInfo))
        return getPossibleJoinObjects(type, word, static_cast<const JoinInfo *>(object), result, afterDot,
                                      tableContext);
    return 0;
}

// Each operand of a join in turn, left before right; an operand that offers nothing for the word is asked
// again without it. A FROM list is a chain of joins down the left operands as long as the list, so the
// chain is walked from its bottom join up instead of one call per join.
int32_t SelectStmt::getPossibleJoinObjects(ConnType type, const char *word, const JoinInfo *join,
                                           std::vector<PossibleIdent *> &result, bool afterDot,
                                           bool tableContext)
{
    const bool retry = !afterDot && !tableContext;
    // Both tests are needed: a table with its own column list returns 0 yet has appended
    // candidates, and must not be asked twice. The second request does not change n, so a fallback
    // never passes for a match.
    const auto operandObjects = [&](CodeUnit *operand, int32_t n, size_t before) {
        if (retry && n == 0 && result.size() == before)
            getPossibleFromObjects(type, "", operand, result, afterDot, tableContext);
        return n;
    };
    // The given join is at the front and the bottom join at the back. For ((a join b) join c) the
    // chain holds the outer join, then the inner one, and bottom is a.
    std::vector<const JoinInfo *> chain{join};
    while (chain.back()->getLeft() && chain.back()->getLeft()->isClassType(ClassTypeJoinInfo))
        chain.push_back(static_cast<const JoinInfo *>(chain.back()->getLeft()));
    // Every join of the chain starts with its left operand, so all of them start where the bottom one does.
    const size_t start = result.size();
    CodeUnit *bottom = chain.back()->getLeft();
    int32_t count = operandObjects(
        bottom, getPossibleFromObjects(type, word, bottom, result, afterDot, tableContext), start);
    // Going backwards runs from the bottom join outward, so candidates come out in the order a, b,
    // c. For each join above the bottom, count and start describe its whole left operand, which
    // keeps the retry rule the same as for a single operand.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            count = operandObjects((*it)->getLeft(), count, start); // the join below, asked already
        CodeUnit *right = (*it)->getRight();
        const size_t before = result.size();
        count += operandObjects(
            right, getPossibleFromObjects(type, word, right, result, afterDot, tableContext), before);
    }
    return count;
}

// Sums the answers of the FROM objects and then of the WITH queries. A WITH query is treated like
// a derived table, its alias being the name the word is compared with.
int32_t SelectStmt::getPossibleFromObjects(ConnType type, const char *word,
                                           std::vector<PossibleIdent *> &result, bool afterDot,
                                           bool tableContext)
{
    int32_t count = 0;
    if (fromObjects)
        for (CodeUnit *object : *fromObjects)
            count += getPossibleFromObjects(type, word, object, result, afterDot, tableContext);
    if (withList)
        for (SelectStmt *stmt : *withList)
            count += getPossibleFromObjects(type, word, stmt, result, afterDot, tableContext);
    return count;
}

FindIdentResult SelectStmt::findPossibleIdents(ConnType type, const char *word, uint64_t offset,
                                               uint64_t base, std::vector<PossibleIdent *> &result,
                                               bool afterDot, FindIdentResult soFar, bool first)
{
    // Positions become offsets by subtracting base. The begin marker is excluded and the end
    // included: with base 1000 and markers 1020 and 1035, offsets 21 to 35 are inside. The zero
    // tests come first because an absent marker minus base would wrap to a huge unsigned value.
    const bool inFrom =
        fromBeginPos && fromEndPos && fromBeginPos - base < offset && offset <= fromEndPos - base;
    if (inFrom) {
        // When the search comes from a further scope, such as a subquery within this FROM clause,
        // the neighbouring tables are not offered and the search ends.
        if (!first)
            return FindIdentStop;
        const FromCaret at = fromObjects && !fromAwaitsTable ? caretInFromList(*fromObjects, offset, base)
                                                             : FromCaret::AwaitsTable;
        if (at != FromCaret::AwaitsTable) {
            const bool inOn = at == FromCaret::InOn;
            // Candidates are collected apart from result, which may already hold those of other
            // scopes whose desired_type must stay as it is.
            std::vector<PossibleIdent *> found;
            const int32_t n = getPossibleFromObjects(type, word, found, afterDot, !inOn);
            // The schema readings are kept aside so that all of them follow the direct matches. A
            // table emp found for the word emp is thus appended first as a table, and its copy
            // later as a possible schema.
            std::vector<PossibleIdent *> asSchemas;
            for (PossibleIdent *c : found) {
                if (!afterDot && c->mask == PossibleIdentSchema)
                    c->desired_type = PossibleIdentSchema;
                else
                    c->desired_type = inOn ? PossibleIdentColumn : PossibleIdentTable;
                if (!inOn && c->mask != PossibleIdentSchema) {
                    PossibleIdent *d = copyCandidate(c);
                    d->desired_type = PossibleIdentSchema;
                    asSchemas.push_back(d);
                }
            }
            result.insert(result.end(), found.begin(), found.end());
            result.insert(result.end(), asSchemas.begin(), asSchemas.end());
            // Among the tables nothing further out can add to the answer. In an ON condition the
            // result tells the driver whether this scope or an earlier one has matched.
            if (!inOn)
                return FindIdentStop;
            return n != 0 || soFar == FindIdentMatched ? FindIdentMatched : FindIdentStopInOn;
        }
        // Nothing in the list can answer, so one placeholder asks for a table. Without a word it
        // has no name and mask 0; with one it carries the word and mask 5, schema or table, since
        // either may be starting there.
        PossibleIdent *placeholder = newPossibleIdent();
        if (isEmpty(word)) {
            placeholder->mask = PossibleIdentPlaceholder;
        } else {
            placeholder->name2 = newIdentFromIdent(word);
            placeholder->mask = PossibleIdentSchemaOrTable;
        }
        placeholder->desired_type = PossibleIdentTable;
        result.push_back(placeholder);
        return FindIdentStop;
    }

    // Zero is tested before the subtraction, which would wrap for a scope without a pivot clause.
    // Up to and including the clause's start the FROM tables are visible as usual.
    if (pivotPos == 0 || offset <= pivotPos - base) {
        int32_t n = getPossibleFromObjects(type, word, result, afterDot, false);
        // A qualifier an enclosing query's table answers to is that query's (a correlated sub-query):
        // this query's tables are not offered for it.
        if (n == 0 && result.empty() && !(afterDot && enclosingQueryAnswers(type, word)))
            getPossibleFromObjects(type, "", result, afterDot, false);
        // The fallback above leaves n at 0, so tables offered without a match still report
        // FindIdentNotMatched and outer scopes get their turn.
        return n != 0 || soFar == FindIdentMatched ? FindIdentMatched : FindIdentNotMatched;
    }

    // Behind the start of the pivot clause the columns come from its source alone, and the search
    // stops here. A null source reaches the last branch and adds nothing.
    if (innerPivoted && innerPivoted->isClassType(ClassTypeSelectStmt)) {
        static_cast<SelectStmt *>(innerPivoted)->addSubqueryColumns(type, word, result, afterDot);
    } else if (innerPivoted && innerPivoted->isClassType(ClassTypeTableInfo) &&
               static_cast<TableInfo *>(innerPivoted)->getColumns()) {
        for (ColumnInfo *column : *static_cast<TableInfo *>(innerPivoted)->getColumns())
            getPossibleSelectObjects(type, word, column, result, afterDot);
    } else {
        getPossibleSelectObjects(type, word, innerPivoted, result, afterDot);
    }
    return FindIdentStop;
}

// Climbs the holder scopes from the nearest outward, passing over those that are not a SELECT
// scope. Just the count matters, so the candidates built on the way are deleted before each
// decision; leaving early without that would leak them.
bool SelectStmt::enclosingQueryAnswers(ConnType type, const char *qualifier)
{
    for (CodeUnit *unit = getHolderScope(); unit; unit = static_cast<CodeScope *>(unit)->getHolderScope()) {
        auto *scope = static_cast<CodeScope *>(unit);
        if (!scope->isClassType(ClassTypeSelectStmt))
            continue;
        std::vector<PossibleIdent *> found;
        const int32_t n =
            static_cast<SelectStmt *>(scope)->getPossibleFromObjects(type, qualifier, found, true, false);
        for (PossibleIdent *c : found)
            deletePossibleIdent(c);
        if (n != 0)
            return true;
    }
    return false;
}

// Lists a statement without a caret: nested scopes first, then the pivot source, then this scope's
// columns, tables and column aliases. All calls use an empty word, so nothing is filtered.
void SelectStmt::getPossibleIdents(ConnType type, std::vector<PossibleIdent *> &result)
{
    if (scopes)
        for (CodeScope *child : *scopes) {
            if (!child)
                continue;
            if (child->isClassType(ClassTypeSelectStmt))
                static_cast<SelectStmt *>(child)->getPossibleIdents(type, result);
            else if (child->isInheritedFrom(ClassTypeCompoundStmt))
                static_cast<CompoundStmt *>(child)->getPossibleIdents(type, result);
        }
    if (innerPivoted && innerPivoted->isClassType(ClassTypeSelectStmt)) {
        static_cast<SelectStmt *>(innerPivoted)->getPossibleIdents(type, result);
    } else if (innerPivoted && innerPivoted->isClassType(ClassTypeTableInfo) &&
               static_cast<TableInfo *>(innerPivoted)->getColumns()) {
        for (ColumnInfo *column : *static_cast<TableInfo *>(innerPivoted)->getColumns())
            getPossibleSelectObjects(type, "", column, result, false);
    }
    getPossibleSelectObjects(type, "", result, false);
    // In a table context a derived table without an alias offers nothing. If the first request
    // therefore adds no candidate, the second, outside that context, lets such a table give its
    // columns. The size is compared because the returned count does not cover every appended
    // candidate.
    const size_t before = result.size();
    getPossibleFromObjects(type, "", result, false, true);
    if (result.size() == before)
        getPossibleFromObjects(type, "", result, false, false);
    getPossibleColumnAliasList(type, "", result, false);
}
