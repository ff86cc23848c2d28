#include "mainwindow/SelectionOpeners.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "mainwindow/TransferWizardOpener.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "model/EntityKinds.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QMessageBox>

void SelectionOpeners::showActionSheet(const QString &title, const QString &messageKey,
                                       const QString &objectName)
{
    auto *box = NewSheet(QMessageBox::Information, title, Localized(messageKey), QString(), QMessageBox::Ok,
                         m_main.mainWindow());
    box->setObjectName(objectName);
    box->open();
}

void SelectionOpeners::showWindowNotBuilt()
{
    showActionSheet(Localized(QStringLiteral("error")), QStringLiteral("windownotavailable"),
                    QStringLiteral("windowNotAvailable"));
}

void SelectionOpeners::openTableData(const QList<TAdmObjectPtr> &objects, const bool *blobTable)
{
    if (objects.isEmpty())
        return;
    if (!HasTableDataOpener()) {
        showWindowNotBuilt();
        return;
    }
    // Each window reports its own connection error; the others still open.
    for (const TAdmObjectPtr &object : objects)
        OpenTableData(object, blobTable);
}

void SelectionOpeners::openObject(const TAdmObjectPtr &object)
{
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(object))
        OpenActions::OpenTable(m_main, &m_main, table);
    else if (auto view = std::dynamic_pointer_cast<TAdmView>(object))
        OpenActions::OpenView(m_main, &m_main, view);
    else if (object)
        OpenActions::OpenAdmObject(m_main, object, m_main.GetSelectedDatabase());
}

TAdmObjectSpacePtr SelectionOpeners::selectedOpenSchema(const TAdmObjectPtr &passed) const
{
    if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(passed))
        return schema;
    return std::dynamic_pointer_cast<TAdmSchema>(m_main.GetSelectedDatabase(true, true));
}

void SelectionOpeners::showNoOpenedSchemaOnPostgreSQL()
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (server && server->serverType() == kServerTypePostgreSQL)
        showActionSheet(Localized(QStringLiteral("error")), QStringLiteral("noopenedschema"),
                        QStringLiteral("actionSheet"));
}

bool SelectionOpeners::openQueryTab(const std::shared_ptr<TAdmQuery> &query, int runMask,
                                    TabControlView *strip)
{
    if (!HasQueryTabOpener()) {
        showWindowNotBuilt();
        return false;
    }
    QueryTabRequest request;
    request.query = query;
    request.runQueryTypeMask = runMask;
    request.tabStrip = strip;
    return OpenQueryTab(request);
}

QList<std::shared_ptr<TAdmStoredProc>> SelectionOpeners::selectedRoutines(bool isTrigger) const
{
    QList<std::shared_ptr<TAdmStoredProc>> routines;
    for (const TAdmObjectPtr &object : m_main.selection().selectedObjects([isTrigger](const TAdmObject &o) {
             auto *routine = dynamic_cast<const TAdmStoredProc *>(&o);
             return routine && routine->isStoredProc() != isTrigger;
         }))
        routines << std::static_pointer_cast<TAdmStoredProc>(object);
    return routines;
}

void SelectionOpeners::runOnRoutines(const QList<std::shared_ptr<TAdmStoredProc>> &routines,
                                     bool (TAdmObject::*action)(QObject *))
{
    bool anyOpened = false;
    for (const std::shared_ptr<TAdmStoredProc> &routine : routines)
        anyOpened = (routine.get()->*action)(&m_main) || anyOpened;
    if (!routines.isEmpty() && !anyOpened && !TAdmStoredProc::hasDesignerOpener())
        showWindowNotBuilt();
}

bool SelectionOpeners::openTransferWizard(const TransferWizardRequest &request)
{
    if (!HasTransferWizardOpener()) {
        showWindowNotBuilt();
        return false;
    }
    return OpenTransferWizard(request);
}

void SelectionOpeners::importInto(TAdmObjectSpacePtr target, const QList<std::shared_ptr<TAdmTable>> &tables)
{
    // Oracle object spaces are schemas; another kind of space has no target here.
    if (!target)
        target = std::dynamic_pointer_cast<TAdmSchema>(m_main.GetSelectedDatabase(true, true));
    if (!target)
        return;
    TransferWizardRequest request;
    request.database = target;
    request.referenceTables = tables;
    openTransferWizard(request);
}

void SelectionOpeners::exportObject(const TAdmObjectPtr &object, const TAdmObjectPtr &holder, int entityType)
{
    TransferWizardRequest request;
    request.exporting = true;
    request.object = object;
    request.entityType = entityType;
    request.database = std::dynamic_pointer_cast<TAdmObjectSpace>(holder);
    request.server =
        request.database ? request.database->sharedServer() : std::dynamic_pointer_cast<TAdmServer>(holder);
    request.fromMainList = true;
    request.selection = m_main.GetSelectedRowObjects();
    openTransferWizard(request);
}
bool SelectionOpeners::reportUnopened(bool opened)
{
    // Without the designers, or without the designer of the class, nothing opened: the user is
    // told why nothing showed.
    if (!opened || !OracleDesignerHostInstance()) {
        showWindowNotBuilt();
        return false;
    }
    return true;
}

TAdmObjectPtr SelectionOpeners::newObjectTarget(NewObjectTarget target, const TAdmObjectPtr &passed) const
{
    if (target == NewObjectTarget::Server)
        return std::dynamic_pointer_cast<TAdmServer>(passed) ? passed : m_main.GetSelectedServer();
    return selectedOpenSchema(passed);
}

TAdmObjectPtr SelectionOpeners::objectToDesign(int typeId, const TAdmObjectPtr &passed) const
{
    if (passed && GetTypeIdForEntity(passed.get()) == typeId)
        return passed;
    if (typeId == kTypeIdDatabaseLink || typeId == kTypeIdPublicDatabaseLink) {
        // Links are looked up only while the list shows links.
        if (passed && (GetTypeIdForEntity(passed.get()) == kTypeIdDatabaseLink ||
                       GetTypeIdForEntity(passed.get()) == kTypeIdPublicDatabaseLink))
            return passed;
        if (m_main.selectedType() != kTypeIdAll && m_main.selectedType() != kTypeIdDatabaseLink &&
            m_main.selectedType() != kTypeIdPublicDatabaseLink)
            return nullptr;
        const TAdmObjectPtr link = m_main.selection().GetSelectedAdmObjectOfType(kTypeIdPublicDatabaseLink);
        return link ? link : m_main.selection().GetSelectedAdmObjectOfType(kTypeIdDatabaseLink);
    }
    if (typeId == kTypeIdTablespace)
        return m_main.selection().GetSelectedTablespace();
    return m_main.selection().GetSelectedAdmObjectOfType(typeId);
}

TAdmServerPtr SelectionOpeners::securityTarget(const TAdmObjectPtr &passed) const
{
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(passed))
        return server;
    return m_main.GetSelectedServer();
}

void SelectionOpeners::openDatabaseFind(const std::shared_ptr<TAdmSchema> &schema)
{
    if (!schema)
        return;
    if (!HasDatabaseFindOpener()) {
        showWindowNotBuilt();
        return;
    }
    OpenDatabaseFind(schema);
}
