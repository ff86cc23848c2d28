// The schema list loaders on the stand-in server: tables, views, routines, packages with their
// members and types with their bodies, as the dictionary lists them per release.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "access/SQLResult.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Localized.h"

#include <functional>

namespace {

class OracleSchemaLoadersOnStandin : public OracleServerOnStandin
{
protected:
    // scott on a server of the banner, after the statements ran.
    std::shared_ptr<TAdmSchema_oracle> scott(const std::string &banner,
                                             std::initializer_list<const char *> statements)
    {
        server = open(banner);
        // A null result leaves the stop to the caller's ASSERT_TRUE, because GoogleTest's fatal
        // assertions work only in functions that return void.
        if (!server || !server->Activate())
            return nullptr;
        // The statements come before the schema list and the activation, so whatever is read from
        // here on already sees the new objects.
        run(statements);
        server->GetSchemas(true);
        auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        // The cast gives null both for a schema that was not found and for one of another class,
        // so activation is guarded and the caller gets the null.
        if (schema)
            schema->Activate();
        return schema;
    }
    // A failing statement is recorded as a test failure, but the remaining ones still run, so one
    // run reports every refused statement.
    void run(std::initializer_list<const char *> statements)
    {
        SQLConnectionBase *c = server->sqlConnection().get();
        for (const char *statement : statements) {
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty())
                ADD_FAILURE() << statement << ": " << c->getLastErrorMessage().toStdString();
        }
    }
    // An empty text means that the last statement on the server's connection succeeded, which is
    // why tests compare it with "" right after a load.
    QString error() { return server->sqlConnection()->getLastErrorMessage(); }
    std::shared_ptr<TAdmServer_oracle> server;
};

// Neighbouring releases lie on either side of the version limits 90000, 100000 and 110000, so a
// test that loops over them sees both outcomes of such a condition.
const char *const kBanners[] = {kBanner817, kBanner92, kBanner102, kBanner112};

TEST_F(OracleSchemaLoadersOnStandin, TablesCarryTheirDictionaryValuesOnEveryRelease)
{
    for (const char *banner : kBanners) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner, {"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))",
                                     "CREATE TABLE EMP (EMPNO NUMBER(4), DEPTNO NUMBER(2))",
                                     "CREATE VIEW EMP_V AS SELECT EMPNO FROM EMP",
                                     "COMMENT ON TABLE EMP IS 'People''s table'"});
        ASSERT_TRUE(schema);
        ASSERT_TRUE(schema->RealGetTables(false, true));
        ASSERT_EQ(error(), "");
        const QList<TAdmTablePtr> tables = schema->tables();
        // The view EMP_V must not be counted among the tables.
        ASSERT_EQ(tables.size(), 2);
        const TAdmObjectSpaceExtendedAbstractInterfaceOracle &kinds = *schema;
        // The lists hold shared pointers, so equality here means the very same table objects in
        // the same order, not tables that look alike.
        EXPECT_EQ(kinds.GetTableDefs(), tables) << "the definitions are the listed tables";
        const TAdmTablePtr emp = tables.value(1);
        EXPECT_EQ(emp->name(), "EMP");
        // The doubled quote in the COMMENT statement is SQL's escape, so the stored text has a
        // single one.
        EXPECT_EQ(emp->comment(), "People's table");
        EXPECT_EQ(tables.value(0)->comment(), "");
        EXPECT_EQ(emp->tableTypeID(), 1);
        EXPECT_EQ(emp->degree(), 1) << "the blank-padded degree reads as a number";
        // The flag arrives padded with four blanks, so a loader that compared the raw value with a
        // single letter would misread it.
        EXPECT_FALSE(emp->cache()) << "\"    N\"";
        EXPECT_TRUE(emp->tableLock());
        EXPECT_EQ(emp->logging(), "LOGGING");
        EXPECT_EQ(emp->status(), "VALID");
        EXPECT_EQ(emp->generated(), "NO");
        EXPECT_EQ(emp->owner(), "SCOTT");
        EXPECT_EQ(emp->normalPhyAttrs()->pctFree(), "10");
        EXPECT_EQ(emp->normalPhyAttrs()->bufferPool(), "DEFAULT");
        const int version = schema->sharedConnection()->version;
        EXPECT_EQ(emp->skipCorrupt(), version >= 81000 ? "DISABLED" : "");
        // A value that the release does not have stays an empty string instead of a default: below
        // 100000 the compression is "", from there on NOCOMPRESS.
        EXPECT_EQ(emp->compression(), version >= 100000 ? "NOCOMPRESS" : "");
        EXPECT_EQ(emp->dropTableStatus(), version >= 102000 ? "VALID" : "");

        // A reload keeps the objects that other windows hold.
        ASSERT_TRUE(schema->RealGetTables(false, false, true));
        // Comparing the pointers checks identity: a new object with the name EMP would fail here.
        EXPECT_EQ(schema->tables().value(1), emp);
        EXPECT_EQ(schema->tables().size(), 2);
    }
}

TEST_F(OracleSchemaLoadersOnStandin, TableKindsGetTheirTypeIds)
{
    const std::string fixture =
        qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/table-kinds.sql";
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        server = open(banner, "", {"--dictionary", fixture});
        ASSERT_TRUE(server && server->Activate());
        server->GetSchemas(true);
        auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        ASSERT_TRUE(schema && schema->Activate());
        ASSERT_TRUE(schema->RealGetTables(false, true));
        ASSERT_EQ(error(), "");
        // The map is keyed by name, so the order of the list does not matter, while a table too
        // many or too few still makes the comparison fail.
        QMap<QString, int> kinds;
        for (const TAdmTablePtr &table : schema->tables())
            kinds[table->name()] = table->tableTypeID();
        // Overflow and nested tables are left out.
        EXPECT_EQ(kinds, (QMap<QString, int>{
                             {"CLU_T", 5}, {"EXT_T", 2}, {"IOT_T", 3}, {"PART_T", 1}, {"TEMP_T", 4}}));
        // A degree of DEFAULT is no number and reads as -1, which keeps it apart from a real
        // degree such as the 1 of EXT_T.
        EXPECT_EQ(schema->FindTable("PART_T")->degree(), -1) << "\"   DEFAULT\"";
        EXPECT_EQ(schema->FindTable("EXT_T")->degree(), 1);
    }
}

TEST_F(OracleSchemaLoadersOnStandin, TableReadsItsColumnsAndComment)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema =
            scott(banner, {"CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL, ENAME VARCHAR2(20 CHAR), "
                           "JOB VARCHAR2(9) DEFAULT 'CLERK', SAL NUMBER(7,2), HIRED DATE)",
                           "COMMENT ON COLUMN EMP.SAL IS 'monthly'", "COMMENT ON TABLE EMP IS 'staff'"});
        ASSERT_TRUE(schema);
        ASSERT_TRUE(schema->RealGetTables(false, true));
        auto emp = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("EMP"));
        ASSERT_TRUE(emp);
        // The list loader has already filled in the comment. Clearing it first means that "staff"
        // can come only from the call on the next line.
        emp->setComment("");
        emp->GetTableCommentInfo();
        EXPECT_EQ(emp->comment(), "staff");
        emp->GetFieldsInfo();
        // The second read must replace the columns of the first; appending them would give ten
        // fields instead of five.
        emp->GetFieldsInfo();
        ASSERT_EQ(error(), "");
        const QList<TAdmFieldDefPtr> fields = emp->GetFieldDefs();
        ASSERT_EQ(fields.size(), 5) << "reading twice adds nothing";
        // From 90000 on, VARCHAR2(20 CHAR) reads as length 20 with the unit CHAR. Before that the
        // length is known in bytes only, at four bytes a character: 20 * 4 = 80 with the unit
        // BYTE.
        const bool charSemantics = schema->sharedConnection()->version >= 90000;
        struct Expected
        {
            const char *name, *type;
            int length, decimals;
            const char *unit;
            bool allowNull;
        } expected[] = {
            {"EMPNO", "NUMBER", 4, 0, "", false},
            {"ENAME", "VARCHAR2", charSemantics ? 20 : 80, 0, charSemantics ? "CHAR" : "BYTE", true},
            {"JOB", "VARCHAR2", 9, 0, "BYTE", true},
            {"SAL", "NUMBER", 7, 2, "", true},
            {"HIRED", "DATE", 0, 0, "", true},
        };
        // The rows are matched by position, in the column order of the CREATE TABLE. The size
        // check above keeps the index inside the five expected rows.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(fields[i]->name(), expected[i].name);
            EXPECT_EQ(fields[i]->type(), expected[i].type);
            EXPECT_EQ(fields[i]->getLength(), expected[i].length);
            EXPECT_EQ(fields[i]->getDecimals(), expected[i].decimals);
            // Only the character columns carry a unit; for NUMBER and DATE it is empty.
            EXPECT_EQ(fields[i]->sizeUnit(), expected[i].unit);
            EXPECT_EQ(fields[i]->isAllowNull(), expected[i].allowNull);
        }
        // The default is kept as SQL text, so a string literal retains its quotes.
        EXPECT_EQ(fields[2]->getDefaultValue(), "'CLERK'");
        EXPECT_EQ(fields[3]->comment(), "monthly");
    }
}

TEST_F(OracleSchemaLoadersOnStandin, ViewsCarryTheirTextStatusAndComment)
{
    for (const char *banner : {kBanner817, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema =
            scott(banner, {"CREATE TABLE EMP (EMPNO NUMBER(4))", "CREATE VIEW EMP_V AS SELECT EMPNO FROM EMP",
                           "COMMENT ON TABLE EMP_V IS 'numbers'"});
        ASSERT_TRUE(schema);
        ASSERT_TRUE(schema->RealGetViews(false, true));
        ASSERT_EQ(error(), "");
        // The table EMP has to stay out of the list of views.
        ASSERT_EQ(schema->views().size(), 1);
        auto view = std::dynamic_pointer_cast<TAdmView>(schema->views().value(0));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->name(), "EMP_V");
        // The text is the query alone, without the CREATE VIEW head. The length counts the same
        // text: 6 + 1 + 5 + 1 + 4 + 1 + 3 = 21.
        EXPECT_EQ(view->text(), "SELECT EMPNO FROM EMP");
        EXPECT_EQ(view->textLength(), 21);
        EXPECT_EQ(view->status(), "VALID");
        // Oracle has no separate statement for views: COMMENT ON TABLE serves them too, and the
        // loader has to pick the comment up from there.
        EXPECT_EQ(view->comment(), "numbers");
        EXPECT_EQ(view->owner(), "SCOTT");
        const bool eleven = schema->sharedConnection()->version >= 110000;
        EXPECT_EQ(view->readOnly(), eleven ? "N" : "");
        EXPECT_EQ(view->editioningView(), eleven ? "N" : "");
        auto copy = view->copyView();
        EXPECT_EQ(copy->comment(), "numbers") << "the working copy keeps the Oracle values";
    }
}

TEST_F(OracleSchemaLoadersOnStandin, RoutinesKeepTheirIdentityAndDebugSetting)
{
    for (const char *banner : kBanners) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner, {"CREATE PROCEDURE P1 (A IN NUMBER) AS\nBEGIN\n  NULL;\nEND;",
                                     "CREATE OR REPLACE FUNCTION F1 RETURN NUMBER DETERMINISTIC IS\nBEGIN\n  "
                                     "RETURN 1;\nEND;"});
        ASSERT_TRUE(schema);
        ASSERT_TRUE(schema->RealGetStoredProcs(true));
        ASSERT_EQ(error(), "");
        const QList<TAdmNamedObjectPtr> routines = schema->storedprocs();
        ASSERT_EQ(routines.size(), 2);
        // F1 comes first although P1 was created before it, so the positions do not follow the
        // order of creation.
        auto f1 = std::dynamic_pointer_cast<TAdmStoredProc>(routines.value(0));
        auto p1 = std::dynamic_pointer_cast<TAdmStoredProc>(routines.value(1));
        ASSERT_TRUE(f1 && p1);
        EXPECT_EQ(f1->name(), "F1");
        EXPECT_EQ(f1->procedureType(), "FUNCTION");
        EXPECT_EQ(p1->procedureType(), "PROCEDURE");
        EXPECT_TRUE(p1->valid());
        EXPECT_EQ(p1->db(), "SCOTT");
        const int version = schema->sharedConnection()->version;
        // The value is a variant; one that was never set turns into "", which is what releases
        // before 90000 must give.
        EXPECT_EQ(f1->deterministicString().toString(), version >= 90000 ? "YES" : "");
        EXPECT_EQ(p1->authID().toString(), version >= 90000 ? "DEFINER" : "");
        EXPECT_EQ(p1->compiledDebug().toString(), version >= 90000 ? "FALSE" : "");
        // Routines have a valid id only from 110000 on, unlike packages, whose id is valid on 9.2
        // and 10.2 as well.
        EXPECT_EQ(p1->oid().isValid(), version >= 110000);

        // Reading the parameters twice gives the same text, not the types twice.
        schema->GetStoredProcParameters(true);
        schema->GetStoredProcParameters(true);
        EXPECT_EQ(p1->param(), "NUMBER");
        // The return type of a function does not belong to its parameter text.
        EXPECT_EQ(f1->param(), "");
        schema->GetStoredProcDetails(true);
        // The details give the source as the dictionary keeps it, beginning with PROCEDURE. The
        // CREATE line is added only by the call with the replace flag, here false, so OR REPLACE
        // is left out.
        EXPECT_EQ(p1->definition(), "PROCEDURE P1 (A IN NUMBER) AS\nBEGIN\n  NULL;\nEND;");
        auto stored = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(p1);
        ASSERT_TRUE(stored);
        stored->obtainObjectDetailWithReplace(false);
        EXPECT_EQ(p1->definition(), "CREATE\nPROCEDURE P1 (A IN NUMBER) AS\nBEGIN\n  NULL;\nEND;");

        run({"ALTER PROCEDURE P1 COMPILE DEBUG"});
        ASSERT_TRUE(schema->RealGetStoredProcs(true));
        EXPECT_EQ(schema->storedprocs().value(1), p1) << "same name and type: the same object";
        // The variable p1 dates from the first load, so the new debug setting can be seen here
        // only because the reload wrote it into the existing object.
        EXPECT_EQ(p1->compiledDebug().toString(), version >= 90000 ? "TRUE" : "");

        // A procedure that became a function of the same name is a new object.
        run({"DROP PROCEDURE P1", "CREATE FUNCTION P1 RETURN NUMBER IS BEGIN RETURN 2; END;"});
        ASSERT_TRUE(schema->RealGetStoredProcs(true));
        auto now = std::dynamic_pointer_cast<TAdmStoredProc>(schema->storedprocs().value(1));
        ASSERT_TRUE(now);
        // The test still holds the old object, so its address cannot have been reused and
        // different pointers do mean different objects.
        EXPECT_NE(now, p1);
        EXPECT_EQ(now->procedureType(), "FUNCTION");
    }
}

TEST_F(OracleSchemaLoadersOnStandin, PackagesListTheirBodiesAndMembers)
{
    for (const char *banner : {kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(
            banner,
            {"CREATE PACKAGE PK AS\n  PROCEDURE P;\n  FUNCTION F (A IN NUMBER) RETURN "
             "VARCHAR2;\n  PROCEDURE Q (A NUMBER);\n  PROCEDURE Q (A VARCHAR2, B IN OUT "
             "DATE);\nEND PK;",
             // A body that defines every member of its package spec compiles VALID.
             "CREATE PACKAGE BODY PK AS\n  PROCEDURE P IS BEGIN NULL; END;\n  FUNCTION F (A IN NUMBER) "
             "RETURN VARCHAR2 IS BEGIN RETURN NULL; END;\n  PROCEDURE Q (A NUMBER) IS BEGIN NULL; END;\n"
             "  PROCEDURE Q (A VARCHAR2, B IN OUT DATE) IS BEGIN NULL; END;\nEND PK;",
             "CREATE PACKAGE NOBODY AS\n  X NUMBER;\nEND;"});
        ASSERT_TRUE(schema);
        // Here 51 is the type id that selects the packages; the later loads in this test use
        // GetPackages directly.
        ASSERT_TRUE(schema->extraGetSelectedTypeOfObjects(false, 51, false));
        ASSERT_EQ(error(), "");
        const QList<TAdmNamedObjectPtr> packages = schema->packages();
        // Two packages and one body give two entries: a body hangs on its package and is not
        // listed by itself. NOBODY stands before PK although it was created last.
        ASSERT_EQ(packages.size(), 2);
        auto nobody = std::dynamic_pointer_cast<TAdmPackage>(packages.value(0));
        auto pk = std::dynamic_pointer_cast<TAdmPackage>(packages.value(1));
        ASSERT_TRUE(pk && nobody);
        EXPECT_FALSE(nobody->hasBody());
        EXPECT_FALSE(nobody->body());
        ASSERT_TRUE(pk->hasBody());
        ASSERT_TRUE(pk->body());
        // The link has to work both ways, since the body's own actions go through the package.
        EXPECT_EQ(pk->body()->interface(), pk);
        EXPECT_EQ(pk->body()->status(), "VALID");
        EXPECT_EQ(pk->bodyCompiledDebug(), "FALSE");
        EXPECT_TRUE(pk->oid().isValid());

        pk->obtainObjectDetail();
        EXPECT_TRUE(pk->definition().startsWith("CREATE OR REPLACE\nPACKAGE PK AS\n  PROCEDURE P;\n"))
            << pk->definition().toStdString();
        EXPECT_TRUE(pk->definition().endsWith("END PK;"));

        schema->GetStoredProcsInPackage(pk.get(), true);
        ASSERT_EQ(error(), "");
        // Each routine becomes one line of name, type, parameter types and return type. Overloads
        // stay separate entries, so Q appears twice, and the IN OUT mode does not show in the
        // parameter text.
        QStringList shown;
        for (const TAdmStoredProcPtr &routine : pk->functions())
            shown << routine->name() + "|" + routine->procedureType() + "|" + routine->param() + "|" +
                         routine->rettype();
        // The package's own row (no name) takes no argument group.
        EXPECT_EQ(shown, QStringList({"F|FUNCTION|NUMBER|VARCHAR2", "P|PROCEDURE||", "Q|PROCEDURE|NUMBER|",
                                      "Q|PROCEDURE|VARCHAR2, DATE|", "|||"}))
            << shown.join("; ").toStdString();

        // The map leads from the member's name to an overload key and from there to the arguments.
        // A member without overloads is found under the empty key, while the two versions of Q
        // have the keys 1 and 2.
        const PackageMemberMap members = pk->procfuncList();
        EXPECT_TRUE(members.value("P").value(QString()).isEmpty());
        // F has one parameter but two entries, because the return value is listed too and comes
        // first.
        ASSERT_EQ(members.value("F").value(QString()).size(), 2);
        EXPECT_TRUE(members.value("F").value(QString()).value(0).returnValue);
        EXPECT_EQ(members.value("F").value(QString()).value(0).type, "VARCHAR2");
        EXPECT_EQ(members.value("Q").keys(), QStringList({"1", "2"}));
        EXPECT_EQ(members.value("Q").value("2").value(1).mode, 2) << "IN/OUT";

        // The information pane: the namespace and edition rows from 11 on, N/A for a missing body.
        const int version = schema->sharedConnection()->version;
        for (const auto &package : {pk, nobody}) {
            // Labels and values are parallel lists. The two rows that 110000 adds do not move the
            // positions checked here, so index 8 is the body status with 11 rows and with 13.
            const QStringList labels = package->getObjectLabels();
            const QVariantList values = package->getObjectValues();
            ASSERT_EQ(labels.size(), version >= 110000 ? 13 : 11);
            ASSERT_EQ(values.size(), labels.size());
            EXPECT_EQ(labels.value(8), Localized("bodystatus"));
            EXPECT_EQ(values.value(8).toString(), package == pk ? "VALID" : "N/A");
            EXPECT_EQ(values.value(0).toString(), package->name());
            EXPECT_EQ(values.value(3).toString(), package->oid().toString());
            EXPECT_EQ(values.value(9).toString(), "NO") << "not temporary";
            EXPECT_EQ(labels.contains(Localized("editionname")), version >= 110000);
        }
        EXPECT_EQ(pk->GetSupportedPrivs(), (QList<int>{211, 12})) << "debug, then execute";

        // Compiling for debugging through the body runs the package's ALTER PACKAGE; the next load
        // reads the body's debug setting. A package gone from the server answers NO after the alert.
        ASSERT_TRUE(pk->body()->runAlterAction("COMPILE DEBUG")) << error().toStdString();
        schema->GetPackages(true);
        EXPECT_EQ(pk->bodyCompiledDebug(), "TRUE");
        // This object describes a package that was never created. It needs only a holder and a
        // name for the statement to reach the server, which answers that the object does not
        // exist.
        auto gone = TAdmPackage::GetInstanceByContext(schema->sharedConnection());
        gone->setHolder(schema);
        gone->setName("GONE");
        EXPECT_TRUE(
            korvane::test::FailsWithAlert([&] { return gone->runAlterAction("COMPILE"); }, "ORA-04043"));

        run({"DROP PACKAGE BODY PK"});
        schema->GetPackages(true);
        // Dropping the body must not replace the package object: the same pointer stays in the
        // list and just loses its body.
        EXPECT_EQ(schema->packages().value(1), pk);
        EXPECT_FALSE(pk->hasBody());
        EXPECT_FALSE(pk->body()) << "a dropped body leaves on the next load";
    }
}

TEST_F(OracleSchemaLoadersOnStandin, TypesGainAndLoseTheirBodies)
{
    auto schema = scott(kBanner112, {"CREATE TYPE ADDR_T AS OBJECT (STREET VARCHAR2(30), NO NUMBER)",
                                     "CREATE TYPE NAMES_T AS TABLE OF VARCHAR2(30)"});
    ASSERT_TRUE(schema);
    schema->GetTypes(true);
    ASSERT_EQ(error(), "");
    ASSERT_EQ(schema->types().size(), 2);
    auto addr = std::dynamic_pointer_cast<TAdmType_oracle>(schema->types().value(0));
    auto names = std::dynamic_pointer_cast<TAdmType_oracle>(schema->types().value(1));
    ASSERT_TRUE(addr && names);
    EXPECT_TRUE(addr->isObjectType());
    // The attributes are STREET and NO. The collection type beside it shows that the object check
    // depends on the type code.
    EXPECT_EQ(addr->attributes(), 2);
    EXPECT_FALSE(names->isObjectType());
    EXPECT_EQ(names->typecode(), "COLLECTION");
    EXPECT_FALSE(addr->hasBody());

    run({"CREATE TYPE BODY ADDR_T AS\n  MEMBER FUNCTION LABEL RETURN VARCHAR2 IS BEGIN RETURN STREET; END;\nEND;"});
    schema->GetTypes(true);
    // The variable addr was taken before the body existed, so the reload has to attach the new
    // body to the type object already in use.
    ASSERT_TRUE(addr->body());
    EXPECT_EQ(addr->body()->interface(), addr);
    addr->body()->obtainObjectDetail();
    EXPECT_TRUE(addr->body()->definition().startsWith("CREATE OR REPLACE\nTYPE BODY ADDR_T AS\n"));
    addr->obtainObjectDetail();
    EXPECT_TRUE(addr->definition().startsWith("CREATE OR REPLACE\nTYPE ADDR_T AS OBJECT"));
    names->obtainObjectDetail();

    run({"DROP TYPE BODY ADDR_T"});
    schema->GetTypes(true);
    EXPECT_EQ(schema->types().value(0), addr);
    EXPECT_FALSE(addr->body()) << "a type whose body was dropped loses its body object";
}

// The information pane of a type: release 9 adds six rows; the status follows the validity flag,
// whatever the status text says, and a type without body shows N/A for it. Drop, drop body and
// compile reach the server; its refusal is shown.
TEST_F(OracleSchemaLoadersOnStandin, TypesShowTheirRowsAndAreCompiledAndDropped)
{
    // The keys stand in the order of the rows. Release 11.2 has 14 of them against 8, with the six
    // extra ones placed before the status and not at the end.
    const struct
    {
        const char *banner;
        QStringList keys;
        QList<int> privileges;
    } cases[] = {
        {kBanner817,
         {"typename", "type", "attributes", "methods", "predefined", "incomplete", "status", "bodystatus"},
         {12}},
        {kBanner112,
         {"typename", "type", "attributes", "methods", "predefined", "incomplete", "final", "instantiable",
          "supertypeowner", "supertypename", "localattributes", "localmethods", "status", "bodystatus"},
         {211, 12, 212}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.banner);
        auto schema =
            scott(c.banner, {"CREATE TYPE ADDR_T AS OBJECT (STREET VARCHAR2(30), NO NUMBER, "
                             "MEMBER FUNCTION LABEL RETURN VARCHAR2)",
                             "CREATE TYPE BODY ADDR_T AS\n  MEMBER FUNCTION LABEL RETURN VARCHAR2 IS "
                             "BEGIN RETURN STREET; END;\nEND;",
                             "CREATE TYPE NAMES_T AS TABLE OF VARCHAR2(30)"});
        ASSERT_TRUE(schema);
        schema->GetTypes(true);
        ASSERT_EQ(schema->types().size(), 2);
        auto addr = std::dynamic_pointer_cast<TAdmType_oracle>(schema->types().value(0));
        auto names = std::dynamic_pointer_cast<TAdmType_oracle>(schema->types().value(1));
        ASSERT_TRUE(addr && names && addr->body());

        QStringList expected;
        for (const QString &key : c.keys)
            expected << Localized(key);
        EXPECT_EQ(addr->getObjectLabels(), expected);
        // Looks a row up by its key instead of a fixed index, because positions shift between
        // releases: the status is row 6 on 8.1.7 and row 12 on 11.2. This relies on the labels
        // having matched the keys above.
        const auto value = [&](TAdmType_oracle &t, const char *key) {
            return t.getObjectValues().value(c.keys.indexOf(key)).toString();
        };
        EXPECT_EQ(value(*addr, "typename"), "ADDR_T");
        EXPECT_EQ(value(*addr, "type"), "OBJECT");
        EXPECT_EQ(value(*addr, "attributes"), "2");
        EXPECT_EQ(value(*addr, "status"), "VALID");
        EXPECT_EQ(value(*addr, "bodystatus"), "VALID");
        EXPECT_EQ(value(*names, "type"), "COLLECTION");
        EXPECT_EQ(value(*names, "bodystatus"), "N/A");
        // This changes the flag in the object only, not on the server, so the compile below still
        // works on a valid type.
        addr->setValid(false);
        EXPECT_EQ(addr->status(), "VALID");
        EXPECT_EQ(value(*addr, "status"), "INVALID");
        EXPECT_EQ(addr->GetSupportedPrivs(), c.privileges);

        EXPECT_TRUE(addr->runAlterAction("COMPILE")) << error().toStdString();
        // The argument false limits the drop to the body, so both types remain in the next load;
        // without an argument, as for names below, the whole type goes.
        EXPECT_TRUE(addr->drop(false)) << error().toStdString();
        schema->GetTypes(true);
        EXPECT_FALSE(addr->body()) << "only the body was dropped";
        EXPECT_EQ(schema->types().size(), 2);
        EXPECT_TRUE(names->drop()) << error().toStdString();
        schema->GetTypes(true);
        ASSERT_EQ(schema->types().size(), 1);
        EXPECT_EQ(schema->types().value(0)->name(), "ADDR_T");
        // The test's pointer keeps the object alive after the type has left the server and the
        // list, so an action on it still sends its statement and gets the refusal.
        EXPECT_TRUE(
            korvane::test::FailsWithAlert([&] { return names->runAlterAction("COMPILE"); }, "ORA-04043"));
        // ADDR_T itself still exists; the refusal comes from its body, which was dropped above.
        EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return addr->drop(false); }, "ORA-04043"));
    }
}

// The schema's session closed since the list was read (the server lost and back): compile, the DDL pane
// and drop open it again instead of failing on a closed session.
TEST_F(OracleSchemaLoadersOnStandin, TypesReopenTheSchemasSessionToCompileAndDrop)
{
    auto schema = scott(kBanner112, {"CREATE TYPE ADDR_T AS OBJECT (STREET VARCHAR2(30))"});
    ASSERT_TRUE(schema);
    schema->GetTypes(true);
    auto addr = std::dynamic_pointer_cast<TAdmType_oracle>(schema->types().value(0));
    ASSERT_TRUE(addr);
    // The order matters: the drop comes last because compiling and showing the DDL need the type
    // to exist.
    const struct
    {
        const char *what;
        std::function<bool()> act;
    } rows[] = {
        {"compile", [&] { return addr->runAlterAction("COMPILE"); }},
        {"DDL pane", [&] { return addr->getObjectDDL().contains("ADDR_T"); }},
        {"drop", [&] { return addr->drop(); }},
    };
    for (const auto &row : rows) {
        schema->sqlConnection()->disconnect();
        // The session is closed anew before each row and checked to be closed, since the action
        // before has opened it again. Success can then come only from reopening.
        ASSERT_FALSE(schema->sqlConnection()->isConnected());
        EXPECT_TRUE(row.act()) << row.what << ": " << error().toStdString();
    }
    // An empty list after a fresh load confirms that the drop took effect on the server and not
    // just in the object.
    schema->GetTypes(true);
    EXPECT_TRUE(schema->types().isEmpty());
}

TEST_F(OracleSchemaLoadersOnStandin, StoredUnitsAnswerTheServersErrors)
{
    auto schema = scott(kBanner102, {"CREATE PROCEDURE P1 AS BEGIN NULL; END;"});
    ASSERT_TRUE(schema);
    SQLConnectionBase *c = server->sqlConnection().get();
    // Without OR REPLACE a second CREATE of the same name is refused. The error texts are compared
    // by their beginning, since the message follows the code.
    c->queryString("CREATE PROCEDURE P1 AS BEGIN NULL; END;");
    EXPECT_TRUE(error().startsWith("ORA-00955")) << error().toStdString();
    c->queryString("DROP PACKAGE NOPE");
    EXPECT_TRUE(error().startsWith("ORA-04043")) << error().toStdString();
    // SCOTT has no right to create a procedure in another user's schema, which is a different
    // error from a missing object.
    c->queryString("CREATE PROCEDURE HR.P2 AS BEGIN NULL; END;");
    EXPECT_TRUE(error().startsWith("ORA-01031")) << error().toStdString();
    c->queryString("SELECT OBJECT_NAME FROM RECYCLEBIN");
    EXPECT_EQ(error(), "") << "the recycle bin exists from 10.0";
    auto old = scott(kBanner92, {});
    ASSERT_TRUE(old);
    // The connection is fetched anew because scott() has put the 9.2 server in the member, while c
    // was taken from the 10.2 server before it.
    server->sqlConnection()->queryString("SELECT OBJECT_NAME FROM RECYCLEBIN");
    EXPECT_TRUE(error().startsWith("ORA-00942")) << error().toStdString();
}

} // namespace
