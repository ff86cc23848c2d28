#pragma once

// What the main window's commands open for the selection: table data tabs, objects by their kind,
// query tabs, routines' designers and the transfer wizard, through the openers other parts of the
// program register; without one the user is told the window is not available. The sheets it shows
// are window-modal on the main window.

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <memory>

class KorvaneMain;
class TAdmObjectSpace;
class TabControlView;
class TAdmQuery;
class TAdmSchema;
class TAdmServer;
class TAdmStoredProc;
class TAdmTable;
struct TransferWizardRequest;
enum class NewObjectTarget;
using TAdmServerPtr = std::shared_ptr<TAdmServer>;
using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;

class SelectionOpeners
{
public:
    explicit SelectionOpeners(KorvaneMain &main) : m_main(main) {}

    void showActionSheet(const QString &title, const QString &messageKey, const QString &objectName);
    void showWindowNotBuilt();
    // A double click or Return: tables and views open their rows, other kinds by type id.
    void openObject(const TAdmObjectPtr &object);
    void openTableData(const QList<TAdmObjectPtr> &objects, const bool *blobTable);
    // The passed schema, else the selected open one (with its sheet when there is none).
    TAdmObjectSpacePtr selectedOpenSchema(const TAdmObjectPtr &passed) const;
    void showNoOpenedSchemaOnPostgreSQL();
    bool openQueryTab(const std::shared_ptr<TAdmQuery> &query, int runMask, TabControlView *strip);
    QList<std::shared_ptr<TAdmStoredProc>> selectedRoutines(bool isTrigger) const;
    void runOnRoutines(const QList<std::shared_ptr<TAdmStoredProc>> &routines,
                       bool (TAdmObject::*action)(QObject *));
    bool openTransferWizard(const TransferWizardRequest &request);
    void importInto(TAdmObjectSpacePtr target, const QList<std::shared_ptr<TAdmTable>> &tables);
    void exportObject(const TAdmObjectPtr &object, const TAdmObjectPtr &holder, int entityType);
    void openDatabaseFind(const std::shared_ptr<TAdmSchema> &schema);
    // The model objects' designers answer NO when none opened: without a designer host say so.
    bool reportUnopened(bool opened);
    // Where a new object of a kind goes: the passed or selected connection, else the open schema.
    TAdmObjectPtr newObjectTarget(NewObjectTarget target, const TAdmObjectPtr &passed) const;
    // The passed object when it is of the type id, else the selected one of that kind.
    TAdmObjectPtr objectToDesign(int typeId, const TAdmObjectPtr &passed) const;
    // The passed connection, else the selected one.
    TAdmServerPtr securityTarget(const TAdmObjectPtr &passed) const;

private:
    KorvaneMain &m_main;
};
