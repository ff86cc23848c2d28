// The privilege name table of every server type: the golden list (tests/data/privileges/names.txt)
// holds every looked-up name and every display name; the cases below are the asymmetries and the
// inputs a server may really send (padded codes, numbers, unknown names).

#include "model/PrivilegeTypes.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The file has two kinds of line: "lookup serverType isServer type name" tests name to type, and
// any other first word, followed by "serverType type name", tests type to name. Both directions
// need their own lines because they are not inverse to each other.
TEST(PrivilegeTypes, GoldenListOfEveryServerType)
{
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") +
               QStringLiteral("/tests/data/privileges/names.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int lookups = 0;
    QSet<QString> displayed; // "serverType type"
    // The counter advances on skipped lines as well, so a message gives the true line in the file.
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        // Four parts are the least either kind needs, and the indexes below rely on it. An empty
        // display name still counts, because the split keeps the empty part after the last blank.
        ASSERT_GE(parts.size(), 4) << "line " << lineNo;
        const int serverType = parts[1].toInt();
        if (parts[0] == QLatin1String("lookup")) {
            const bool isServer = parts[2] == QLatin1String("1");
            // Names contain blanks themselves, so the remaining parts are joined again: "lookup 3
            // 1 169 SELECT ANY TABLE" gives back "SELECT ANY TABLE". Blanks at the end of a name
            // survive for the same reason.
            const QString name = parts.mid(4).join(QLatin1Char(' '));
            EXPECT_EQ(PrivilegeTypeFromString(name, serverType, isServer), parts[3].toInt())
                << "line " << lineNo << ": " << qPrintable(line);
            ++lookups;
        } else {
            const int type = parts[2].toInt();
            EXPECT_EQ(PrivilegeStringFromType(type, serverType), parts.mid(3).join(QLatin1Char(' ')))
                << "line " << lineNo;
            // The key uses the text as it stands in the file and must equal the "%1 %2" built
            // below, for example "3 169".
            displayed.insert(parts[1] + QLatin1Char(' ') + parts[2]);
        }
    }
    // Lookup lines have no completeness check like the one below, so a floor on their number
    // catches a file cut short.
    EXPECT_GT(lookups, 600);
    for (int serverType : {1, 2, 3, 4, 5, 6}) {
        // Six server types with 290 types each make 1740 display names that the list must hold.
        for (int type = 1; type <= 290; ++type) {
            EXPECT_TRUE(displayed.contains(QStringLiteral("%1 %2").arg(serverType).arg(type)))
                << "the golden list names type " << type << " for server type " << serverType;
        }
    }
}

TEST(PrivilegeTypes, AsymmetriesAndEdges)
{
    struct Case
    {
        const char *what;
        // A variant, because the same privilege may arrive as text or as a number: on SQL Server
        // the code SL and the number 193 both mean type 23, and int, 64-bit and double values are
        // taken alike.
        QVariant name;
        int serverType;
        // Among these cases the flag decides the result for SQL Server: AUTH is 246 at server
        // level and 247 in a database.
        bool isServer;
        // 0 means that the name is not known, so it can never stand for a privilege.
        int type;
    };
    // A display name cannot be fed back into the lookup in general: MySQL shows type 6 as "Create
    // Temporary Tables" but finds it under "Create Temporary Table". Blanks and line ends are
    // trimmed for SQL Server codes but not for Oracle names, and case counts for MySQL,
    // PostgreSQL, Oracle and SQL Server.
    const Case cases[] = {
        {"MySQL column name", QStringLiteral("Alter_priv"), 1, false, 1},
        {"MySQL display-style name", QStringLiteral("Alter"), 1, true, 1},
        {"MySQL type 6 displays under another name", QStringLiteral("Create Temporary Tables"), 1, false, 0},
        {"MySQL type 6 looks up as", QStringLiteral("Create Temporary Table"), 6, false, 6},
        {"MySQL type 24 displays under another name", QStringLiteral("Show Databases"), 1, false, 0},
        {"MySQL type 25 displays under another name", QStringLiteral("Show View"), 1, false, 0},
        {"MySQL type 25 looks up as", QStringLiteral("Show view"), 1, false, 25},
        {"MySQL is case-sensitive", QStringLiteral("alter"), 1, false, 0},
        {"PostgreSQL r is SELECT", QStringLiteral("r"), 2, false, 23},
        {"PostgreSQL R is RULE", QStringLiteral("R"), 2, false, 32},
        {"Oracle round trip", QStringLiteral("SELECT ANY TABLE"), 3, true, 169},
        {"Oracle lower case", QStringLiteral("select any table"), 3, true, 0},
        {"Oracle trailing blank is not trimmed", QStringLiteral("SELECT "), 3, false, 0},
        {"Oracle unknown name of a newer release", QStringLiteral("ADMINISTER KEY MANAGEMENT"), 3, true, 0},
        {"Oracle flag has no effect", QStringLiteral("CREATE TABLESPACE"), 3, false, 5},
        {"Oracle MERGE VIEW", QStringLiteral("MERGE VIEW"), 3, false, 215},
        {"Oracle takes no number", QVariant(23), 3, false, 0},
        {"SQL Server code with blanks", QStringLiteral("AL  "), 5, false, 1},
        {"SQL Server code with line ends", QStringLiteral("\n SL\r\n"), 5, false, 23},
        {"SQL Server AUTH at server level", QStringLiteral("AUTH"), 5, true, 246},
        {"SQL Server AUTH in a database", QStringLiteral("AUTH"), 5, false, 247},
        {"SQL Server CL at server level", QStringLiteral("CL "), 5, true, 250},
        {"SQL Server CRDB in a database", QStringLiteral("CRDB"), 5, false, 260},
        {"SQL Server number", QVariant(235), 5, false, 249},
        {"SQL Server number as 64 bits", QVariant(qlonglong(193)), 5, true, 23},
        {"SQL Server number as a double", QVariant(224.0), 5, false, 12},
        {"SQL Server unknown number", QVariant(1), 5, false, 0},
        {"SQL Server lower-case code", QStringLiteral("al"), 5, false, 0},
        {"SQL Server date", QVariant(QDateTime::currentDateTimeUtc()), 5, false, 0},
        {"SQLite knows nothing", QStringLiteral("SELECT"), 4, false, 0},
        {"all-databases edition knows nothing", QStringLiteral("SELECT"), 50, false, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrivilegeTypeFromString(c.name, c.serverType, c.isServer), c.type) << c.what;
}

TEST(PrivilegeTypes, DisplayNamesOutsideTheRangeAndTypeFourteen)
{
    struct Case
    {
        int type;
        int serverType;
        const char *display;
    };
    // Valid types run from 1 to 290; 0, -1 and 291 give an empty text. Type 14 is spelled with a
    // blank for server types 1 and 6 and without one for 3 and 5. The display does not ask whether
    // the server knows the privilege: type 205 reads SYSDBA even for server type 1.
    const Case cases[] = {
        {0, 3, ""},
        {-1, 3, ""},
        {291, 3, ""},
        {14, 1, "Grant Option"},
        {14, 6, "Grant Option"},
        {14, 3, "GrantOption"},
        {14, 5, "GrantOption"},
        {6, 1, "Create Temporary Tables"},
        {114, 3, "Alter Any Cube Dimension"},
        {205, 1, "SYSDBA"},
        {36, 3, "Administer SQL Tuning Set"},
        {93, 3, "On Commit Refresh"},
        {246, 3, "Authenticate Server"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrivilegeStringFromType(c.type, c.serverType), QString::fromUtf8(c.display))
            << c.type << " on " << c.serverType;
}

} // namespace
