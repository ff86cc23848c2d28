/*
 * Carries a choice of connection through to a file target. PrepareShow fills the pop-up; a pick
 * runs ConnectionChange, which builds a private copy, and listSchemasOnWorker connects it and
 * reads schema names on its worker. Back on the main thread the copy replaces the earlier one and
 * showSchemas fills the combo. A new choice replaces cur_conn, selectedServer and m_typedPassword
 * together, and only after a successful connect, so a failed attempt leaves the previous set in
 * force. HandedSQLFileDialog runs the window modally and turns the widgets into a target.
 */
#include "query/window/OpenSQLWindow.h"

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/CopyConnectionConfig.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CloudCenter.h"
#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/SqlFileDialog.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/SystemLog.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

OpenSQLWindow::OpenSQLWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("OpenSQLWindow");
    auto *grid = new QGridLayout(this);
    popConnection = new QComboBox(this);
    // Each time it is filled the pop-up takes the width of its longest connection name: never elided.
    popConnection->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblDatabase = new QLabel(this);
    comboDatabase = new QComboBox(this);
    comboDatabase->setEditable(true);
    lblSchema = new QLabel(Localized("schema"), this);
    comboSchema = new QComboBox(this);
    comboSchema->setEditable(true);
    lblEncoding = new QLabel(Localized("encoding"), this);
    popEncoding = new QComboBox(this);
    OKButton = new QPushButton(Localized("ok"), this);
    OKButton->setDefault(true);
    auto *close = new QPushButton(Localized("cancel"), this);
    lblWaiting = new QLabel(Localized("loading"), this);
    lblWaiting->setObjectName("lblWaiting");
    lblWaiting->hide();
    grid->addWidget(new QLabel(Localized("connection"), this), 0, 0);
    grid->addWidget(popConnection, 0, 1);
    grid->addWidget(lblDatabase, 1, 0);
    grid->addWidget(comboDatabase, 1, 1);
    grid->addWidget(lblSchema, 2, 0);
    grid->addWidget(comboSchema, 2, 1);
    grid->addWidget(lblEncoding, 3, 0);
    grid->addWidget(popEncoding, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblWaiting);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(OKButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(OKButton, &QPushButton::clicked, this, &OpenSQLWindow::OKButtonPressed);
    connect(close, &QPushButton::clicked, this, &OpenSQLWindow::CloseButton);
    // QComboBox emits activated for user picks only, so the setCurrentIndex calls in PrepareShow
    // and restorePreviousChoice start no listing.
    connect(popConnection, &QComboBox::activated, this, [this](int) { ConnectionChange(); });
    // Typed text enables OK only when it equals a listed name; a picked row just has to be
    // non-empty.
    connect(comboDatabase, &QComboBox::editTextChanged, this, [this](const QString &text) {
        DatabaseChange(text);
        updateOKForText(text);
    });
    connect(comboDatabase, &QComboBox::activated, this, [this](int) {
        const QString value = comboDatabase->currentText();
        DatabaseChange(value);
        OKButton->setEnabled(cur_conn && selectedServer && !value.isEmpty());
    });
    setTabOrder(popConnection, comboDatabase);
    setTabOrder(comboDatabase, popEncoding);
}

OpenSQLWindow::~OpenSQLWindow()
{
    closePrivateServer();
}

void OpenSQLWindow::PrepareShow()
{
    Preferences::getAllEncodings(popEncoding, QString::number(kStringEncodingUTF8));
    // The database row is used for the schema, so the picked schema comes back from
    // selectedDatabase.
    lblDatabase->setText(Localized("schema"));
    // One level of schemas: the second row goes and the encoding takes its place.
    lblSchema->hide();
    comboSchema->hide();
    popConnection->clear();
    QList<std::shared_ptr<TAdmServer>> synced, local;
    for (const std::shared_ptr<TAdmServer> &server : TAdmServer::servers())
        (server->qcxSync() ? synced : local) << server;
    const auto byServerOrder = [](const auto &a, const auto &b) {
        return SortServer(a.get(), b.get(), 0) < 0;
    };
    // A stable sort keeps servers that compare equal in the order the model lists them.
    std::stable_sort(synced.begin(), synced.end(), byServerOrder);
    std::stable_sort(local.begin(), local.end(), byServerOrder);
    CloudCenter *cloud = SharedCloudCenter();
    const bool signedIn = cloud && !cloud->uuid().isEmpty();
    const auto addHeading = [this](const QString &title) {
        popConnection->addItem(title);
        // Qt's standard item model keeps an item's flags under this role, and zero clears them
        // all. A heading also carries no server pointer.
        popConnection->setItemData(popConnection->count() - 1, 0, Qt::UserRole - 1); // not selectable
    };
    // The row stores the raw server address as an identity and does not keep the server alive. The
    // indent sets connections under their headings, which exist only when signed in.
    const auto addConnection = [this, signedIn](const std::shared_ptr<TAdmServer> &server) {
        const QIcon icon = ObjectImage(ConnectionIconName({signedIn, false, false, server->qcxSync(), true}));
        popConnection->addItem(icon, (signedIn ? QStringLiteral("    ") : QString()) + server->name(),
                               QVariant::fromValue<void *>(server.get()));
    };
    // Synced connections are added only in this branch: signed out, the pop-up holds the local
    // ones without headings.
    if (signedIn) {
        MainWindowServices *main = MainWindowServices::shared();
        QList<TAdmProjectPtr> projects = main ? main->cloudProjects() : TAdmProject::projects();
        std::stable_sort(projects.begin(), projects.end(),
                         [](const TAdmProjectPtr &a, const TAdmProjectPtr &b) {
                             return SortProject(a.get(), b.get(), 0) < 0;
                         });
        for (const TAdmProjectPtr &project : projects) {
            // A project "Sales" owned by another account "u7" is headed "Sales (u7)"; one's own is
            // headed "Sales".
            addHeading(project->isOwner()
                           ? project->name()
                           : QStringLiteral("%1 (%2)").arg(project->name(), project->qcxOwnerKorvaneID()));
            for (const std::shared_ptr<TAdmServer> &server : synced)
                if (server->qcxProjectUUID() == project->qcxProjectUUID())
                    addConnection(server);
            popConnection->insertSeparator(popConnection->count());
        }
        addHeading(Localized("myconnections"));
    }
    for (const std::shared_ptr<TAdmServer> &server : local)
        addConnection(server);
    // Rows must all be in place by now, since the width is measured from them.
    fitListToRows();
    // Qt selects the first row added to an empty pop-up; clearing that keeps a connection from
    // looking chosen before ConnectionChange has run.
    popConnection->setCurrentIndex(-1);
    popConnection->setFocus();
    OKButton->setEnabled(false);
}

// The open list is no narrower than its widest row, its scroll bar beside it: its names are never
// elided either. Each row is measured as a menu measures its items, from the size of its text.
void OpenSQLWindow::fitListToRows()
{
    QAbstractItemView *list = popConnection->view();
    QStyleOptionViewItem row;
    row.initFrom(list);
    row.font = list->font();
    row.decorationSize = popConnection->iconSize();
    int widest = 0;
    for (int i = 0; i < popConnection->count(); ++i) {
        const QModelIndex index = popConnection->model()->index(i, 0);
        row.rect = QRect(QPoint(), list->fontMetrics().size(Qt::TextSingleLine, popConnection->itemText(i)));
        widest = std::max(widest, list->itemDelegateForIndex(index)->sizeHint(row, index).width());
    }
    // The frame counts on both sides: a widest row of 180, a frame of 1 and a scroll bar of 16
    // give 180 + 2 + 16 = 198.
    list->setMinimumWidth(widest + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
}

QString OpenSQLWindow::selectedDatabase() const
{
    return comboDatabase->currentText();
}

QString OpenSQLWindow::selectedSchema() const
{
    return comboSchema->currentText();
}

StringEncoding OpenSQLWindow::selectedEncoding() const
{
    return getStringEncodingForPopUpMenu(popEncoding);
}

namespace {

// The private objects on their way out, whichever dialog let them go (the dialog may be gone first).
TaskGeneration &PrivateCloses()
{
    // A function static lives until the program ends, so a pending close is not tied to the life
    // of a dialog.
    static TaskGeneration closes;
    return closes;
}

void CloseObject(TAdmServer &server)
{
    if (!server.Close())
        SystemLog(QStringLiteral("Error: Source Database can't close"));
}

// The session ends on its own worker, after a listing still on its way there; the object then closes
// and goes on the main thread (its session already ended, its close sends nothing).
void ClosePrivateServer(std::shared_ptr<TAdmServer> server)
{
    const std::shared_ptr<SQLConnectionBase> connection = server->sqlConnection();
    if (!connection) {
        // Without a connection there is no session to end, so the object closes right here.
        CloseObject(*server);
        return;
    }
    // The application object is the context instead of the dialog, so the final step can still run
    // after the dialog is destroyed. That step holds the shared pointer, which keeps the server
    // alive until CloseObject has run.
    RunOnConnectionBeside<bool>(
        connection, QCoreApplication::instance(), PrivateCloses(),
        [session = connection.get()](const TaskTicket &) {
            session->disconnect();
            return true;
        },
        [server](bool) { CloseObject(*server); });
}

} // namespace

// Gives up the private server and the password typed for it; a second call does nothing. The close
// itself may finish later on the worker.
void OpenSQLWindow::closePrivateServer()
{
    if (!selectedServer)
        return;
    ClosePrivateServer(std::move(selectedServer));
    selectedServer.reset();
    m_typedPassword.reset();
}

void OpenSQLWindow::showConnectionFailure(const QString &title)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized("error"), Localized("error"),
                           LocalizedFormat("sourceconnectionfail", title), QMessageBox::Ok, this);
    alert->setObjectName("connectionFailSheet");
    // open() does not wait for an answer, so the caller goes on to restore the pop-up while the
    // alert is up.
    alert->open();
}

// Selects the row of cur_conn again, or no row when there is none or its row is gone. Only the
// pop-up changes: the schema combo stays as ConnectionChange cleared it until a connection is
// picked again.
void OpenSQLWindow::restorePreviousChoice()
{
    popConnection->setCurrentIndex(-1);
    for (int i = 0; i < popConnection->count(); ++i)
        if (cur_conn && popConnection->itemData(i).value<void *>() == cur_conn.get())
            popConnection->setCurrentIndex(i);
}

void OpenSQLWindow::ConnectionChange()
{
    // A listing still on its way belongs to the previous choice: its answer is dropped.
    m_listing.dropAll();
    lblWaiting->hide();
    // Blocked signals keep the clearing from reaching DatabaseChange and the OK update as if the
    // user had typed.
    comboDatabase->blockSignals(true);
    comboDatabase->clear();
    comboDatabase->setEditText(QString(""));
    comboDatabase->blockSignals(false);
    comboSchema->clear();
    cur_db = QString("");
    OKButton->setEnabled(false);
    const int index = popConnection->currentIndex();
    // The stored address may be stale, so it is only compared with the servers that exist now and
    // never dereferenced. A removed server matches nothing and is handled like no choice.
    TAdmServer *chosen =
        index >= 0 ? static_cast<TAdmServer *>(popConnection->itemData(index).value<void *>()) : nullptr;
    std::shared_ptr<TAdmServer> item;
    for (const std::shared_ptr<TAdmServer> &server : TAdmServer::servers())
        if (server.get() == chosen)
            item = server;
    if (!item) {
        cur_conn.reset();
        closePrivateServer();
        return;
    }
    // The private session for this connection is already held, so a null copy asks for a fresh
    // listing without connecting or asking for a password again.
    if (item == cur_conn && selectedServer) {
        listSchemasOnWorker(item, nullptr);
        return;
    }
    // A new object of the same server type takes the settings. cur_conn and selectedServer stay
    // untouched through all the early returns below, which is what restorePreviousChoice relies
    // on.
    std::shared_ptr<TAdmServer> copy = TAdmServer::GetInstanceByServerType(item->serverType());
    auto *source = dynamic_cast<SQLConnection *>(item->sqlConnection().get());
    auto *connection = copy ? dynamic_cast<SQLConnection *>(copy->sqlConnection().get()) : nullptr;
    if (!connection || !source) {
        showConnectionFailure(item->name());
        restorePreviousChoice();
        return;
    }
    CopyConnectionConfig(connection, source);
    // The password goes to the private copy only.
    if (auto *address = source->address()) {
        // The copy gets an address object of its own because setPassword below writes into it.
        connection->setAddressNoCopy(std::make_shared<DBSocketAddress>(*address));
    }
    std::optional<QString> password;
    // An already connected source skips the prompt, and then no typed password is recorded.
    if (!source->isConnected() && item->ShouldAskPasswordBeforeConnect()) {
        connection->setIsConnecting(true);
        password =
            InputPasswordBox(Localized("enterpassword"), QStringLiteral("%1 :").arg(Localized("password")));
        connection->setIsConnecting(false);
        // No value means the prompt was cancelled, and this is reported like a failed connection.
        // An empty password is still a value and goes on to the connect.
        if (!password) {
            showConnectionFailure(item->name());
            restorePreviousChoice();
            return;
        }
        if (DBSocketAddress *address = connection->address())
            address->setPassword(*password);
    }
    listSchemasOnWorker(item, copy, password);
}

void OpenSQLWindow::listSchemasOnWorker(const std::shared_ptr<TAdmServer> &item,
                                        const std::shared_ptr<TAdmServer> &copy,
                                        const std::optional<QString> &typedPassword)
{
    // The result crosses from the worker to the main thread as plain names, so the done step need
    // not walk the server's database list.
    struct Listing
    {
        bool connected = false;
        QStringList names;
    };
    // A null copy means the private server already held is listed again.
    TAdmServer *server = copy ? copy.get() : selectedServer.get();
    const std::shared_ptr<SQLConnectionBase> connection = server->sqlConnection();
    if (!connection)
        return;
    lblWaiting->show();
    // The run keeps the connection; the done step keeps the private object, which goes on the main thread.
    RunOnConnection<Listing>(
        connection, this, m_listing,
        [server, session = connection.get(), connect = copy != nullptr](const TaskTicket &ticket) {
            Listing listing;
            listing.connected = !connect || session->connect(true);
            // Connecting can take long, so the ticket is checked after it: a choice dropped
            // meanwhile skips the schema read.
            if (listing.connected && !ticket.stopRequested()) {
                server->GetDatabases(false);
                for (const TAdmObjectSpacePtr &space : server->databases())
                    listing.names << space->name();
            }
            // A copy whose answer is dropped is let go unseen: its session ends here, not on the main
            // thread that frees it.
            if (connect && ticket.stopRequested())
                session->disconnect();
            return listing;
        },
        [this, item, copy, typedPassword, keep = copy ? copy : selectedServer](Listing listing) {
            lblWaiting->hide();
            // Nothing has been replaced yet at this point, so the earlier connection and its
            // private server remain usable.
            if (!listing.connected) {
                showConnectionFailure(item->name());
                restorePreviousChoice();
                return;
            }
            if (copy) {
                cur_conn = item;
                // This has to come before the two assignments below, because it clears both
                // selectedServer and m_typedPassword; run after them, it would close the new copy.
                closePrivateServer();
                copy->setName(item->name());
                copy->setActive(true);
                selectedServer = copy;
                m_typedPassword = typedPassword;
            }
            showSchemas(std::move(listing.names));
        });
}

// Appends to the combo, so it counts on ConnectionChange having emptied it first.
void OpenSQLWindow::showSchemas(QStringList names)
{
    QCollator collator;
    // Numeric mode compares digit runs as numbers: "db2" sorts before "db10", where plain text
    // order would put it after.
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    comboDatabase->blockSignals(true);
    comboDatabase->addItems(names);
    // Adding rows to the empty combo selects the first one; this and the empty text leave the
    // schema for the user to pick. With signals blocked, OK stays disabled.
    comboDatabase->setCurrentIndex(-1);
    comboDatabase->setEditText(QString(""));
    comboDatabase->blockSignals(false);
}

// Makes a name the private server does not know available there as a temporary database, except on
// PostgreSQL and SQL Server. Picking a row can arrive here through both combo signals; the second
// call finds the name equal to cur_db and adds nothing.
void OpenSQLWindow::DatabaseChange(const QString &name)
{
    if (!cur_conn || !selectedServer)
        return;
    const int type = selectedServer->serverType();
    if (name != cur_db && type != kServerTypePostgreSQL && type != kServerTypeSQLServer && !name.isEmpty() &&
        !selectedServer->FindDatabase(name))
        selectedServer->AddTmpDatabase(name);
    cur_db = name;
}

// With "sales" listed, typing "sale" leaves OK disabled and the final "s" enables it. While a
// listing is pending the combo is empty, so no text matches.
void OpenSQLWindow::updateOKForText(const QString &text)
{
    OKButton->setEnabled(cur_conn && selectedServer && comboDatabase->findText(text, Qt::MatchExactly) >= 0);
}

// The program's dialog for handed files

namespace {

class HandedSQLFileDialog : public SqlFileDialog
{
public:
    // Preparation happens once here and not in run(), so a repeated run shows the same window with
    // the earlier choices still in it.
    HandedSQLFileDialog() { m_window.PrepareShow(); }
    std::optional<SqlFileTarget> run() override
    {
        // OKButtonPressed ends the dialog with 1; any other result, such as the 0 from
        // CloseButton, yields no target.
        if (RunModal(&m_window) != 1)
            return std::nullopt;
        return SqlFileTarget{m_window.currentConnection(), m_window.selectedDatabase(),
                             m_window.selectedSchema(), m_window.selectedEncoding()};
    }
    std::optional<QString> typedPassword() const override { return m_window.typedPassword(); }

private:
    OpenSQLWindow m_window;
};

} // namespace

void InstallOpenSQLFileDialog()
{
    // Only the factory is registered here; each call to it builds a new dialog with its own
    // window.
    SetSqlFileDialogFactory([] { return std::make_unique<HandedSQLFileDialog>(); });
}
