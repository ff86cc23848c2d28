// records_peek over the small import files of fixtures/: the analysis and first records of each format
// under the options a user sets in the import wizard.

#include "transfer/peek/RecordsPeek.h"

#include <gtest/gtest.h>

namespace {

// Runs the records_peek program once per table row and compares its whole standard output and exit
// code with what the row expects. The same fixture file appears in several rows, so a difference
// between them comes from the options alone. runRecordsPeek answers an exit code of -1 when the
// process does not finish in time; no row expects that, so a hang fails even where the expected
// output is empty.
struct PeekCase
{
    const char *name;
    const char *format;
    const char *file;
    // Handed over as separate process arguments without a shell, so tabs and quotes need no shell
    // quoting.
    QStringList options;
    // Compared in full, final line break included. The "error:" and "analysis failed:" lines
    // belong to it, as they are printed to standard output, while the usage text is not.
    const char *output;
    int exitCode;
};

TEST(RecordsPeek, FixtureFiles)
{
    // Rows are counted from the file's start, field-name row included: quoting.csv with from=2
    // begins at id 1, with from=3 at id 2. In records.txt '.' as both thousands separator and date
    // delimiter leaves "sold" a string; the empty "thousands=" frees it, and the window's one date
    // proposes datetime. Expected values are escaped twice, once as JSON and once as a C++
    // literal.
    const PeekCase cases[] = {
        {"csv, doubled qualifiers, a single-quoted value splits at its comma",
         "csv",
         "quoting.csv",
         {"names=1", "from=2"},
         "fields 3\n1 id int\n2 name string\n3 note string\n"
         "record 1: \"1\", \"Ann \\\"A\\\"\", \"x\"\n"
         "record 2: \"2\", \"'b\", \"c'\"\n"
         "record 3: \"3\", \"\", \"\"\n",
         0},
        {"csv, single quote as qualifier: a double-quoted line end splits the record",
         "csv",
         "quoting.csv",
         {"names=1", "from=3", "qualifier='", "records=2"},
         "fields 3\n1 id string\n2 name string\n3 note string\n"
         "record 1: \"2\", \"b,c\", \"\\\"line\"\n"
         "record 2: \"break\\\"\\r\", \"\", \"\"\n",
         0},
        {"csv, no field-name row: numbered fields, the window's record",
         "csv",
         "quoting.csv",
         {"from=3", "records=1"},
         "fields 4\n1 field1 int\n2 field2 string\n3 field3 string\n4 field4 string\n"
         "record 1: \"2\", \"'b\", \"c'\", \"line\\nbreak\\\"\\r\"\n",
         0},
        {"text, tabs and CRLF, the thousands separator is the date delimiter",
         "text",
         "records.txt",
         {"delimiter=\t", "names=1", "from=2", "decimal=,", "thousands=.", "datedelimiter=.",
          "separator=crlf"},
         "fields 4\n1 id int\n2 price string\n3 sold string\n4 note string\n"
         "record 1: \"1\", \"1.234,50\", \"31.12.1999 23:59\", \"first\"\n"
         "record 2: \"2\", \"7\", \"01.02.2000\", \"\"\n"
         "record 3: \"3\", \"0,5\", \"\", \"tab\\there\"\n",
         0},
        {"text, a window of one record: its number and date propose types",
         "text",
         "records.txt",
         {"delimiter=\t", "names=1", "from=3", "count=1", "decimal=,", "thousands=",
          "datedelimiter="
          "."},
         "fields 4\n1 id int\n2 price int\n3 sold datetime\n4 note string\n"
         "record 1: \"2\", \"7\", \"01.02.2000\", \"\"\n",
         0},
        // The external entity is neither fetched nor taken as an empty value: its record is in error.
        {"xml, record tag with attributes; the external entity is not fetched",
         "xml",
         "records.xml",
         {"tag=RECORD", "attributes=1"},
         "fields 3\n1 id int\n2 name string\n3 note string\n"
         "record 1: \"1\", \"Ann & Bo\", \"<b>bold</b>\"\n"
         "record 2: \"2\", \"Cy\", \"\"\n"
         "record 3: \"3\", \"\", \"x\"\n"
         "error: The entity &far; is not expanded\nLine 6 near 'far'\n",
         1},
        {"xml, records at the second level, no attributes",
         "xml",
         "records.xml",
         {},
         "fields 2\n1 name string\n2 note string\n"
         "record 1: \"Ann & Bo\", \"<b>bold</b>\"\n"
         "record 2: \"Cy\", \"\"\n"
         "record 3: \"\", \"x\"\n"
         "error: The entity &far; is not expanded\nLine 6 near 'far'\n",
         1},
        {"json, a nested tag: nested values as text, null as NULL, a missing member empty",
         "json",
         "records.json",
         {"tag=items", "records=3"},
         "fields 4\n1 id string\n2 name string\n3 tags string\n4 left string\n"
         "record 1: \"1\", \"Ann\", \"[\\\"a\\\", \\\"b\\\\\\\"c\\\"]\", NULL\n"
         "record 2: \"2.5\", \"Bo\", \"[]\", \"1\"\n"
         "record 3: \"-3\", \"Cy\", \"\", \"\"\n",
         0},
        {"json, the default tag is not there",
         "json",
         "records.json",
         {},
         "analysis failed: Failed to parse the JSON file.\nError:Cannot locate the tag (RECORDS)\n",
         1},
        {"an unknown format", "dbf", "records.json", {}, "", 2},
    };
    // Expectations rather than assertions, so one failing row does not hide the rows after it; the
    // name tells which one failed.
    for (const PeekCase &c : cases) {
        const PeekResult result = runRecordsPeek(c.format, peekFixture(c.file), c.options);
        EXPECT_EQ(result.output.toStdString(), c.output) << c.name;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    }
}

} // namespace
