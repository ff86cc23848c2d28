#pragma once

// The ORA errors the stand-in server and client library answer, by number: one table holds each
// message, so an error's code is always the number its text shows. A "%s" in a message takes the next
// detail; without one, the placeholder goes with one space beside it ("object %s does not exist" reads
// "object does not exist").

#include <cstdio>
#include <initializer_list>
#include <string>

namespace standin {

struct OraError
{
    int code = 0;
    std::string text; // "ORA-00942: table or view does not exist"
};

struct OraMessage
{
    int code;
    const char *message;
};

inline constexpr OraMessage kOraMessages[] = {
    {1, "unique constraint (%s) violated"},
    {26, "missing or invalid session ID"},
    {27, "cannot kill current session"},
    {28, "your session has been killed"},
    {29, "session is not a user session"},
    {30, "User session ID does not exist."},
    {54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {600, "internal error code, arguments: [%s]"},
    {712, "cannot rename system tablespace"},
    {900, "invalid SQL statement"},
    {901, "invalid CREATE command"},
    {902, "invalid datatype"},
    {903, "invalid table name"},
    {904, "%s: invalid identifier"},
    {905, "missing keyword"},
    {908, "missing NULL keyword"},
    {911, "invalid character"},
    {906, "missing left parenthesis"},
    {909, "invalid number of arguments"},
    {907, "missing right parenthesis"},
    {913, "too many values"},
    {922, "missing or invalid option"},
    {923, "FROM keyword not found where expected"},
    {928, "missing SELECT keyword"},
    {925, "missing INTO keyword"},
    {932, "inconsistent datatypes: expected %s got %s"},
    {933, "SQL command not properly ended"},
    {975, "date + date not allowed"},
    {936, "missing expression"},
    {938, "not enough arguments for function"},
    {942, "table or view does not exist"},
    {947, "not enough values"},
    {955, "name is already used by an existing object"},
    {943, "cluster does not exist"},
    {957, "duplicate column name"},
    {959, "tablespace '%s' does not exist"},
    {969, "missing ON keyword"},
    {979, "not a GROUP BY expression"},
    {988, "missing or invalid password(s)"},
    {1002, "fetch out of sequence"},
    {1007, "variable not in select list"},
    {1008, "not all variables bound"},
    {1012, "not logged on"},
    {1013, "user requested cancel of current operation"},
    {1017, "invalid username/password; logon denied"},
    {987, "missing or invalid username(s)"},
    {990, "missing or invalid privilege"},
    {1031, "insufficient privileges"},
    {1034, "ORACLE not available"},
    {1036, "illegal variable name/number"},
    {1045, "user %s lacks CREATE SESSION privilege; logon denied"},
    {1119, "error in creating database file '%s'"},
    {1121, "cannot rename database file %s - file is in use or recovery"},
    {1400, "cannot insert NULL into (%s)"},
    {1407, "cannot update (%s) to NULL"},
    {1416, "two tables cannot be outer-joined to each other"},
    {1408, "such column list already indexed"},
    {1418, "specified index does not exist"},
    {1424, "missing or illegal character following the escape character"},
    {1425, "escape character must be character string of length 1"},
    {1426, "numeric overflow"},
    {1481, "invalid number format model"},
    {1489, "result of string concatenation is too long"},
    {1428, "argument '%s' is out of range"},
    {1430, "column being added already exists in table"},
    {1432, "public synonym to be dropped does not exist"},
    {1434, "private synonym to be dropped does not exist"},
    {1403, "no data found"},
    {1435, "user does not exist"},
    {1441, "cannot decrease column length because some value is too big"},
    {1445, "cannot select ROWID from, or sample, a join view without a key-preserved table"},
    {1446, "cannot select ROWID from, or sample, a view with DISTINCT, GROUP BY, etc."},
    {1460, "unimplemented or unreasonable conversion requested"},
    {1476, "divisor is equal to zero"},
    {1511, "error in renaming log/data files"},
    {1516, "nonexistent log file, data file, or temporary file \"%s\""},
    {1525, "error in renaming data files"},
    {1537, "cannot add file '%s' - file already part of database"},
    {1541, "system tablespace cannot be brought offline; shut down if necessary"},
    {1543, "tablespace '%s' already exists"},
    {1550, "cannot drop system tablespace"},
    {1555, "snapshot too old: rollback segment number %s with name \"%s\" too small"},
    {1722, "invalid number"},
    {1732, "data manipulation operation not legal on this view"},
    {1733, "virtual column not allowed here"},
    {1752, "cannot delete from view without exactly one key-preserved table"},
    {1776, "cannot modify more than one base table through a join view"},
    {1779, "cannot modify a column which maps to a non key-preserved table"},
    {1577, "cannot add log file '%s' - file already part of database"},
    {1719, "outer join operator (+) not allowed in operand of OR or IN"},
    {1758, "table must be empty to add mandatory (NOT NULL) column"},
    {1740, "missing double quote in identifier"},
    {1741, "illegal zero-length identifier"},
    {1402, "view WITH CHECK OPTION where-clause violation"},
    {2000, "missing %s keyword"},
    {30669, "table can have only one identity column"},
    {30673, "column to be modified is not an identity column"},
    {30675, "identity column must be a numeric type"},
    {32795, "cannot insert into a generated always identity column"},
    {32796, "cannot update a generated always identity column"},
    {1801, "date format is too long for internal buffer"},
    {1857, "not a valid time zone"},
    {1858, "a non-numeric character was found where a numeric was expected"},
    {1843, "not a valid month"},
    {1839, "date not valid for month specified"},
    {1847, "day of month must be between 1 and last day of month"},
    {1850, "hour must be between 0 and 23"},
    {1851, "minutes must be between 0 and 59"},
    {1852, "seconds must be between 0 and 59"},
    {1861, "literal does not match format string"},
    {1899, "bad precision specifier"},
    {1867, "the interval is invalid"},
    {1873, "the leading precision of the interval is too small"},
    {1749, "you may not GRANT/REVOKE privileges to/from yourself"},
    {1750, "UPDATE/REFERENCES may only be REVOKEd from the whole table, not by column"},
    {1917, "user or role '%s' does not exist"},
    {1918, "user '%s' does not exist"},
    {1919, "role '%s' does not exist"},
    {1920, "user name '%s' conflicts with another user or role name"},
    {1921, "role name '%s' conflicts with another user or role name"},
    {1922, "CASCADE must be specified to drop '%s'"},
    {1934, "circular role grant detected"},
    {1951, "ROLE '%s' not granted to '%s'"},
    {1927, "cannot REVOKE privileges you did not grant"},
    {1981, "CASCADE CONSTRAINTS must be specified to perform this revoke"},
    {1952, "system privileges not granted to '%s'"},
    {1955, "DEFAULT ROLE '%s' not granted to user"},
    {2003, "invalid USERENV parameter"},
    {2011, "duplicate database link name"},
    {2019, "connection description for remote database not found"},
    {2024, "database link not found"},
    {2180, "invalid option for CREATE TABLESPACE"},
    {2199, "missing DATAFILE/TEMPFILE clause"},
    {2216, "tablespace name expected"},
    {2231, "missing or invalid option to ALTER DATABASE"},
    {2142, "missing or invalid ALTER TABLESPACE option"},
    {2143, "invalid STORAGE option"},
    {2154, "a tablespace with the name '%s' is found"},
    {2158, "invalid CREATE INDEX option"},
    {2243, "invalid ALTER INDEX or ALTER MATERIALIZED VIEW option"},
    {2290, "check constraint (%s) violated"},
    {2256, "number of referencing columns must match referenced columns"},
    {2260, "table can have only one primary key"},
    {2264, "name already used by an existing constraint"},
    {2266, "unique/primary keys in table referenced by enabled foreign keys"},
    {2268, "referenced table does not have a primary key"},
    {2270, "no matching unique or primary key for this column-list"},
    {2283, "cannot alter starting sequence number"},
    {2286, "no options specified for ALTER SEQUENCE"},
    {2289, "sequence does not exist"},
    {2291, "integrity constraint (%s) violated - parent key not found"},
    {2292, "integrity constraint (%s) violated - child record found"},
    {2293, "cannot validate (%s) - check constraint violated"},
    {2296, "cannot enable (%s) - null values found"},
    {2298, "cannot validate (%s) - parent keys not found"},
    {2065, "illegal option for ALTER SYSTEM"},
    {2097, "parameter cannot be modified because specified value is invalid"},
    {2299, "cannot validate (%s) - duplicate keys found"},
    {2315, "incorrect number of arguments for default constructor"},
    {2380, "profile %s does not exist"},
    {2441, "Cannot drop nonexistent primary key"},
    {2430, "cannot enable constraint (%s) - no such constraint"},
    {2431, "cannot disable constraint (%s) - no such constraint"},
    {2443, "Cannot drop constraint  - nonexistent constraint"},
    {2449, "unique/primary keys in table referenced by foreign keys"},
    {3001, "unimplemented feature"},
    {3106, "fatal two-task communication protocol error"},
    {3113, "end-of-file on communication channel"},
    {3114, "not connected to ORACLE"},
    {3217, "invalid option for alter of TEMPORARY TABLESPACE"},
    {3261, "the tablespace %s has only one file"},
    {3263, "cannot drop the first file of tablespace %s"},
    {3297, "file contains used data beyond requested RESIZE value"},
    {10918, "TABLESPACE GROUP name cannot be the same as tablespace name"},
    {12705, "Cannot access NLS data files or invalid environment specified"},
    {12725, "unmatched parentheses in regular expression"},
    {30087, "Adding two datetime values is not allowed"},
    {30044, "'Retention' can only specified with Undo tablespace"},
    {4002, "INCREMENT must be a non-zero integer"},
    {4004, "MINVALUE must be less than MAXVALUE"},
    {4006, "START WITH cannot be less than MINVALUE"},
    {4007, "MINVALUE cannot be made to exceed the current value"},
    {4008, "START WITH cannot be more than MAXVALUE"},
    {4009, "MAXVALUE cannot be made to be less than the current value"},
    {4010, "the number of values to CACHE must be greater than 1"},
    {4013, "number to CACHE must be less than one cycle"},
    {4043, "object %s does not exist"},
    {4070, "invalid trigger name"},
    {4079, "invalid trigger definition"},
    {4080, "trigger '%s' does not exist"},
    {4081, "trigger '%s' already exists"},
    {6550, "line %s, column %s:\n%s"},
    {6576, "not a valid function or procedure name"},
    {10636, "ROW MOVEMENT is not enabled"},
    {12000, "materialized view log already exists on table '%s'"},
    {14004, "missing PARTITION keyword"},
    {14452, "attempt to create, alter or drop an index on temporary table already in use"},
    {12002, "there is no materialized view log on table %s"},
    {12003, "materialized view %s does not exist"},
    {12006, "a materialized view with the same user.name already exists"},
    {12014, "table '%s' does not contain a primary key constraint"},
    {12059, "prebuilt table %s does not exist"},
    {12083, "must use DROP MATERIALIZED VIEW to drop %s"},
    {12154, "TNS:could not resolve the connect identifier specified"},
    {12541, "TNS:no listener"},
    {12545, "Connect failed because target host or object does not exist"},
    {12715, "invalid character set specified"},
    {12899, "value too large for column %s (actual: %s, maximum: %s)"},
    {12916, "cannot shrink permanent or dictionary managed tablespace"},
    {12991, "column is referenced in a multi-column constraint"},
    {20000, "%s"},
    {21700, "object does not exist or is marked for delete"},
    {24381, "error(s) in array DML"},
    {21710, "argument is expecting a valid memory address of an object"},
    {22275, "invalid LOB locator specified"},
    {22276, "invalid locator for LOB buffering"},
    {22285, "non-existent directory or file for %s operation"},
    {22288, "file or LOB operation %s failed"},
    {22289, "cannot perform %s operation on an unopened file or LOB"},
    {22293, "LOB already opened"},
    {22305, "attribute/element not found"},
    {22920, "row containing the LOB value is not locked"},
    {22922, "nonexistent LOB value"},
    {23292, "The constraint does not exist"},
    {23401, "materialized view %s does not exist"},
    {24300, "bad value for mode"},
    {24309, "already connected to a server"},
    {24315, "illegal attribute type"},
    {24334, "no descriptor for this position"},
    {24344, "success with compilation error"},
    {24345, "A Truncation or null fetch error occurred"},
    {24347, "Warning of a NULL column in an aggregate function"},
    {24352, "invalid piecewise operation"},
    {24374, "define not done before fetch or execute and fetch"},
    {24801, "illegal parameter value in OCI lob function"},
    {25143, "default storage clause is not compatible with allocation policy"},
    {25175, "no PRIMARY KEY constraint found"},
    {28000, "the account is locked"},
    {28001, "the password has expired"},
    {28007, "the password cannot be reused"},
    {29545, "badly formed class: %s"},
    {29833, "indextype does not exist"},
    {30021, "Operation not allowed on undo tablespace"},
    {25001, "cannot create this trigger type on views"},
    {25002, "cannot create INSTEAD OF triggers on tables"},
    {30657, "operation not supported on external organized table"},
    {31000, "Resource '%s' is not an XDB schema document"},
    {31011, "XML parsing failed"},
    {31085, "schema \"%s\" already registered"},
    {31603, "object \"%s\" of type %s not found in schema \"%s\""},
    {31608, "specified object of type %s not found"},
    {38301, "can not perform DDL/DML over objects in Recycle Bin"},
    {38305, "object not in RECYCLE BIN"},
    {38307, "object not in RECYCLE BIN"},
    {38312, "original name is used by an existing object"},
};

// The message of an ORA number; null for a number the table does not hold.
inline const char *OraMessageOf(int code)
{
    for (const OraMessage &m : kOraMessages)
        if (m.code == code)
            return m.message;
    return nullptr;
}

// The error of an ORA number with its details filled in. A number missing from the table is a fault of
// the stand-in: it answers ORA-00600 naming that number.
inline OraError oraError(int code, std::initializer_list<std::string> details = {})
{
    const char *message = OraMessageOf(code);
    if (message == nullptr)
        return oraError(600, {"stand-in error " + std::to_string(code)});
    char head[16];
    std::snprintf(head, sizeof head, "ORA-%05d: ", code);
    std::string text = head;
    const std::string *detail = details.begin();
    for (const char *p = message; *p; ++p) {
        if (p[0] != '%' || p[1] != 's') {
            text += *p;
            continue;
        }
        ++p;
        if (detail != details.end()) {
            text += *detail++;
        } else if (!text.empty() && text.back() == ' ') {
            text.pop_back(); // "perform %s operation" without a detail: "perform operation"
        } else if (p[1] == ' ') {
            ++p;
        }
    }
    return {code, text};
}

} // namespace standin
