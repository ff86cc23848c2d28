/*
 * Checks how text fields become SQL: the format functions return literals as C strings, and the
 * bind functions return QVariants for bound parameters. Date order, separators and the treatment
 * of empty text are options set on the reader, while the connection given to setFormatContext
 * selects the rules of a server. Both stay in force until set again, so the order of the setter
 * calls within a test matters. Literals lie in a buffer that later calls use again, so each one is
 * compared before the next is made.
 */
#include "model/format/RecordsFileReader.h"
#include "access/SQLConnectionBase.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Builds a connection that carries just the type, encoding and version, without opening it. The
// caller owns it, and the reader is handed the bare pointer, so the owner has to live as long as
// the reader formats with it.
std::unique_ptr<SQLConnectionBase> connection(int type, int32_t version = 0)
{
    auto c = std::make_unique<SQLConnectionBase>();
    c->setServerType(type);
    c->setEncoding(4);
    c->version = version;
    return c;
}

struct DateCase
{
    const char *name;
    const char *text;
    int32_t order;
    bool fourDigitYear;
    char dateDelimiter;
    const char *literal; // formatDateTime without a connection
};

TEST(RecordsFileReaderDates, ParsedByTheOptions)
{
    // With four-digit years on, "20" is taken literally as year 20; with them off it becomes 2020,
    // and 69 and 75 fall on different sides of the century split. Invalid parts are dropped
    // separately: minute 60 loses the time but keeps the date, and "12/25 10:00" loses its
    // incomplete date but keeps the time. If nothing is left, the literal is empty. Year-first
    // text with dashes is read as year, month, day even under another order, except where dashes
    // are the set delimiter and the order is YDM.
    const DateCase cases[] = {
        {"mdy four-digit years", "12/25/20", kDateMDY, true, '/', "'0020-12-25'"},
        {"mdy two-digit years", "12/25/20", kDateMDY, false, '/', "'2020-12-25'"},
        {"two-digit 75 is 1975", "12/25/75", kDateMDY, false, '/', "'1975-12-25'"},
        {"two-digit 69 is 2069", "1/2/69", kDateMDY, false, '/', "'2069-01-02'"},
        {"dmy with full stops", "31.12.1999 23:59", kDateDMY, true, '.', "'1999-12-31 23:59:00'"},
        {"ymd with dashes", "2020-01-05 10:30:15", kDateYMD, true, '-', "'2020-01-05 10:30:15'"},
        {"ydm", "2020/05/01", kDateYDM, true, '/', "'2020-01-05'"},
        {"dym", "05/2020/01", kDateDYM, true, '/', "'2020-01-05'"},
        {"myd", "01/2020/05", kDateMYD, true, '/', "'2020-01-05'"},
        {"afternoon", "2:30 PM", kDateDMY, true, '/', "'14:30:00'"},
        {"afternoon lower case", "2:30 pm", kDateDMY, true, '/', "'14:30:00'"},
        {"midnight", "12:05 AM", kDateDMY, true, '/', "'00:05:00'"},
        {"any other suffix at 12", "12:05 xyz", kDateDMY, true, '/', "'00:05:00'"},
        {"noon stays", "12:05 PM", kDateDMY, true, '/', "'12:05:00'"},
        {"time only", "10:30", kDateDMY, true, '/', "'10:30:00'"},
        {"hour only", "7", kDateDMY, true, '/', "'07:00:00'"},
        {"two date parts", "12/25 10:00", kDateMDY, true, '/', "'10:00:00'"},
        {"blanks trimmed", "  25/12/2020  ", kDateDMY, true, '/', "'2020-12-25'"},
        {"month 13", "13/13/2020", kDateDMY, true, '/', "''"},
        {"day 32", "32/01/2020", kDateDMY, true, '/', "''"},
        {"30 February", "30/02/2020", kDateDMY, true, '/', "''"},
        {"hour 25", "25:00", kDateDMY, true, '/', "''"},
        {"minute 60 drops the time only", "01/02/2020 10:60", kDateDMY, true, '/', "'2020-02-01'"},
        {"no number", "hello", kDateDMY, true, '/', "''"},
        {"empty", "", kDateDMY, true, '/', "''"},
        {"huge numbers", "99999999999999999999/1/1 99999999999999:1", kDateYMD, true, '/', "''"},
        {"iso date with the defaults", "2001-02-28", kDateMDY, true, '/', "'2001-02-28'"},
        {"iso date and time", "2001-02-28 13:45:10", kDateMDY, false, '/', "'2001-02-28 13:45:10'"},
        {"iso with T and Z", "2001-02-28T13:45:10Z", kDateDMY, true, '/', "'2001-02-28 13:45:10'"},
        {"iso with dashes typed, order mdy", "2001-02-28", kDateMDY, true, '-', "'2001-02-28'"},
        {"dashes typed, order ydm reads as asked", "2001-28-02", kDateYDM, true, '-', "'2001-02-28'"},
        {"dmy with dashes is no iso", "28-02-2001", kDateDMY, true, '-', "'2001-02-28'"},
        {"iso month 13 is no date", "2001-13-01", kDateMDY, true, '/', "''"},
        {"iso with no delimiter set", "2001-02-28", kDateMDY, true, 0, "'2001-02-28'"},
    };
    for (const DateCase &c : cases) {
        // A new reader for each case keeps the options of one row from reaching the next.
        RecordsFileReader reader;
        reader.setDateFormat(c.order);
        reader.setUseFourDigitYear(c.fourDigitYear);
        reader.setDateDelimiter(c.dateDelimiter);
        EXPECT_STREQ(reader.formatDateTime(c.text), c.literal) << c.name;
    }
}

TEST(RecordsFileReaderDates, ServerDecidesFractionsAndNull)
{
    RecordsFileReader reader;
    reader.setDateFormat(kDateYMD);
    auto mysqlOld = connection(1, 50500);
    // The two MySQL versions lie on either side of the point where fractions are written: 50500
    // drops .25, 50604 pads it to .250000. MariaDB has its own limit, since 50300 already gets
    // fractions.
    auto mysqlNew = connection(1, 50604);
    auto mariadb = connection(6, 50300);
    auto oracle = connection(3, 112040);
    reader.setFormatContext(mysqlOld.get());
    EXPECT_STREQ(reader.formatDateTime("2020/1/5 10:30:15.25"), "'2020-01-05 10:30:15'");
    // Text without a date becomes null for codes 1 and 6, but an empty literal for code 3 below.
    EXPECT_STREQ(reader.formatDateTime("nothing"), "null");
    reader.setFormatContext(mysqlNew.get());
    EXPECT_STREQ(reader.formatDateTime("2020/1/5 10:30:15.25"), "'2020-01-05 10:30:15.250000'");
    reader.setFormatContext(mariadb.get());
    EXPECT_STREQ(reader.formatDateTime("10:30:15.5"), "'10:30:15.500000'");
    EXPECT_STREQ(reader.formatDateTime(""), "null");
    reader.setFormatContext(oracle.get());
    EXPECT_STREQ(reader.formatDateTime("2020/1/5 10:30:15.25"), "'2020-01-05 10:30:15'");
    EXPECT_STREQ(reader.formatDateTime("nothing"), "''");
}

TEST(RecordsFileReaderDates, BoundAsTimestamps)
{
    RecordsFileReader reader;
    reader.setDateFormat(kDateDMY);
    EXPECT_EQ(reader.bindDateTime("31/12/1999 23:59").toDateTime(),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
    // A bound value needs a full date. A time alone, which formatDateTime would turn into
    // '10:30:00', binds as empty bytes, just as an impossible date does.
    EXPECT_EQ(reader.bindDateTime("10:30").toByteArray(), QByteArray(""));
    EXPECT_EQ(reader.bindDateTime("32/12/1999").toByteArray(), QByteArray(""));
    EXPECT_EQ(reader.bindDateTime("").toByteArray(), QByteArray(""));
    reader.setEmptyStringAsNull(true);
    EXPECT_EQ(reader.bindDateTime(""), KNullValue());
}

// One text with its four results: as integer and as floating-point number, each written as a
// literal and bound. In the two bind columns nullptr stands for KNullValue().
struct NumberCase
{
    const char *name;
    const char *text;
    char thousands;
    char decimal;
    const char *longLiteral;
    const char *doubleLiteral;
    const char *longBind;
    const char *doubleBind;
};

TEST(RecordsFileReaderNumbers, SeparatorsAndBlanks)
{
    // Blanks and the thousands separator are removed for both kinds, but the decimal separator is
    // replaced for doubles alone, and just at its first place: "1.234,5" gives 1234,5 as integer
    // and 1234.5 as double. A separator of 0 means none is set, so the comma stays. Quotes are
    // doubled in literals and left alone in bound values, which are not parsed as SQL.
    const NumberCase cases[] = {
        {"thousands comma", "1,234.5", ',', '.', "'1234.5'", "'1234.5'", "1234.5", "1234.5"},
        // The bound integer loses its separators as the literal does, or the server refuses it.
        {"integer with thousands", "1,234", ',', '.', "'1234'", "'1234'", "1234", "1234"},
        {"no thousands separator set", "1,234", 0, '.', "'1,234'", "'1,234'", "1,234", "1,234"},
        {"decimal comma", "1.234,5", '.', ',', "'1234,5'", "'1234.5'", "1234,5", "1234.5"},
        {"only the first decimal", "1,2,3", 0, ',', "'1,2,3'", "'1.2,3'", "1,2,3", "1.2,3"},
        {"blanks removed", " 12 345 ", 0, '.', "'12345'", "'12345'", "12345", "12345"},
        {"quote cannot end the literal", "1'; drop", 0, '.', "'1'';drop'", "'1'';drop'", "1';drop",
         "1';drop"},
        // An empty field is no number, also with "Empty text as NULL" off (null binds: nullptr).
        {"empty", "", ',', '.', "NULL", "NULL", nullptr, nullptr},
        {"only blanks", "   ", ',', '.', "NULL", "NULL", nullptr, nullptr},
        {"only a thousands separator", ",", ',', '.', "NULL", "NULL", nullptr, ""},
    };
    for (const NumberCase &c : cases) {
        RecordsFileReader reader;
        reader.setThousandSeparator(c.thousands);
        reader.setDecimalSeparator(c.decimal);
        EXPECT_STREQ(reader.formatLong(c.text), c.longLiteral) << c.name;
        EXPECT_STREQ(reader.formatDouble(c.text), c.doubleLiteral) << c.name;
        const auto bound = [](const QVariant &value, const char *expected) {
            // The null case needs its own comparison: a QByteArray made from nullptr equals an
            // empty one, so the last row's null integer and empty double could not be told apart.
            return expected ? value.toByteArray() == QByteArray(expected) : value == KNullValue();
        };
        EXPECT_TRUE(bound(reader.bindLong(c.text), c.longBind)) << c.name;
        EXPECT_TRUE(bound(reader.bindDouble(c.text), c.doubleBind)) << c.name;
    }
}

TEST(RecordsFileReaderEmpty, NullOnlyWhenAsked)
{
    RecordsFileReader reader;
    EXPECT_EQ(reader.bindString("").toByteArray(), QByteArray(""));
    EXPECT_FALSE(reader.bindString("").isNull());
    EXPECT_EQ(reader.bindBLOB("", 0).toByteArray(), QByteArray());
    // With the option off, a BLOB of length 0 is an empty value and must stay distinct from null;
    // after the option is set the same call gives null.
    EXPECT_NE(reader.bindBLOB("", 0), KNullValue());
    reader.setEmptyStringAsNull(true);
    EXPECT_EQ(reader.bindLong(""), KNullValue());
    EXPECT_EQ(reader.bindDouble(" "), KNullValue());
    EXPECT_EQ(reader.bindString(""), KNullValue());
    EXPECT_EQ(reader.bindBLOB("", 0), KNullValue());
    // The option affects empty text alone; other text is bound unchanged.
    EXPECT_EQ(reader.bindString("a").toByteArray(), QByteArray("a"));
}

TEST(RecordsFileReaderStrings, QuotedAndEscaped)
{
    RecordsFileReader reader;
    auto oracle = connection(3, 112040);
    // formatString adds the outer quotes and nothing else, so its input must have its inner quotes
    // doubled already. formatEscapedString below does the doubling itself.
    EXPECT_STREQ(reader.formatString("it''s"), "'it''s'");
    // The text may already lie in the format buffer.
    const char *first = reader.formatString("abc");
    // The source overlaps the target here, so the text has to be moved before the opening quote is
    // written, or its first character would be lost.
    EXPECT_STREQ(reader.formatString(first), "''abc''");
    reader.setFormatContext(oracle.get());
    EXPECT_STREQ(reader.formatEscapedString("it's\\", 5), "'it''s\\'");
    EXPECT_STREQ(reader.formatBLOB("\x01\xff", 2), "HEXTORAW('01ff')");
    auto mysql = connection(1, 80000);
    reader.setFormatContext(mysql.get());
    // For MySQL the backslash is doubled as well, since it starts an escape there and would
    // otherwise swallow the closing quote. Oracle above and PostgreSQL below keep it single.
    EXPECT_STREQ(reader.formatEscapedString("it's\\", 5), "'it''s\\\\'");
    auto postgres = connection(2, 0);
    reader.setFormatContext(postgres.get());
    EXPECT_STREQ(reader.formatEscapedString("it's\\", 5), "'it''s\\'");
    // A value longer than the buffer grows it.
    const std::string big(200000, 'x');
    // The 2 accounts for the enclosing quotes: 200000 characters give a literal of 200002.
    EXPECT_EQ(std::strlen(reader.formatString(big.c_str())), big.size() + 2);
}

TEST(RecordsFileReaderNames, TypeAndOrderNames)
{
    EXPECT_STREQ(RecordsFileReader::ftcCString(ftcInt), "ftcInt");
    EXPECT_STREQ(RecordsFileReader::ftcCString(ftcEnum), "ftcEnum");
    // Both 0 and ftcNString have no name and give an empty string rather than a null pointer.
    EXPECT_STREQ(RecordsFileReader::ftcCString(0), "");
    EXPECT_STREQ(RecordsFileReader::ftcCString(ftcNString), "");
    // Relies on the orders being numbered without gaps from 0 to kDateMYD; one numbered after that
    // would not be covered by the loop.
    for (int32_t order = 0; order <= kDateMYD; ++order)
        EXPECT_EQ(RecordDateFormatFromString(StringFromRecordDateFormat(order)), order);
    // Unknown input falls back to MDY in both directions, so a bad stored value still gives a
    // usable order.
    EXPECT_EQ(StringFromRecordDateFormat(9), QStringLiteral("MDY"));
    EXPECT_EQ(RecordDateFormatFromString(QStringLiteral("nonsense")), kDateMDY);
    char text[] = " a b  c ";
    EXPECT_STREQ(deleteblank(text), "abc");
}

} // namespace
