#pragma once

// The maintenance statements of the other servers' dialects (PostgreSQL, MySQL and MariaDB,
// SQLite, SQL Server) for tables and databases, by the menu item's tag. Oracle has none: its
// tables and schemas are maintained through the object list's own submenus.

#include <QList>
#include <QString>

// A name quoted for the dialect: back-quotes for MySQL and MariaDB, brackets for SQL Server,
// double quotes otherwise, the closing quote doubled inside.
QString QuoteMaintenanceName(int serverType, const QString &name);

// A table (or an index) by its holder's name and its own.
struct MaintainedObject
{
    QString holder;
    QString name;
};

struct MaintenanceStatements
{
    QString sql;           // the statements for the maintenance window; empty: nothing to run
    QString titleKey;      // the window title's bundle key; empty with no statement
    bool showRows = false; // the window shows the rows the statements return
    QString runFirst;      // SQLite's ANALYZE, run at once before the window opens
};

MaintenanceStatements TableMaintenanceSQL(int serverType, int tag, const QList<MaintainedObject> &tables,
                                          const QString &database);
// indexes: SQLite's reindex of the database goes over its indexes.
MaintenanceStatements DatabaseMaintenanceSQL(int serverType, int tag, const QString &database,
                                             const QList<MaintainedObject> &indexes = {});
