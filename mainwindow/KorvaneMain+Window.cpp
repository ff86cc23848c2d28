// The panes, the status bar, the saved frame and widths, and closing and quitting.

#include "mainwindow/KorvaneMain.h"

#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/StoredWindowFrame.h"
#include "platform/JobWindows.h"
#include "platform/Localized.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kFrameKey = QStringLiteral("korvanemain");
const QString kTreeWidthKey = QStringLiteral("connviewwidth");
const QString kActivityWidthKey = QStringLiteral("activitylogviewWidth");

std::optional<int> StoredInteger(const QString &key)
{
    const QVariant value = GetUserDefaultValue(1, key);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

bool PreferenceOn(const QVariantMap &preferences, const char *key, bool whenAbsent)
{
    const QString name = QString::fromLatin1(key);
    return preferences.contains(name) ? preferences.value(name).toBool() : whenAbsent;
}

} // namespace

void KorvaneMain::LoadPreferences()
{
    const QVariantMap preferences = GetPreferencesDictionary();
    // A first launch keeps the window's own states.
    if (GetUserDefaultValue(1, QStringLiteral("preferences")).isNull())
        return;
    if (preferences.contains(QStringLiteral("encoding")))
        mypreferences->encoding = preferences.value(QStringLiteral("encoding")).toString();
    if (preferences.value(QStringLiteral("rpp")).toLongLong() > 0)
        mypreferences->rpp = preferences.value(QStringLiteral("rpp")).toLongLong();
    // Absent, the information items keep the state they were built with.
    m_resources->mainViewObjectInformationItem->setChecked(
        PreferenceOn(preferences, "showObjectInfo", m_resources->mainViewObjectInformationItem->isChecked()));
    m_resources->mainViewConnectionInformationItem->setChecked(PreferenceOn(
        preferences, "showConnectionInfo", m_resources->mainViewConnectionInformationItem->isChecked()));
    const QSignalBlocker statusBlocker(m_resources->mainShowStatusItem);
    m_resources->mainShowStatusItem->setChecked(PreferenceOn(preferences, "showStatusBar", true));
    const QSignalBlocker treeBlocker(m_resources->mainShowConnectionTree);
    m_state.m_connectionTreeIsShown = PreferenceOn(preferences, "showConnectionTree", true);
    m_resources->mainShowConnectionTree->setChecked(m_state.m_connectionTreeIsShown);
    showHideConnectionTree(m_state.m_connectionTreeIsShown, 0);
    // The panel itself is shown once the window knows the sign-in (the last steps of the awake).
    m_state.m_activityLogViewIsShown =
        PreferenceOn(preferences, "showActivityLog", QCXCenter::defaultCenter()->isLogin());
    m_resources->mainShowProjectActivityLog->setChecked(m_state.m_activityLogViewIsShown);
}

void KorvaneMain::showStatusBar(bool show)
{
    // The bar only: the strip under the tree carries the tree's own buttons.
    m_window.mainsheet->statusBar()->setVisible(show);
    if (m_resources->mainShowStatusItem->isChecked() != show) {
        const QSignalBlocker blocker(m_resources->mainShowStatusItem);
        m_resources->mainShowStatusItem->setChecked(show);
    }
}

bool KorvaneMain::isShowingStatusBar() const
{
    return m_resources->mainShowStatusItem->isChecked();
}

void KorvaneMain::showHideConnectionTree(bool show, double duration)
{
    m_state.m_connectionTreeIsShown = show;
    if (show && m_window.splitview->isSubviewCollapsed(m_window.mainLeftView)) {
        if (m_window.splitview->keptSize(m_window.mainLeftView) <= 0)
            m_window.splitview->rememberSize(m_window.mainLeftView, 240);
        m_window.splitview->uncollapseSubview(m_window.mainLeftView, duration > 0.05);
    } else if (!show) {
        m_window.splitview->collapseSubview(m_window.mainLeftView, duration > 0.05);
    }
}

int KorvaneMain::connectionTreeWidth() const
{
    return m_window.connectiontree ? m_window.connectiontree->width() : 0;
}

QRect KorvaneMain::GetMainRect() const
{
    return QRect(QPoint(0, 0), m_window.maincustomview ? m_window.maincustomview->size() : QSize());
}

void KorvaneMain::restoreFrame()
{
    PlaceWindowByStoredFrame(m_window.mainsheet, kFrameKey);
}

void KorvaneMain::applySavedSplitWidths()
{
    MainSplitInput input;
    input.width = m_window.splitview->width();
    input.height = m_window.splitview->height();
    input.divider = m_window.splitview->handleWidth();
    input.treeShown = m_state.m_connectionTreeIsShown;
    input.leftWidth = m_window.splitview->keptSize(m_window.mainLeftView) > 0
                          ? m_window.splitview->keptSize(m_window.mainLeftView)
                          : 240;
    input.connviewwidth = StoredInteger(kTreeWidthKey);
    input.activityShown = m_state.m_activityLogViewIsShown && !m_window.activitylogview->isHidden();
    // A width of nothing stored (or stored as nothing) is the one the pane keeps.
    const std::optional<int> storedActivity = StoredInteger(kActivityWidthKey);
    const int keptActivity = m_window.splitview->keptSize(m_window.activitylogview);
    input.activitylogviewWidth = storedActivity.value_or(0) > 0 ? storedActivity
                                 : keptActivity > 0             ? std::optional<int>(keptActivity)
                                                                : std::nullopt;
    const MainSplitFrames saved = MainSplitFramesFromSettings(input);
    // Saved widths that leave the object area below its minimum (a tree as wide as the window) give
    // way to it, as on every layout of the panes.
    PaneLayoutInput layout;
    layout.width = input.width;
    layout.height = input.height;
    layout.divider = input.divider;
    layout.treeWidth = saved.left.width();
    layout.activityWidth = saved.activity.width();
    layout.treeShown = input.treeShown;
    layout.activityLaidOut = input.activityShown;
    const PaneFrames frames = PositionSplitViewSubViews(layout);
    if (input.treeShown)
        m_window.splitview->rememberSize(m_window.mainLeftView, frames.tree.width());
    m_window.splitview->setSizes({input.treeShown ? frames.tree.width() : 0, frames.main.width(),
                                  layout.activityLaidOut ? frames.activity.width() : 0});
}

void KorvaneMain::windowWillClose()
{
    StoreWindowFrame(kFrameKey, m_window.mainsheet->geometry());
    const ThreePaneWidths widths = m_window.splitview->paneWidths();
    SetUserDefaultValue(kTreeWidthKey, qint64(widths.first));
    SetUserDefaultValue(kActivityWidthKey, qint64(widths.last));
    if (m_state.m_rightSplitViewDividerPos > 0)
        SetUserDefaultValue(QString::fromLatin1(MainWindowState::kRightDividerKey),
                            double(m_state.m_rightSplitViewDividerPos));
    SynchronizeUserDefault();
    SaveServerOrder();
    m_objectList.detailColumns.SaveTableDetailView(m_objectList.selectedDetailView,
                                                   m_objectList.selectedDiagramView);
}

void KorvaneMain::applicationWillTerminate()
{
    for (const TAdmServerPtr &server : TAdmServer::servers()) {
        if (server->Active())
            server->Close();
    }
    SetUserDefaultValue(QStringLiteral("autoCompleteAvatarLocalPaths"), QVariant());
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert(QStringLiteral("showObjectInfo"),
                       m_resources->mainViewObjectInformationItem->isChecked());
    preferences.insert(QStringLiteral("showConnectionInfo"),
                       m_resources->mainViewConnectionInformationItem->isChecked());
    preferences.insert(QStringLiteral("showStatusBar"), m_resources->mainShowStatusItem->isChecked());
    preferences.insert(QStringLiteral("showConnectionTree"), m_state.m_connectionTreeIsShown);
    preferences.insert(QStringLiteral("showActivityLog"), m_state.m_activityLogViewIsShown);
    preferences.insert(QStringLiteral("fullScreen"), m_window.mainsheet->isFullScreen());
    SetUserDefaultValue(QStringLiteral("preferences"), preferences);
    SynchronizeUserDefault();
}

bool KorvaneMain::closeKorvane()
{
    // The tab system closes every document tab first; a tab may keep the program running.
    return TabControlViewManager::sharedInstance()->closeKorvane();
}

bool KorvaneMain::applicationShouldTerminate()
{
    // The windows running a data-moving job of their own are asked first, as closing each asks; the
    // quit resumes once the last of them is gone, unless one of their users kept it.
    QPointer<KorvaneMain> self = this;
    if (!JobWindows::CloseAllForQuit([self] {
            if (self)
                self->terminate();
        }))
        return false;
    if (TabControlViewManager::sharedInstance()->applicationShouldTerminate())
        return true;
    // A tab asks first, or refused: quitting waits, and the tab manager asks again once every tab
    // has answered (the close run keeps its own state). The tree comes back with its selection.
    if (m_treeModel) {
        const std::unique_ptr<VisibleRows> rows = m_selection.rowsOf(m_window.connectiontree);
        const ConnectionTreeItem selected = rows->item(rows->lastSelectedRow());
        reloadConnectionTreeItem(nullptr);
        const QModelIndex index = selected.isValid() ? m_treeModel->indexForItem(selected) : QModelIndex();
        if (index.isValid())
            m_window.connectiontree->selectRowAlone(m_window.connectiontree->rowForIndex(index));
    }
    return false;
}

void KorvaneMain::terminate()
{
    if (m_state.m_closed || !applicationShouldTerminate())
        return;
    windowWillClose();
    applicationWillTerminate();
    m_state.m_closed = true;
    m_window.mainsheet->close();
    QCoreApplication::quit();
}
