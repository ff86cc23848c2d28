// The ALTER script of an edited table against the stand-in on a table with rows: every field and
// key form the model writes runs in the script's order and the rows stay; the changes the rows do
// not allow are refused with the server's errors and leave the table as it was.
#include "OracleStandinFixture.h"

#include "model/TAdmPrimaryKeyDef.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/NullValue.h"

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;

// Gives each test an activated server whose table R holds two committed rows. A test reads R with
// loaded(), edits the result of copyOf(), turns the difference into statements with script() and
// reads the effect back through rows().
class OracleTableAlterRows : public OracleServerOnStandin
{
protected:
    void SetUp() override
    {
        OracleServerOnStandin::SetUp();
        server = open(kBanner112);
        // A fatal failure here keeps GoogleTest from running the test body, so the tests use
        // server without checking it again.
        ASSERT_TRUE(server && server->Activate());
        // The rows are chosen for the refusals below: 'Annabel' needs 7 characters, more than a
        // column cut to 5 can hold, and Bob's NULL in QTY stands in the way of NOT NULL.
        for (const char *statement :
             {"CREATE TABLE R (ID NUMBER(8) CONSTRAINT PK_R PRIMARY KEY, NAME VARCHAR2(20), QTY NUMBER(5), "
              "OLD_NOTE VARCHAR2(10))",
              "INSERT INTO R VALUES (1, 'Annabel', 3, 'a')", "INSERT INTO R VALUES (2, 'Bob', NULL, 'b')",
              "COMMIT"})
            ASSERT_EQ(runStatement(*server, statement), "") << statement;
    }
    // Reads R from the server into a model table. It gives nullptr when the schema, its table list
    // or R itself is not there, so callers assert on the result before they use it.
    Table loaded()
    {
        auto schema = activeSchema(server, "SCOTT");
        if (!schema || !schema->RealGetTables(false, true))
            return nullptr;
        auto t = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("R"));
        if (t) {
            t->GetFieldsInfo();
            // The key comes with the constraints, as the designer reads it.
            t->GetForeignKeysInfo();
        }
        return t;
    }
    // The copy keeps the base's connection and takes the edits alone, so the base still describes
    // the table on the server when the two are compared.
    static Table copyOf(const Table &t)
    {
        return std::static_pointer_cast<TAdmTable_oracle>(t->cloneTableWithConnection(t->connection()));
    }
    // Joins the statements in the order they have to run, the first list before the second. The
    // result of PrepareAlterSQL is not looked at; a table without changes shows as an empty list.
    static QStringList script(const Table &edited, const Table &base)
    {
        QStringList main, other;
        edited->PrepareAlterSQL(&main, &other, base.get());
        return main + other;
    }
    // Puts the whole table into one line, cells split by commas and rows by semicolons, for
    // example "1,Annabel,3,a;2,Bob,NULL,b". ORDER BY 1 sorts by ID, so the text does not depend on
    // the order in which the server returns rows.
    QString rows()
    {
        std::unique_ptr<SQLResult> result =
            server->sqlConnection()->queryString("SELECT * FROM R ORDER BY 1");
        QStringList out;
        // A query without a result gives an invalid QVariant at once, which ends the loop before
        // result is used again and leaves the text empty.
        for (QVariant r = result ? result->fetchRowAsArray() : QVariant(); r.isValid();
             r = result->fetchRowAsArray()) {
            QStringList cells;
            for (const QVariant &cell : r.toList())
                cells << (IsNullValue(cell) ? QStringLiteral("NULL") : cell.toString());
            out << cells.join(',');
        }
        return out.join(';');
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

TEST_F(OracleTableAlterRows, EveryFieldAndKeyFormRunsInTheScriptsOrderAndTheRowsStay)
{
    const Table base = loaded();
    ASSERT_TRUE(base);
    const Table edited = copyOf(base);
    edited->FindField("OLD_NOTE")->setChangeStatus(ChangeStatusDropped);
    const TAdmFieldDefPtr name = edited->FindField("NAME");
    // The field is fetched once under its loaded name and kept, so the later setters work on the
    // same object whatever it is called by then.
    name->setName("CUSTOMER_NAME");
    name->setLength(40, true);
    name->setAllowNull(false);
    name->setChangeStatus(ChangeStatusChanged);
    const TAdmFieldDefPtr qty = edited->FindField("QTY");
    qty->setLength(9, true);
    qty->setDefaultValue("0", false);
    qty->setComment("Units ordered");
    qty->setChangeStatus(ChangeStatusChanged);
    auto price = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
    price->setName("PRICE");
    price->setType("NUMBER");
    price->setLength(8, true);
    price->setDecimals(2, true);
    // PRICE has to take nulls: it has no default, and the rows already there would make the server
    // refuse it as mandatory.
    price->setAllowNull(true);
    price->setChangeStatus(ChangeStatusNew);
    edited->addField(price);
    ASSERT_TRUE(edited->primaryKeyDef());
    // The key grows from ID to ID and CUSTOMER_NAME. It can be added only after the rename, since
    // it uses the new name, which is why the expected script drops the key first and adds it last.
    edited->primaryKeyDef()->addColumnName("CUSTOMER_NAME", 0);

    const QStringList statements = script(edited, base);
    // The rename stands before the MODIFY because that clause already says CUSTOMER_NAME. Both
    // changed columns and the new one share a single ALTER TABLE.
    EXPECT_EQ(
        statements.join("\n").toStdString(),
        "ALTER TABLE \"SCOTT\".\"R\" DROP PRIMARY KEY\n"
        "ALTER TABLE \"SCOTT\".\"R\"   DROP (\"OLD_NOTE\")\n"
        "ALTER TABLE \"SCOTT\".\"R\" RENAME COLUMN \"NAME\" TO \"CUSTOMER_NAME\"\n"
        "ALTER TABLE \"SCOTT\".\"R\"   MODIFY \"CUSTOMER_NAME\" VARCHAR2(40 BYTE) NOT NULL  MODIFY \"QTY\" "
        "NUMBER(9,0) DEFAULT '0'  ADD \"PRICE\" NUMBER(8,2) \n"
        "COMMENT ON COLUMN \"SCOTT\".\"R\".\"QTY\" IS 'Units ordered'\n"
        "ALTER TABLE \"SCOTT\".\"R\" ADD CONSTRAINT \"PK_R\" PRIMARY KEY(\"ID\",\"CUSTOMER_NAME\")");
    for (const QString &statement : statements)
        ASSERT_EQ(runStatement(*server, statement), "") << statement.toStdString();
    // The last cell is now PRICE, as OLD_NOTE is gone. Bob's QTY stays NULL because a default set
    // by MODIFY counts for later inserts and does not fill existing rows.
    EXPECT_EQ(rows().toStdString(), "1,Annabel,3,NULL;2,Bob,NULL,NULL");
    // QTY and PRICE are left out on purpose: the first takes its default 0, the second has none
    // and becomes NULL.
    ASSERT_EQ(runStatement(*server, "INSERT INTO R (ID, CUSTOMER_NAME) VALUES (3, 'Cy')"), "");
    EXPECT_EQ(rows().toStdString(), "1,Annabel,3,NULL;2,Bob,NULL,NULL;3,Cy,0,NULL") << "the default";

    const Table altered = loaded();
    ASSERT_TRUE(altered);
    QStringList columns;
    for (const TAdmFieldDefPtr &f : altered->GetFieldDefs())
        columns << QStringLiteral("%1 %2(%3) %4 %5")
                       .arg(f->name(), f->type())
                       .arg(f->getLength())
                       .arg(f->isAllowNull() ? "NULL" : "NOT NULL")
                       .arg(f->primaryKeyOrder());
    // The last number is the column's place in the key, 0 for a column outside it. PRICE reads
    // NUMBER(8) because the format leaves out the decimals.
    EXPECT_EQ(columns.join('\n').toStdString(),
              "ID NUMBER(8) NOT NULL 1\nCUSTOMER_NAME VARCHAR2(40) NOT NULL 2\nQTY NUMBER(9) NULL 0\n"
              "PRICE NUMBER(8) NULL 0");
    // Known by their new names, the renamed and the added field ask for nothing more.
    edited->rebaseFieldsOn(*altered);
    // Only renames, additions and drops are ruled out here; the check does not ask for an empty
    // script.
    const QString again = script(edited, altered).join('\n');
    EXPECT_FALSE(again.contains("RENAME") || again.contains(" ADD ") || again.contains("DROP"))
        << again.toStdString();
}

TEST_F(OracleTableAlterRows, ChangesTheRowsDoNotAllowAreRefusedAndLeaveTheTable)
{
    const Table base = loaded();
    ASSERT_TRUE(base);
    // Each case makes one edit that the two rows forbid and names the exact error text the server
    // has to return.
    const struct
    {
        const char *name;
        std::function<void(TAdmTable_oracle &)> edit;
        const char *error;
    } cases[] = {
        {"a mandatory column without a default",
         [this](TAdmTable_oracle &t) {
             auto due = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
             due->setName("DUE");
             due->setType("DATE");
             due->setAllowNull(false);
             due->setChangeStatus(ChangeStatusNew);
             t.addField(due);
         },
         "ORA-01758: table must be empty to add mandatory (NOT NULL) column"},
        {"a column shorter than a value",
         [](TAdmTable_oracle &t) {
             // 'Annabel' has 7 characters and does not fit into 5.
             t.FindField("NAME")->setLength(5, true);
             t.FindField("NAME")->setChangeStatus(ChangeStatusChanged);
         },
         "ORA-01441: cannot decrease column length because some value is too big"},
        {"a column with a NULL made NOT NULL",
         [](TAdmTable_oracle &t) {
             // Row 2 has no QTY, so the constraint cannot hold for the rows already stored.
             t.FindField("QTY")->setAllowNull(false);
             t.FindField("QTY")->setChangeStatus(ChangeStatusChanged);
         },
         "ORA-02296: cannot enable (SCOTT.) - null values found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One base serves all cases because a refused statement changes nothing on the server, so
        // the base still matches the table when the next case starts.
        const Table edited = copyOf(base);
        c.edit(*edited);
        const QStringList statements = script(edited, base);
        // With exactly one statement the refusal covers the whole edit, and first() below has
        // something to return.
        ASSERT_EQ(statements.size(), 1) << statements.join('\n').toStdString();
        EXPECT_EQ(runStatement(*server, statements.first()).toStdString(), c.error);
        EXPECT_EQ(rows().toStdString(), "1,Annabel,3,a;2,Bob,NULL,b");
    }
    // With room for its values, the shorter column is taken.
    const Table edited = copyOf(base);
    // 7 is the tightest length that works, the size of 'Annabel'; a length of 6 would be refused
    // like the 5 above.
    edited->FindField("NAME")->setLength(7, true);
    edited->FindField("NAME")->setChangeStatus(ChangeStatusChanged);
    EXPECT_EQ(runStatement(*server, script(edited, base).value(0)), "");
    EXPECT_EQ(rows().toStdString(), "1,Annabel,3,a;2,Bob,NULL,b");
}

} // namespace
