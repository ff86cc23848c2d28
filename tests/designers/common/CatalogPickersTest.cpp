// The catalog name, type and function pickers on a scripted PostgreSQL-type connection that answers
// fixed rows: their query texts, the items they build, the function filter and its refusal of an
// arity text that is not a list of integers, and the visible rows of the combo box they fill.
#include "designers/common/CatalogPickers.h"
#include "access/SQLEscapeMethods.h"
#include "support/RunEventsUntil.h"
#include "support/access/ScriptedSocket.h"

#include <QComboBox>
#include <gtest/gtest.h>

using korvane::test::ScriptedConnection;
using korvane::test::ScriptedReply;
using korvane::test::ScriptedServer;

// GoogleTest finds PrintTo through the argument's own namespace, here the global one, so it cannot
// move into the unnamed namespace below. It makes failures show readable text.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
// The separator keeps items apart in a failure message, so one item with a blank does not look
// like two.
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(" | ").toStdString() << '}';
}

namespace {

// The picker's query runs on its connection's worker; its items come once the answer did. The bound
// is the designers' own (a starved worker on a loaded two-core machine), never the expected time.
void loaded(const NameSelectionComboBoxProxy &picker)
{
    // Runs the event loop while waiting, since the rows arrive through it. An answer that does not
    // come fails after 60 seconds instead of hanging, and the test goes on with the failure
    // recorded.
    EXPECT_TRUE(RunEventsUntil([&] { return !picker.isLoading(); }, 60000)) << "the picker's rows";
}

// Each test gets a server and a connection of its own, so scripted answers and recorded statements
// do not carry over.
class CatalogPickers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Quotes doubled, as PostgreSQL reads standard strings.
        connection->_setSqlEscapeMethods(std::make_shared<OracleEscapeMethods>());
        // A fatal failure in SetUp makes GoogleTest leave out the test's body, so no picker runs
        // on a closed connection.
        ASSERT_TRUE(connection->connect());
    }
    // Ties rows to the text of one query, so it has to be called before the reload that sends it.
    // Two columns serve names and types; the function pickers need all four, with the argument and
    // return types.
    void answer(const QString &query, QList<QList<korvane::test::ScriptedValue>> rows, int columns = 2)
    {
        ScriptedReply reply;
        reply.columns = QStringList{"prefix", "name", "proargtypes", "prorettype"}.mid(0, columns);
        reply.rows = std::move(rows);
        server->script(query, reply);
    }
    // Leaves out statements that do not begin with a lower-case "select", so the counts below
    // cover the pickers' own queries.
    QStringList queries() const
    {
        QStringList sent;
        for (const QString &s : server->statements())
            if (s.startsWith(QLatin1String("select")))
                sent << s;
        return sent;
    }
    // Must stay declared before the connection: members are initialised in this order, and the
    // connection is built from the server.
    std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>();
    std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>(server, 2);
};

// Leaves the base class's query as it is, and a reload with that gives no items.
class EmptyQueryPicker : public NameSelectionComboBoxProxy
{
public:
    using NameSelectionComboBoxProxy::NameSelectionComboBoxProxy;
};

class SchemaNamePicker : public NameSelectionComboBoxProxy
{
public:
    using NameSelectionComboBoxProxy::NameSelectionComboBoxProxy;

protected:
    // The test scripts its rows under this same text, so the two must be changed together.
    QString getQueryString() override { return "select '' as prefix, nspname from pg_namespace"; }
};

TEST_F(CatalogPickers, ANamePickerListsItsQuerysNamesSortedOrNothingWithoutFields)
{
    EmptyQueryPicker empty(connection);
    empty.reloadObjectValues();
    loaded(empty);
    EXPECT_EQ(empty.numberOfItems(), 0);
    EXPECT_EQ(empty.rowCount(), 0);

    SchemaNamePicker names(connection);
    // The rows come unsorted and one prefix is null, which counts like an empty one: audit is
    // listed without a prefix.
    answer("select '' as prefix, nspname from pg_namespace",
           {{"", "public"}, {"", "app"}, {std::nullopt, "audit"}});
    names.reloadObjectValues();
    loaded(names);
    EXPECT_EQ(names.objectValues(), (QStringList{"app", "audit", "public"}));
    // The numbers are a start and a length: one item from position 1, "audit", makes way for two.
    names.replaceObjectValuesInRange(1, 1, {"x", "y"});
    EXPECT_EQ(names.objectValues(), (QStringList{"app", "x", "y", "public"}));
    EXPECT_EQ(names.getObjectValues(1, 2), (QStringList{"x", "y"}));
    // Position 3 exists, but 3 + 2 goes past the four items. The range is then refused whole, not
    // cut down to fit.
    names.replaceObjectValuesInRange(3, 2, {"past the end"});
    EXPECT_EQ(names.numberOfItems(), 4) << "a range past the end changes nothing";
}

TEST_F(CatalogPickers, TypeQueryBySettings)
{
    // The name expression the fragments share: used alone while arrays are hidden, and with
    // dup.sub appended when they are shown. Names from the catalog's own schema stay unquoted.
    const QString plainName = "case when s.oid <> pg_cat.oid then quote_ident(_typname) else _typname end";
    struct Case
    {
        const char *what;
        // In order: domains listed, arrays hidden, and the oid below which range types are listed.
        // {true, true, 1000} thus adds both the 'd' condition and "t.oid < 1000".
        TypeSelectionOptions options;
        QStringList fragments; // each in the query, in this order
        QStringList absent;
    } cases[] = {
        {"arrays hidden, nothing else",
         {false, true, 0},
         {"(" + plainName + ") as type_name", "t.typnamespace  , (select oid",
          "where (t.typtype = 'b' AND t.typinput <> 'array_in'::regproc) order by prefix ASC, namekey ASC"},
         {"dup", "typtype = 'd'", "typtype = 'r'"}},
        {"arrays hidden with domains and ranges",
         {true, true, 1000},
         {"where (t.typtype = 'd') OR (t.typtype = 'b' AND t.typinput <> 'array_in'::regproc) OR "
          "(t.typtype = 'r' AND t.oid < 1000) order by prefix"},
         {"dup"}},
        {"arrays shown",
         {false, false, 0},
         {"(" + plainName + " || dup.sub) as type_name",
          "t.typnamespace , (SELECT '' UNION ALL SELECT '[]') as dup(sub) , (select oid",
          "where (t.typtype = 'b' AND t.typinput <> 'array_in'::regproc) order by dup.sub ASC, prefix ASC"},
         {"typtype = 'd'"}},
        {"arrays shown with domains in their plain form only",
         {true, false, 0},
         {"where ((dup.sub = '') AND ((t.typtype = 'd'))) OR (t.typtype = 'b'"},
         {}},
        {"an oid below 1 adds no ranges", {false, true, -5}, {}, {"typtype = 'r'"}},
    };
    for (const Case &c : cases) {
        const QString query = TypeSelectionQuery(c.options);
        EXPECT_TRUE(
            query.startsWith("select (case when s.oid <> pg_cat.oid then quote_ident(nspname)::text else "
                             "''::text end) as prefix, "))
            << c.what;
        // In PostgreSQL "char" in double quotes is another type than char, so the quotes have to
        // be part of the name.
        EXPECT_TRUE(query.contains(R"(when 'char' then '"char"')")) << c.what;
        qsizetype at = 0;
        for (const QString &fragment : c.fragments) {
            // Starts at the place of the fragment before, so a fragment that stands too early in
            // the query is not found.
            const qsizetype found = query.indexOf(fragment, at);
            EXPECT_GE(found, 0) << c.what << ": " << fragment.toStdString() << "\n" << query.toStdString();
            // After a miss the search starts again at 0. With -1 as its start, indexOf would look
            // at the last character alone, and the later fragments would fail too.
            at = std::max<qsizetype>(found, 0);
        }
        for (const QString &fragment : c.absent)
            EXPECT_FALSE(query.contains(fragment)) << c.what << ": " << fragment.toStdString();
    }
}

TEST_F(CatalogPickers, TypesOfTheCatalogsOwnSchemaHaveNoPrefixAndExtraValuesLead)
{
    TypeSelectionComboBoxProxy picker(connection);
    // Has to agree with the options of the query scripted below, whose second field hides arrays.
    picker.setHidesArray(true);
    picker.setExtraLeadingObjectValues({"(TYPE)", "(DOMAIN)"});
    answer(TypeSelectionQuery({false, true, 0}),
           {{"", "int4"}, {"", "\"char\""}, {"public", "money_t"}, {"", "bool"}});
    picker.reloadObjectValues();
    loaded(picker);
    // The server's order stands: the result counts as sorted.
    EXPECT_EQ(picker.objectValues(),
              (QStringList{"(TYPE)", "(DOMAIN)", "int4", "\"char\"", "public.money_t", "bool"}));
    // The two leading values shift the rows: the server's third row stands at position 4.
    EXPECT_EQ(picker.indexOfItemWithStringValue("public.money_t"), 4);
    // Items are found by their full text, so the name without its schema gives -1.
    EXPECT_EQ(picker.indexOfItemWithStringValue("money_t"), -1);
    EXPECT_EQ(picker.data(picker.index(2), Qt::DisplayRole).toString(), "int4");
}

TEST_F(CatalogPickers, FunctionFilterClause)
{
    struct Case
    {
        const char *what;
        // One type for each argument position, an empty one meaning any type. Positions within the
        // minimum must match; a later one may be missing. {"", "text"} with minimum 1 therefore
        // asks for "pronargs < 2 OR" a text at position 1.
        QStringList types;
        // A minimum of 0 with a maximum of -1 sets no bound, and -1 alone leaves the upper end
        // open. Equal values ask for exactly that number, so 0 and 0 finds functions without
        // arguments.
        qint64 min, max;
        // The set is a ready list of argument counts and takes the place of both bounds.
        std::optional<QString> set, returnType;
        QString clause;
    } cases[] = {
        {"nothing", {}, 0, -1, {}, {}, ""},
        {"return type only", {}, 0, -1, {}, "int4", " where prorettype = 'int4'::regtype"},
        {"exact arity", {}, 2, 2, {}, {}, " where pronargs = 2"},
        {"lower bound includes the minimum", {}, 1, -1, {}, {}, " where pronargs >= 1"},
        {"range", {}, 1, 3, {}, {}, " where (pronargs BETWEEN 1 AND 3)"},
        {"zero arguments exactly", {}, 0, 0, {}, {}, " where pronargs = 0"},
        {"a set wins", {}, 1, 1, "(1, 3)", {}, " where (pronargs in (1, 3))"},
        {"int4 and empty with minimum 1: first position only",
         {"int4", ""},
         1,
         -1,
         {},
         {},
         " where pronargs >= 1 and (proargtypes[0] = 'int4'::regtype)"},
        {"a position past the minimum is optional",
         {"", "text"},
         1,
         -1,
         {},
         "bool",
         " where pronargs >= 1 and prorettype = 'bool'::regtype and (pronargs < 2 OR proargtypes[1] = "
         "'text'::regtype)"},
        {"a quote in a type name stays inside the literal",
         {"it's"},
         1,
         1,
         {},
         {},
         " where pronargs = 1 and (proargtypes[0] = 'it''s'::regtype)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FunctionFilterClause(c.types, c.min, c.max, c.set, c.returnType, connection.get()),
                  c.clause)
            << c.what;

    // The set goes into the query without quotes, so a text that is not a list of integers in
    // parentheses gives no clause at all. That nullopt differs from "", which means no filter. An
    // empty text is refused too, unlike an absent one.
    for (const char *hostile : {"(1); drop table t; --", "1, 2", "(1,)", "()", "(a)", "(1) or true", ""})
        EXPECT_EQ(FunctionFilterClause({}, 0, -1, QString(hostile), {}, connection.get()), std::nullopt)
            << hostile;
}

TEST_F(CatalogPickers, FunctionsKeepTheServersOrderWithTheirArgumentAndReturnTypes)
{
    FunctionSelectionComboBoxProxy picker(connection);
    picker.setShowsFullSignature(true);
    // With no bounds given, one type asks for exactly one argument, as "pronargs = 1" in the query
    // below shows.
    ASSERT_TRUE(picker.setFilterForArgumentTypes({"int4"}, "bool"));
    const QString query = FunctionSelectionQuery(
        true, " where pronargs = 1 and prorettype = 'bool'::regtype and (proargtypes[0] = 'int4'::regtype)");
    EXPECT_TRUE(
        query.contains("quote_ident(proname) || '(' || oidvectortypes(proargtypes) || ')', proargtypes"));
    // zeta comes before alpha, so sorting by the picker would show in the list.
    answer(query, {{"", "zeta(integer)", "23", "16"}, {"app", "alpha(integer)", "23", "16"}}, 4);
    picker.reloadObjectValues();
    loaded(picker);
    EXPECT_EQ(queries(), QStringList{query});
    EXPECT_EQ(picker.objectValues(), (QStringList{"zeta(integer)", "app.alpha(integer)"}));
    // Entry i of this list and of the next belongs to item i of the picker.
    EXPECT_EQ(picker.proargtypesArray(), (QStringList{"23", "23"}));
    EXPECT_EQ(picker.prorettypeArray(), (QStringList{"16", "16"}));

    // With no types only the return type filters; a reload starts the parallel lists afresh.
    ASSERT_TRUE(picker.setFilterForArgumentTypes({}, std::nullopt));
    picker.setShowsFullSignature(false);
    // An empty type list does not mean "no arguments": the argument count stays unbounded and the
    // clause is empty.
    EXPECT_EQ(picker.filterClause(), "");
    picker.reloadObjectValues();
    loaded(picker);
    EXPECT_EQ(queries().last(), FunctionSelectionQuery(false, ""));
    // No rows are scripted for this query, so the old two items must be gone, and the argument
    // types with them.
    EXPECT_EQ(picker.numberOfItems(), 0);
    EXPECT_TRUE(picker.proargtypesArray().isEmpty());
}

TEST_F(CatalogPickers, AHostileArityTextRunsNothing)
{
    FunctionSelectionComboBoxProxy picker(connection);
    // A first load puts one item in the picker, so that the check for 0 items after the refused
    // filter has something to lose.
    answer(FunctionSelectionQuery(false, ""), {{"", "now", "", "1184"}}, 4);
    picker.reloadObjectValues();
    loaded(picker);
    ASSERT_EQ(picker.numberOfItems(), 1);
    const qsizetype before = queries().size();
    // Returns false, and the refusal lasts: the reload below sends no query and empties the list
    // instead of running without a filter.
    EXPECT_FALSE(picker.setFilterForArgumentTypes({}, 0, -1, QString("(0) or 1=1) --"), std::nullopt));
    picker.reloadObjectValues();
    loaded(picker);
    EXPECT_EQ(queries().size(), before);
    EXPECT_EQ(picker.numberOfItems(), 0);
    // A sound filter lets it query again.
    EXPECT_TRUE(picker.setFilterForArgumentTypes({}, 0, -1, QString("(0,1)"), std::nullopt));
    // No rows are scripted for this filter; the check is on the query text alone.
    picker.reloadObjectValues();
    loaded(picker);
    EXPECT_EQ(queries().last(), FunctionSelectionQuery(false, " where (pronargs in (0,1))"));
}

TEST_F(CatalogPickers, VisibleRowsFollowTheNumberOfItems)
{
    struct Case
    {
        qsizetype items;
        // The steps are 5 rows for up to 5 items, 9 for 6 to 13 and 13 from 14 on; the cases stand
        // on both sides of each step.
        int visible;
    } cases[] = {{0, 5}, {5, 5}, {6, 9}, {13, 9}, {14, 13}, {40, 13}};
    for (const Case &c : cases)
        EXPECT_EQ(CatalogPickerVisibleItems(c.items), c.visible) << c.items;

    TypeSelectionComboBoxProxy picker(connection);
    QComboBox combo;
    picker.attachToComboBox(&combo);
    // Attaching sets the number of rows at once, before anything is loaded.
    EXPECT_EQ(combo.maxVisibleItems(), 5);
    // The first counts of the two upper steps, so each round must change the height of the list.
    for (qsizetype count : {6, 14}) {
        QList<QList<korvane::test::ScriptedValue>> rows;
        for (qsizetype i = 0; i < count; ++i)
            rows << QList<korvane::test::ScriptedValue>{"", QByteArray("t") + QByteArray::number(i)};
        // The same query gets a new answer in each round. The second reload must then show 14
        // rows, not 6 and 14 together.
        answer(TypeSelectionQuery({}), rows);
        picker.reloadObjectValues();
        loaded(picker);
        EXPECT_EQ(combo.count(), count);
        EXPECT_EQ(combo.maxVisibleItems(), count == 6 ? 9 : 13) << count;
    }
}

} // namespace
