/*
 * Keeps the collection types in a table of the SYS database and shows them through a view shaped
 * for the release. The store has to be created before any type is recorded. Recording walks the
 * statement once with a single Cursor: the helpers move it forward and fill a CollectionRow, which
 * is inserted at the end.
 */
#include "standins/server/CollectionTypes.h"

#include "standins/server/CatalogStatements.h"

namespace standin {

namespace {

// Every field is text, and an empty one means the statement gave no value.
struct CollectionRow
{
    std::string owner, name, collType, upperBound, elemOwner, elemName, length, precision, scale, charset;
};

// "(n)" or "(n, m)" where one opens: the numbers, else nothing.
void numbers(Cursor &c, std::string *first, std::string *second = nullptr, std::string *unit = nullptr)
{
    // Without a parenthesis the outputs keep what the caller put there, which is how preset
    // defaults such as the scale 6 of TIMESTAMP survive.
    if (c.atEnd() || c.at().text != "(")
        return;
    ++c.k;
    if (!c.atEnd() && c.at().kind == Token::Number)
        *first = c.at().text, ++c.k;
    if (!c.atEnd() && c.at().text == "," && second) {
        ++c.k;
        if (!c.atEnd() && c.at().kind == Token::Number)
            *second = c.at().text, ++c.k;
    }
    // In VARCHAR2(20 CHAR) the unit has to be stepped over, or the closing parenthesis would not
    // be found.
    if (!c.atEnd() && unit && (isWord(c.at(), "CHAR") || isWord(c.at(), "BYTE")))
        *unit = upperCase(c.at().text), ++c.k;
    if (!c.atEnd() && c.at().text == ")")
        ++c.k;
}

// The element type after OF, as the dictionary reports it.
void readElement(Cursor &c, CollectionRow *row)
{
    if (c.atEnd())
        return;
    // A quoted name keeps its letters and skips the built-in types below, so "NUMBER" in quotes is
    // taken as a user-defined type.
    const std::string head = c.at().kind == Token::Quoted ? identifierName(c.at()) : upperCase(c.at().text);
    const bool quoted = c.at().kind == Token::Quoted;
    ++c.k;
    const auto take = [&c](const char *w) { return c.take(w); };
    struct Named
    {
        const char *written, *reported, *charset;
        bool numeric;
    };
    static const Named scalars[] = {
        {"VARCHAR2", "VARCHAR2", "CHAR_CS", false},
        {"VARCHAR", "VARCHAR2", "CHAR_CS", false},
        {"CHAR", "CHAR", "CHAR_CS", false},
        {"CHARACTER", "CHAR", "CHAR_CS", false},
        {"NVARCHAR2", "VARCHAR2", "NCHAR_CS", false},
        {"NCHAR", "CHAR", "NCHAR_CS", false},
        {"RAW", "RAW", "", false},
        {"UROWID", "UROWID", "", false},
        {"NUMBER", "NUMBER", "", true},
        {"NUMERIC", "NUMBER", "", true},
        {"DECIMAL", "NUMBER", "", true},
        {"FLOAT", "FLOAT", "", true},
        {"DATE", "DATE", "", false},
        {"CLOB", "CLOB", "CHAR_CS", false},
        {"BLOB", "BLOB", "", false},
    };
    if (!quoted) {
        for (const Named &n : scalars) {
            if (head != n.written)
                continue;
            row->elemName = n.reported;
            row->charset = n.charset;
            std::string unit;
            // DECIMAL(10, 2) is recorded as NUMBER with precision 10 and scale 2; RAW(16) puts its
            // number in the length instead.
            if (n.numeric)
                numbers(c, &row->precision, &row->scale);
            else
                numbers(c, &row->length, nullptr, &unit);
            if (head == "FLOAT" && row->precision.empty())
                row->precision = "126";
            return;
        }
        if (head == "TIMESTAMP") {
            // The default is set before the parenthesis is read, so TIMESTAMP(3) overwrites it
            // with 3. The words TIME ZONE stay unread, which does no harm because nothing uses the
            // cursor after the element.
            row->scale = "6";
            numbers(c, &row->scale);
            row->elemName = "TIMESTAMP";
            if (take("WITH"))
                row->elemName = take("LOCAL") ? "TIMESTAMP WITH LOCAL TZ" : "TIMESTAMP WITH TZ";
            return;
        }
        if (head == "INTERVAL") {
            const bool day = take("DAY");
            if (!day)
                take("YEAR");
            // INTERVAL DAY(3) TO SECOND(2) gives precision 3 and scale 2. Both start from their
            // defaults, and a year interval leaves the scale empty.
            row->precision = "2";
            numbers(c, &row->precision);
            take("TO");
            take(day ? "SECOND" : "MONTH");
            if (day) {
                row->scale = "6";
                numbers(c, &row->scale);
            }
            row->elemName = day ? "INTERVAL DAY TO SECOND" : "INTERVAL YEAR TO MONTH";
            return;
        }
    }
    // A user-defined type: [owner.]name.
    row->elemOwner = row->owner;
    // Until a dot shows otherwise, the word read is the type's name and its owner is the
    // collection's own; after a dot the same word becomes the owner.
    row->elemName = head;
    if (!c.atEnd() && c.at().text == "." && c.k + 1 < c.s.size()) {
        ++c.k;
        row->elemOwner = head;
        row->elemName = identifierName(c.at());
        ++c.k;
    }
}

} // namespace

bool createCollectionTypeStore(sqlite3 *sys, int version, std::string *err)
{
    const std::string laterColumns =
        version >= 100000 ? ", CAST(NULL AS VARCHAR2(7)) AS ELEM_STORAGE, 'YES' AS NULLS_STORED" : "";
    // The table survives a restart with its rows, but the view is dropped and made again, since
    // its columns depend on the version the database is now served as.
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS STORED_COLL_TYPES (OWNER VARCHAR2(128) NOT NULL, TYPE_NAME VARCHAR2(128) NOT "
        "NULL, COLL_TYPE VARCHAR2(128) NOT NULL, UPPER_BOUND NUMBER, ELEM_TYPE_OWNER VARCHAR2(128), ELEM_TYPE_NAME "
        "VARCHAR2(128), LENGTH NUMBER, PRECISION NUMBER, SCALE NUMBER, CHARACTER_SET_NAME VARCHAR2(44), PRIMARY "
        "KEY (OWNER, TYPE_NAME));"
        "DROP VIEW IF EXISTS ALL_COLL_TYPES;"
        "CREATE VIEW ALL_COLL_TYPES AS SELECT OWNER, TYPE_NAME, COLL_TYPE, UPPER_BOUND, CAST(NULL AS VARCHAR2(7)) "
        "AS ELEM_TYPE_MOD, ELEM_TYPE_OWNER, ELEM_TYPE_NAME, LENGTH, PRECISION, SCALE, CHARACTER_SET_NAME" +
        laterColumns + " FROM STORED_COLL_TYPES;";
    char *message = nullptr;
    if (sqlite3_exec(sys, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // SQLite allocates the message and leaves it to the caller to free, whether or not err was
    // given; sqlite3_free accepts null.
    if (err && message)
        *err = message;
    sqlite3_free(message);
    return false;
}

// Any statement that does not match step by step is left without an error. The schema is only the
// default owner; a name written with an owner replaces it.
void recordCollectionType(sqlite3 *sys, const std::string &schema, const std::string &sql)
{
    Cursor c = cursorOf(sql);
    const bool create = c.take("CREATE");
    if (!create && !c.take("DROP"))
        return;
    if (create && c.take("OR") && !c.take("REPLACE"))
        return;
    if (!c.take("TYPE"))
        return;
    CollectionRow row;
    row.owner = schema;
    if (!c.name(&row.owner, &row.name))
        return;
    // The old row goes before the kind of the new type is known. That one step serves DROP and a
    // replacement by an object type, and it keeps the insert below from meeting the primary key of
    // an earlier definition.
    query(sys, "DELETE FROM STORED_COLL_TYPES WHERE OWNER = ? AND TYPE_NAME = ?", {row.owner, row.name});
    if (!create)
        return;
    c.take("FORCE");
    if (!c.take("AS") && !c.take("IS"))
        return;
    // take moves the cursor only when the word matches, so a failed test for VARRAY leaves the
    // word for the next one.
    if (c.take("VARRAY") || (c.take("VARYING") && c.take("ARRAY"))) {
        row.collType = "VARYING ARRAY";
        numbers(c, &row.upperBound);
    } else if (c.take("TABLE")) {
        row.collType = "TABLE";
    } else {
        return; // an object type
    }
    if (!c.take("OF"))
        return;
    readElement(c, &row);
    // NULLIF turns the empty texts into NULL: a nested table has no UPPER_BOUND and a built-in
    // element no owner. The NUMBER columns have numeric affinity in SQLite, so the text 10 is
    // stored as a number.
    query(
        sys,
        "INSERT INTO STORED_COLL_TYPES VALUES (?, ?, ?, NULLIF(?, ''), NULLIF(?, ''), ?, NULLIF(?, ''), NULLIF(?, "
        "''), NULLIF(?, ''), NULLIF(?, ''))",
        {row.owner, row.name, row.collType, row.upperBound, row.elemOwner, row.elemName, row.length,
         row.precision, row.scale, row.charset});
}

} // namespace standin
