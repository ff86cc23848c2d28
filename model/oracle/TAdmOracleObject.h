#pragma once

// What every Oracle object class shares: the DDL pane text through the server's metadata package,
// maintenance actions with their alert, the designers they open (made by the program, registered
// by the designer's class name) and the functions that climb an object's holder chain.

#include "model/TAdmObject.h"
#include "model/format/OracleCodeTokens.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class SQLConnectionBase;
class TAdmCatalog;
class TAdmObjectSpace;
class TAdmSchema;
class TAdmServer;

// The DDL as the server renders it, the texts of several rows joined by "\n/\n"; without an
// owner the two-argument form. Never an error: a failure answers "-- " and the localised
// "failtorenderddl" text.
QString OracleObjectDDL(SQLConnectionBase *connection, const QString &objectType, const QString &name,
                        const QString &owner);
// The same through GET_DEPENDENT_DDL (the DDL of an object that depends on the named one).
QString OracleDependentObjectDDL(SQLConnectionBase *connection, const QString &objectType,
                                 const QString &name, const QString &owner);

// The fixed clauses of the maintenance menu; nothing else reaches an ALTER statement.
enum class OracleMaintenanceAction { Compile, CompileDebug, Enable, Disable };
QString OracleMaintenanceClause(OracleMaintenanceAction action);

// A row of an information pane: the localisation key of its label, its value, and the server
// releases that show it (from and until, both included).
struct OracleInformationRow
{
    const char *key;
    QString value;
    int32_t from = 0;
    int32_t until = std::numeric_limits<int32_t>::max();
};
// The rows a server of the version shows, as (localised label, value) in their order.
QList<QPair<QString, QString>> InformationRowsOfRelease(const QList<OracleInformationRow> &rows,
                                                        int32_t version);
// The labels and the values of information pane rows (label, value), in their order.
QStringList InformationRowLabels(const QList<QPair<QString, QString>> &rows);
QVariantList InformationRowValues(const QList<QPair<QString, QString>> &rows);

// Runs one maintenance statement; on a server error shows it in the maintenance error alert and answers NO.
bool RunOracleAlterStatement(SQLConnectionBase *connection, const QString &statement);
// The maintenance error alert, run modally on the main thread: the localised "error" over the server's
// message in a scroll view (a compile error can run long), one "ok" button. Installed by the program;
// without it the plain error alert.
using MaintenanceErrorAlertHook = std::function<void(const QString &serverMessage)>;
void SetMaintenanceErrorAlert(MaintenanceErrorAlertHook alert);
// "ALTER kind owner.name clause", both names quoted for the connection, run as above.
bool RunOracleAlterOf(SQLConnectionBase *connection, const QString &kind, const QString &owner,
                      const QString &name, const QString &clause);

// A designer tab of an Oracle object, made by the program's user interface.
class OracleDesignerTab
{
public:
    virtual ~OracleDesignerTab() = default;
    // NO when the designer cannot be shown; the caller then closes it.
    virtual bool PrepareShow() = 0;
    virtual void performCloseTab() = 0;
};

struct OracleDesignerRequest
{
    QString className;    // the designer class, such as "IndexDesign" or "TriggerDesign"
    TAdmObjectPtr object; // the object as loaded; the designer makes its own working copy
    std::shared_ptr<SQLConnectionBase> connection;
    QString kind; // the object type word of source designers ("TRIGGER"), else empty
    // A duplicate's source account or role, whose privileges the designer carries over; else empty.
    QString privilegeSourceName = QString();
};

// The tabs side of designers: an open tab of the class showing the object, and new tabs.
class OracleDesignerHost
{
public:
    virtual ~OracleDesignerHost() = default;
    virtual std::shared_ptr<OracleDesignerTab> makeDesigner(const OracleDesignerRequest &request) = 0;
    // Brings the open tab of the class that shows the object to the front; NO when there is none.
    virtual bool bringTabShowingEntityToFront(const QString &className, TAdmObject *object) = 0;
    virtual void addTab(const std::shared_ptr<OracleDesignerTab> &designer) = 0;
};
// Installed by the program (null: no designers, the requests do nothing).
void SetOracleDesignerHost(OracleDesignerHost *host);
OracleDesignerHost *OracleDesignerHostInstance();

// YES when a new designer may open: the "AllowMultipleInstances" preference, or no open tab of
// the class shows the object (an open one is brought to the front). The program installs the
// window-instance policy; without it the designer host is asked.
bool ShouldCreateNewInstance(const QString &className, TAdmObject *object);
using InstancePolicyHook = std::function<bool(const QString &className, TAdmObject *object)>;
void SetInstancePolicy(InstancePolicyHook policy);
// Makes, prepares and shows the designer; a designer that cannot be prepared closes itself.
// Answers YES whenever a host is installed.
bool OpenOracleDesigner(const OracleDesignerRequest &request);

// Holder-chain functions: the object's name or the empty text; the connection object, catalog,
// schema or database-level object space above an object (null when the chain breaks).
QString getNameForNonNullable(const TAdmNamedObject *object);
TAdmServer *getServerEntity(TAdmObject *object);
TAdmCatalog *getCatalogEntity(TAdmObject *object);
TAdmSchema *getSchemaEntity(TAdmObject *object);
TAdmObjectSpace *getDatabaseLevelEntity(TAdmObject *object);
