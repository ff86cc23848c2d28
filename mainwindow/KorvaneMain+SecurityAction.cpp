// Server users and roles: new ones and the selected ones open in their designers.

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/SecurityOpeners.h"
#include "mainwindow/SelectionRows.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "model/TAdmUser.h"
#include "model/oracle/TAdmGroup.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QVBoxLayout>
#include <optional>

namespace {

// The designers come from the users-and-privileges library; without it nothing opens.
bool openDesigner(const TAdmObjectPtr &model)
{
    return HasSecurityDesignerOpener() && OpenSecurityDesigner(model);
}

} // namespace

namespace {

// A new user or role of the connection in its designer; NO when none opened.
template <typename Model> bool designNew(const TAdmServerPtr &server)
{
    const auto model = Model::GetInstanceByContext(server->sqlConnection(), true);
    if (!model)
        return false;
    model->setServer(server);
    return openDesigner(model);
}

} // namespace

bool KorvaneMainSecurityActions::NewServerUser(const TAdmObjectPtr &passed)
{
    const TAdmServerPtr server = m_main.openers().securityTarget(passed);
    if (!server)
        return false;
    const bool opened = designNew<TAdmUser>(server);
    if (!opened)
        m_main.openers().showWindowNotBuilt();
    return opened;
}

bool KorvaneMainSecurityActions::NewServerRole(const TAdmObjectPtr &passed)
{
    const TAdmServerPtr server = m_main.openers().securityTarget(passed);
    // Server roles exist on PostgreSQL and Oracle only.
    if (!server ||
        (server->serverType() != kServerTypePostgreSQL && server->serverType() != kServerTypeOracle))
        return false;
    const bool opened = designNew<TAdmGroup>(server);
    if (!opened)
        m_main.openers().showWindowNotBuilt();
    return opened;
}

bool KorvaneMainSecurityActions::DesignSecurityObject(int typeId, const TAdmObjectPtr &passed)
{
    TAdmObjectPtr object;
    if (std::dynamic_pointer_cast<TAdmUser>(passed) || std::dynamic_pointer_cast<TAdmGroup>(passed))
        object = passed;
    else
        object = m_main.selection().GetSelectedAdmObjectOfType(typeId);
    if (!object) {
        // Nothing of the kind selected: a new one.
        if (typeId == kTypeIdServerUser)
            return NewServerUser(nullptr);
        if (typeId == kTypeIdServerRole)
            return NewServerRole(nullptr);
        if (typeId == kTypeIdDatabaseUser)
            NewDatabaseUser(nullptr);
        return false;
    }
    const bool opened = openDesigner(object);
    if (!opened)
        m_main.openers().showWindowNotBuilt();
    return opened;
}

void KorvaneMainSecurityActions::NewDatabaseUser(const TAdmObjectPtr &passed)
{
    if (std::dynamic_pointer_cast<TAdmCatalog>(passed))
        return;
    // The selected space's database would hold the user; Oracle has no database users to create.
    m_main.GetSelectedDatabase();
}

void KorvaneMainSecurityActions::NewDatabaseLevelObject(const TAdmObjectPtr &passed)
{
    if (!std::dynamic_pointer_cast<TAdmCatalog>(passed))
        m_main.selection().GetSelectedCatalog(true, true);
}

namespace {

// The states a server's event scheduler takes.
const char *const kEventSchedulerStates[] = {"ON", "OFF", "DISABLED"};

} // namespace

void KorvaneMainSecurityActions::SetEventScheduler(QObject *)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    m_eventScheduler.eventschedulerserver = server;
    if (!server)
        return;
    const std::shared_ptr<SQLConnectionBase> connection = server->sqlConnection();
    if (!connection)
        return;
    // The scheduler came with server version 5.1.6.
    if (connection->_getVersion() < 50106) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         QStringLiteral("eventNotSupported"),
                                         QStringLiteral("eventNotSupported"));
        return;
    }
    RunOnConnection<std::optional<QString>>(
        connection, &m_main, m_eventSchedulerReads,
        [connection = connection.get()](const TaskTicket &) -> std::optional<QString> {
            std::unique_ptr<SQLResult> result =
                connection->queryString(QStringLiteral("show variables like 'event_scheduler'"));
            if (!connection->getLastErrorMessage().isEmpty() || !result)
                return std::nullopt;
            RowReader reader(std::move(result));
            QVariantMap row;
            if (!reader.nextDictionary(&row) || !row.contains(QStringLiteral("Value")))
                return std::nullopt;
            return row.value(QStringLiteral("Value")).toString();
        },
        [this](std::optional<QString> state) {
            if (state)
                showEventSchedulerPanel(*state);
        });
}

void KorvaneMainSecurityActions::showEventSchedulerPanel(const QString &state)
{
    if (!m_eventScheduler.eventschedulerpanel) {
        m_eventScheduler.eventschedulerpanel = new QDialog(m_main.mainWindow());
        m_eventScheduler.eventschedulerpanel->setObjectName(QStringLiteral("eventschedulerpanel"));
        auto *layout = new QVBoxLayout(m_eventScheduler.eventschedulerpanel);
        m_eventScheduler.eventschedulerstatuspopup = new QComboBox(m_eventScheduler.eventschedulerpanel);
        m_eventScheduler.eventschedulerstatuspopup->setObjectName(
            QStringLiteral("eventschedulerstatuspopup"));
        for (const char *state : kEventSchedulerStates)
            m_eventScheduler.eventschedulerstatuspopup->addItem(QString::fromLatin1(state));
        layout->addWidget(m_eventScheduler.eventschedulerstatuspopup);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             m_eventScheduler.eventschedulerpanel);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &m_main,
                         [this] { EventSchedulerOKButton(nullptr); });
        QObject::connect(buttons, &QDialogButtonBox::rejected, &m_main,
                         [this] { EventSchedulerCancelButton(nullptr); });
    }
    const int index = m_eventScheduler.eventschedulerstatuspopup->findText(state);
    if (index >= 0)
        m_eventScheduler.eventschedulerstatuspopup->setCurrentIndex(index);
    m_eventScheduler.eventschedulerpanel->show();
    m_eventScheduler.eventschedulerpanel->raise();
}

void KorvaneMainSecurityActions::EventSchedulerOKButton(QObject *)
{
    if (m_eventScheduler.eventschedulerpanel)
        m_eventScheduler.eventschedulerpanel->hide();
    const TAdmServerPtr server = m_eventScheduler.eventschedulerserver.lock();
    m_eventScheduler.eventschedulerserver.reset();
    const std::shared_ptr<SQLConnectionBase> connection = server ? server->sqlConnection() : nullptr;
    if (!connection || !m_eventScheduler.eventschedulerstatuspopup)
        return;
    // The state is one of the pop-up's own titles, never typed text.
    const QString statement = QStringLiteral("set @@global.event_scheduler = %1")
                                  .arg(m_eventScheduler.eventschedulerstatuspopup->currentText());
    RunOnConnection<QString>(
        connection, &m_main, m_eventSchedulerChanges,
        [connection = connection.get(), statement](const TaskTicket &) {
            connection->queryString(statement);
            return connection->getLastErrorMessage();
        },
        [this](QString message) {
            if (message.isEmpty())
                return;
            auto *box = NewSheet(QMessageBox::Critical, Localized(QStringLiteral("error")), message,
                                 QString(), QMessageBox::Ok, m_main.mainWindow());
            box->setObjectName(QStringLiteral("eventSchedulerError"));
            box->open();
        });
}

void KorvaneMainSecurityActions::EventSchedulerCancelButton(QObject *)
{
    if (m_eventScheduler.eventschedulerpanel)
        m_eventScheduler.eventschedulerpanel->hide();
}

void KorvaneMainSecurityActions::_editCategory(const TAdmObjectPtr &object)
{
    if (!object)
        return;
    ColorOutlineView *focused = m_main.selection().GetSelectedOutlineView();
    ColorOutlineView *other = focused == m_main.connectionTree()
                                  ? m_main.majoroutlineview()
                                  : static_cast<ColorOutlineView *>(m_main.connectionTree());
    for (ColorOutlineView *view : {focused, other}) {
        const int row =
            view ? m_main.selection().rowsOf(view)->rowForItem(ConnectionTreeItem::forObject(object)) : -1;
        if (row < 0)
            continue;
        view->setFocus();
        view->selectRowAlone(row);
        m_main.renameMajorOutlineView();
        return;
    }
}

QString KorvaneMainSecurityActions::senderProjectUUID() const
{
    const TAdmObjectPtr object = m_main.selection().selectedObject([](const TAdmObject &) { return true; });
    if (auto *server = dynamic_cast<TAdmServer *>(object.get()))
        return server->qcxProjectUUID();
    if (auto *query = dynamic_cast<TAdmQuery *>(object.get()))
        return query->qcxProjectUUID();
    return QString();
}
