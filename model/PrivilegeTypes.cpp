/*
 * Translates between the privilege names that database servers report and one shared set of type
 * numbers, 1 to 290. Constant tables feed the hashes that lists() builds on first use, and both
 * directions read those hashes from then on. A name goes through the hash of its server type to a
 * number, or 0 when it is unknown; a number goes through a single display hash to a text, or an
 * empty string. Equal rights share a number across servers: Select_priv, r, SELECT and SL all give
 * 23, which is shown as Select.
 */
#include "model/PrivilegeTypes.h"
#include "Common/ServerType.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace {
// Used by two tables in different roles: in the Oracle list the name is the key looked up, in the
// display list it is the text shown.
struct PrivilegeName
{
    int32_t type;
    const char *name;
};

// MySQL and MariaDB report a privilege as a grant-table column or as a display-style name.
struct MySQLName
{
    // Both spellings lead to this number, so a caller need not know which of the two forms the
    // server used.
    int32_t type;
    const char *column;
    const char *displayStyle;
};

// The letter is a complete key and its case counts: d is 9 (Delete) while D is 34 (Truncate).
struct LetterName
{
    char letter;
    int32_t type;
};

// A SQL Server permission code; three codes name another type at the server level.
struct SQLServerCode
{
    const char *code;
    int32_t type;
    // Equal to type for codes that mean the same at both levels. CRDB differs: 260 (Create
    // Database) in a database, 259 (Create Any Database) on the server.
    int32_t serverLevelType;
};

// Numeric ids have one type each, with no separate server-level value.
struct NumberCode
{
    int number;
    int32_t type;
};

// The display-style column is for reading names, not for showing them, and its spelling can differ
// from the display list: type 24 is read as "Show Database" and shown as "Show Databases".
const MySQLName kMySQLPrivileges[] = {
    {1, "Alter_priv", "Alter"},
    {2, "Alter_routine_priv", "Alter Routine"},
    {3, "Create_priv", "Create"},
    {4, "Create_routine_priv", "Create Routine"},
    {5, "Create_tablespace_priv", "Create Tablespace"},
    {6, "Create_tmp_table_priv", "Create Temporary Table"},
    {7, "Create_user_priv", "Create User"},
    {8, "Create_view_priv", "Create View"},
    {9, "Delete_priv", "Delete"},
    {10, "Drop_priv", "Drop"},
    {11, "Event_priv", "Event"},
    {12, "Execute_priv", "Execute"},
    {13, "File_priv", "File"},
    {14, "Grant_priv", "Grant"},
    {15, "Index_priv", "Index"},
    {16, "Insert_priv", "Insert"},
    {17, "Lock_tables_priv", "Lock Tables"},
    {18, "Process_priv", "Process"},
    {19, "References_priv", "References"},
    {20, "Reload_priv", "Reload"},
    {21, "Repl_client_priv", "Replication Client"},
    {22, "Repl_slave_priv", "Replication Slave"},
    {23, "Select_priv", "Select"},
    {24, "Show_db_priv", "Show Database"},
    {25, "Show_view_priv", "Show view"},
    {26, "Shutdown_priv", "Shutdown"},
    {27, "Super_priv", "Super"},
    {28, "Trigger_priv", "Trigger"},
    {29, "Update_priv", "Update"},
};

// Letters reuse the shared numbers where the right exists elsewhere, as r, w, a and d do with 23,
// 29, 16 and 9. Types 30 to 34 are reached by letters alone.
const LetterName kPostgreSQLPrivileges[] = {
    {'r', 23}, {'w', 29}, {'a', 16}, {'d', 9}, {'D', 34}, {'R', 32}, {'x', 19},
    {'t', 28}, {'X', 12}, {'U', 30}, {'C', 3}, {'c', 31}, {'T', 33},
};

// The lookup hash keeps pointers to these rows, so the table needs static storage. Codes are
// written without padding, because the reported text is trimmed before it is looked up.
const SQLServerCode kSQLServerCodes[] = {
    {"ADBO", 216, 216}, {"AL", 1, 1},       {"ALAA", 217, 217}, {"ALAK", 218, 218}, {"ALAR", 219, 219},
    {"ALAS", 220, 220}, {"ALCD", 221, 221}, {"ALCF", 222, 222}, {"ALCO", 223, 223}, {"ALDA", 224, 224},
    {"ALDB", 225, 225}, {"ALDS", 226, 226}, {"ALED", 227, 227}, {"ALES", 228, 228}, {"ALFT", 229, 229},
    {"ALHE", 230, 230}, {"ALLG", 231, 231}, {"ALLS", 232, 232}, {"ALMT", 233, 233}, {"ALRL", 141, 141},
    {"ALRS", 234, 234}, {"ALRT", 235, 235}, {"ALSB", 236, 236}, {"ALSC", 237, 237}, {"ALSK", 238, 238},
    {"ALSM", 239, 239}, {"ALSS", 240, 240}, {"ALST", 241, 241}, {"ALSV", 242, 242}, {"ALTG", 243, 243},
    {"ALTR", 244, 244}, {"ALUS", 245, 245}, {"AUTH", 247, 246}, {"BADB", 248, 248}, {"BALO", 249, 249},
    {"CL", 251, 250},   {"CO", 31, 31},     {"CORP", 252, 252}, {"COSQ", 253, 253}, {"CP", 254, 254},
    {"CRAG", 255, 255}, {"CRAK", 256, 256}, {"CRAS", 257, 257}, {"CRCF", 258, 258}, {"CRDB", 260, 259},
    {"CRDE", 261, 261}, {"CRDF", 262, 262}, {"CRED", 263, 263}, {"CRFN", 264, 264}, {"CRFT", 265, 265},
    {"CRHE", 266, 266}, {"CRMT", 267, 267}, {"CRPR", 132, 132}, {"CRQU", 268, 268}, {"CRRL", 140, 140},
    {"CRRT", 269, 269}, {"CRRU", 270, 270}, {"CRSB", 271, 271}, {"CRSC", 272, 272}, {"CRSK", 273, 273},
    {"CRSM", 274, 274}, {"CRSN", 156, 156}, {"CRSV", 275, 275}, {"CRTB", 161, 161}, {"CRTE", 276, 276},
    {"CRTY", 180, 180}, {"CRVW", 8, 8},     {"CRXS", 277, 277}, {"DL", 9, 9},       {"EX", 12, 12},
    {"IM", 278, 278},   {"IN", 16, 16},     {"RC", 279, 279},   {"RF", 19, 19},     {"SHDN", 26, 26},
    {"SL", 23, 23},     {"SN", 280, 280},   {"SPLN", 281, 281}, {"SUQN", 282, 282}, {"TO", 283, 283},
    {"UP", 29, 29},     {"VW", 284, 284},   {"VWCT", 285, 285}, {"VWAD", 286, 286}, {"VWDS", 287, 287},
    {"VWSS", 288, 288}, {"XA", 289, 289},   {"XU", 290, 290},
};

// Covers fewer permissions than the codes do. An id that is not listed gives 0, and the listed
// ones lead to the same types as the codes: 193 and SL both give 23.
const NumberCode kSQLServerNumbers[] = {
    {26, 19}, {178, 264}, {193, 23}, {195, 16},  {196, 9},   {197, 29},  {198, 161}, {203, 260},
    {207, 8}, {222, 132}, {224, 12}, {228, 248}, {233, 262}, {235, 249}, {236, 270},
};

// The one Oracle list; system and object privileges share it, eleven names reuse shared types.
const PrivilegeName kOraclePrivileges[] = {
    {35, "ADVISOR"},
    {36, "ADMINISTER SQL TUNING SET"},
    {37, "ADMINISTER ANY SQL TUNING SET"},
    {38, "CREATE ANY SQL PROFILE"},
    {39, "ALTER ANY SQL PROFILE"},
    {40, "DROP ANY SQL PROFILE"},
    {41, "ADMINISTER SQL MANAGEMENT OBJECT"},
    {42, "CREATE CLUSTER"},
    {43, "CREATE ANY CLUSTER"},
    {44, "ALTER ANY CLUSTER"},
    {45, "DROP ANY CLUSTER"},
    {46, "CREATE ANY CONTEXT"},
    {47, "DROP ANY CONTEXT"},
    {48, "ALTER DATABASE"},
    {49, "ALTER SYSTEM"},
    {50, "AUDIT SYSTEM"},
    {51, "CREATE DATABASE LINK"},
    {52, "CREATE PUBLIC DATABASE LINK"},
    {53, "ALTER DATABASE LINK"},
    {54, "ALTER PUBLIC DATABASE LINK"},
    {55, "DROP PUBLIC DATABASE LINK"},
    {56, "DEBUG CONNECT SESSION"},
    {57, "DEBUG ANY PROCEDURE"},
    {58, "ANALYZE ANY DICTIONARY"},
    {59, "CREATE DIMENSION"},
    {60, "CREATE ANY DIMENSION"},
    {61, "ALTER ANY DIMENSION"},
    {62, "DROP ANY DIMENSION"},
    {63, "CREATE ANY DIRECTORY"},
    {64, "DROP ANY DIRECTORY"},
    {65, "CREATE ANY EDITION"},
    {66, "DROP ANY EDITION"},
    {67, "FLASHBACK ARCHIVE ADMINISTER"},
    {68, "CREATE INDEXTYPE"},
    {69, "CREATE ANY INDEXTYPE"},
    {70, "ALTER ANY INDEXTYPE"},
    {71, "DROP ANY INDEXTYPE"},
    {72, "EXECUTE ANY INDEXTYPE"},
    {73, "CREATE ANY INDEX"},
    {74, "ALTER ANY INDEX"},
    {75, "DROP ANY INDEX"},
    {76, "CREATE JOB"},
    {77, "CREATE ANY JOB"},
    {78, "CREATE EXTERNAL JOB"},
    {79, "EXECUTE ANY PROGRAM"},
    {80, "EXECUTE ANY CLASS"},
    {81, "MANAGE SCHEDULER"},
    {82, "CREATE LIBRARY"},
    {83, "CREATE ANY LIBRARY"},
    {84, "ALTER ANY LIBRARY"},
    {85, "DROP ANY LIBRARY"},
    {86, "EXECUTE ANY LIBRARY"},
    {87, "CREATE MATERIALIZED VIEW"},
    {88, "CREATE ANY MATERIALIZED VIEW"},
    {89, "ALTER ANY MATERIALIZED VIEW"},
    {90, "DROP ANY MATERIALIZED VIEW"},
    {91, "QUERY REWRITE"},
    {92, "GLOBAL QUERY REWRITE"},
    {93, "ON COMMIT REFRESH"},
    {94, "FLASHBACK ANY TABLE"},
    {95, "CREATE MINING MODEL"},
    {96, "CREATE ANY MINING MODEL"},
    {97, "ALTER ANY MINING MODEL"},
    {98, "DROP ANY MINING MODEL"},
    {99, "SELECT ANY MINING MODEL"},
    {100, "COMMENT ANY MINING MODEL"},
    {101, "CREATE CUBE"},
    {102, "CREATE ANY CUBE"},
    {103, "ALTER ANY CUBE"},
    {104, "DROP ANY CUBE"},
    {105, "SELECT ANY CUBE"},
    {106, "UPDATE ANY CUBE"},
    {107, "CREATE MEASURE FOLDER"},
    {108, "CREATE ANY MEASURE FOLDER"},
    {109, "DELETE ANY MEASURE FOLDER"},
    {110, "DROP ANY MEASURE FOLDER"},
    {111, "INSERT ANY MEASURE FOLDER"},
    {112, "CREATE CUBE DIMENSION"},
    {113, "CREATE ANY CUBE DIMENSION"},
    {114, "ALTER ANY CUBE DIMENSION"},
    {115, "DELETE ANY CUBE DIMENSION"},
    {116, "DROP ANY CUBE DIMENSION"},
    {117, "INSERT ANY CUBE DIMENSION"},
    {118, "SELECT ANY CUBE DIMENSION"},
    {119, "UPDATE ANY CUBE DIMENSION"},
    {120, "CREATE CUBE BUILD PROCESS"},
    {121, "CREATE ANY CUBE BUILD PROCESS"},
    {122, "DROP ANY CUBE BUILD PROCESS"},
    {123, "UPDATE ANY CUBE BUILD PROCESS"},
    {124, "CREATE OPERATOR"},
    {125, "CREATE ANY OPERATOR"},
    {126, "ALTER ANY OPERATOR"},
    {127, "DROP ANY OPERATOR"},
    {128, "EXECUTE ANY OPERATOR"},
    {129, "CREATE ANY OUTLINE"},
    {130, "ALTER ANY OUTLINE"},
    {131, "DROP ANY OUTLINE"},
    {132, "CREATE PROCEDURE"},
    {133, "CREATE ANY PROCEDURE"},
    {134, "ALTER ANY PROCEDURE"},
    {135, "DROP ANY PROCEDURE"},
    {136, "EXECUTE ANY PROCEDURE"},
    {137, "CREATE PROFILE"},
    {138, "ALTER PROFILE"},
    {139, "DROP PROFILE"},
    {140, "CREATE ROLE"},
    {141, "ALTER ANY ROLE"},
    {142, "DROP ANY ROLE"},
    {143, "GRANT ANY ROLE"},
    {144, "CREATE ROLLBACK SEGMENT"},
    {145, "ALTER ROLLBACK SEGMENT"},
    {146, "DROP ROLLBACK SEGMENT"},
    {147, "CREATE SEQUENCE"},
    {148, "CREATE ANY SEQUENCE"},
    {149, "ALTER ANY SEQUENCE"},
    {150, "DROP ANY SEQUENCE"},
    {151, "SELECT ANY SEQUENCE"},
    {152, "CREATE SESSION"},
    {153, "ALTER RESOURCE COST"},
    {154, "ALTER SESSION"},
    {155, "RESTRICTED SESSION"},
    {156, "CREATE SYNONYM"},
    {157, "CREATE ANY SYNONYM"},
    {158, "CREATE PUBLIC SYNONYM"},
    {159, "DROP ANY SYNONYM"},
    {160, "DROP PUBLIC SYNONYM"},
    {161, "CREATE TABLE"},
    {162, "CREATE ANY TABLE"},
    {163, "ALTER ANY TABLE"},
    {164, "BACKUP ANY TABLE"},
    {165, "DELETE ANY TABLE"},
    {166, "DROP ANY TABLE"},
    {167, "INSERT ANY TABLE"},
    {168, "LOCK ANY TABLE"},
    {169, "SELECT ANY TABLE"},
    {170, "UPDATE ANY TABLE"},
    {5, "CREATE TABLESPACE"},
    {171, "ALTER TABLESPACE"},
    {172, "DROP TABLESPACE"},
    {173, "MANAGE TABLESPACE"},
    {174, "UNLIMITED TABLESPACE"},
    {175, "CREATE TRIGGER"},
    {176, "CREATE ANY TRIGGER"},
    {177, "ALTER ANY TRIGGER"},
    {178, "DROP ANY TRIGGER"},
    {179, "ADMINISTER DATABASE TRIGGER"},
    {180, "CREATE TYPE"},
    {181, "CREATE ANY TYPE"},
    {182, "ALTER ANY TYPE"},
    {183, "DROP ANY TYPE"},
    {184, "EXECUTE ANY TYPE"},
    {185, "UNDER ANY TYPE"},
    {7, "CREATE USER"},
    {186, "ALTER USER"},
    {187, "DROP USER"},
    {8, "CREATE VIEW"},
    {188, "CREATE ANY VIEW"},
    {189, "DROP ANY VIEW"},
    {190, "UNDER ANY VIEW"},
    {191, "MERGE ANY VIEW"},
    {192, "ANALYZE ANY"},
    {193, "AUDIT ANY"},
    {194, "BECOME USER"},
    {195, "CHANGE NOTIFICATION"},
    {196, "COMMENT ANY TABLE"},
    {197, "EXEMPT ACCESS POLICY"},
    {198, "FORCE ANY TRANSACTION"},
    {199, "FORCE TRANSACTION"},
    {200, "GRANT ANY OBJECT PRIVILEGE"},
    {201, "GRANT ANY PRIVILEGE"},
    {202, "RESUMABLE"},
    {203, "SELECT ANY DICTIONARY"},
    {204, "SELECT ANY TRANSACTION"},
    {205, "SYSDBA"},
    {206, "SYSOPER"},
    {207, "READ"},
    {208, "WRITE"},
    {12, "EXECUTE"},
    {209, "USE"},
    {210, "FLASHBACK ARCHIVE"},
    {23, "SELECT"},
    {1, "ALTER"},
    {211, "DEBUG"},
    {212, "UNDER"},
    {16, "INSERT"},
    {9, "DELETE"},
    {29, "UPDATE"},
    {15, "INDEX"},
    {19, "REFERENCES"},
    {213, "MERGE"},
    {214, "FLASHBACK"},
    {215, "MERGE VIEW"},
};

// Display names of the types outside the Oracle range (35 to 215 are the Oracle names in mixed
// case); type 14 differs by server type.
const PrivilegeName kDisplayNames[] = {
    {1, "Alter"},
    {2, "Alter Routine"},
    {3, "Create"},
    {4, "Create Routine"},
    {5, "Create Tablespace"},
    {6, "Create Temporary Tables"},
    {7, "Create User"},
    {8, "Create View"},
    {9, "Delete"},
    {10, "Drop"},
    {11, "Event"},
    {12, "Execute"},
    {13, "File"},
    {15, "Index"},
    {16, "Insert"},
    {17, "Lock Tables"},
    {18, "Process"},
    {19, "References"},
    {20, "Reload"},
    {21, "Replication Client"},
    {22, "Replication Slave"},
    {23, "Select"},
    {24, "Show Databases"},
    {25, "Show View"},
    {26, "Shutdown"},
    {27, "Super"},
    {28, "Trigger"},
    {29, "Update"},
    {30, "Usage"},
    {31, "Connect"},
    {32, "Rule"},
    {33, "Temporary"},
    {34, "Truncate"},
    {216, "Administer Bulk Operations"},
    {217, "Alter Any Server Audit"},
    {218, "Alter Any Asymmetric Key"},
    {219, "Alter Any Application Role"},
    {220, "Alter Any Assembly"},
    {221, "Alter Any Credential"},
    {222, "Alter Any Certificate"},
    {223, "Alter Any Connection"},
    {224, "Alter Any Database Audit"},
    {225, "Alter Any Database"},
    {226, "Alter Any Dataspace"},
    {227, "Alter Any Database Event Notification"},
    {228, "Alter Any Event Notification"},
    {229, "Alter Any Fulltext Catalog"},
    {230, "Alter Any Endpoint"},
    {231, "Alter Any Login"},
    {232, "Alter Any Linked Server"},
    {233, "Alter Any Message Type"},
    {234, "Alter Resources"},
    {235, "Alter Any Route"},
    {236, "Alter Any Remote Service Binding"},
    {237, "Alter Any Contract"},
    {238, "Alter Any Symmetric Key"},
    {239, "Alter Any Schema"},
    {240, "Alter Server State"},
    {241, "Alter Settings"},
    {242, "Alter Any Service"},
    {243, "Alter Any Database DDL Trigger"},
    {244, "Alter Trace"},
    {245, "Alter Any User"},
    {246, "Authenticate Server"},
    {247, "Authenticate"},
    {248, "Backup Database"},
    {249, "Backup Log"},
    {250, "Control Server"},
    {251, "Control"},
    {252, "Connect Replication"},
    {253, "Connect SQL"},
    {254, "Checkpoint"},
    {255, "Create Aggregate"},
    {256, "Create Asymmetric Key"},
    {257, "Create Assembly"},
    {258, "Create Certificate"},
    {259, "Create Any Database"},
    {260, "Create Database"},
    {261, "Create DDL Event Notification"},
    {262, "Create Default"},
    {263, "Create Database DDL Event Notification"},
    {264, "Create Function"},
    {265, "Create Fulltext Catalog"},
    {266, "Create Endpoint"},
    {267, "Create Message Type"},
    {268, "Create Queue"},
    {269, "Create Route"},
    {270, "Create Rule"},
    {271, "Create Remote Service Binding"},
    {272, "Create Contract"},
    {273, "Create Symmetric Key"},
    {274, "Create Schema"},
    {275, "Create Service"},
    {276, "Create Trace Event Notification"},
    {277, "Create XML Schema Collection"},
    {278, "Impersonate"},
    {279, "Receive"},
    {280, "Send"},
    {281, "Showplan"},
    {282, "Subscribe Query Notifications"},
    {283, "Take Ownership"},
    {284, "View Definition"},
    {285, "View Change Tracking"},
    {286, "View Any Definition"},
    {287, "View Database State"},
    {288, "View Server State"},
    {289, "External Access Assembly"},
    {290, "Unsafe Assembly"},
};

// Absent from the display list, since its text depends on the server type; PrivilegeStringFromType
// handles it before the hash is read.
constexpr int32_t kGrantOptionType = 14;
// Upper bound of the range check in PrivilegeStringFromType. A type added above it stays without a
// text until this is raised too.
constexpr int32_t kLastType = 290;

// Turns an Oracle name in capitals into its display form word by word: "ADMINISTER SQL TUNING SET"
// becomes "Administer SQL Tuning Set". The first letter is kept as it stands, so the input has to
// be in capitals already.
QString mixedCase(const QString &name)
{
    // These two are single words that stay in capitals; the loop below would turn them into
    // "Sysdba" and "Sysoper".
    if (name == QLatin1String("SYSDBA") || name == QLatin1String("SYSOPER"))
        return name;
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &word : words) {
        // SQL is an abbreviation and keeps its capitals within a longer name.
        if (word != QLatin1String("SQL"))
            word = word.left(1) + word.mid(1).toLower();
    }
    // Joined with the same single space that the name was split on, so the words and their spacing
    // are unchanged.
    return words.join(QLatin1Char(' '));
}

// The lookup forms of the tables above: one hash from name to type for each kind of server, and
// one from type to text that all of them share.
struct Lists
{
    QHash<QString, int32_t> mysql;
    QHash<QString, int32_t> postgresql;
    QHash<QString, int32_t> oracle;
    // Holds the row rather than a number, because the choice between its two types depends on the
    // level asked for in each call.
    QHash<QString, const SQLServerCode *> sqlserver;
    QHash<int, int32_t> sqlserverNumbers;
    // Filled from two tables: the Oracle list supplies 35 to 215, the display list the other types
    // except 14.
    QHash<int32_t, QString> display;
};

const Lists &lists()
{
    // A static local is initialised once, on the first call, and the language makes other threads
    // wait for that. The object is const afterwards, so lookups from several threads need no lock.
    static const Lists lists = [] {
        Lists l;
        for (const MySQLName &e : kMySQLPrivileges) {
            // Two keys for one type: "Select_priv" and "Select" both lead to 23.
            l.mysql.insert(QString::fromLatin1(e.column), e.type);
            l.mysql.insert(QString::fromLatin1(e.displayStyle), e.type);
        }
        for (const LetterName &e : kPostgreSQLPrivileges)
            l.postgresql.insert(QString(QLatin1Char(e.letter)), e.type);
        for (const PrivilegeName &e : kOraclePrivileges) {
            l.oracle.insert(QString::fromLatin1(e.name), e.type);
            // The range leaves out the names that reuse a shared type. "CREATE VIEW" has type 8,
            // so it can be looked up here, but its text comes from the display list.
            if (e.type >= 35 && e.type <= 215)
                l.display.insert(e.type, mixedCase(QString::fromLatin1(e.name)));
        }
        // The loop variable has to be a reference: its address is stored, and a copy would be gone
        // after each turn, leaving the hash with dangling pointers.
        for (const SQLServerCode &e : kSQLServerCodes)
            l.sqlserver.insert(QString::fromLatin1(e.code), &e);
        for (const NumberCode &e : kSQLServerNumbers)
            l.sqlserverNumbers.insert(e.number, e.type);
        // An insert replaces an existing entry, but these types lie outside 35 to 215, so no text
        // made from an Oracle name is overwritten.
        for (const PrivilegeName &e : kDisplayNames)
            l.display.insert(e.type, QString::fromLatin1(e.name));
        return l;
    }();
    return lists;
}

// SQL Server answers permission codes as text (padded) or as numeric permission ids.
int32_t sqlServerType(const QVariant &name, bool isServer)
{
    const Lists &l = lists();
    // The type held by the variant decides how it is read. Digits that arrive as text are looked
    // up as a code, not as a number, so the string "193" gives 0 while the integer 193 gives 23.
    switch (name.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Trimming removes the padding, so "SL  " is found as "SL". Case still counts. The null
        // default marks a code that is not in the table.
        const SQLServerCode *code = l.sqlserver.value(name.toString().trimmed(), nullptr);
        if (!code)
            return 0;
        // For CL this gives 250 (Control Server) at the server level and 251 (Control) below it.
        return isServer ? code->serverLevelType : code->type;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // The level flag plays no part for numeric ids: 203 gives 260 at either level, unlike its
        // counterpart CRDB.
        return l.sqlserverNumbers.value(name.toInt(), 0);
    case QMetaType::Double: {
        const double value = name.toDouble();
        // A whole value counts as its integer, so 193.0 gives 23. A fraction such as 193.5 gives 0
        // instead of being cut down to a neighbouring id, and NaN also gives 0 because it does not
        // equal itself.
        return value == std::floor(value) ? l.sqlserverNumbers.value(static_cast<int>(value), 0) : 0;
    }
    default:
        // Other variant types, an invalid variant among them, count as an unknown privilege.
        return 0;
    }
}
} // namespace

int32_t PrivilegeTypeFromString(const QVariant &name, int32_t serverType, bool isServer)
{
    // Handled before the string check below, because this server's permissions may also arrive as
    // byte arrays or numbers, which that check would reject.
    if (serverType == kServerTypeSQLServer)
        return sqlServerType(name, isServer);
    if (name.typeId() != QMetaType::QString)
        return 0;
    // The text is looked up exactly as given, without trimming or a change of case: for Oracle
    // "SELECT" gives 23 but "Select" gives 0.
    const QString text = name.toString();
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return lists().mysql.value(text, 0);
    case kServerTypePostgreSQL:
        // One letter for each call. A run of letters such as "rw" is not a key and gives 0, so the
        // caller has to split it first.
        return lists().postgresql.value(text, 0);
    case kServerTypeOracle:
        return lists().oracle.value(text, 0);
    default:
        // Server types without a list of their own, SQLite for one, have no privileges to name.
        return 0;
    }
}

// The server type matters for type 14 alone; any other number has the same text everywhere. The
// text is meant for display and is not a sure way back: type 23 gives "Select", which the Oracle
// lookup does not know.
QString PrivilegeStringFromType(int32_t type, int32_t serverType)
{
    // Also catches the 0 that PrivilegeTypeFromString answers for an unknown name, so its result
    // can be passed on unchecked and gives an empty text.
    if (type < 1 || type > kLastType)
        return QStringLiteral("");
    if (type == kGrantOptionType) {
        return IsMySQLFamily(serverType) ? QStringLiteral("Grant Option") : QStringLiteral("GrantOption");
    }
    // A number without an entry would give a default QString, which is empty as well.
    return lists().display.value(type);
}
