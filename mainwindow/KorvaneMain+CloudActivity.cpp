// The main window as the host of its cloud activity answers: the tree, the connections and the
// query designer they reach.
#include "mainwindow/KorvaneMain.h"

#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"

namespace {

// The panel's width when it is first shown: five member avatars a row.
constexpr int kActivityLogWidth = 220;

// The activity answers reach the window only through this adapter, whose overrides forward to
// m_main. It holds the window by reference, so the window has to outlive it; the
// MainWindowCloudActivity it is handed to owns it.
class KorvaneMainCloudActivityHost : public CloudActivityHost
{
public:
    explicit KorvaneMainCloudActivityHost(KorvaneMain &main) : m_main(main) {}
    TAdmServerPtr serverWithCloudId(const QString &connID) const override
    {
        return m_main.selection().FindServerWithQCXUUID(connID);
    }
    TAdmProjectPtr selectedProject() const override { return m_main.GetSelectedProject(); }
    TAdmProjectPtr projectWithUUID(const QString &uuid) const override { return m_main.findProject(uuid); }
    // Without a tab control there is no other tab that could be in front, so the object list
    // counts as selected.
    bool objectListTabSelected() const override
    {
        TabControlView *tabs = m_main.mainTabControlView();
        return !tabs || tabs->isKorvaneMainObjectListTab();
    }
    void openConnection(TAdmServer &server) override { m_main.OpenConnection(&server); }
    void expandTreeRowOf(const TAdmObjectPtr &object) override
    {
        m_main.expandTreeRowOf(ConnectionTreeItem::forObject(object));
    }
    // This group is a tree row with no object of its own, so forObject cannot describe it; the
    // item is put together from its kind and the server's group. The server is dereferenced
    // unchecked and must not be null.
    void expandOtherSchemasOf(const TAdmServerPtr &server) override
    {
        ConnectionTreeItem group;
        group.kind = ConnectionTreeItem::OtherSchemas;
        group.group = server->otherSchemasGroup();
        m_main.expandTreeRowOf(group);
    }
    void selectTreeRowAloneOf(const TAdmObjectPtr &object) override
    {
        m_main.selectTreeRowAloneOf(ConnectionTreeItem::forObject(object));
    }
    void designQuery(const std::shared_ptr<TAdmQuery> &query) override
    {
        OpenActions::DesignQuery(m_main, nullptr, query);
    }
    void alertRemovedObject(int kind) override { m_main.popUpAlertWindowForRemovedObject(kind); }
    void openProjectMemberProperties() override { m_main.projectMemberProperties(); }

private:
    KorvaneMain &m_main;
};

} // namespace

// The first call builds the answers with a host bound to this window; later calls return the same
// instance, which m_cloud keeps. The find, open and sync methods below go through here, so they
// work even if the activity panel was never shown.
MainWindowCloudActivity &KorvaneMainCloud::cloudActivity()
{
    if (!m_cloud.m_activity)
        m_cloud.m_activity =
            std::make_unique<MainWindowCloudActivity>(std::make_unique<KorvaneMainCloudActivityHost>(m_main));
    return *m_cloud.m_activity;
}

// Works in a fixed order: the window's shown flag, the split view's side, the widget's visibility,
// and last the feed, which is loaded only when showing. The feed follows the tab in front: the
// project's members and log for the object list, otherwise the log of the tab's object.
void KorvaneMainCloud::ToggleActivityLog(bool show)
{
    m_main.setActivityLogViewShown(show);
    // The panel's side of the split was collapsed while it was hidden (or never had a width):
    // shown, it takes its width back.
    QWidget *log = m_main.activityLogView();
    if (show) {
        // A width has to be remembered before uncollapsing, or the panel would have none to return
        // to. A kept size of 0 becomes 220, while one of 300 set by the user stays 300.
        if (m_main.splitView()->keptSize(log) <= 0)
            m_main.splitView()->rememberSize(log, kActivityLogWidth);
        m_main.splitView()->uncollapseSubview(log, false);
    } else {
        m_main.splitView()->collapseSubview(log, false);
    }
    log->setVisible(show);
    if (!show || !m_cloud._actTableViewController)
        return;
    TabControlView *tabs = m_main.mainTabControlView();
    KRVTabViewItem *selected = tabs ? tabs->tabView()->selectedTabViewItem() : nullptr;
    // The order of the test matters: without a tab control, selected is null as well, so the first
    // half decides and tabs is not dereferenced.
    if (!selected || tabs->isKorvaneMainObjectListTab(selected))
        m_cloud._actTableViewController->loadProjectMemberAndActivityLog();
    else
        m_cloud._actTableViewController->loadObjectActivityLog(selected->identifier());
}

// Does nothing unless the panel exists, is marked as shown and its view is not hidden, which
// spares a load nobody would see. An item is expected to come from the main tab control, which is
// used here without a null check.
void KorvaneMainCloud::activityTabDidSelect(KRVTabViewItem *item)
{
    QCXActivityTableViewController *panel = m_cloud._actTableViewController;
    if (!panel || !item || !m_main.activityLogViewIsShown() || m_main.activityLogView()->isHidden())
        return;
    if (m_main.mainTabControlView()->isKorvaneMainObjectListTab(item))
        panel->loadProjectMemberAndActivityLog();
    else
        panel->loadObjectActivityLog(item->identifier());
}

// A tree selection loads the project's members and log whichever tab is in front; the choice by
// tab is left to activityTabDidSelect.
void KorvaneMainCloud::activityTreeSelectionDidChange()
{
    if (m_cloud._actTableViewController)
        m_cloud._actTableViewController->loadProjectMemberAndActivityLog();
}

void KorvaneMainCloud::fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query)
{
    // The panel hears the answers through the centre's two fetch notifications.
    if (query && m_cloud._actTableViewController)
        QCXCenter::defaultCenter()->fetchAsyncObjectActivitiesJSONUsingObject(
            query, m_cloud._actTableViewController, {});
}

void KorvaneMainCloud::findAndOpenServer(const QString &connID)
{
    cloudActivity().findAndOpenServer(connID);
}

void KorvaneMainCloud::findAndOpenQuery(const QString &queryName, const QString &catalogName,
                                        const QString &schemaName, const QString &connID)
{
    cloudActivity().findAndOpenQuery(queryName, catalogName, schemaName, connID);
}

void KorvaneMainCloud::syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                                 const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server,
                                 const QString &queryName)
{
    cloudActivity().syncQuery(holder, schema, catalog, server, queryName);
}

// An item the model does not list gives an invalid index and is left alone, as is a row that is
// already expanded.
void KorvaneMainCloud::expandTreeRowOf(const ConnectionTreeItem &item)
{
    if (!item.isValid() || !m_main.connectionTreeModel() || !m_main.connectionTree())
        return;
    const QModelIndex row = m_main.connectionTreeModel()->indexForItem(item);
    if (row.isValid() && !m_main.connectionTree()->isExpanded(row))
        m_main.connectionTree()->expand(row);
}

void KorvaneMainCloud::selectTreeRowAloneOf(const ConnectionTreeItem &item)
{
    if (!item.isValid() || !m_main.connectionTree())
        return;
    // Selecting a schema may load its object groups, which lists the tree again and drops the
    // selection: then the row is looked up and selected once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The lookup belongs inside the loop because a reload can move the row. If selecting row 7
        // relists the tree and the item lands on row 9, the second pass finds 9. An item no longer
        // listed ends the method with nothing selected here.
        const int row = m_main.selection().rowsOf(m_main.connectionTree())->rowForItem(item);
        if (row < 0)
            return;
        m_main.connectionTree()->selectRowAlone(row);
        const QModelIndex index = m_main.connectionTree()->indexForRow(row);
        // The index is fetched after selecting, since one taken earlier could be stale after a
        // reload. A selection that held is scrolled into view and ends the loop; a dropped one
        // leads to the second and last try.
        if (m_main.connectionTree()->selectionModel()->isSelected(index)) {
            m_main.connectionTree()->scrollTo(index);
            return;
        }
    }
}
