#include "model/PrivilegeTypes.h"
#include "Common/ServerType.h"

#include <QHash>
#include <QStringList>

namespace {
struct PrivilegeName
{
    uint32_t type;
    const char *name;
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

struct OracleLists
{
    QHash<QString, uint32_t> typeByName;
    QHash<uint32_t, QString> nameByType;
};

const OracleLists &oracleLists()
{
    static const OracleLists lists = [] {
        OracleLists l;
        for (const PrivilegeName &entry : kOraclePrivileges) {
            l.typeByName.insert(QString::fromLatin1(entry.name), entry.type);
            l.nameByType.insert(entry.type, QString::fromLatin1(entry.name));
        }
        return l;
    }();
    return lists;
}

QString mixedCase(const QString &name)
{
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (word != QLatin1String("SQL"))
            word = word.left(1) + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}
} // namespace

uint32_t PrivilegeTypeFromString(const QString &name, int32_t serverType, bool)
{
    return serverType == kServerTypeOracle ? oracleLists().typeByName.value(name, 0) : 0;
}

QString PrivilegeStringFromType(uint32_t type, int32_t serverType)
{
    if (serverType != kServerTypeOracle)
        return QStringLiteral("");
    const QString name = oracleLists().nameByType.value(type);
    if (name == QLatin1String("SYSDBA") || name == QLatin1String("SYSOPER"))
        return name;
    return mixedCase(name);
}
