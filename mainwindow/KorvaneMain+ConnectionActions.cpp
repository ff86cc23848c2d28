// Editing, duplicating and removing saved connections from the main window.

#include "mainwindow/ConnectionCloudOperations.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/KorvaneMain.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

#include <QMessageBox>
#include <QPushButton>

void KorvaneMain::ConnectionProperties(QObject *)
{
    if (const TAdmServerPtr server = GetSelectedServer())
        realConnectionProperties(server, false, false);
}

TAdmServerPtr KorvaneMain::duplicateServer(const TAdmServerPtr &server) const
{
    return server ? server->unsavedDuplicate() : nullptr;
}

void KorvaneMain::DuplicateConnection(QObject *)
{
    const TAdmServerPtr server = GetSelectedServer();
    const TAdmServerPtr copy = duplicateServer(server);
    if (!copy)
        return;
    // The dialog saves the copy into the list and the settings; cancelling leaves nothing behind.
    if (realConnectionProperties(copy, true, true) == 1)
        selectServerWithName(copy->name(), copy->qcxProjectUUID());
}

void KorvaneMain::RemoveConnection(QObject *)
{
    const TAdmServerPtr server = GetSelectedServer();
    if (!server)
        return;
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                    Localized(QStringLiteral("rusureremoveconn")), QMessageBox::NoButton, mainsheet);
    box.setObjectName(QStringLiteral("rusureremoveconn"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != ok)
        return;
    if (server->Active())
        CloseConnection(server.get());
    // A tab that kept the connection open keeps the connection too.
    if (server->Active() || !TAdmServer::dropServer(server))
        return;
    // A search must not reselect the removed connection when it is cleared.
    if (m_treeSearch)
        m_treeSearch->selectedItem = ConnectionTreeItem();
    refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    SetupToolbar();
}

void KorvaneMain::setConnectionCloudOperations(std::shared_ptr<ConnectionCloudOperations> operations)
{
    m_connectionCloud = std::move(operations);
}

bool KorvaneMain::refusedByNameInProject(const TAdmServer &source, const TAdmProject &target, bool copying)
{
    if (!findServer(source.name(), source.serverType(), target.qcxProjectUUID()))
        return false;
    QMessageBox box(QMessageBox::Critical, Localized(QStringLiteral("error")),
                    LocalizedFormat(QStringLiteral("connectionnameexist"), source.name()),
                    QMessageBox::NoButton, mainsheet);
    box.setObjectName(QStringLiteral("connectionnameexist"));
    box.setTextFormat(Qt::PlainText);
    box.addButton(copying ? QStringLiteral("OK") : Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box.exec();
    TAdmServer::saveAllServersToPlist();
    refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    return true;
}

void KorvaneMain::afterCloudConnectionFailure()
{
    if (m_connectionCloud && !m_connectionCloud->networkConnected())
        m_connectionCloud->popupGenericNetworkError(mainsheet);
}

bool KorvaneMain::_copyConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target)
{
    if (!source || !m_connectionCloud)
        return false;
    const TAdmServerPtr duplicate = duplicateServer(source);
    if (!duplicate)
        return false;
    duplicate->setName(source->name());
    bool copied = false;
    if (target) {
        if (refusedByNameInProject(*source, *target, true) ||
            (source->qcxSync() && source->qcxProjectUUID() == target->qcxProjectUUID()))
            return false;
        duplicate->setQcxProjectUUIDTmp(target->qcxProjectUUID());
        m_connectionCloud->copyToProject(*source, *duplicate,
                                         [&copied](int result) { copied = result == 0; });
    } else {
        if (!source->qcxSync())
            return false;
        // Saved connections hold one entry per name: a local one of that name is never overwritten.
        if (findServer(source->name(), source->serverType(), QString())) {
            QMessageBox box(QMessageBox::Critical, Localized(QStringLiteral("error")),
                            LocalizedFormat(QStringLiteral("connectionnameexist"), source->name()),
                            QMessageBox::Ok, mainsheet);
            box.setObjectName(QStringLiteral("connectionnameexist"));
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return false;
        }
        m_connectionCloud->copyToLocal(*source, *duplicate, [&copied](int result) { copied = result == 0; });
        if (copied) {
            duplicate->setQcxSyncTmp(false);
            duplicate->setQcxUUIDTmp(QString());
            duplicate->setQcxProjectUUIDTmp(QString());
            duplicate->setQcxLoginUserUUID(QString());
            duplicate->shouldasksavepassword = false;
            duplicate->qcxCommitTmp();
        }
    }
    SetupToolbar();
    if (!copied) {
        afterCloudConnectionFailure();
        return false;
    }
    TAdmServer::servers().append(duplicate);
    refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    selectServerWithName(duplicate->name(), target ? target->qcxProjectUUID() : QString());
    TAdmServer::saveAllServersToPlist();
    return true;
}

bool KorvaneMain::_moveConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target)
{
    if (!source || !m_connectionCloud)
        return false;
    bool moved = false;
    if (target) {
        if ((source->qcxSync() && source->qcxProjectUUID() == target->qcxProjectUUID()) ||
            refusedByNameInProject(*source, *target, false))
            return false;
        source->setQcxProjectUUIDTmp(target->qcxProjectUUID());
        m_connectionCloud->moveToProject(*source, [&moved](int result) { moved = result == 0; });
    } else {
        if (!source->qcxSync())
            return false;
        m_connectionCloud->moveToLocal(*source, [&moved](int result) { moved = result == 0; });
    }
    SetupToolbar();
    if (!moved) {
        afterCloudConnectionFailure();
        return false;
    }
    refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    selectServerWithName(source->name(), target ? target->qcxProjectUUID() : QString());
    TAdmServer::saveAllServersToPlist();
    return true;
}
