// The statements the builders prepare from a CSV file, run with their binds on the stand-in server
// through a real connection, and read back.

#include "transfer/import/ImportStatementTarget.h"
#include "transfer/import/RecordsFileReader_CSV.h"

#include "access/BindSQL.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "platform/NullValue.h"
#include "transfer/import/ImportReaderFiles.h"

namespace {

class TableT : public ImportStatementTarget
{
public:
    ImportStatement &insertstr() override { return insert; }
    ImportStatement &updatestr() override { return update; }
    ImportStatement &selectstr() override { return select; }
    ImportStatement &deletestr() override { return remove; }
    qsizetype _insertlen() const override { return insert.text.size(); }
    QString identityColumn() const override { return QString(); }
    void reset()
    {
        insert = {"INSERT INTO T (A, B, C, D) VALUES ", {}, {}, {}};
        update = {"UPDATE T SET ", {}, {}, {}};
        select = {"SELECT COUNT(*) FROM T", {}, {}, {}};
        remove = {"DELETE FROM T", {}, {}, {}};
    }
    ImportStatement insert, update, select, remove;
};

bool runStatement(SQLConnection &c, const ImportStatement &s)
{
    BindSQL bind(QString::fromUtf8(s.text), s.values, s.types, s.nchars);
    c.queryBindSQL(&bind);
    return c.getLastErrorMessage().isEmpty();
}

std::vector<QStringList> rowsOf(SQLConnection &c, const QString &sql)
{
    std::vector<QStringList> rows;
    std::unique_ptr<SQLResult> r = c.queryString(sql);
    if (!r)
        return rows;
    for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
        QStringList values;
        for (const QVariant &v : row.toList())
            values.append(v.isNull() || IsNullValue(v) ? QStringLiteral("<null>") : v.toString());
        rows.push_back(values);
    }
    r->fetchIsOver();
    return rows;
}

using ImportStatementsOnStandin = OracleStandinTest;

TEST_F(ImportStatementsOnStandin, BoundValuesReachTheTable)
{
    SQLConnection c(3, "127.0.0.1", "scott", "tiger", server->port());
    c.setServiceName("ORCL");
    ASSERT_TRUE(c.connect()) << c.getLastErrorMessage().toStdString();
    ASSERT_TRUE(c.queryString("CREATE TABLE T (A NUMBER, B VARCHAR2(40), C TIMESTAMP, D NUMBER)") == nullptr);
    ASSERT_TRUE(c.getLastErrorMessage().isEmpty()) << c.getLastErrorMessage().toStdString();

    ImportReaderFiles files;
    TableT table;
    RecordsFileReader_CSV reader(&table);
    reader.setSourceFileName(files.write("rows.csv", "\"1,234\",O'Hara,2020/01/05 10:30,\"1,234.5\"\n"
                                                     "2,,,\n"
                                                     "2,Bo,2021/02/03 04:05:06,7\n"));
    reader.setDateFormat(kDateYMD);
    reader.setThousandSeparator(',');
    reader.setEmptyStringAsNull(true);
    reader.setTargetSomeSQLConnection(&c);
    ASSERT_TRUE(reader.analysisFileContent());
    reader.fieldTypes() = {ftcInt, ftcString, ftcDatetime, ftcFloat};
    reader.ignoreMask() = {0, 0, 0, 0};
    reader.setFieldNames({{"A", true}, {"B", false}, {"C", false}, {"D", false}});
    reader.openStream();
    for (int i = 0; i < 2; ++i) {
        table.reset();
        ASSERT_EQ(reader.readRecordForInsert(), 1);
        ASSERT_TRUE(runStatement(c, table.insert)) << c.getLastErrorMessage().toStdString();
    }
    table.reset();
    ASSERT_EQ(reader.readRecordForUpdate(), 1);
    ASSERT_TRUE(runStatement(c, table.update)) << c.getLastErrorMessage().toStdString();
    reader.closeStream();

    EXPECT_EQ(rowsOf(c, "SELECT A, B, C, D FROM T ORDER BY A"),
              (std::vector<QStringList>{{"2", "Bo", "2021-02-03 04:05:06.000000", "7"},
                                        {"1234", "O'Hara", "2020-01-05 10:30:00.000000", "1234.5"}}));

    // Delete by the key: the first record's row goes.
    reader.openStream();
    table.reset();
    ASSERT_EQ(reader.readRecordForDelete(), 1);
    ASSERT_TRUE(runStatement(c, table.remove)) << c.getLastErrorMessage().toStdString();
    EXPECT_EQ(rowsOf(c, "SELECT A FROM T").size(), 1u);
}

} // namespace
