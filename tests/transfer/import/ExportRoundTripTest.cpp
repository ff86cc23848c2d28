// The program's own export files read back by the import readers: 1,000 rows of mixed values written
// by the grid's CSV, XML and JSON writers give the same values, and the CSV's analysis proposes the
// column types.

#include "access/SQLDatasetField.h"
#include "grid/view/GridExportWriters.h"
#include "tests/grid/GridLookups.h"
#include "transfer/import/RecordsFileReader_CSV.h"
#include "transfer/import/RecordsFileReader_JSON.h"
#include "transfer/import/RecordsFileReader_XML.h"

#include "access/SQLConnection.h"
#include "grid/ExportWizard.h"
#include "transfer/import/ImportReaderFiles.h"
#include "transfer/peek/RecordsPeek.h"

#include <gtest/gtest.h>

namespace {

// Fills a grid with generated rows, exports it through the grid's writers and reads the file back
// with the matching import reader. SetUp and expected both draw on sourceRow, so the grid's
// content and the expected records cannot drift apart. Values are compared as text. The CSV test
// goes further: it also checks the proposed column types and the text that runRecordsPeek prints
// for the same file.
constexpr int kRows = 1000;
const QStringList kColumns = {"ID", "NAME", "AMOUNT", "CREATED"};

// Rows count from 1. Row 12 gives "12", then name <12> & "x", y, then "12.2" and "2020/01/13
// 10:30", so the name carries characters that mean something in XML, CSV and JSON.
std::vector<std::string> sourceRow(int i)
{
    return {std::to_string(i), "name <" + std::to_string(i) + "> & \"x\", y",
            std::to_string(i) + "." + std::to_string(i % 10),
            "2020/01/" + std::to_string(1 + i % 28) + " 10:30"};
}

class ExportRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<SQLDatasetField> fields;
        for (const QString &name : kColumns) {
            // Just ID is set up differently. AMOUNT and CREATED get the same field setup as NAME,
            // so the float and datetime types the CSV test expects have to come from the text in
            // the file.
            const bool number = name == "ID";
            SQLDatasetField f(number ? 2 : 1, kServerTypeOracle, false);
            f.setTypeWithUDDTAndAPITypeID(static_cast<UniversalDbDataType>(number ? 3 : 30), number ? 2 : 1);
            f.setPathname(NonFlattenPath({name}));
            f.setComposedName(name);
            fields.append(f);
        }
        grid = NewGridOverFields(&connection, fields);
        for (int r = 0; r < kRows; ++r) {
            QVariantMap row;
            const std::vector<std::string> values = sourceRow(r + 1);
            // ID goes in as an integer, the other columns as text, which is why the loop below
            // starts at column 1.
            row.insert("ID", r + 1);
            for (qsizetype c = 1; c < kColumns.size(); ++c)
                row.insert(kColumns[c], QString::fromStdString(values[static_cast<size_t>(c)]));
            SetGridRow(grid.get(), row, r);
        }
        options.includeColumnTitles = true;
        // The delimiter also occurs inside every NAME value, so a name stays one field only if it
        // is quoted and its inner quotes survive.
        options.fieldDelimiter = ',';
        options.quotedFieldsChar = '"';
        options.rowDelimiter = "\n";
        options.decimalSymbol = '.';
    }

    static Rows expected()
    {
        Rows rows;
        for (int r = 1; r <= kRows; ++r)
            rows.push_back(sourceRow(r));
        return rows;
    }

    ImportReaderFiles files;
    SQLConnection connection{kServerTypeOracle};
    // Declared after connection, whose address the grid's creation receives, so the grid is
    // destroyed first.
    OwnedGrid grid;
    ExportWizard wizard;
    ExportOptions options;
};

TEST_F(ExportRoundTrip, CsvAnalysedAndReadBack)
{
    const QString path = files.path("rows.csv");
    FILE *fp = GridExportWriters::exportRowsToTextFile(GridExportRows(grid.get()), path, options, &wizard,
                                                       true, true, nullptr, true, {});
    ASSERT_EQ(fp, nullptr);
    RecordsFileReader_CSV reader;
    reader.setSourceFileName(path);
    reader.setFieldNameRow(1);
    // Row 1 holds the titles, so data starts at row 2. The 0 sets no last row: all 1,000 records
    // are expected back.
    reader.setRangeOfRowsToRead(2, 0);
    ASSERT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.fieldNames(), kColumns);
    EXPECT_EQ(reader.fieldTypes(), (std::vector<int32_t>{ftcInt, ftcString, ftcFloat, ftcDatetime}));
    EXPECT_EQ(readAll(reader), expected());

    // The same file as records_peek prints it: the proposed types and every record.
    std::string printed = "fields 4\n1 ID int\n2 NAME string\n3 AMOUNT float\n4 CREATED datetime\n";
    const Rows rows = expected();
    for (size_t r = 0; r < rows.size(); ++r) {
        // Records count from 1 although the data starts at file row 2. The second one begins:
        // record 2: "2", "name <2> & \"x\", y".
        printed += "record " + std::to_string(r + 1) + ":";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            std::string quoted;
            for (const char ch : rows[r][c])
                quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            printed += (c ? ", \"" : " \"") + quoted + "\"";
        }
        printed += "\n";
    }
    // The limit of 2000 lies above kRows, so it cuts nothing off.
    const PeekResult peek = runRecordsPeek("csv", path, {"names=1", "from=2", "records=2000"});
    EXPECT_EQ(peek.exitCode, 0);
    EXPECT_EQ(peek.output.toStdString(), printed);
}

TEST_F(ExportRoundTrip, XmlReadBack)
{
    const QString path = files.path("rows.xml");
    GridExportWriters::exportRowsToXMLFile(GridExportRows(grid.get()), path, options, &wizard, true, true,
                                           nullptr, true, {});
    RecordsFileReader_XML reader;
    reader.setSourceFileName(path);
    ASSERT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.fieldNames(), kColumns);
    EXPECT_EQ(readAll(reader), expected());
    EXPECT_TRUE(reader.getLastErrorMessage().isEmpty());
}

TEST_F(ExportRoundTrip, JsonReadBack)
{
    const QString path = files.path("rows.json");
    // JSON takes three calls in this order, with the stream handed from one to the next. The
    // reader opens the file only after the last call has received it.
    FILE *fp = GridExportWriters::beforeExportRowsToJSONFile(path, options, &wizard, nullptr);
    fp = GridExportWriters::exportRowsToJSONFile(GridExportRows(grid.get()), path, options, &wizard, true,
                                                 true, fp, true, {});
    GridExportWriters::afterExportRowsToJSONFile(fp);
    RecordsFileReader_JSON reader;
    reader.setSourceFileName(path);
    ASSERT_TRUE(reader.analysisFileContent()) << reader.parserError().toStdString();
    EXPECT_EQ(reader.fieldNames(), kColumns);
    EXPECT_EQ(readAll(reader), expected());
}

} // namespace
