// The information panes, the status text of the selected tab, the list fonts and the About panel.

#include "mainwindow/KorvaneMain.h"

#include "access/SQLConnection.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/EntityKinds.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/NotificationCenter.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/MySplitView.h"
#include "ui/tabs/KRVTabViewItem.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

namespace {

// The pane toggles show which way the pane moves next.
QIcon InfoButtonImage(bool down)
{
    return QApplication::style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
}

} // namespace

ConnectionInformationFacts KorvaneMain::connectionInformationFacts() const
{
    ConnectionInformationFacts facts;
    QCXCenter *center = QCXCenter::defaultCenter();
    facts.signedIn = center && center->isLogin();
    const TAdmServerPtr server = GetSelectedServer();
    if (!server)
        return facts;
    facts.hasConnection = true;
    if (const TAdmProjectPtr project = findProject(server->qcxProjectUUID()))
        facts.projectName = project->name();
    facts.serverType = server->serverType();
    facts.name = server->name();
    if (auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get())) {
        facts.ssl = connection->usesSSL();
        facts.ssh = connection->usesSSHTunnel();
        facts.http = connection->usesHTTPTunnel();
        facts.serverInfo = connection->getServerInfo().toString();
        if (connection->address())
            facts.host = connection->address()->host();
    }
    const TAdmObjectSpacePtr space = GetSelectedDatabase(false, false);
    if (auto *schema = dynamic_cast<TAdmNamedObject *>(FilterSchemaOnly(space.get())))
        facts.schemaName = schema->name();
    if (const TAdmObjectSpacePtr catalog = m_selection.GetSelectedCatalog(false, false))
        facts.catalogName = catalog->name();
    return facts;
}

void KorvaneMain::createInformationPanes()
{
    m_window.informationView = new InformationView(m_window.rightsplitview);
    m_window.informationView->setParent(this);
    m_window.informationView->selectedObject = [this] {
        return m_selection.selectedObject([](const TAdmObject &) { return true; });
    };
    m_window.informationView->selectedServer = [this] { return GetSelectedServer(); };
    m_window.informationView->resources = m_resources;
    m_window.connectionInformationView = new ConnectionInformationView(m_window.leftsplitview);
    m_window.connectionInformationView->setParent(this);
    m_window.connectionInformationView->selectedConnection = [this] { return connectionInformationFacts(); };
    connect(m_window.rightsplitview, &QSplitter::splitterMoved, this, [this](int position, int) {
        if (m_window.informationView->isShown())
            m_state.m_rightSplitViewDividerPos = position;
    });

    // The View menu's two information items reach the toggles through the resources' dispatch.
    KorvaneMainResources &r = *m_resources;
    connect(m_window.toggleConnectionButton, &QToolButton::clicked, this,
            [this] { ToggleConnectionInformation(m_window.toggleConnectionButton); });
    m_window.toggleConnectionButton->setIcon(InfoButtonImage(false));

    // The panes open as they were left, the information pane's divider where the user put it.
    if (const QVariant divider =
            GetUserDefaultValue(1, QString::fromLatin1(MainWindowState::kRightDividerKey));
        divider.toDouble() > 0)
        m_state.m_rightSplitViewDividerPos = qRound(divider.toDouble());
    if (r.mainViewObjectInformationItem->isChecked()) {
        r.mainViewObjectInformationItem->setChecked(false);
        ToggleObjectInformation(nullptr);
    }
    if (r.mainViewConnectionInformationItem->isChecked())
        ToggleConnectionInformation(nullptr);
}

void KorvaneMain::ToggleObjectInformation(QObject *)
{
    if (!m_window.informationView)
        return;
    QAction *item = m_resources->mainViewObjectInformationItem;
    const bool wasOn = item->isChecked();
    if (!wasOn) {
        const TAdmServerPtr server = GetSelectedServer();
        m_window.informationView->drawInformationViewForType(
            m_objectList.selectedType, server ? server->sqlConnection().get() : nullptr);
    }
    m_window.informationView->showHideInformationView(!wasOn);
    if (!wasOn) {
        if (m_state.m_rightSplitViewDividerPos > 0) {
            // The split view takes the shown pane in first, so the position is not undone.
            m_window.rightsplitview->refresh();
            const int total = m_window.rightsplitview->height();
            m_window.rightsplitview->setSizes(
                {m_state.m_rightSplitViewDividerPos, qMax(0, total - m_state.m_rightSplitViewDividerPos)});
        }
        m_window.informationView->reloadInformation();
        if (m_window.m_majoroutlineview->currentIndex().isValid())
            m_window.m_majoroutlineview->scrollTo(m_window.m_majoroutlineview->currentIndex());
    }
    if (auto *more = qobject_cast<QToolButton *>(
            m_mainTab ? m_mainTab->bottomBarButtonWithKey(QStringLiteral("more info")) : nullptr)) {
        more->setChecked(!wasOn);
        more->setIcon(InfoButtonImage(wasOn));
    }
    item->setChecked(!wasOn);
}

void KorvaneMain::ToggleConnectionInformation(QObject *)
{
    if (!m_window.connectionInformationView)
        return;
    const bool show = !m_window.connectionInformationView->isShown();
    m_window.connectionInformationView->showHideInformationView(show);
    m_window.toggleConnectionButton->setIcon(InfoButtonImage(show));
    if (show)
        m_window.connectionInformationView->drawConnectionInformationView();
    // The menu item mirrors the pane.
    m_resources->mainViewConnectionInformationItem->setChecked(show);
}

void KorvaneMain::redrawInformationPanes(const ColorOutlineView *changed)
{
    if (changed != m_selection.GetSelectedOutlineView())
        return;
    if (m_window.informationView && m_window.informationView->isShown()) {
        const TAdmServerPtr server = GetSelectedServer();
        m_window.informationView->drawInformationViewForType(
            m_objectList.selectedType, server ? server->sqlConnection().get() : nullptr);
        m_window.informationView->reloadInformation();
    }
    if (m_window.connectionInformationView && m_window.connectionInformationView->isShown())
        m_window.connectionInformationView->drawConnectionInformationView();
}

void KorvaneMain::setTabStatusOwner(KRVTabViewItem *owner)
{
    disconnect(m_tabStatusObservation);
    _tabStatusOwner = owner;
    if (!owner)
        return;
    m_tabStatusObservation = connect(owner, &KRVTabViewItem::statusStringChanged, this,
                                     [this, owner] { observeStatusString(owner); });
    // A tab brought to the front shows its own status, nothing when it has none: never the text of
    // the tab before it.
    if (m_window.tabStatusBar)
        m_window.tabStatusBar->setText(owner->statusString());
}

void KorvaneMain::observeStatusString(QObject *object)
{
    // A status set to none leaves the last text.
    if (object != _tabStatusOwner || !m_window.tabStatusBar)
        return;
    const QString status = _tabStatusOwner->statusString();
    if (!status.isNull())
        m_window.tabStatusBar->setText(status);
}

void KorvaneMain::SetupConnectionViewFont()
{
    const QFont font = Preferences::getSyntaxObjectListFont(GetPreferencesDictionary());
    m_window.connectiontree->setFont(font);
    m_window.connectiontree->doItemsLayout();
}

void KorvaneMain::SetupMajorViewFont()
{
    const QFont font = Preferences::getSyntaxObjectListFont(GetPreferencesDictionary());
    m_window.m_majoroutlineview->setFont(font);
    m_window.m_majoroutlineview->doItemsLayout();
    m_window.m_majoroutlineview->viewport()->update();
}

void KorvaneMain::PreferencesObjectListFontDidChange()
{
    SetupConnectionViewFont();
    SetupMajorViewFont();
}

void KorvaneMain::showAboutBox(QObject *sender)
{
    AboutBox::sharedInstance()->showPanel(sender);
}
