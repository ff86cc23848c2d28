// The text rows and the private data of copied table designer rows, without a widget: rows cut
// and joined, fields written and read back by type, the default kept a literal, and payloads from
// other programs refused without harm.
#include "designers/table/TableDesignClipboard.h"

#include "access/SQLConnection.h"
#include "model/oracle/TAdmFieldDef_oracle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

} // namespace

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in QString's own
// namespace, the global one. That is why the unnamed namespace is closed before it and opened
// again after it. Moved inside, it would no longer be found for a failed comparison.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A closed Oracle connection: its quoting and escaping, no server behind it.
std::shared_ptr<SQLConnectionBase> oracle()
{
    // Each call makes a new connection, so a test that calls this several times never shares one
    // between the items it compares.
    auto connection = std::make_shared<SQLConnectionBase>();
    connection->setServerType(kServerTypeOracle);
    return connection;
}

TEST(TableDesignClipboard, PastedTextIsCutIntoRowsOfValues)
{
    // Exactly one trailing line break is dropped before the cut. "a\n\n" becomes "a\n" and so
    // gives the rows "a" and "", while "\n" becomes empty text and gives no row at all. Trailing
    // tabs do count: "x\t\t" is one value and two empty ones.
    const struct
    {
        const char *text;
        QList<QStringList> rows;
    } cases[] = {
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\n", {{"a", "b"}}},
        {"a\tb\r", {{"a", "b"}}},
        // One character at most: the carriage return before the line feed stays in the last value.
        {"a\tb\r\n", {{"a", "b\r"}}},
        {"a\n\n", {{"a"}, {""}}},
        {"", {}},
        {"\n", {}},
        {"x\t\t", {{"x", "", ""}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitPastedRows(QString::fromLatin1(c.text)), c.rows) << c.text;
    // Joining puts line breaks between rows only, with none after the last, and an empty last
    // value still keeps its tab.
    EXPECT_EQ(JoinCopiedRows({{"a", "b"}, {"c", ""}}), "a\tb\nc\t");
}

TAdmFieldDefPtr field(const char *name, const char *type)
{
    TAdmFieldDefPtr f = TAdmFieldDef::GetInstanceByContext(oracle());
    f->setName(QString::fromLatin1(name));
    f->setType(QString::fromLatin1(type));
    return f;
}

TEST(TableDesignClipboard, FieldsRoundTripThroughTheirTextRowWithTheValuesTheirTypeAdds)
{
    // The default is set with false, meaning a plain value and not SQL. The row text therefore
    // shows it as the literal '5', as the last check of this test expects.
    TAdmFieldDefPtr number = field("QTY", "NUMBER");
    number->setLength(8, false);
    number->setDecimals(2, false);
    number->setPrimaryKeyOrder(2);
    number->setAllowNull(false);
    number->setDefaultValue("5", false);
    number->setComment("how many");
    TAdmFieldDefPtr text = field("NOTE", "VARCHAR2");
    text->setLength(20, false);
    text->setSizeUnit("CHAR");
    TAdmFieldDefPtr stamp = field("AT", "TIMESTAMP");
    stamp->setFractionalSecondPrecision(3);
    TAdmFieldDefPtr years = field("SPAN", "INTERVAL YEAR TO MONTH");
    years->setYearPrecision(4);
    TAdmFieldDefPtr days = field("WAIT", "INTERVAL DAY TO SECOND");
    days->setDayPrecision(2);
    days->setFractionalSecondPrecision(6);
    TAdmFieldDefPtr object = field("ADDR", "(USER-DEFINED)");
    object->setTypeSchema("DEMO");
    object->setUserDefinedType("ADDRESS_T");
    TAdmFieldDefPtr nulled = field("GONE", "DATE");
    nulled->setDefaultNull(true);

    // Nine values are common to all types, and the type decides what follows them. NUMBER and DATE
    // add nothing, VARCHAR2, TIMESTAMP and the year interval add one, and the day interval and the
    // user-defined type add two, which makes 11.
    const struct
    {
        TAdmFieldDefPtr field;
        int values;
    } cases[] = {{number, 9}, {text, 10}, {stamp, 10}, {years, 10}, {days, 11}, {object, 11}, {nulled, 9}};
    for (const auto &c : cases) {
        const QStringList values = FieldRowValues(*c.field);
        ASSERT_EQ(values.size(), c.values) << c.field->name().toStdString() << values.join('|').toStdString();
        // Through the text as the clipboard carries it.
        const QList<QStringList> rows = SplitPastedRows(JoinCopiedRows({values}) + "\n");
        // The line break added above is the single trailing one that the cut drops, so one row
        // must remain. An empty comment at the end survives as well, since its tab stays. The
        // assertion also guards rows[0] below.
        ASSERT_EQ(rows.size(), 1);
        const TAdmFieldDefPtr back = FieldFromRowValues(rows[0], oracle());
        ASSERT_TRUE(back) << c.field->name().toStdString();
        // What is compared is the written result, not the inner state. A plain default of 5 comes
        // back as the ready-made literal '5', which differs inside the field but gives the same
        // row and the same column definition.
        EXPECT_EQ(FieldRowValues(*back), values);
        EXPECT_EQ(back->getFieldDefinition(true, false), c.field->getFieldDefinition(true, false));
        // Every value the type needs: one fewer is not a field.
        EXPECT_FALSE(FieldFromRowValues(values.mid(0, c.values - 1), oracle()))
            << c.field->name().toStdString();
    }
    // The typed default as the statement writes it, so that a paste reads it back as SQL.
    EXPECT_EQ(FieldRowValues(*number).join('|'), "2|QTY|NUMBER|8|2|0|'5'|0|how many");
}

TEST(TableDesignClipboard, APastedDefaultIsSQLOnlyWhenItIsOneQuotedTextOrNumber)
{
    // A default counts as SQL only if the whole text is one number or one quoted literal with its
    // inner quotes doubled. Anything else is wrapped in quotes and each inner quote doubled, so
    // it's becomes 'it''s'. Starting and ending with a quote is not enough: in 'a' || 'b' the
    // literal already ends after a.
    const struct
    {
        const char *typed;
        const char *clause;
        bool formatted;
    } cases[] = {
        {"1); DROP TABLE X; --", "DEFAULT '1); DROP TABLE X; --'", false},
        {"it's", "DEFAULT 'it''s'", false},
        {"SYSDATE", "DEFAULT 'SYSDATE'", false},
        // As a copy writes them: the statement's own text.
        {"'abc'", "DEFAULT 'abc'", true},
        {"'it''s'", "DEFAULT 'it''s'", true},
        {"-12.5", "DEFAULT -12.5", true},
        // Two quoted texts are no one literal: the whole is a value.
        {"'a' || 'b'", "DEFAULT '''a'' || ''b'''", false},
        {"'a'); DROP TABLE X; --'", "DEFAULT '''a''); DROP TABLE X; --'''", false},
    };
    for (const auto &c : cases) {
        // These are the ten values a VARCHAR2 needs, with the default in seventh place and the
        // size unit last. One fewer would give no field.
        const TAdmFieldDefPtr pasted =
            FieldFromRowValues({"0", "NOTE", "VARCHAR2", "40", "0", "1", c.typed, "0", "", "BYTE"}, oracle());
        ASSERT_TRUE(pasted);
        // The clause alone cannot tell the two ways apart: abc as a plain value and 'abc' as SQL
        // would both be written as DEFAULT 'abc'. So the flag is checked on its own.
        EXPECT_EQ(M_IsDefaultValueFormatted(pasted->modifiers()), c.formatted) << c.typed;
        EXPECT_TRUE(pasted->getFieldDefinition(true, false).contains(QString::fromLatin1(c.clause)))
            << pasted->getFieldDefinition(true, false).toStdString();
    }
}

TEST(TableDesignClipboard, ColumnTextFollowsTheColumnsAsked)
{
    TAdmFieldDefPtr f = field("ID", "NUMBER");
    f->setLength(9, false);
    f->setPrimaryKeyOrder(1);
    f->setAllowNull(true);
    // The values come in the order of the names asked for, not in the order of the row. An unknown
    // name gives an empty text instead of being skipped, so later values keep their places. "Not
    // Null" holds the allow-null flag, hence 1 here.
    EXPECT_EQ(FieldColumnValues(*f, {"Name", "PrimaryKey", "Not Null", "Length", "Unknown", "Type", "Scale"}),
              QStringList({"ID", "1", "1", "9", "", "NUMBER", "0"}));
}

TEST(TableDesignClipboard, ConstraintsRoundTripThroughTheirTextRow)
{
    // For a unique constraint the second value is a column list, cut at commas with the outer
    // blanks removed, so "b c" stays one name. For a check it is the expression taken whole, and
    // the comma inside IN ('x', 'y') cuts nothing.
    const struct
    {
        bool unique;
        QStringList values;
        const char *columns; // the unique's column names, one by one
    } cases[] = {
        {true, {"UQ_A", "A, b c", "1"}, "A|b c"},
        {true, {"", "", "0"}, ""},
        {false, {"CK_A", "A > 0 AND B IN ('x', 'y')", "0"}, ""},
        {false, {"CK_B", "", "1"}, ""},
    };
    for (const auto &c : cases) {
        const TAdmConstraintDefPtr item = ConstraintFromRowValues(c.values, c.unique);
        ASSERT_TRUE(item) << c.values.join('|').toStdString();
        EXPECT_EQ(item->type, c.unique ? TAdmConstraintDef::TypeUnique : TAdmConstraintDef::TypeCheck);
        EXPECT_EQ(item->enable, c.values[2] == "1");
        if (c.unique) {
            QStringList names;
            // Each entry of the list is a map that holds the column's name under "column", not a
            // plain text.
            for (const QVariant &entry : item->fields)
                names << entry.toMap().value("column").toString();
            EXPECT_EQ(names.join('|'), c.columns);
        }
        EXPECT_EQ(ConstraintRowValues(*item, c.unique), c.values);
        // Two of the three values are refused, though an empty value in its place is accepted, as
        // the cases with an empty name or expression show.
        EXPECT_FALSE(ConstraintFromRowValues(c.values.mid(0, 2), c.unique));
    }
    const TAdmConstraintDefPtr check = ConstraintFromRowValues({"CK", "N > 0", "1"}, false);
    EXPECT_EQ(ConstraintColumnValues(*check, false, {"Enable", "Name", "Other", "FieldsOrExpr"}),
              QStringList({"1", "CK", "", "N > 0"}));
}

TEST(TableDesignClipboard, IndexesRoundTripThroughTheirTextRow)
{
    // The third value is the index type, which the column text check at the end reads back as 2
    // for UX_C.
    const QList<QStringList> cases = {
        {"IX_A", "A, B DESC", "1", "1", "DEMO"},
        {"UX_C", "C", "2", "4", "OTHER"},
        {"BX_D", "D", "5", "0", ""},
    };
    for (const QStringList &values : cases) {
        const auto index = IndexFromRowValues(values, oracle());
        ASSERT_TRUE(index) << values.join('|').toStdString();
        // The key columns come back as the grid shows them, which reads back the same.
        const QStringList written = IndexRowValues(*index);
        EXPECT_EQ(written.mid(2), values.mid(2));
        EXPECT_EQ(written[0], values[0]);
        // Writing may put quotes around the column names, so they are removed before comparing
        // with the unquoted input. The next check then reads the written form once more and
        // expects it unchanged, so repeated copying does not alter the text further.
        EXPECT_EQ(QString(written[1]).remove('"'), values[1]);
        EXPECT_EQ(IndexRowValues(*IndexFromRowValues(written, oracle())), written);
        EXPECT_FALSE(IndexFromRowValues(values.mid(0, 4), oracle()));
    }
    EXPECT_EQ(IndexColumnValues(*IndexFromRowValues(cases[1], oracle()), {"IndexType", "Name", "Other"}),
              QStringList({"2", "UX_C", ""}));
}

TEST(TableDesignClipboard, TriggersRoundTripThroughTheirTextRow)
{
    // A trigger row has thirteen values with the body last, so the refused row of twelve below is
    // one that lacks its body. An empty UPDATE OF list, as in TR_B, is valid and is written back
    // as empty text.
    const QList<QStringList> cases = {
        {"TR_A", "0", "0", "1", "1", "0", "NOTE, QTY", "1", "O", "N", "N.QTY > 0", "DEMO",
         "BEGIN NULL; END;"},
        {"TR_B", "1", "1", "0", "0", "1", "", "0", "", "", "", "OTHER", "CALL P"},
    };
    for (const QStringList &values : cases) {
        const auto trigger = TriggerFromRowValues(values, oracle());
        ASSERT_TRUE(trigger) << values.join('|').toStdString();
        EXPECT_EQ(TriggerRowValues(*trigger), values);
        EXPECT_FALSE(TriggerFromRowValues(values.mid(0, 12), oracle()));
    }
    const auto trigger = TriggerFromRowValues(cases[0], oracle());
    EXPECT_FALSE(trigger->forEachStatement());
    EXPECT_TRUE(trigger->before()) << "the row text holds the AFTER flag";
    EXPECT_EQ(trigger->updateOfColumnList(), QStringList({"NOTE", "QTY"}));
    // The column text holds the before flag itself.
    EXPECT_EQ(TriggerColumnValues(*trigger, {"BeforeOrAfter", "Name", "UpdateOf", "Compound", "Other"}),
              QStringList({"1", "TR_A", "NOTE, QTY", "0", ""}));
}

TEST(TableDesignClipboard, ForeignKeysRoundTripThroughTheirTextRow)
{
    // Only the number of values decides whether a key is built. The third case has no name, table
    // or columns and still gives a key that writes the same eight values.
    const QList<QStringList> cases = {
        {"FK_A", "DEMO", "PARENT", "PK_PARENT", "ID, KIND", "P_ID, P_KIND", "1", "1"},
        {"FK_B", "OTHER", "T", "UQ_T", "CODE", "T_CODE", "2", "0"},
        {"", "", "", "", "", "", "0", "1"},
    };
    for (const QStringList &values : cases) {
        const TAdmForeignKeyDefPtr key = ForeignKeyFromRowValues(values, oracle());
        ASSERT_TRUE(key) << values.join('|').toStdString();
        EXPECT_EQ(ForeignKeyRowValues(*key), values);
        EXPECT_FALSE(ForeignKeyFromRowValues(values.mid(0, 7), oracle()));
    }
    const TAdmForeignKeyDefPtr key = ForeignKeyFromRowValues(cases[0], oracle());
    // The second and third values together form the path of the referenced table, whereas the
    // "ReferTable" column text below gives the table name without its schema.
    EXPECT_EQ(key->referTable.pathComponents(), QStringList({"DEMO", "PARENT"}));
    EXPECT_EQ(key->fieldNames, QStringList({"P_ID", "P_KIND"}));
    EXPECT_EQ(key->deleteTrigger, 1);
    // A rule tag the page does not offer is none.
    EXPECT_EQ(ForeignKeyFromRowValues({"F", "S", "T", "C", "A", "B", "7", "1"}, oracle())->deleteTrigger, 0);
    EXPECT_EQ(ForeignKeyColumnValues(*key, {"DeleteTriggerAction", "ReferTable", "Enable"}),
              QStringList({"1", "PARENT", "1"}));
}

TEST(TableDesignClipboard, PrivateDataRestoresEveryArchivedSetting)
{
    // The field holds what a text row could not carry: a comment with a tab and a line break,
    // which would be cut into extra values and rows, and SYSDATE as SQL, which a text paste would
    // turn into the literal 'SYSDATE'.
    TAdmFieldDefPtr f = field("CREATED", "DATE");
    f->setDefaultValue("SYSDATE", true);
    f->setAllowNull(false);
    f->setComment("when\tmade\n");
    f->setPrimaryKeyOrder(3);
    f->setOriginalKey("CREATED");
    // The second item is an empty map. It is kept as an item, so two must come back.
    const QByteArray data = ArchiveDefinitionItems("TAdmFieldDef_oracle", {f->encodeWithCoder(), {}});
    const std::optional<QList<QVariantMap>> items = UnarchiveDefinitionItems(data, "TAdmFieldDef_oracle");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    TAdmFieldDefPtr back = TAdmFieldDef::GetInstanceByContext(oracle());
    back->initWithCoder(items->first());
    // Comparing the encoded maps covers every setting the encoder writes, so a newly archived
    // setting that is not restored fails here once this field gives it a value other than its
    // default.
    EXPECT_EQ(back->encodeWithCoder(), f->encodeWithCoder());
    EXPECT_EQ(back->getFieldDefinition(true, false), f->getFieldDefinition(true, false));
    EXPECT_FALSE(UnarchiveDefinitionItems(data, "TAdmIndex_oracle")) << "another page's items";
}

TEST(TableDesignClipboard, PrivateDataTellsNoDefaultFromAnEmptyOne)
{
    const struct
    {
        QString value;
        bool formatted;
        const char *definition;
    } cases[] = {
        {QString(), false, "\"E\" DATE"},
        // An empty text is kept as one, though a date writes no clause for it.
        {QStringLiteral(""), false, "\"E\" DATE"},
        {QStringLiteral("''"), true, "\"E\" DATE DEFAULT ''"},
        {QStringLiteral("SYSDATE"), true, "\"E\" DATE DEFAULT SYSDATE"},
    };
    for (const auto &c : cases) {
        TAdmFieldDefPtr f = field("E", "DATE");
        f->setDefaultValue(c.value, c.formatted);
        const QByteArray data = ArchiveDefinitionItems("TAdmFieldDef_oracle", {f->encodeWithCoder()});
        const std::optional<QList<QVariantMap>> items = UnarchiveDefinitionItems(data, "TAdmFieldDef_oracle");
        ASSERT_TRUE(items);
        TAdmFieldDefPtr back = TAdmFieldDef::GetInstanceByContext(oracle());
        back->initWithCoder(items->first());
        // A null QString equals an empty one under ==, so the next check would pass even if the
        // difference were lost. Only isNull tells no default from an empty default.
        EXPECT_EQ(back->getDefaultValue().isNull(), c.value.isNull()) << c.definition;
        EXPECT_EQ(back->getDefaultValue(), c.value) << c.definition;
        EXPECT_EQ(back->getFieldDefinition(true, false), f->getFieldDefinition(true, false)) << c.definition;
        EXPECT_TRUE(back->getFieldDefinition(true, false).startsWith(c.definition))
            << back->getFieldDefinition(true, false).toStdString();
    }
}

TEST(TableDesignClipboard, MalformedPrivateDataGivesNothingOrHarmlessValues)
{
    // The header is always correct here, so a payload built with this can be refused only for its
    // items.
    const auto envelope = [](const char *items) {
        return QByteArray(
                   R"({"format":"korvane.tabledesign.items","version":1,"class":"TAdmFieldDef_oracle","items":)") +
               items + "}";
    };
    const QByteArray valid = envelope(R"([{"name":"A"}])");
    // Apart from broken JSON, these cover a wrong format name, a version that is 2 or the text
    // "1", and items that are no list or contain no object. The binary case passes its length
    // because its first byte is zero, where a C string would end. The 4096 brackets nest deeper
    // than Qt's JSON parser accepts.
    const QByteArray refused[] = {
        QByteArray(),
        QByteArray("\x00\x01\x02\xff\xfe", 5),
        valid.left(valid.size() / 2),
        "[1,2,3]",
        "null",
        R"({"format":"korvane.tabledesign.items","version":2,"class":"TAdmFieldDef_oracle","items":[{}]})",
        R"({"format":"other","version":1,"class":"TAdmFieldDef_oracle","items":[{}]})",
        R"({"format":"korvane.tabledesign.items","version":"1","class":"TAdmFieldDef_oracle","items":[{}]})",
        envelope("{}"),
        envelope("[]"),
        envelope("[1,\"x\",null,[]]"),
        envelope("\"items\""),
        QByteArray(4096, '['),
        envelope(QByteArray(4096, '[') + QByteArray(4096, ']')),
    };
    for (const QByteArray &data : refused)
        EXPECT_FALSE(UnarchiveDefinitionItems(data, "TAdmFieldDef_oracle")) << data.left(80).toStdString();

    // Values of the wrong kind or too large are left out, lists and maps kept; the field they would
    // build stays sound.
    const std::optional<QList<QVariantMap>> odd = UnarchiveDefinitionItems(
        envelope(
            R"([{"name":["A"],"m_type":{"x":1},"m_length":1e300,"m_decimals":-1e40,"primaryKeyOrder":2147483648,
                     "status":"12","m_modFlags":65535.7,"comment":"kept"}])"),
        "TAdmFieldDef_oracle");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->size(), 1);
    // The three missing keys held numbers outside the int range; 2147483648 is just one above its
    // maximum. The list under name and the map under m_type stay in the data. The expected order
    // is alphabetical because QVariantMap sorts its keys.
    EXPECT_EQ(odd->first().keys(), QStringList({"comment", "m_modFlags", "m_type", "name", "status"}));
    TAdmFieldDefPtr f = TAdmFieldDef::GetInstanceByContext(oracle());
    f->initWithCoder(odd->first());
    EXPECT_EQ(f->comment(), "kept");
    // The list and the map do not convert to text, so name and type end up empty. Length and key
    // order were left out above and read as 0. The valid comment beside them is still restored.
    EXPECT_EQ(f->name(), "");
    EXPECT_EQ(f->type(), "");
    EXPECT_EQ(f->getLength(), 0);
    EXPECT_EQ(f->primaryKeyOrder(), 0);
}

} // namespace
