// The INSERT statement of each transferred row: literals of every Oracle type in a dump file, bind
// markers on a target server, columns left out with large objects, and the item's size and message.
#include "access/FileObject.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelFixtures.h"
#include "model/oracle/TAdmDataTransferProfile_oracle.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "transfer/DTRowBatch.h"
#include "transfer/DTRowStatements.h"

#include <gtest/gtest.h>

namespace {

// Oracle client type codes of result fields.
enum : uint32_t {
    // These codes go in as field types and come back out of itemForRow as the expected bind types.
    // Expectations for column definitions write the same codes as bare numbers, such as 12 for
    // kDate and 112 for kClob, so a change here has to be matched there.
    kNumber = 2,
    kVarchar2 = 1,
    kDate = 12,
    kRaw = 23,
    kClob = 112,
    kBlob = 113,
    kBFile = 114,
    kTimestamp = 187,
    kTimestampTZ = 188,
    kYMInterval = 189,
    kDSInterval = 190,
    kObject = 108,
};

// Builds a result field with a path of one part, so a name like "b c" stays a single column name.
// The nchar flag comes back per bound value in the item's nchars().
SQLDatasetField Field(const QString &name, uint32_t type, bool nchar = false)
{
    // The last argument is true for kRaw and kBlob, whose values in the literal table are
    // QByteArray. kClob gets false, as its values there are QString.
    SQLDatasetField field(type, 3, type == kRaw || type == kBlob);
    field.setPathname(NonFlattenPath(QStringList{name}));
    field.setNCharType(nchar);
    return field;
}

// Builds a target column from its type text alone. Tests read the matching type code back through
// OracleInternalTypeID(), and an "NVARCHAR2" column also makes its bind an nchar one.
std::shared_ptr<TAdmFieldDef> Column(const QString &name, const QString &type)
{
    auto column = std::make_shared<TAdmFieldDef_oracle>();
    column->setName(name);
    column->setType(type);
    return column;
}

const FormatContext &Oracle()
{
    // A function-local static builds the connection once and keeps it until the process ends.
    // DTRowStatements receives its address, so it must outlive every Rows() object.
    static const std::shared_ptr<SQLConnectionBase> connection = [] {
        auto plain = korvane::test::PlainConnection(3, 190000);
        plain->setEncoding(kStringEncodingUTF8);
        return plain;
    }();
    return *connection;
}

// The four option flags are, in order: write for a target server with binds, skip large objects,
// list the column names, and put the schema before the table. With no options the rows are file
// statements without schema or column list. The schema "S" shows up in the text just when the
// fourth flag is set.
DTRowStatements Rows(DTRowStatements::Options options = {}, const QString &table = "T")
{
    DTRowStatements rows(options, &Oracle(), "S");
    // The table comes first. The caller then sets data fields or column definitions before asking
    // for an item, since those decide how the row's values are written.
    rows.switchToTable(table);
    return rows;
}

// Runs one value through a fresh file writer with a single column. When no item comes back it
// returns a null string, which matches none of the expected statements.
QString FileStatement(const SQLDatasetField &field, const QVariant &value)
{
    DTRowStatements rows = Rows();
    rows.setDataFields({field});
    const std::optional<DTData> item = rows.itemForRow({value});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns a QString.
    EXPECT_TRUE(item.has_value());
    EXPECT_FALSE(item && item->isBind()) << "a file gets no binds";
    return item ? item->sql() : QString();
}

TEST(RowStatements, FileLiteralsOfEveryType)
{
    // Number text is written bare when the whole of it reads as a number, so "-.5" and "7." stay
    // as they are. Otherwise it becomes a quoted literal: "1e+" gives '1e+' and an empty text
    // gives ''. Quotes inside a text are doubled, so it's becomes 'it''s'. Object text goes in
    // unquoted, and a null is the bare word null whatever the column's type.
    const struct
    {
        const char *name;
        SQLDatasetField field;
        QVariant value;
        // The text expected between the parentheses of VALUES; the loop adds the rest of the
        // statement around it.
        QString values;
    } cases[] = {
        {"number", Field("N", kNumber), QString("-12.5"), "-12.5"},
        {"number with exponent", Field("N", kNumber), QString("1.5E+20"), "1.5E+20"},
        {"number read as a number", Field("N", kNumber), QVariant(qlonglong(42)), "42"},
        {"number text that is no number", Field("N", kNumber), QString("1); DROP TABLE T; --"),
         "'1); DROP TABLE T; --'"},
        {"number without a whole part", Field("N", kNumber), QString("-.5"), "-.5"},
        {"number ending in its point", Field("N", kNumber), QString("7."), "7."},
        {"number text without digits", Field("N", kNumber), QString("-."), "'-.'"},
        {"number text with an exponent sign only", Field("N", kNumber), QString("1e+"), "'1e+'"},
        {"number text with a second point", Field("N", kNumber), QString("1.2.3"), "'1.2.3'"},
        {"number text of other digits", Field("N", kNumber), QString::fromUtf8("Ù¡Ù¢"),
         QString::fromUtf8("'Ù¡Ù¢'")},
        {"empty number text", Field("N", kNumber), QString(""), "''"},
        {"varchar2 with a quote", Field("V", kVarchar2), QString("it's"), "'it''s'"},
        {"varchar2 holding a statement", Field("V", kVarchar2), QString("'); DROP TABLE T; --"),
         "'''); DROP TABLE T; --'"},
        {"nvarchar2", Field("V", kVarchar2, true), QString::fromUtf8("\xc5\xbe\xc3\xa4"),
         QString::fromUtf8("'\xc5\xbe\xc3\xa4'")},
        {"date", Field("D", kDate), QString("2024-02-29 23:59:58"),
         "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS')"},
        {"timestamp(6)", Field("TS", kTimestamp), QString("1999-12-31 00:00:01.250000"),
         "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF')"},
        {"timestamp with time zone", Field("TZ", kTimestampTZ), QString("2001-01-01 10:00:00.000000 +02:00"),
         "TO_TIMESTAMP_TZ('2001-01-01 10:00:00.000000 +02:00','YYYY-MM-DD HH24:MI:SS.FF TZR')"},
        {"interval day to second", Field("DS", kDSInterval), QString("+03 04:05:06.000000"),
         "TO_DSINTERVAL('+03 04:05:06.000000')"},
        {"interval year to month", Field("YM", kYMInterval), QString("+02-03"), "TO_YMINTERVAL('+02-03')"},
        {"raw", Field("R", kRaw), QByteArray("\x00\xff\x10", 3), "HEXTORAW('00ff10')"},
        {"blob", Field("B", kBlob), QByteArray("\x01\x02", 2), "HEXTORAW('0102')"},
        {"bfile", Field("F", kBFile), QVariant::fromValue(FileObject("DIR", "a'b.txt", 0)),
         "BFILENAME('DIR', 'a''b.txt')"},
        {"clob", Field("C", kClob), QString("line one\nline two"), "'line one\nline two'"},
        {"object text from the source's own column", Field("O", kObject), QString("POINT_T(1, 2)"),
         "POINT_T(1, 2)"},
        {"null number", Field("N", kNumber), KNullValue(), "null"},
        {"null text", Field("V", kVarchar2), KNullValue(), "null"},
        {"null date", Field("D", kDate), KNullValue(), "null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string so that gtest prints both statements as readable text on a
        // failure.
        EXPECT_EQ(FileStatement(c.field, c.value).toStdString(),
                  ("INSERT INTO \"T\" VALUES (" + c.values + ")").toStdString());
    }
}

TEST(RowStatements, PatternNamesSchemaAndColumnsAsAsked)
{
    using O = DTRowStatements::Options;
    // Skipping brings in the column list even when no column is dropped, as here, where neither A
    // nor "b c" is a large object. With the server flag also set, the skip flag has no effect: no
    // list appears and both values are bound.
    const struct
    {
        const char *name;
        O options;
        QString statement;
    } cases[] = {
        {"plain", O{}, "INSERT INTO \"T\" VALUES (1, 'x')"},
        {"schema name", O{false, false, false, true}, "INSERT INTO \"S\".\"T\" VALUES (1, 'x')"},
        {"complete insert", O{false, false, true, false},
         "INSERT INTO \"T\" (\"A\", \"b c\") VALUES (1, 'x')"},
        {"both", O{false, false, true, true}, "INSERT INTO \"S\".\"T\" (\"A\", \"b c\") VALUES (1, 'x')"},
        {"skipping lists the columns", O{false, true, false, false},
         "INSERT INTO \"T\" (\"A\", \"b c\") VALUES (1, 'x')"},
        {"a server never skips", O{true, true, false, false}, "INSERT INTO \"T\" VALUES (:1, :2)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DTRowStatements rows = Rows(c.options);
        // The second name holds a space, which shows that column names are put in double quotes.
        rows.setDataFields({Field("A", kNumber), Field("b c", kVarchar2)});
        const std::optional<DTData> item = rows.itemForRow({QString("1"), QString("x")});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->sql().toStdString(), c.statement.toStdString());
        // The delimiter is held beside the statement and is not part of sql(). It is set for the
        // server case too.
        EXPECT_EQ(item->closeDelimiter(), std::optional<QString>(";"));
        // Load counts rows, so a single row's item has 1. A DTRowBatch item has as many as the
        // rows joined in it.
        EXPECT_EQ(item->load(), 1u);
    }
}

TEST(RowStatements, SkippingLargeObjectsLeavesTheirColumnsOut)
{
    DTRowStatements rows = Rows({false, true, false, false});
    rows.setDataFields({Field("A", kBlob), Field("B", kNumber), Field("C", kVarchar2)});
    // The row still holds a value for every field, the skipped one included. Values are matched by
    // position: the blob at 0 goes with column A, leaving 7 for B and 'c' for C.
    const std::optional<DTData> item = rows.itemForRow({QByteArray("\x01", 1), QString("7"), QString("c")});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->sql().toStdString(), "INSERT INTO \"T\" (\"B\", \"C\") VALUES (7, 'c')");

    // Every kind of large object goes; a table of nothing else gets no statement and no message.
    for (uint32_t type : {uint32_t(kBlob), uint32_t(kClob), uint32_t(kRaw), uint32_t(8) /* LONG */}) {
        SCOPED_TRACE(type);
        // A new object for each type, so the start message of table "L" is still pending when the
        // first row is tried.
        DTRowStatements only = Rows({false, true, false, false}, "L");
        only.setDataFields({Field("X", type)});
        // A row with no column left yields no item. Asking twice shows that the answer stays the
        // same and that neither call uses up the message.
        EXPECT_EQ(only.itemForRow({QString("x")}), std::nullopt);
        EXPECT_EQ(only.itemForRow({QString("y")}), std::nullopt);
        // Setting other fields without switching tables keeps the message pending, so the next row
        // that has something to write carries it.
        only.setDataFields({Field("X", type), Field("Y", kNumber)});
        const std::optional<DTData> next = only.itemForRow({QString("x"), QString("1")});
        ASSERT_TRUE(next);
        EXPECT_EQ(next->message(), std::optional<QString>("Start transfer data for table: \"L\""))
            << "the first row written carries the message";
    }
}

TEST(RowStatements, FirstRowOfEachTableCarriesTheMessage)
{
    DTRowStatements rows = Rows();
    for (const QString &table : {QString("T1"), QString("T2")}) {
        // Switching the table is what arms the message. Rows() already switched to "T", but no row
        // was written there, and T1's first row names T1.
        rows.switchToTable(table);
        for (int page = 0; page < 2; ++page) {
            // Setting the fields again stands for the next page of the same table. It must not arm
            // the message again, so of a table's four rows just page 0, row 0 has one.
            rows.setDataFields({Field("A", kNumber)});
            for (int i = 0; i < 2; ++i) {
                const std::optional<DTData> item = rows.itemForRow({QString::number(i)});
                ASSERT_TRUE(item);
                if (page == 0 && i == 0)
                    EXPECT_EQ(item->message(),
                              std::optional<QString>("Start transfer data for table: \"" + table + "\""));
                else
                    EXPECT_FALSE(item->hasMessage())
                        << table.toStdString() << " page " << page << " row " << i;
            }
        }
    }
}

TEST(RowStatements, ServerBindsValuesAroundInlineObjects)
{
    DTRowStatements rows = Rows({true, false, false, false});
    // The object column sits between two bound ones to show that it takes no marker number: its
    // text goes inline and the blob after it is :2, not :3. The lists of values, types and nchars
    // likewise have two entries for three fields.
    rows.setDataFields({Field("A", kVarchar2, true), Field("O", kObject), Field("B", kBlob)});
    const QByteArray data(1000, '\x7f');
    const std::optional<DTData> item = rows.itemForRow({QString("it's"), QString("POINT_T(1, 2)"), data});
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isBind());
    EXPECT_EQ(item->sql().toStdString(), "INSERT INTO \"T\" VALUES (:1, POINT_T(1, 2), :2)");
    EXPECT_EQ(*item->values(), (QVariantList{QString("it's"), data}));
    EXPECT_EQ(*item->types(), (QList<int>{int(kVarchar2), int(kBlob)}));
    EXPECT_EQ(*item->nchars(), (QList<bool>{true, false}));
    // Size is in bytes: the statement's UTF-16 units plus the 4 of "it's", at two bytes each, plus
    // the blob's 1000 bytes as they are.
    EXPECT_EQ(item->size(), uint64_t(item->sql().size() + 4) * sizeof(QChar) + 1000u);

    // A null travels as a null bind; a server file counts its two names.
    rows.setDataFields({Field("N", kNumber), Field("F", kBFile)});
    const std::optional<DTData> second =
        rows.itemForRow({KNullValue(), QVariant::fromValue(FileObject("DIR", "f.txt", 0))});
    ASSERT_TRUE(second && second->isBind());
    EXPECT_EQ(second->sql().toStdString(), "INSERT INTO \"T\" VALUES (:1, :2)");
    EXPECT_TRUE(IsNullValue(second->values()->at(0)));
    // The 8 is "DIR" (3) plus "f.txt" (5). The null bind adds nothing.
    EXPECT_EQ(second->size(), uint64_t(second->sql().size() + 8) * sizeof(QChar));
}

// A server's rows that bind every column, after the result's fields or the target's columns: each row's
// values, types and size as its own, one statement text for the table's rows, and a row shorter than the
// columns binds what it holds.
TEST(RowStatements, RowsBindingEveryColumnShareTheTablesStatement)
{
    const QDateTime leapDay(QDate(2024, 2, 29), QTime(0, 0));
    const struct
    {
        const char *name;
        // Chooses which setter describes the columns. Both ways get the same three rows.
        bool conversion;
        // Result fields pass the texts on unchanged. Column definitions turn the date text into a
        // QDateTime at midnight and the empty CLOB text into a null.
        QVariantList firstValues; // of the row ("2024-02-29", "", "v")
        QList<int> types;
        // Bytes counted beyond the statement text. With result fields that is 10 + 0 + 1
        // characters at two bytes, so 22. With column definitions neither the QDateTime nor the
        // null counts, which leaves "v" with 2.
        uint64_t firstBoundBytes;
    } cases[] = {
        {"result fields",
         false,
         {QString("2024-02-29"), QString(""), QString("v")},
         {int(kDate), int(kClob), int(kVarchar2)},
         22},
        {"column definitions",
         true,
         {leapDay, KNullValue(), QString("v")},
         {12, 112, Column("V", "NVARCHAR2")->OracleInternalTypeID()},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DTRowStatements rows = Rows({true, false, false, false});
        if (c.conversion)
            rows.setColumnDefinitions({Column("D", "DATE"), Column("C", "CLOB"), Column("V", "NVARCHAR2")});
        else
            rows.setDataFields({Field("D", kDate), Field("C", kClob), Field("V", kVarchar2, true)});
        const std::optional<DTData> first =
            rows.itemForRow({QString("2024-02-29"), QString(""), QString("v")});
        const std::optional<DTData> second =
            rows.itemForRow({QString("2024-03-01"), QString("c"), QString("w")});
        // One value for three columns: the statement has the marker :1 alone, although the two
        // rows before it used the table's shared three-marker text.
        const std::optional<DTData> shorter = rows.itemForRow({QString("2024-03-02")});
        ASSERT_TRUE(first && second && shorter);
        ASSERT_TRUE(first->isBind() && second->isBind() && shorter->isBind());
        EXPECT_EQ(first->sql().toStdString(), "INSERT INTO \"T\" VALUES (:1, :2, :3)");
        // Compares buffer addresses, not characters. Both items must hold the same implicitly
        // shared QString data; an equal text built anew for the second row would fail.
        EXPECT_EQ(second->sql().constData(), first->sql().constData()) << "one text for the table's rows";
        ASSERT_EQ(first->values()->size(), 3);
        for (qsizetype i = 0; i < 3; ++i) {
            // An expected null is checked with IsNullValue instead of by comparing QVariants.
            if (IsNullValue(c.firstValues.at(i)))
                EXPECT_TRUE(IsNullValue(first->values()->at(i))) << i;
            else
                EXPECT_EQ(first->values()->at(i), c.firstValues.at(i)) << i;
        }
        EXPECT_EQ(second->values()->at(2), QVariant(QString("w")));
        EXPECT_EQ(*first->types(), c.types);
        EXPECT_EQ(*second->types(), c.types);
        EXPECT_EQ(*first->nchars(), (QList<bool>{false, false, true}));
        EXPECT_EQ(first->size(), uint64_t(first->sql().size()) * sizeof(QChar) + c.firstBoundBytes);
        EXPECT_TRUE(first->hasMessage());
        EXPECT_FALSE(second->hasMessage());
        EXPECT_EQ(shorter->sql().toStdString(), "INSERT INTO \"T\" VALUES (:1)");
        EXPECT_EQ(*shorter->types(), c.types.mid(0, 1));
    }
}

// Rows whose server type changes are written after the target's column definitions.
TEST(RowStatements, ConversionModeFollowsTheColumnDefinitions)
{
    // The order matters: every row in the file cases lists its values in the order of these seven
    // columns.
    const QList<std::shared_ptr<TAdmFieldDef>> columns = {Column("D", "DATE"),
                                                          Column("TS", "TIMESTAMP"),
                                                          Column("TZ", "TIMESTAMP WITH TIME ZONE"),
                                                          Column("DS", "INTERVAL DAY TO SECOND"),
                                                          Column("YM", "INTERVAL YEAR TO MONTH"),
                                                          Column("C", "CLOB"),
                                                          Column("V", "NVARCHAR2")};
    // A day alone still gets TO_DATE with the full format, its text unchanged. Text that does not
    // read as a date, like 29.02.2024, becomes a plain quoted literal. In a file an empty CLOB
    // text stays '', whereas a server bind makes it null.
    const struct
    {
        const char *name;
        QVariantList row;
        QString values;
    } fileCases[] = {
        {"every type",
         {QString("2024-02-29 23:59:58"), QString("1999-12-31 00:00:01.25"),
          QString("2001-01-01 10:00:00 +02:00"), QString("+03 04:05:06"), QString("+02-03"), QString("c"),
          QString("it's")},
         "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
         "TO_TIMESTAMP('1999-12-31 00:00:01.25','YYYY-MM-DD HH24:MI:SS.FF'), "
         "TO_TIMESTAMP_TZ('2001-01-01 10:00:00 +02:00','YYYY-MM-DD HH24:MI:SS.FF TZR'), "
         "TO_DSINTERVAL('+03 04:05:06'), TO_YMINTERVAL('+02-03'), 'c', 'it''s'"},
        {"a day alone and nulls",
         {QString("2024-02-29"), KNullValue(), KNullValue(), KNullValue(), KNullValue(), KNullValue(),
          KNullValue()},
         "TO_DATE('2024-02-29','YYYY-MM-DD HH24:MI:SS'), null, null, null, null, null, null"},
        {"a date text that does not read stays text",
         {QString("29.02.2024"), KNullValue(), KNullValue(), KNullValue(), KNullValue(), QString(""),
          QString("")},
         "'29.02.2024', null, null, null, null, '', ''"},
    };
    for (const auto &c : fileCases) {
        SCOPED_TRACE(c.name);
        DTRowStatements rows = Rows();
        rows.setColumnDefinitions(columns);
        const std::optional<DTData> item = rows.itemForRow(c.row);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->sql().toStdString(), ("INSERT INTO \"T\" VALUES (" + c.values + ")").toStdString());
    }

    DTRowStatements rows = Rows({true, false, false, false});
    // Six columns but five markers, since the user-defined type is written inline. The expected
    // types and nchars therefore have five entries.
    rows.setColumnDefinitions({Column("D", "DATE"), Column("E", "DATE"), Column("C", "CLOB"),
                               Column("B", "BLOB"), Column("V", "NVARCHAR2"), Column("P", "(USER-DEFINED)")});
    const std::optional<DTData> item =
        rows.itemForRow({QString("2024-02-29"), QString("not a date"), QString(""), QByteArray(),
                         QString("v"), QString("POINT_T(1, 2)")});
    ASSERT_TRUE(item && item->isBind());
    EXPECT_EQ(item->sql().toStdString(), "INSERT INTO \"T\" VALUES (:1, :2, :3, :4, :5, POINT_T(1, 2))");
    const QVariantList &values = *item->values();
    EXPECT_EQ(values.at(0), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    // Text that does not read as a date is bound unchanged, while its bind type stays that of the
    // DATE column, 12.
    EXPECT_EQ(values.at(1), QVariant(QString("not a date")));
    EXPECT_TRUE(IsNullValue(values.at(2))) << "an empty large object is bound as null";
    EXPECT_TRUE(IsNullValue(values.at(3)));
    EXPECT_EQ(*item->types(),
              (QList<int>{12, 12, 112, 113, Column("V", "NVARCHAR2")->OracleInternalTypeID()}));
    EXPECT_EQ(*item->nchars(), (QList<bool>{false, false, false, false, true}));

    // Skipping by the column's type code.
    DTRowStatements skipping = Rows({false, true, false, false});
    skipping.setColumnDefinitions({Column("B", "BLOB"), Column("N", "NUMBER"), Column("R", "RAW")});
    const std::optional<DTData> skipped =
        skipping.itemForRow({QByteArray("x"), QString("1"), QByteArray("y")});
    ASSERT_TRUE(skipped);
    // RAW is left out along with BLOB. The number's text is quoted here, '1', while the same text
    // under a kNumber result field is written bare.
    EXPECT_EQ(skipped->sql().toStdString(), "INSERT INTO \"T\" (\"N\") VALUES ('1')");
}

// A profile whose target is another server type.
struct OtherTargetProfile : TAdmDataTransferProfile_oracle
{
    // Differs from the source's server type, so a transfer to a server counts as a change of type.
    int32_t toServerConnectionType() const override { return 1; }
};

TEST(RowStatements, ConversionModeOnlyWhenTheTypeChanges)
{
    TAdmDataTransferProfile_oracle oracle;
    EXPECT_FALSE(DTRowStatements::IsConversionMode(oracle, true));
    EXPECT_FALSE(DTRowStatements::IsConversionMode(oracle, false));
    // For a file target the profile's own file type counts once "same as source" is off: 3 is no
    // change for this profile, 1 is.
    oracle.setToFileSameAsSource(false);
    oracle.setToFileServerType(3);
    EXPECT_FALSE(DTRowStatements::IsConversionMode(oracle, false));
    oracle.setToFileServerType(1);
    EXPECT_TRUE(DTRowStatements::IsConversionMode(oracle, false));
    OtherTargetProfile other;
    EXPECT_TRUE(DTRowStatements::IsConversionMode(other, true));
}

} // namespace

// Rows joined into one item give the file the bytes of an item per row: the writer puts the item's
// delimiter and a line break after it. A row that wrote nothing (or a part) leaves no trace, and the
// item keeps the message of its first written row.
TEST(RowBatch, JoinedRowsWriteTheBytesOfOneItemEach)
{
    // The flag beside each text is what endRow gets. For the third case the joined statement is
    // "INSERT A;\nINSERT C", and the closing ";\n" completes the same bytes as two separate items.
    const struct
    {
        const char *name;
        QList<std::pair<QString, bool>> rows; // statement text, written
    } cases[] = {
        {"one row", {{"INSERT A", true}}},
        {"three rows", {{"INSERT A", true}, {"INSERT 'b;'", true}, {"INSERT\nC", true}}},
        {"a row between that wrote a part only",
         {{"INSERT A", true}, {"INSERT (", false}, {"INSERT C", true}}},
        {"the first row wrote nothing", {{"INS", false}, {"INSERT C", true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DTRowBatch batch;
        QString perRow;
        // Counts written rows, not tried ones. It decides whether the message is still offered and
        // is the load expected at the end.
        uint64_t written = 0;
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            // beginRow returns the text to append to, and endRow(false) takes back what was
            // appended since. In the last case "INS" disappears and the message is offered again
            // with "INSERT C".
            const auto &[text, wrote] = c.rows.at(i);
            // The table's start message comes with its rows until one is written.
            batch.beginRow(written == 0 ? std::optional<QString>("first") : std::nullopt) += text;
            batch.endRow(wrote);
            if (wrote) {
                perRow += text + ";\n";
                ++written;
            }
        }
        // Holds because each case has at least one written row.
        ASSERT_FALSE(batch.isEmpty());
        const DTData item = batch.take();
        // take() hands over the joined rows and leaves the batch empty.
        EXPECT_TRUE(batch.isEmpty());
        EXPECT_EQ(item.sql() + item.closeDelimiter().value_or(QString()) + "\n", perRow);
        EXPECT_EQ(item.load(), written);
        // The separators between joined rows are part of sql() and count towards the size; the
        // closing delimiter does not.
        EXPECT_EQ(item.size(), uint64_t(item.sql().size()) * sizeof(QChar));
        EXPECT_EQ(item.message().value_or(QString()), "first");
    }
}
