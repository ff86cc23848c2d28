// The picker's right half: the properties of the selected connection or project, and the list of
// the selected connection's databases, read through a temporary copy when it is closed.

#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "connection/Connection.h"
#include "connection/KRVConnectionListView.h"
#include "model/TAdmObjectSpace.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/StringEncoding.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The Oracle client cannot use the server's character set.
constexpr int kCharacterSetNotSupportedError = 12737;
constexpr int kRowHeight = 20, kTitleWidth = 125;

const char *const kRowTitles[KRVConnectionListView::PropertyRowCount] = {
    "servertype", "connectionname",  "connectiontype", "hostname",     "port",         "username",
    "encoding",   "defaultdatabase", "SID:",           "role",         "databasefile", "sshhostname",
    "HTTP URL:",  "datasource",      "projectname",    "projectowner", "role"};

QString rowTitle(int row)
{
    const QString key = QString::fromLatin1(kRowTitles[row]);
    // The two fixed titles end in their colon already.
    return key.endsWith(QLatin1Char(':')) ? key : Localized(key) + QLatin1Char(':');
}

QString serverTypeName(int type)
{
    static const char *const names[] = {"",       "MySQL",      "PostgreSQL", "Oracle",
                                        "SQLite", "SQL Server", "MariaDB"};
    return type >= 1 && type <= 6 ? QString::fromLatin1(names[type]) : QString();
}

QString encodingName(uint64_t encoding)
{
    const StringEncodingInfo *info = FindStringEncoding(static_cast<StringEncoding>(encoding));
    return info ? QString::fromUtf8(info->localizedName) : QString();
}

QStringList sortedDatabaseNames(const TAdmServer &server)
{
    QStringList names;
    for (const TAdmObjectSpacePtr &database : server.databases())
        names << database->name();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return finderCompare(a, b) < 0; });
    return names;
}

} // namespace

QList<KRVConnectionListView::PropertyRow> KRVConnectionListView::rowsOfLayout(quint64 layout)
{
    const QList<PropertyRow> mysql{ServerTypeRow, ConnectionNameRow, HostRow,    PortRow,
                                   UserNameRow,   EncodingRow,       SSHHostRow, HTTPURLRow};
    switch (layout) {
    case 1:
    case 7:
        return mysql;
    case 2:
        return {ServerTypeRow, ConnectionNameRow, HostRow, PortRow, UserNameRow, SSHHostRow, HTTPURLRow};
    case 3:
        return {ServerTypeRow, ConnectionNameRow,  HostRow,   PortRow,
                UserNameRow,   DefaultDatabaseRow, SSHHostRow};
    case 4:
        return {ServerTypeRow, ConnectionNameRow, DatabaseFileRow, HTTPURLRow};
    case 5:
        return {ServerTypeRow, ConnectionNameRow, ConnectionTypeRow, HostRow,
                PortRow,       UserNameRow,       EncodingRow,       SIDRow,
                RoleRow,       SSHHostRow};
    case 6:
        return {ServerTypeRow, ConnectionNameRow, DataSourceRow, UserNameRow};
    case 8:
        return {ProjectNameRow, ProjectOwnerRow, ProjectRoleRow};
    default:
        return {};
    }
}

quint64 KRVConnectionListView::layoutOfServerType(int serverType)
{
    static const quint64 layouts[] = {0, 1, 2, 5, 4, 3, 7};
    return serverType >= 1 && serverType <= 6 ? layouts[serverType] : 0;
}

void KRVConnectionListView::makePropertyRows()
{
    for (int i = 0; i < PropertyRowCount; ++i) {
        auto *row = new QWidget(m_propertiesBox);
        auto *title = new QLabel(rowTitle(i), row);
        auto *value = new QLabel(row);
        row->setObjectName(QStringLiteral("propertyRow%1").arg(i));
        value->setObjectName(QStringLiteral("propertyValue%1").arg(i));
        setupPropertyRow(row, title, value);
        row->hide();
        m_rows[i] = row;
        m_rowValues[i] = value;
    }
}

void KRVConnectionListView::setupPropertyRow(QWidget *row, QLabel *title, QLabel *value)
{
    for (QLabel *field : {title, value}) {
        field->setTextFormat(Qt::PlainText);
        field->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    title->setFixedWidth(kTitleWidth);
    value->setMinimumWidth(10);
    row->setFixedHeight(kRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(value, 1);
}

void KRVConnectionListView::setUpPropertiesViewWithObjectType(quint64 layout)
{
    while (QLayoutItem *item = m_propertiesLayout->takeAt(0))
        delete item;
    for (QWidget *row : m_rows)
        row->hide();
    m_shownRows = rowsOfLayout(layout);
    for (PropertyRow row : std::as_const(m_shownRows)) {
        m_propertiesLayout->addWidget(m_rows[row]);
        m_rows[row]->show();
    }
    m_propertiesLayout->addStretch(1);
}

void KRVConnectionListView::serverSelected(bool selected)
{
    m_databaseRow->setVisible(selected && m_databasePopUpEnabled);
}

void KRVConnectionListView::setDatabasePopUpEnabled(bool enabled)
{
    m_databasePopUpEnabled = enabled;
    serverSelected(false);
}

QList<QPair<QString, QString>> KRVConnectionListView::shownProperties() const
{
    QList<QPair<QString, QString>> shown;
    for (PropertyRow row : m_shownRows)
        shown.append({rowTitle(row), m_rowValues[row]->text()});
    return shown;
}

QString KRVConnectionListView::propertiesTitle() const
{
    return m_propertiesBox->title();
}

void KRVConnectionListView::fillProjectRows(const TAdmProject &project)
{
    m_rowValues[ProjectNameRow]->setText(project.name());
    m_rowValues[ProjectOwnerRow]->setText(project.qcxOwnerKorvaneID());
    m_rowValues[ProjectRoleRow]->setText(
        project.qcxRole().isEmpty() ? Localized(QStringLiteral("notavailable")) : project.qcxRole());
}

void KRVConnectionListView::fillServerRows(const TAdmServer &server)
{
    const int type = server.serverType();
    const auto connection = std::dynamic_pointer_cast<SQLConnection>(server.sqlConnection());
    if (type < 1 || type > 6 || !connection || !connection->address())
        return;
    const DBSocketAddress &a = *connection->address();
    setUpPropertiesViewWithObjectType(layoutOfServerType(type));
    const QString none = QStringLiteral("N/A");
    m_rowValues[ServerTypeRow]->setText(serverTypeName(type));
    m_rowValues[ConnectionNameRow]->setText(server.name());
    m_rowValues[HostRow]->setText(a.host());
    m_rowValues[PortRow]->setText(a.port());
    m_rowValues[UserNameRow]->setText(a.login().isNull() ? QStringLiteral("") : a.login());
    m_rowValues[EncodingRow]->setText(encodingName(connection->encoding()));
    m_rowValues[ConnectionTypeRow]->setText(a.mode() != 0 ? QStringLiteral("TNS") : QStringLiteral("Basic"));
    m_rowValues[SIDRow]->setText(a.serviceName());
    static const char *const roles[] = {"Default", "SYSDBA", "SYSOPER"};
    if (a.authRole() >= 0 && a.authRole() <= 2)
        m_rowValues[RoleRow]->setText(QString::fromLatin1(roles[a.authRole()]));
    m_rowValues[DatabaseFileRow]->setText(a.dbFilePath());
    m_rowValues[DefaultDatabaseRow]->setText(a.db());
    m_rowValues[SSHHostRow]->setText(
        server.usetunnel && server.options.sshParam ? server.options.sshParam->host : none);
    m_rowValues[HTTPURLRow]->setText(server.options.useHTTPTunnel && !server.options.httpParam.url.isEmpty()
                                         ? server.options.httpParam.url
                                         : none);
}

void KRVConnectionListView::outlineViewSelectionDidChange()
{
    notifySelectionChange();
    KRVConnectionListViewItem *item = selectedItem();
    if (item && item->isProjectNode()) {
        serverSelected(false);
        m_propertiesBox->setTitle(Localized(QStringLiteral("projectinformation")));
        setUpPropertiesViewWithObjectType(8);
        fillProjectRows(*item->project());
        return;
    }
    if (item && item->isServerNode()) {
        serverSelected(true);
        m_propertiesBox->setTitle(Localized(QStringLiteral("connectioninformation")));
        fillServerRows(*item->server());
        if (m_databasePopUpEnabled)
            listDatabases(item, item->server());
        return;
    }
    serverSelected(false);
    m_propertiesBox->setTitle(Localized(QStringLiteral("noinformationavailable")));
    setUpPropertiesViewWithObjectType(0);
}

void KRVConnectionListView::listDatabases(KRVConnectionListViewItem *item, const TAdmServerPtr &saved)
{
    TAdmServerPtr server = saved;
    TAdmServerPtr temporary;
    if (!saved->Active()) {
        temporary = TAdmServer::GetInstanceByServerType(saved->serverType());
        auto target =
            temporary ? std::dynamic_pointer_cast<SQLConnection>(temporary->sqlConnection()) : nullptr;
        auto source = std::dynamic_pointer_cast<SQLConnection>(saved->sqlConnection());
        if (!target || !source)
            return;
        CopyConnectionConfig(target.get(), source.get());
        // The copy gets an address of its own, so that a typed password never reaches the saved one.
        if (source->address())
            target->setAddressNoCopy(source->address()->copyAsSocketAddress());
        temporary->setName(saved->name());
        temporary->options = saved->options;
        temporary->usetunnel = saved->usetunnel;
        temporary->savepassword = saved->savepassword;
        if (saved->ShouldAskPasswordBeforeConnect()) {
            target->setIsConnecting(true);
            const std::optional<QString> password =
                InputPasswordBox(Localized(QStringLiteral("enterpassword")),
                                 QStringLiteral("%1 :").arg(Localized(QStringLiteral("password"))));
            target->setIsConnecting(false);
            if (!password)
                return;
            target->setPassword(*password);
        }
        if (!temporary->Activate()) {
            reportConnectFailure(*target);
            temporary->Close();
            return;
        }
        server = temporary;
    }
    if (!server->databases().isEmpty()) {
        showDatabases(item, sortedDatabaseNames(*server));
        return;
    }
    // The list is read on the connection's worker; the copy is closed on this thread once the answer
    // is shown or dropped, as the closing tells the windows of its schemas.
    const std::shared_ptr<TAdmServer> closeAfter(temporary.get(), [temporary](TAdmServer *copy) {
        if (copy)
            copy->Close();
    });
    RunOnConnection<QStringList>(
        server->sqlConnection(), this, m_databaseLists,
        [server = server.get()](const TaskTicket &) {
            server->GetDatabases(false);
            return sortedDatabaseNames(*server);
        },
        [this, item, keep = server, closeAfter](QStringList names) { showDatabases(item, names); });
}

void KRVConnectionListView::showDatabases(KRVConnectionListViewItem *item, const QStringList &names)
{
    // The user may have moved on meanwhile: a list for another row is dropped.
    if (selectedItem() != item)
        return;
    m_comboBox->blockSignals(true);
    m_comboBox->clear();
    m_comboBox->addItems(names);
    m_comboBox->setCurrentIndex(-1);
    m_comboBox->blockSignals(false);
}

void KRVConnectionListView::reportConnectFailure(SQLConnectionBase &connection)
{
    const QString message = connection.getLastErrorMessage();
    if (connection.getLastErrorNumber() == kCharacterSetNotSupportedError && !message.isEmpty()) {
        // The server's text stays plain; only the help address is a link.
        const QString page = Localized(QStringLiteral("ora12737helppage"));
        auto *sheet =
            new QMessageBox(QMessageBox::Warning, Localized(QStringLiteral("connectionfail")),
                            Localized(QStringLiteral("connectionfail")), QMessageBox::NoButton, this);
        sheet->setObjectName(QStringLiteral("linkedFailSheet"));
        sheet->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        sheet->setInformativeText(
            QStringLiteral(
                "%1<br><br>%2:<br><a href=\"%3\" style=\"color: blue; text-decoration: underline\">%3</a>")
                .arg(message.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                     Localized(QStringLiteral("moreinfo")).toHtmlEscaped(), page.toHtmlEscaped()));
        sheet->setTextFormat(Qt::PlainText);
        for (QLabel *label : sheet->findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("<a href"))) {
                label->setTextFormat(Qt::RichText);
                label->setOpenExternalLinks(true);
            }
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        MakeSheet(sheet);
        sheet->open();
        return;
    }
    // A failure without a reason is still a failure: the user hears of it.
    BeginConnectionFailSheet(this, message);
}
