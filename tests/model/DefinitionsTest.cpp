// Model root, column, key and constraint definitions: copies, comparisons and their SQL pieces.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using korvane::test::PlainConnection;

namespace {

TEST(ModelRoot, BindingVisibilityAndChangeStatus)
{
    auto a = NewModelObject<TAdmNamedObject>(nullptr);
    auto b = NewModelObject<TAdmNamedObject>(nullptr);
    EXPECT_EQ(a->getSQLContext(), b->getSQLContext()) << "unbound objects share the empty context";
    EXPECT_TRUE(a->name().isNull());
    EXPECT_FALSE(a->isNewDesignItem());
    a->setAsNewDesignItem();
    EXPECT_TRUE(a->isNewDesignItem());

    // An object is visible unless it is a system object, and forcing overrides that: system with
    // forced is shown, system without forced is hidden.
    struct Row
    {
        bool system, forced, visible;
    } rows[] = {{true, true, true}, {true, false, false}, {false, false, true}, {false, true, true}};
    // One object serves all the rows, so both flags are set in each pass to leave nothing over
    // from the previous one.
    for (const Row &r : rows) {
        a->setSystemObject(r.system);
        a->setForcedVisible(r.forced);
        EXPECT_EQ(a->isVisible(), r.visible) << r.system << r.forced;
    }

    // A status of -1 means nothing is recorded yet, so the first code replaces it outright. Later
    // codes are combined bit by bit: 13 is 01101 and 29 is 11101, which leaves 01101, or 13.
    int status = -1;
    CombineChangeStatus(&status, 13);
    EXPECT_EQ(status, 13);
    CombineChangeStatus(&status, 29);
    EXPECT_EQ(status, 13 & 29);
    // Stricter than the == of QString, which treats null and empty strings as equal: here null
    // matches null but not "", and letter case counts.
    EXPECT_TRUE(compareString(QString(), QString()));
    EXPECT_FALSE(compareString(QString(), QStringLiteral("")));
    EXPECT_FALSE(compareString(QStringLiteral("a"), QStringLiteral("A")));
}

// The scope is the holder object itself, not its name. That is why two schemas are both called HR,
// and why the tables differ in one respect at a time.
TEST(ModelRoot, IdentityOrdersByScopeThenName)
{
    auto connection = PlainConnection(3);
    auto hr = TAdmSchema::GetInstanceByContext(connection);
    hr->setName("HR");
    auto scott = TAdmSchema::GetInstanceByContext(connection);
    scott->setName("HR"); // same name, another object
    // Makes a new table on each call, so two results that compare equal do so by holder and name
    // and not by being one object.
    auto table = [&](const QString &name, const TAdmSchemaPtr &schema) {
        auto t = TAdmTable::GetInstanceByContext(connection);
        t->setName(name);
        t->setHolder(schema);
        return t;
    };
    // "a" and "A" in one schema are different identities, and only the case-insensitive comparison
    // gives 0 for them. The third table has the same name as the first but hangs under the other
    // HR.
    auto lower = table("a", hr), upper = table("A", hr), other = table("a", scott);
    EXPECT_NE(lower->compareIDWith(*upper), 0);
    EXPECT_EQ(lower->compareCaseInsensitiveIDWith(*upper), 0);
    EXPECT_FALSE(lower->hasEqualIDWith(*other)) << "parents with the same name are still different scopes";
    EXPECT_TRUE(lower->hasEqualIDWith(*table("a", hr)));
    auto emp = table("EMP", hr);
    // The flag adds the schema name in front, unquoted. The signature with location quotes each
    // part separately, so the dot stays outside the quotes.
    EXPECT_EQ(emp->objectDisplayName(true), "HR.EMP");
    EXPECT_EQ(emp->objectDisplayName(false), "EMP");
    EXPECT_EQ(emp->objectSignatureWithLocation(), "\"HR\".\"EMP\"");
}

TEST(ColumnDefinition, NewColumnAndModifierWord)
{
    auto column = TAdmFieldDef::GetInstanceByContext(PlainConnection(3));
    EXPECT_FALSE(column->isAllowNull()) << "a new column is NOT NULL";
    EXPECT_EQ(column->getChangeStatus(), -1);
    // The array modifier follows the dimension: any code that sets the dimension to 2 turns the
    // flag on, and going back to 0 clears it again.
    column->setArrayDimension(2);
    EXPECT_TRUE(column->testModifiers(FieldModArray));
    column->setArrayDimension(0);
    EXPECT_FALSE(column->testModifiers(FieldModArray));
    // The two functions space their words differently. fieldModifiers returns text without a
    // leading space, while basedTypeModifiers starts with one, so its result can be put straight
    // after a type name.
    EXPECT_EQ(column->fieldModifiers(FieldModAutoIncrement), "AUTO_INCREMENT");
    EXPECT_EQ(column->fieldModifiers(FieldModAutoIncrement | FieldModNotNull), "NOT NULL AUTO_INCREMENT");
    EXPECT_EQ(column->basedTypeModifiers(FieldModUnsigned | FieldModBinary), " UNSIGNED BINARY");

    // The setter both returns the new word and writes it through the pointer, so the two are
    // checked separately. Clearing or setting the formatted bit must leave the NOT NULL and
    // UNSIGNED bits as they were.
    uint16_t word = FieldModNotNull | FieldModUnsigned | FieldModDefaultFormatted;
    EXPECT_EQ(M_SetDefaultValueFormatted(&word, false), FieldModNotNull | FieldModUnsigned);
    EXPECT_EQ(word, FieldModNotNull | FieldModUnsigned);
    M_SetDefaultValueFormatted(&word, true);
    EXPECT_TRUE(M_IsDefaultValueFormatted(word));
    EXPECT_EQ(word & ~FieldModDefaultFormatted, FieldModNotNull | FieldModUnsigned);
}

// RephraseType rewrites the name in place and returns its type number. Matching ignores case; a
// recognised name becomes the lower-case standard one, and an unrecognised name is upper-cased and
// gives -1.
TEST(ColumnDefinition, TypeNamesAreNormalisedOnOracle)
{
    auto oracle = PlainConnection(3);
    struct Row
    {
        const char *given;
        const char *normalised;
        bool found;
        bool known;
    } rows[] = {{"varchar", "varchar2", true, true},
                {"NUMERIC", "number", true, true},
                {"national character varying", "varchar2", true, true}, // one name per type number
                {"Timestamp With Time Zone", "timestamp with time zone", true, true},
                {"mytype", "MYTYPE", false, false}};
    for (const Row &r : rows) {
        QString name = QString::fromLatin1(r.given);
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the row.
        bool found = !r.found;
        const int number = RephraseType(&name, oracle.get(), &found);
        EXPECT_EQ(name, QString::fromLatin1(r.normalised)) << r.given;
        EXPECT_EQ(found, r.found) << r.given;
        EXPECT_EQ(number != -1, r.known) << r.given;
    }
    // The found pointer may be null when the caller doesn't need it. "varchar" is recognised for
    // server type 3 but not for type 1, so here it takes the unrecognised path: upper case and -1.
    QString onMySQL = "varchar";
    EXPECT_EQ(RephraseType(&onMySQL, PlainConnection(1).get(), nullptr), -1);
    EXPECT_EQ(onMySQL, "VARCHAR");

    // setType keeps the text exactly as given, but typeUDDT already answers with the number of the
    // standard name. The text itself changes only when rephraseType is called.
    auto column = TAdmFieldDef::GetInstanceByContext(oracle);
    column->setType("varchar");
    EXPECT_EQ(column->type(), "varchar");
    QString standard = "varchar2";
    EXPECT_EQ(column->typeUDDT(), RephraseType(&standard, oracle.get(), nullptr));
    column->rephraseType();
    EXPECT_EQ(column->type(), "varchar2");
}

// A value marked as formatted is passed through untouched. Otherwise it becomes a quoted literal
// with inner quotes doubled, so O'Brien gives 'O''Brien'; SYSDATE on a DATE column stays bare. An
// empty value means no default for NUMBER but an empty literal for VARCHAR2.
TEST(ColumnDefinition, FormattedDefaultValues)
{
    auto oracle = PlainConnection(3);
    struct Row
    {
        const char *type;
        const char *value;
        bool formatted;
        const char *expected; // nullptr: no default text
    } rows[] = {{"DATE", "SYSDATE", false, "SYSDATE"},
                {"DATE", "2020-01-01", false, "'2020-01-01'"},
                {"NUMBER", "5", false, "'5'"},
                {"NUMBER", "", false, nullptr},
                {"VARCHAR2", "", false, "''"},
                {"VARCHAR2", "O'Brien", false, "'O''Brien'"},
                {"VARCHAR2", "upper(x)", true, "upper(x)"}};
    for (const Row &r : rows) {
        auto column = TAdmFieldDef::GetInstanceByContext(oracle);
        column->setType(r.type);
        column->setDefaultValue(r.value, r.formatted);
        const QString text = column->_getFormattedDefaultValue();
        // No default is a null string, which == would not tell from an empty one, so that case is
        // tested with isNull.
        if (r.expected)
            EXPECT_EQ(text, QString::fromLatin1(r.expected)) << r.type << " " << r.value;
        else
            EXPECT_TRUE(text.isNull()) << r.type << " " << r.value;
    }
}

// Passing 0xFFFF makes the result equal to the mask that was applied. For server type 3 it depends
// on the type number alone; for types 1 and 2 a server mask is ANDed on top, so the last row gives
// 0xEFF8 & 0xA824 = 0xA820.
TEST(ColumnDefinition, ModifierFilterPerTypeAndServer)
{
    const uint16_t all = 0xFFFF;
    struct Row
    {
        int type;
        int typeNumber;
        int version;
        uint16_t expected;
    } rows[] = {{3, 0, 0, 0xFFFF},
                {3, 3, 0, 0xFFE3},
                {3, 9, 0, 0xEFE3},
                {3, 30, 0, 0xEFF8},
                {3, 13, 0, 0xEFE4},
                {3, 24, 0, 0xEFE8},
                {3, 41, 0, 0xEFE0},
                {1, 3, 40100, 0xFFE3 & 0x381B},
                {1, 3, 40000, 0xFFE3 & 0x3813},
                {2, 30, 0, 0xEFF8 & 0xA824}};
    // The connection is held in a variable because the filter gets a raw pointer, which must stay
    // valid during the call.
    for (const Row &r : rows) {
        auto connection = PlainConnection(r.type, r.version);
        EXPECT_EQ(FilterCompatibleModifiers(all, r.typeNumber, connection.get()), r.expected)
            << r.type << "/" << r.typeNumber;
    }
    EXPECT_TRUE(FilterCompatibleModifiers(FieldModNotNull, 9, PlainConnection(3).get()) & FieldModNotNull);
}

// One column is turned into statements for several change codes, then copied and compared.
TEST(ColumnDefinition, ChangeStatementsAndCopies)
{
    auto oracle = PlainConnection(3);
    auto column = TAdmFieldDef::GetInstanceByContext(oracle);
    column->setName("SAL");
    // The key differs from the name on purpose: dropping must address the column as the database
    // knows it, SALARY, while adding and defining use the current name, SAL.
    column->setOriginalKey("SALARY");
    column->setType("NUMBER");
    column->setLength(10, true);
    column->setDecimals(2, true);
    column->setDefaultValue("0", false);
    // Code 0 gives the bare definition, 9 the drop, 12 the same definition behind ADD COLUMN, and
    // 5 yields no statement. NOT NULL appears because a new column disallows nulls.
    struct Row
    {
        int status;
        const char *sql;
    } rows[] = {{0, "\"SAL\" NUMBER(10,2) DEFAULT '0' NOT NULL"},
                {9, "DROP COLUMN \"SALARY\""},
                {12, "ADD COLUMN \"SAL\" NUMBER(10,2) DEFAULT '0' NOT NULL"},
                {5, ""}};
    for (const Row &r : rows) {
        // Further statements would go into this list. A column needs none for these codes, so it
        // must stay empty, and a fresh list per row keeps the rows independent.
        QStringList more;
        EXPECT_EQ(column->getSaveChangeSQL(r.status, &more, nullptr), QString::fromLatin1(r.sql)) << r.status;
        EXPECT_TRUE(more.isEmpty());
    }
    auto copy = column->copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), column.get());
    EXPECT_EQ(copy->compare(*column, oracle.get()), TAdmCompareUnchanged);
    // Changing the copy must make it differ from the source; if the two shared state, the
    // comparison would still report them unchanged.
    copy->setAllowNull(true);
    EXPECT_EQ(copy->compare(*column, oracle.get()), TAdmCompareChanged);
    // The column still disallows nulls, yet with these arguments the text stops after the default
    // and has no NOT NULL, unlike the text for code 0 above.
    EXPECT_EQ(column->getFieldDefinition(true, nullptr, true), "\"SAL\" NUMBER(10,2) DEFAULT '0'");

    auto text = TAdmFieldDef::GetInstanceByContext(oracle);
    text->setType("DATE");
    text->setLength(7, true); // DATE takes no length: ignored when asked
    EXPECT_EQ(text->getLength(), 0);
    // With false the length is stored without asking the type, so even a DATE column reports 7.
    text->setLength(7, false);
    EXPECT_EQ(text->getLength(), 7);
}

// The list text is split at commas into one map per column, with the keys column, collate and
// order. getListFromColumns goes the other way and quotes the column names, but neither the
// collation nor the order.
TEST(ConstraintDefinition, ColumnListTextBothWays)
{
    auto unique = NewModelObject<TAdmConstraintDef>(PlainConnection(3));
    unique->setColumnsWithList("a, b COLLATE x DESC");
    ASSERT_EQ(unique->fields.size(), 2);
    EXPECT_EQ(unique->fields[0].toMap().value("collate").toString(), "");
    EXPECT_EQ(unique->fields[1].toMap().value("collate").toString(), "x");
    EXPECT_EQ(unique->fields[1].toMap().value("order").toString(), "DESC");
    EXPECT_EQ(unique->getListFromColumns(), "\"a\", \"b\" COLLATE x DESC");

    // An empty item between commas is skipped. ASC in capitals is recorded as the order, while a
    // lower-case desc leaves the order empty and still isn't taken for part of the column name.
    struct Row
    {
        const char *text;
        QStringList columns;
        QStringList orders;
    } rows[] = {
        {"a,,b", {"a", "b"}, {"", ""}}, {"a desc", {"a"}, {""}}, {"a ASC", {"a"}, {"ASC"}}, {"", {}, {}}};
    for (const Row &r : rows) {
        // The same constraint is used for each row, so a call must replace the fields of the one
        // before; the empty text has to leave none.
        unique->setColumnsWithList(r.text);
        QStringList columns, orders;
        for (const QVariant &f : unique->fields) {
            columns << f.toMap().value("column").toString();
            orders << f.toMap().value("order").toString();
        }
        EXPECT_EQ(columns, r.columns) << r.text;
        EXPECT_EQ(orders, r.orders) << r.text;
    }
}

// encodeWithCoder turns a definition into a map and initWithCoder fills a new object from it, so a
// field has to be handled in both to come back.
TEST(ConstraintDefinition, ArchiveRoundTrip)
{
    auto check = NewModelObject<TAdmConstraintDef>(nullptr);
    check->type = TAdmConstraintDef::TypeCheck;
    check->checkNoInherit = true;
    check->checkExpression = "SAL > 0";
    check->constraintSymbol = "CK_SAL";
    const QVariantMap archive = check->encodeWithCoder();
    // The flag has to be stored as a real Bool in the archive; a number or a string would convert
    // back just as well and go unnoticed by the checks that follow.
    EXPECT_EQ(archive.value("checkNoInherit").metaType().id(), QMetaType::Bool);
    auto back = NewModelObject<TAdmConstraintDef>(nullptr);
    back->initWithCoder(archive);
    EXPECT_TRUE(back->checkNoInherit);
    EXPECT_TRUE(back->fields.isEmpty());
    // Compares the whole definition after the single fields, which also covers the type, the
    // expression and the symbol.
    EXPECT_EQ(back->compare(*check, PlainConnection(3).get()), TAdmCompareUnchanged);

    auto key = NewModelObject<TAdmForeignKeyDef>(nullptr);
    key->isMatchFull = true;
    key->fieldNames = {"DEPTNO"};
    // The referred table is a path of schema and table, and it must come back equal with both
    // parts.
    key->referTable = NonFlattenPath({"HR", "DEPT"});
    auto keyBack = NewModelObject<TAdmForeignKeyDef>(nullptr);
    keyBack->initWithCoder(key->encodeWithCoder());
    EXPECT_TRUE(keyBack->isMatchFull);
    EXPECT_TRUE(keyBack->referTable == key->referTable);
}

// The result of compare is a change code that depends on the server: -1 is no change, while 13 and
// 29 are two different kinds. A changed comment is 13 on type 3, 29 on type 5 and ignored on type
// 2.
TEST(KeyDefinitions, CompareCodesPerServer)
{
    // Builds a new key with the same single column each time, so the comment is the one thing in
    // which two results differ.
    auto fk = [](const QString &comment) {
        auto k = NewModelObject<TAdmForeignKeyDef>(nullptr);
        k->fieldNames = {"A"};
        k->comment = comment;
        return k;
    };
    struct Row
    {
        int serverType;
        int expected;
    } rows[] = {{3, 13}, {2, -1}, {5, 29}};
    for (const Row &r : rows) {
        auto connection = PlainConnection(r.serverType);
        EXPECT_EQ(fk("one")->compare(*fk("two"), connection.get(), false), r.expected) << r.serverType;
    }
    // Both paths end in DEPT but name different schemas. The last argument decides whether that
    // counts: false gives 13, true gives -1.
    auto moved = fk("one");
    moved->referTable = NonFlattenPath({"OTHER", "DEPT"});
    auto original = fk("one");
    original->referTable = NonFlattenPath({"HR", "DEPT"});
    EXPECT_EQ(moved->compare(*original, PlainConnection(3).get(), false), 13);
    EXPECT_EQ(moved->compare(*original, PlainConnection(3).get(), true), -1)
        << "structure sync compares the table name only";

    // Primary keys follow rules of their own: a comment is 29 on type 5 but no change on type 3,
    // where a foreign key gave 13.
    auto pk = [](const QString &comment) {
        auto k = NewModelObject<TAdmPrimaryKeyDef>(nullptr);
        k->addColumnName("ID", 0);
        k->comment = comment;
        return k;
    };
    EXPECT_EQ(pk("x")->compare(pk("y").get(), PlainConnection(5).get()), 29);
    EXPECT_EQ(pk("x")->compare(pk("y").get(), PlainConnection(3).get()), -1);
    // A null original stands for a key that doesn't exist yet, and it compares as 13 instead of
    // being dereferenced.
    EXPECT_EQ(pk("x")->compare(nullptr, PlainConnection(3).get()), 13);
    auto renamed = pk("x");
    renamed->setName("PK_NEW");
    EXPECT_EQ(renamed->compare(pk("x").get(), PlainConnection(3).get()), 13);

    // A constraint is enabled from the start, so switching one off is enough to make the pair
    // differ. The code again depends on the server: 13 on type 3 and 29 on type 5.
    auto disabled = NewModelObject<TAdmConstraintDef>(nullptr);
    disabled->enable = false;
    auto enabled = NewModelObject<TAdmConstraintDef>(nullptr);
    EXPECT_EQ(disabled->compare(*enabled, PlainConnection(3).get()), 13);
    EXPECT_EQ(disabled->compare(*enabled, PlainConnection(5).get()), 29);
}

// The index options of the other server kind: each one survives copy and archive and counts as a
// change there, and only there.
TEST(KeyDefinitions, IndexOptionsCopiedArchivedAndComparedPerServer)
{
    // Each row carries one setter for constraints and one for primary keys, because the two
    // classes have no common type here through which the field could be set. Clustered is toggled,
    // not assigned, so that it differs from the default whichever value that is in either class.
    struct Option
    {
        const char *what;
        std::function<void(TAdmConstraintDef &)> onConstraint;
        std::function<void(TAdmPrimaryKeyDef &)> onKey;
        // True where a primary key takes the option into account at version 9000000 but not at
        // 8000000.
        bool keyNeedsNewerServer;
    } options[] = {
        {"clustered", [](auto &c) { c.isClustered = !c.isClustered; },
         [](auto &k) { k.isClustered = !k.isClustered; }, false},
        {"padded", [](auto &c) { c.isPadded = true; }, [](auto &k) { k.isPadded = true; }, true},
        {"fill factor", [](auto &c) { c.fillfactor_mssql = 80; }, [](auto &k) { k.fillfactor_mssql = 80; },
         false},
        {"statistics", [](auto &c) { c.recomputeStatistics = false; },
         [](auto &k) { k.recomputeStatistics = false; }, false},
        {"duplicates", [](auto &c) { c.ignoreDupKey = true; }, [](auto &k) { k.ignoreDupKey = true; }, true},
        {"row locks", [](auto &c) { c.allowRowLocks = false; }, [](auto &k) { k.allowRowLocks = false; },
         true},
        {"page locks", [](auto &c) { c.allowPageLocks = false; }, [](auto &k) { k.allowPageLocks = false; },
         true},
    };
    const auto sqlServer = PlainConnection(5, 9000000);
    const auto olderSqlServer = PlainConnection(5, 8000000);
    const auto oracle = PlainConnection(3);
    for (const Option &o : options) {
        // Both start from the same defaults, so a difference found below can come only from the
        // option just set.
        auto plain = NewModelObject<TAdmConstraintDef>(nullptr);
        auto changed = NewModelObject<TAdmConstraintDef>(nullptr);
        o.onConstraint(*changed);
        EXPECT_EQ(changed->compare(*plain, sqlServer.get()), 13) << o.what;
        EXPECT_EQ(changed->compare(*plain, oracle.get()), -1) << o.what;
        // As the option alone makes a constraint differ from a plain one, -1 here shows that the
        // copy carried it over. The archive check below relies on the same reasoning.
        EXPECT_EQ(changed->copy()->compare(*changed, sqlServer.get()), -1) << o.what << " copied";
        auto back = NewModelObject<TAdmConstraintDef>(nullptr);
        back->initWithCoder(changed->encodeWithCoder());
        EXPECT_EQ(back->compare(*changed, sqlServer.get()), -1) << o.what << " archived";

        auto key = NewModelObject<TAdmPrimaryKeyDef>(nullptr);
        auto changedKey = NewModelObject<TAdmPrimaryKeyDef>(nullptr);
        o.onKey(*changedKey);
        EXPECT_EQ(changedKey->compare(key.get(), sqlServer.get()), 13) << o.what;
        // At the older version the padded row expects -1 and the fill factor row 13: an option
        // that the version lacks must not trigger a rebuild of the key.
        EXPECT_EQ(changedKey->compare(key.get(), olderSqlServer.get()), o.keyNeedsNewerServer ? -1 : 13)
            << o.what;
        EXPECT_EQ(changedKey->compare(key.get(), oracle.get()), -1) << o.what;
        EXPECT_EQ(changedKey->copy()->compare(changedKey.get(), sqlServer.get()), -1) << o.what << " copied";
    }
}

TEST(KeyDefinitions, PrimaryKeyColumnsAndCopies)
{
    auto key = NewModelObject<TAdmPrimaryKeyDef>(nullptr);
    key->addColumnName("A", 0);
    key->addColumnName("B", 4);
    // Indexes outside the list are ignored: -1 lies before it, and 2 is one past the last of two
    // columns. Reading a name out of range gives a null string.
    key->removeColumnAtIndex(-1);
    key->removeColumnAtIndex(2);
    EXPECT_EQ(key->numberOfColumns(), 2);
    EXPECT_EQ(key->keyLengthAtIndex(1), 4);
    EXPECT_TRUE(key->columnNameAtIndex(5).isNull());
    // The copy takes the columns but not the link to the auto-increment field, so whoever needs it
    // on the copy has to set it again.
    key->autoIncrementField = TAdmFieldDef::GetInstanceByContext(nullptr);
    auto copy = key->copy();
    EXPECT_FALSE(copy->autoIncrementField);
    copy->setColumnName("C", 0);
    EXPECT_EQ(key->columnNameAtIndex(0), "A") << "the copy's column entries are its own";

    // The key columns must be the leading columns of the index: a, b fit an index on a, b, c, but
    // b alone does not. The second argument can rule an index out as well, since with 3 even an
    // exact match is refused.
    auto fk = NewModelObject<TAdmForeignKeyDef>(nullptr);
    fk->fieldNames = {"a", "b"};
    EXPECT_TRUE(fk->mayEmployAnIndexWithFields({"a", "b", "c"}, 1));
    fk->fieldNames = {"b"};
    EXPECT_FALSE(fk->mayEmployAnIndexWithFields({"a", "b", "c"}, 1));
    EXPECT_FALSE(fk->mayEmployAnIndexWithFields({"b"}, 3));
    // A rule number without a known word gives empty text, not an error.
    EXPECT_EQ(TAdmForeignKeyDef::ruleString(2), "SET NULL");
    EXPECT_EQ(TAdmForeignKeyDef::ruleString(9), "");
}

} // namespace

namespace {

// A change with a main statement and two further ones, on a scripted connection.
class ScriptedChange : public TAdmNamedObject, public SaveChangeSQLGeneration
{
public:
    // Hands back the main statement and appends the others to the caller's list, in the order in
    // which they must run. The list is written to without a null check, so the caller has to
    // supply one.
    QString getSaveChangeSQL(int, QStringList *overflowQueries, void *) override
    {
        *overflowQueries << "SECOND"
                         << "THIRD";
        return "FIRST";
    }
};

// saveChange reports how far it got: 0 for success, 1 when the object can't produce change
// statements, 2 when the connection isn't open and 3 when a statement fails.
TEST(ModelRoot, SaveChangeStopsAtTheFirstFailingStatement)
{
    korvane::test::ScriptedConnections connections;
    auto connection = std::make_shared<korvane::test::ScriptedConnection>(connections.server);
    auto change = NewModelObject<ScriptedChange>(connection);
    EXPECT_EQ(change->saveChange(0, nullptr, connection.get()), 2) << "not connected";
    ASSERT_TRUE(connection->connect());
    EXPECT_EQ(change->saveChange(0, nullptr, connection.get()), 0);
    // The anchored pattern drops whatever else the connection logged. Exactly three matches also
    // show that the call refused before connecting sent nothing.
    EXPECT_EQ(connections.statements().filter(QRegularExpression("^(FIRST|SECOND|THIRD)$")),
              QStringList({"FIRST", "SECOND", "THIRD"}));

    korvane::test::ScriptedReply failure;
    failure.errorNo = 942;
    failure.errorMessage = "ORA-00942: table or view does not exist";
    // From here on FIRST is answered with an error, so the next call must stop before its further
    // statements.
    connections.server->script("FIRST", failure);
    EXPECT_EQ(change->saveChange(0, nullptr, connection.get()), 3);
    // The single SECOND comes from the successful run above.
    EXPECT_EQ(connections.statements().count("SECOND"), 1) << "nothing runs after the failing statement";
    // A plain named object has no statement generator, and that is found out before the null
    // connection matters: the answer is 1, not 2.
    EXPECT_EQ(NewModelObject<TAdmNamedObject>(nullptr)->saveChange(0, nullptr, nullptr), 1)
        << "not applicable";
}

} // namespace
