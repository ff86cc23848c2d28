/*
 * Wires the parts of a connection tree together so that tests can act on the view and read the
 * rows from the model. Expanding or collapsing a row in the view is passed to the data source, a
 * reload the data source asks for reaches the model through the event loop, and alerts are
 * gathered as texts. The server lists are static and shared between tests, so they are emptied
 * before and after each one.
 */
#pragma once

// A connection tree (data source, item model and a tree view) over saved connections and a
// connection opened on the stand-in server, without a main window.

#include "OracleTestSupport.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"

#include <QAbstractItemModelTester>
#include <QTreeView>

class ConnectionTree : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
        SetUserDefaultValue("preferences", QVariantMap());
        resources.reset(KorvaneMainResources::GetInstanceByContext());
        ds = std::make_unique<ConnectionTreeDataSource>(resources.get(),
                                                        MainConnectionTreeSetting::sharedObject(nullptr));
        // Asked anew on each call, so a test can change signedIn after SetUp.
        ds->isLogin = [this] { return signedIn; };
        ds->reloadConnectionTreeItem = [this](const ConnectionTreeItem *) {
            ++reloads;
            // Queued, so the reload runs after the data source has returned from the call that
            // asked for it. The count rises at once, but the rows change only when events are
            // processed. With the model as context object, a call still waiting when the model is
            // destroyed is dropped.
            QMetaObject::invokeMethod(
                model.get(), [this] { model->reloadItem(nullptr); }, Qt::QueuedConnection);
        };
        ds->alert = [this](const QString &title, const QString &message) {
            alerts << title + ": " + message;
        };
        model = std::make_unique<ConnectionTreeModel>(*ds);
        // In fatal mode the tester ends the program as soon as the model breaks a rule of the item
        // model interface, whichever test causes it.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.setModel(model.get());
        model->setView(&view);
        QObject::connect(&view, &QTreeView::expanded,
                         [this](const QModelIndex &i) { ds->itemDidExpand(model->itemForIndex(i)); });
        QObject::connect(&view, &QTreeView::collapsed,
                         [this](const QModelIndex &i) { ds->itemDidCollapse(model->itemForIndex(i)); });
    }
    void TearDown() override
    {
        // Closed while the list still holds them; clearing first would leave nothing to go
        // through.
        for (const TAdmServerPtr &s : TAdmServer::servers())
            s->Close();
        TAdmServer::servers().clear();
        TAdmServer::serversRemained().clear();
    }
    TAdmServerPtr saved(const QString &name, int64_t order, bool cloud = false)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->setName(name);
        s->order = order;
        s->setQcxSyncTmp(cloud);
        TAdmServer::servers() << s;
        TAdmServer::serversRemained() = TAdmServer::servers();
        return s;
    }
    TAdmServerPtr opened(const QString &login = "scott", const QString &password = "tiger")
    {
        auto s = saved("demo", 1);
        s->sqlConnection()->setAddressNoCopy(address(login, password));
        // An ASSERT needs a function returning void, so a failed login is reported here and the
        // function goes on.
        EXPECT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
        // The databases are read before the current schema is asked for, and the tree is reloaded
        // last, so that it shows what was read. The cast may give null, in which case no schema is
        // activated.
        s->GetDatabases(true);
        if (auto current = std::dynamic_pointer_cast<TAdmSchema>(s->currentSchema()))
            current->Activate();
        model->reloadItem(nullptr);
        return s;
    }
    QStringList texts(const QModelIndex &parent = {}) const
    {
        QStringList list;
        for (int row = 0; row < model->rowCount(parent); ++row)
            list << model->index(row, 0, parent).data().toString();
        return list;
    }
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (model->index(row, 0, parent).data().toString() == text)
                return model->index(row, 0, parent);
        }
        return {};
    }

    // Members are destroyed in reverse order: the view goes before the tester and the model, the
    // model before the data source it refers to, and the resources last.
    std::unique_ptr<KorvaneMainResources> resources;
    std::unique_ptr<ConnectionTreeDataSource> ds;
    std::unique_ptr<ConnectionTreeModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTreeView view;
    bool signedIn = false;
    int reloads = 0;
    QStringList alerts;
};
