#pragma once

// What the tests of the started program in the transfer folders share: a wait on a condition while
// the events run, the item of a menu by its tag, and the install list installed once a process.

#include "MainWindowLookups.h"
#include "mainwindow/kinds/ActionTags.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "support/InstallHooksOnce.h"
#include "support/RunEventsUntil.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

inline bool WaitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    return RunEventsUntil(condition, milliseconds);
}

inline QAction *ItemWithTag(QMenu *menu, int tag)
{
    return MenuItemTagged(menu, tag);
}

// The item of the main window's menu bar with that title (Quit: the offscreen platform binds no key to it).
inline QAction *MenuBarItemTitled(QWidget *mainWindow, const QString &title)
{
    auto *window = qobject_cast<QMainWindow *>(mainWindow);
    for (QAction *entry : window ? window->menuBar()->actions() : QList<QAction *>())
        for (QAction *item : entry->menu() ? entry->menu()->actions() : QList<QAction *>())
            if (item->text() == title)
                return item;
    return nullptr;
}

// A cloud connection of a local connection's name and settings, in the project "Team" of the account
// "owner-7", listed beside the local one while the twin lives.
class CloudTwin
{
public:
    explicit CloudTwin(const TAdmServerPtr &local) : server(local ? local->unsavedDuplicate() : nullptr)
    {
        project = TAdmProject::initWithAdmObject();
        project->setName(QStringLiteral("Team"));
        project->setQcxOwnerKorvaneID(QStringLiteral("owner-7"));
        project->setQcxProjectUUID(QStringLiteral("p-team"));
        TAdmProject::projects().append(project);
        if (!server)
            return;
        server->setName(local->name());
        // A folder of its own for the profiles listed under it.
        server->setSavepath(local->savepath() + QStringLiteral("-team"));
        server->setQcxSyncTmp(true);
        server->setQcxProjectUUIDTmp(project->qcxProjectUUID());
        server->qcxCommitTmp();
        TAdmServer::servers().append(server);
    }
    ~CloudTwin()
    {
        if (server) {
            server->Close();
            TAdmServer::servers().removeAll(server);
        }
        TAdmProject::projects().removeAll(project);
    }
    CloudTwin(const CloudTwin &) = delete;
    CloudTwin &operator=(const CloudTwin &) = delete;

    TAdmServerPtr server;
    TAdmProjectPtr project;
};
