// The advanced databases list: which of the server's databases (for Oracle its users) the tree
// shows, and accounts of their own for single databases.

#include "access/ConnectionWorker.h"
#include "access/DBSocketAddress.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/CommonWindows.h"
#include "connection/Connection.h"
#include "connection/DialogControls.h"
#include "connection/PasswordManage.h"
#include "model/SavedPasswordStore.h"
#include "platform/Localized.h"
#include "platform/Task.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

template <class W> W *named(const char *name)
{
    auto *w = new W;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

void Connection::buildAdvancedDatabasesPanel(QFormLayout *form)
{
    databasetableview = named<QTableView>("databasetableview");
    m_advDatabaseModel = new AdvDatabaseTableModel(&advdatabases, &advdatabasenames, this);
    m_advDatabaseModel->setListed([this] { return useadvsettingbutton && useadvsettingbutton->isChecked(); });
    databasetableview->setModel(m_advDatabaseModel);
    databasetableview->setSelectionBehavior(QAbstractItemView::SelectRows);
    databasetableview->setSelectionMode(QAbstractItemView::SingleSelection);
    databasetableview->verticalHeader()->hide();
    databasetableview->horizontalHeader()->setStretchLastSection(true);
    databasetableview->setMinimumHeight(140);
    QFont small = databasetableview->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    databasetableview->setFont(small);
    connect(databasetableview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Connection::advDatabaseSelectionChanged);
    // A reset forgets the selection without a signal.
    connect(m_advDatabaseModel, &QAbstractItemModel::modelReset, this,
            &Connection::advDatabaseSelectionChanged);

    selectallbutton = named<QPushButton>("selectallbutton");
    selectallbutton->setText(Localized("selectall"));
    deselectallbutton = named<QPushButton>("deselectallbutton");
    deselectallbutton->setText(Localized("deselectall"));
    adddbbutton = named<QPushButton>("adddbbutton");
    adddbbutton->setText(QStringLiteral("+"));
    removedbbutton = named<QPushButton>("removedbbutton");
    removedbbutton->setText(QStringLiteral("-"));
    auto *buttons = named<QWidget>("advdbbuttons");
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *button : {adddbbutton, removedbbutton, selectallbutton, deselectallbutton})
        row->addWidget(button);
    row->addStretch();

    auto *panel = named<QWidget>("advdbpanel");
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(databasetableview);
    column->addWidget(buttons);
    form->addRow(QString(), panel);

    advdbusernamelabel = named<QLabel>("advdbusernamelabel");
    advdbusernamelabel->setText(Localized("username") + QLatin1Char(':'));
    txtAdvDbUsername = named<QLineEdit>("txtAdvDbUsername");
    form->addRow(advdbusernamelabel, txtAdvDbUsername);
    advdbpasswordlabel = named<QLabel>("advdbpasswordlabel");
    advdbpasswordlabel->setText(Localized("password") + QLatin1Char(':'));
    _txtAdvDbPassword = named<QLineEdit>("_txtAdvDbPassword");
    _txtAdvDbPassword->setEchoMode(QLineEdit::Password);
    form->addRow(advdbpasswordlabel, _txtAdvDbPassword);

    connect(useadvsettingbutton, &QCheckBox::clicked, this, &Connection::AdvSettingButton);
    connect(selectallbutton, &QPushButton::clicked, this, &Connection::SelectAllButton);
    connect(deselectallbutton, &QPushButton::clicked, this, &Connection::DeSelectAllButton);
    connect(adddbbutton, &QPushButton::clicked, this, &Connection::AddDB);
    connect(removedbbutton, &QPushButton::clicked, this, &Connection::RemoveDB);
    // Every keystroke reaches the row, so no typed value waits for the end of editing.
    for (QLineEdit *field : {txtAdvDbUsername, _txtAdvDbPassword})
        connect(field, &QLineEdit::textEdited, this, [this, field] { AdvDatabaseApplyAction(field); });
    connect(tabview, &QTabWidget::currentChanged, this, &Connection::tabViewDidSelectTabViewItem);
}

void Connection::DrawAdvDatabaseTableView()
{
    if (!m_advDatabaseModel)
        return;
    const bool sqlite = serverType() == DialogServerType::SQLite;
    m_advDatabaseModel->setColumns(sqlite);
    for (int c = 0; c < m_advDatabaseModel->columnCount(); ++c)
        databasetableview->setColumnWidth(
            c, m_advDatabaseModel->headerData(c, Qt::Horizontal, AdvDatabaseTableModel::kColumnWidthRole)
                   .toInt());
}

void Connection::reloadAdvDatabaseTable()
{
    if (m_advDatabaseModel)
        m_advDatabaseModel->reload();
}

void Connection::AdvSettingButton()
{
    const bool on = useadvsettingbutton && useadvsettingbutton->isChecked();
    if (on)
        GetAdvDatabaseList();
    for (QWidget *w :
         std::initializer_list<QWidget *>{selectallbutton, deselectallbutton, adddbbutton, removedbbutton})
        enable(w, on);
    enable(txtAdvDbUsername, false);
    enable(_txtAdvDbPassword, false);
    if (databasetableview)
        databasetableview->clearSelection();
    reloadAdvDatabaseTable();
}

void Connection::tabViewDidSelectTabViewItem(int index)
{
    if (index == 1 && useadvsettingbutton && useadvsettingbutton->isChecked()) {
        GetAdvDatabaseList();
        reloadAdvDatabaseTable();
    }
}

void Connection::ExtractPassword(QString *password, const QVariantMap &entry)
{
    if (!password)
        return;
    *password = QString();
    QByteArray buffer(kAttachedDatabasePasswordBufferSize, '\0');
    uint32_t length = 0;
    const QVariant passkey = entry.value(QStringLiteral("passkey"));
    const QByteArray blob = passkey.toByteArray();
    if (RetrievePassword("korvane", "advdatabases", passkey.isValid() ? &blob : nullptr, &length,
                         buffer.data(), static_cast<uint32_t>(buffer.size())) == 0)
        *password = QString::fromUtf8(buffer.constData(), length);
    buffer.fill('\0');
}

// The server's part of the list, read on the temporary connection's worker.
struct AdvDatabaseServerAnswer
{
    bool connected = false;
    // Every name arrived: a list cut part-way adds none of them.
    bool complete = false;
    QStringList names;
    QString password; // the address's after the connect, which may have changed it
};

namespace {

AdvDatabaseServerAnswer ReadServerDatabases(SQLConnection &connection)
{
    AdvDatabaseServerAnswer answer;
    answer.connected = connection.connect(true);
    if (!answer.connected)
        return answer;
    if (DBSocketAddress *address = connection.address())
        answer.password = address->password();
    {
        RowReader rows(connection.listDBs());
        QVariantList row;
        while (rows.next(&row))
            answer.names << row.value(0).toString();
        answer.complete = rows.outcome().isComplete();
    }
    connection.disconnect();
    return answer;
}

} // namespace

AdvDatabase Connection::advDatabaseRow(const QString &name, bool selected) const
{
    AdvDatabase row(name);
    row.selected = selected;
    const QVariantMap entry = advdatabaseaccounts.value(name).toMap();
    if (!entry.isEmpty()) {
        row.username = entry.value(QStringLiteral("username")).toString();
        ExtractPassword(&row._password, entry);
    }
    return row;
}

void Connection::GetAdvDatabaseList()
{
    if (!advdatabases)
        advdatabases.emplace();
    std::shared_ptr<SQLConnection> connection = GetNewConnection();
    for (const QVariant &saved : std::as_const(advdatabasenames)) {
        const QString name = saved.toString();
        if (!FindAdvDatabases(name))
            advdatabases->append(advDatabaseRow(name, true));
    }
    if (!connection)
        return;
    // The server's part on the temporary connection's worker; its rows join the table when they come.
    SQLConnection *reader = connection.get();
    RunOnConnection<AdvDatabaseServerAnswer>(
        connection, this, m_advDatabaseRuns,
        [reader](const TaskTicket &) { return ReadServerDatabases(*reader); },
        [this](AdvDatabaseServerAnswer answer) { takeServerDatabases(answer); });
}

void Connection::takeServerDatabases(const AdvDatabaseServerAnswer &answer)
{
    // An unreachable server, or a list cut part-way, leaves the saved names; nothing is shown.
    if (!answer.connected)
        return;
    if (passwordfield && answer.password != passwordfield->text())
        passwordfield->setText(answer.password);
    if (!answer.complete || !advdatabases)
        return;
    for (const QString &name : answer.names)
        if (!name.isEmpty() && !FindAdvDatabases(name))
            advdatabases->append(advDatabaseRow(name, FindAdvDatabaseNames(name)));
    reloadAdvDatabaseTable();
}

bool Connection::isListingAdvDatabases() const
{
    return m_advDatabaseRuns.isRunning();
}

bool Connection::FindAdvDatabases(const QString &name) const
{
    if (!advdatabases)
        return false;
    return std::any_of(advdatabases->begin(), advdatabases->end(),
                       [&](const AdvDatabase &row) { return row.name == name; });
}

bool Connection::FindAdvDatabaseNames(const QString &name) const
{
    return std::any_of(advdatabasenames.begin(), advdatabasenames.end(),
                       [&](const QVariant &entry) { return entry.toString() == name; });
}

void Connection::SelectAllButton()
{
    if (advdatabases)
        for (AdvDatabase &row : *advdatabases)
            row.selected = true;
    reloadAdvDatabaseTable();
}

void Connection::DeSelectAllButton()
{
    if (advdatabases)
        for (AdvDatabase &row : *advdatabases)
            row.selected = false;
    reloadAdvDatabaseTable();
}

void Connection::AddDB()
{
    const std::optional<QString> answer =
        InputBox(Localized("adddbtolist"), QStringLiteral("%1 :").arg(Localized("databasename")), QString());
    if (!answer || answer->isEmpty())
        return;
    const QString name = *answer;
    if (!advdatabases)
        advdatabases.emplace();
    if (!FindAdvDatabases(name)) {
        AdvDatabase row(name);
        row.selected = true;
        advdatabases->append(row);
    }
    reloadAdvDatabaseTable();
}

void Connection::RemoveDB()
{
    if (!databasetableview || !advdatabases)
        return;
    const QModelIndexList rows = databasetableview->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= advdatabases->size())
        return;
    advdatabases->removeAt(rows.first().row());
    reloadAdvDatabaseTable();
}

void Connection::AdvDatabaseApplyAction(QLineEdit *sender)
{
    if (!databasetableview || !advdatabases || (sender != txtAdvDbUsername && sender != _txtAdvDbPassword))
        return;
    const QModelIndexList rows = databasetableview->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= advdatabases->size())
        return;
    AdvDatabase &row = (*advdatabases)[rows.first().row()];
    (sender == txtAdvDbUsername ? row.username : row._password) = sender->text();
}

void Connection::advDatabaseSelectionChanged()
{
    if (serverType() == DialogServerType::SQLite || !databasetableview)
        return;
    const QModelIndexList rows = databasetableview->selectionModel()->selectedRows();
    const bool selected = !rows.isEmpty() && advdatabases && rows.first().row() < advdatabases->size();
    const AdvDatabase *row = selected ? &(*advdatabases)[rows.first().row()] : nullptr;
    txtAdvDbUsername->setText(row ? row->username : QString());
    _txtAdvDbPassword->setText(row ? row->_password : QString());
    enable(txtAdvDbUsername, selected);
    enable(_txtAdvDbPassword, selected);
}

void Connection::rebuildAdvDatabaseSettings()
{
    if (!advdatabases)
        return;
    advdatabasenames.clear();
    advdatabaseaccounts.clear();
    if (!useadvsettingbutton || !useadvsettingbutton->isChecked())
        return;
    for (const AdvDatabase &row : std::as_const(*advdatabases)) {
        if (row.selected)
            advdatabasenames.append(row.name);
        if (row.username.isEmpty())
            continue;
        QByteArray blob;
        const QByteArray bytes = row._password.toUtf8();
        if (StorePassword("korvane", "advdatabases", &blob, bytes.constData(),
                          static_cast<uint32_t>(bytes.size())) == 0)
            advdatabaseaccounts.insert(
                row.name, QVariantMap{{"username", row.username}, {"passkey", blob}, {"dbname", row.name}});
    }
}
