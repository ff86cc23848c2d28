// Connection colours: the picker in the connection menu, the system colour dialog, storing the
// colour with the saved connection, and the tint of the tree rows; and the stored connection order
// and its sorting by name.

#include "mainwindow/KorvaneMain.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "model/ModelServices.h"
#include "model/TAdmObjectSpace.h"
#include "platform/FinderCompare.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/MyColorPickerView.h"

#include <QColorDialog>
#include <algorithm>

namespace {

// An invalid colour stands for "no colour" and comes back invalid, so the row stays untinted.
// Otherwise the given alpha replaces the colour's own: 0.25 gives about 64 of 255, however opaque
// the stored colour was.
QColor WithAlpha(const QColor &color, double alpha)
{
    if (!color.isValid())
        return QColor();
    QColor tinted = color.toRgb();
    tinted.setAlphaF(float(alpha));
    return tinted;
}

// Settings are read and written back under this same value, so a read and its matching write
// address the same set of connections. A missing centre gives an empty text.
QString CloudUUID()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    return center ? center->uuid() : QString();
}

QString CloudID()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    return center ? center->korvaneID() : QString();
}

} // namespace

MyColorPickerView *KorvaneMain::colorPicker()
{
    if (!m_colorPicker) {
        m_colorPicker = new MyColorPickerView;
        m_colorPicker->hasOther = true;
        m_colorPicker->didSelectColor = [this](MyColorPickerView *, const PickerColor &colour) {
            setSelectedServerColor(colour.toQColor());
        };
        // An invalid colour is how clearing is expressed: setSelectedServerColor then removes the
        // stored entry instead of writing one.
        m_colorPicker->didSelectClearColor = [this](MyColorPickerView *) {
            setSelectedServerColor(QColor());
        };
        m_colorPicker->didSelectOtherColor = [this](MyColorPickerView *) {
            // After the menu has closed.
            QMetaObject::invokeMethod(this, &KorvaneMain::colorPickerViewDidSelectOtherColor,
                                      Qt::QueuedConnection);
        };
    }
    return m_colorPicker;
}

// The connection's own row is tinted at 0.5 and the rows beneath it at 0.25, so the connection
// stands out from its contents. An invalid result means no tint.
QColor KorvaneMain::connectionColorForRow(int row) const
{
    if (!m_treeModel)
        return QColor();
    const ConnectionTreeItem item = m_treeModel->itemForIndex(m_window.connectiontree->indexForRow(row));
    switch (item.kind) {
    case ConnectionTreeItem::Server:
        return WithAlpha(std::static_pointer_cast<TAdmServer>(item.object)->color(), 0.5);
    // A schema knows its server, so no walk up the tree is needed; a schema without one stays
    // untinted.
    case ConnectionTreeItem::Schema: {
        auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(item.object);
        const TAdmServerPtr server = space ? space->sharedServer() : nullptr;
        return server ? WithAlpha(server->color(), 0.25) : QColor();
    }
    // These kinds have to return before the walk below, which could otherwise give them the colour
    // of a connection listed further up.
    case ConnectionTreeItem::Project:
    case ConnectionTreeItem::Heading:
    case ConnectionTreeItem::None:
        return QColor();
    default:
        break;
    }
    // Rows below a connection take its colour.
    for (int r = row; r >= 0; --r) {
        // The walk goes up the displayed rows to the nearest connection. With a connection on row
        // 3 and a schema on row 4, an object on row 5 checks 5, 4 and 3 and takes the colour of
        // row 3.
        const QModelIndex index = m_window.connectiontree->indexForRow(r);
        const ConnectionTreeItem above = m_treeModel->itemForIndex(index);
        if (above.kind == ConnectionTreeItem::Server)
            return WithAlpha(std::static_pointer_cast<TAdmServer>(above.object)->color(), 0.25);
        // A top-level row that is no connection ends the search; going on would lead into the rows
        // of an unrelated branch.
        if (!index.parent().isValid())
            break;
    }
    return QColor();
}

// Changes the connection in memory and repaints first, then updates the saved settings. An invalid
// colour clears it in both places.
void KorvaneMain::setSelectedServerColor(const QColor &color)
{
    const TAdmServerPtr server = GetSelectedServer();
    if (!server)
        return;
    server->setColor(color);
    const ConnectionTreeItem item = ConnectionTreeItem::forObject(server);
    reloadConnectionTreeItem(&item);
    // The rows beneath the connection carry its tint too, so the whole viewport is repainted and
    // not just the reloaded item.
    m_window.connectiontree->viewport()->update();

    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(server->serverType(), CloudUUID());
    if (!all.isEmpty()) {
        QVariant stored =
            GetServerFromAllServers(server->name(), server->qcxSync(), all, server->qcxProjectUUID());
        if (stored.isValid()) {
            QVariantMap settings = stored.toMap();
            // The same "#AARRGGBB" text the connection loader reads.
            if (color.isValid())
                settings.insert(QStringLiteral("color"), color.name(QColor::HexArgb).toUtf8());
            else
                settings.remove(QStringLiteral("color"));
            // toMap gave a copy, so the edited settings have to be put back into the full set
            // before that set is written.
            SetServerToAllServers(server->name(), server->qcxSync(), settings, all, server->qcxProjectUUID());
        }
    }
    SetAllServersSettingsByServerTypeAndUserInfo(server->serverType(), all, CloudUUID(), CloudID());
    // A failed write is only reported; the new colour stays in memory and on screen.
    TellUnlessConnectionsWritten(SynchronizeSettings());
}

void KorvaneMain::colorPickerViewDidSelectOtherColor()
{
    const TAdmServerPtr server = GetSelectedServer();
    if (!server)
        return;
    // The flag is down while the dialog is being prepared and goes up once the starting colour is
    // set; changeColor ignores colours while it is down.
    m_shouldChangeServerColor = false;
    auto *dialog = new QColorDialog(m_window.mainsheet);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(dialog);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    // A connection without a colour starts the dialog at fully transparent black.
    dialog->setCurrentColor(server->color().isValid() ? server->color() : QColor(0, 0, 0, 0));
    m_shouldChangeServerColor = true;
    // Only a chosen colour recolours the connection; moving through the dialog does not.
    connect(dialog, &QColorDialog::colorSelected, this, &KorvaneMain::changeColor);
    // Returns at once, without waiting for a choice; the result arrives later through changeColor,
    // and the dialog deletes itself on closing.
    dialog->open();
}

void KorvaneMain::changeColor(const QColor &color)
{
    // The main window's focus stays where it was while the colour dialog has its own.
    QWidget *focus = m_window.mainsheet ? m_window.mainsheet->focusWidget() : nullptr;
    // Only a focus in the connection tree or the major outline view lets the colour through. The
    // connection is looked up again at this point, so the one selected now is recoloured.
    const bool fromViews = focus && (focus == m_window.connectiontree || focus == majoroutlineview());
    if (fromViews && m_shouldChangeServerColor && GetSelectedServer())
        setSelectedServerColor(color);
}

void KorvaneMain::UseDefaultSorting(QObject *)
{
    TAdmServerList &list = TAdmServer::servers();
    std::stable_sort(list.begin(), list.end(), [](const TAdmServerPtr &a, const TAdmServerPtr &b) {
        const int byName = finderCompare(a->name(), b->name());
        // Equal names are ordered by server type, and the stable sort keeps full ties in their
        // previous order.
        return byName != 0 ? byName < 0 : a->serverType() < b->serverType();
    });
    // Numbering starts at 1 and must come before saving, because SaveServerOrder reads each
    // connection's order: a sorted list of "alpha" and "beta" stores 1 and 2.
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i]->order = i + 1;
    TellUnlessConnectionsWritten(SaveServerOrder());
    m_refresh._updateConnectionVGroup();
    reloadConnectionTreeItem(nullptr);
    setupStatusBar(m_window.connectiontree);
}

// Copies the order numbers in memory into the stored Oracle connections. Having nothing stored
// counts as success, so the caller reports no failure; otherwise the result is that of the
// settings write.
bool KorvaneMain::SaveServerOrder()
{
    QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle, CloudUUID());
    if (all.isEmpty())
        return true;
    const QString local = QStringLiteral("MyConnections");
    QVariantMap mine = all.value(local).toMap();
    for (auto it = mine.begin(); it != mine.end(); ++it) {
        // A stored connection with no match among the loaded ones keeps its old order. The map is
        // a copy, so it is assigned back after the change.
        if (const TAdmServerPtr server = m_selection.findServer(it.key(), kServerTypeOracle, QString())) {
            QVariantMap settings = it.value().toMap();
            settings.insert(QStringLiteral("order"), qlonglong(server->order));
            it.value() = settings;
        }
    }
    all.insert(local, mine);
    QCXCenter *center = QCXCenter::defaultCenter();
    // When signed out, the cloud entries stay as they were read and are written back unchanged
    // with the rest.
    if (center && center->isLogin()) {
        const QString cloud = QStringLiteral("KorvaneCloud");
        QVariantMap projects = all.value(cloud).toMap();
        for (auto project = projects.begin(); project != projects.end(); ++project) {
            QVariantMap connections = project.value().toMap();
            for (auto it = connections.begin(); it != connections.end(); ++it) {
                // The project's identifier comes from the connection's own settings and goes into
                // the lookup, which tells apart connections of the same name in different
                // projects.
                const QString uuid = it.value().toMap().value(QStringLiteral("qcxProjectUUID")).toString();
                if (const TAdmServerPtr server = m_selection.findServer(it.key(), kServerTypeOracle, uuid)) {
                    QVariantMap settings = it.value().toMap();
                    settings.insert(QStringLiteral("order"), qlonglong(server->order));
                    it.value() = settings;
                }
            }
            // Each level is a copy, so changes travel outwards step by step: settings into
            // connections, connections into projects, projects into the full set. Leaving out one
            // step would lose the new order.
            project.value() = connections;
        }
        all.insert(cloud, projects);
    }
    SetAllServersSettingsByServerTypeAndUserInfo(kServerTypeOracle, all, CloudUUID(), CloudID());
    return SynchronizeSettings();
}
