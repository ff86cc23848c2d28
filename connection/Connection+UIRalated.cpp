// The rows each server type shows on the General, SSH and HTTP pages, and the cloud user name boxes.

#include "access/SQLConnection.h"
#include "cloud/QCXCenter.h"
#include "connection/Connection.h"
#include "platform/Localized.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Shows or hides a whole row, label included. The indexOf test ignores fields this form does not
// hold directly, among them controls nested in a row container, which have to be hidden on their
// own or through that container.
void showRow(QFormLayout *form, QWidget *field, bool shown)
{
    if (form && field && form->indexOf(field) >= 0)
        form->setRowVisible(field, shown);
}

// Lists the visible rows from top to bottom by object name. A container is listed by its unhidden
// children instead: the Oracle radio row gives "radioServiceName+radioSID".
QStringList shownRows(const QFormLayout *form)
{
    QStringList rows;
    if (!form)
        return rows;
    for (int r = 0; r < form->rowCount(); ++r) {
        if (!form->isRowVisible(r))
            continue;
        // A row added as a single widget has no field item and is found under the spanning role.
        QLayoutItem *item = form->itemAt(r, QFormLayout::FieldRole);
        if (!item)
            item = form->itemAt(r, QFormLayout::SpanningRole);
        QWidget *field = item ? item->widget() : nullptr;
        if (!field)
            continue;
        // Containers are recognised by a name ending in "row", so renaming one in buildNib changes
        // this list.
        if (!field->objectName().endsWith(QLatin1String("row")) &&
            field->objectName() != QLatin1String("oracleRadioButton")) {
            rows << field->objectName();
            continue;
        }
        // A row of several controls names the ones it shows.
        QStringList parts;
        for (QWidget *child : field->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                parts << child->objectName();
        rows << parts.join(QLatin1Char('+'));
    }
    return rows;
}

} // namespace

bool Connection::isCloudConnection() const
{
    return server && server->qcxSync();
}

QStringList Connection::shownGeneralRows() const
{
    return shownRows(m_generalForm);
}

QStringList Connection::shownSSHRows() const
{
    return shownRows(m_sshForm);
}

// Rows every general layout shares: the add-to row (only while it is offered) and the cloud box
// (only for a synchronised connection).
static void showSharedRows(Connection *d, QFormLayout *form, bool cloud)
{
    // The combo box's own hidden flag records whether it is offered. Once PrepareShow has hidden
    // it, a later change of layout reads that flag and keeps the row away.
    showRow(form, d->addToPopupbutton, d->addToPopupbutton && !d->addToPopupbutton->isHidden());
    showRow(form, d->saveUserNameButton, cloud);
}

void Connection::setUpConstraintsForGeneralTab_mysql()
{
    showSharedRows(this, m_generalForm, isCloudConnection());
}

void Connection::setUpConstraintsForGeneralTab_pgsql()
{
    showSharedRows(this, m_generalForm, isCloudConnection());
}

// Type 0 is basic and 1 is TNS; other values change nothing. Basic shows host, port and the
// service name or SID choice, while TNS needs just the net service name.
void Connection::setUpConstraintsForGeneralTab_oracle(int type)
{
    if (type != 0 && type != 1)
        return;
    const bool tns = type == 1;
    showSharedRows(this, m_generalForm, isCloudConnection());
    showRow(m_generalForm, hostfield, !tns);
    showRow(m_generalForm, portfield, !tns);
    showRow(m_generalForm, oracleRadioButton, !tns);
    showRow(m_generalForm, encodepopupbutton, false);
    // These two share one row of the form, so they are switched one by one; showRow would not find
    // them.
    defaultdatabasefield->setHidden(tns);
    netservicenamecombobox->setHidden(!tns);
    servicenamelabel->setText(QStringLiteral("%1:").arg(Localized(tns ? "netservicename" : "servicename")));
    if (tns)
        GetNetServiceName();
}

// True stands for an existing database file. A new file or a memory database has no user name,
// password or save box on this page.
void Connection::setUpConstraintsForGeneralTab_sqlite(bool firstKind)
{
    showSharedRows(this, m_generalForm, false);
    showRow(m_generalForm, usernamefield, firstKind);
    showRow(m_generalForm, passwordfield, firstKind);
    showRow(m_generalForm, savepasswordbutton, firstKind);
}

void Connection::setUpConstraintsForGeneralTab_mssql(int withDomain)
{
    if (withDomain != 0 && withDomain != 1)
        return;
    showSharedRows(this, m_generalForm, isCloudConnection());
    showRow(m_generalForm, domainfield, withDomain == 1);
}

// Takes 0 for a password and 1 for a key. The callers that pass "index is not 0" also get the key
// layout for the system's own key.
void Connection::setUpConstraintsForSSHTab(int publicKey)
{
    if (publicKey != 0 && publicKey != 1)
        return;
    const bool key = publicKey == 1;
    showRow(m_sshForm, sshSaveUsernameButton, isCloudConnection());
    showRow(m_sshForm, _txtSSHPassword, !key);
    showRow(m_sshForm, chkSaveSSHPassword, !key);
    // The key field sits in a container with its chooser button, so the row is found through the
    // parent.
    if (txtSSHPrivateKey)
        showRow(m_sshForm, txtSSHPrivateKey->parentWidget(), key);
    showRow(m_sshForm, _txtSSHPassphrase, key);
    showRow(m_sshForm, chkSaveSSHPassphrase, key);
}

void Connection::setUpConstraintsForHTTPTab()
{
    if (httpSaveUsernameButton)
        httpSaveUsernameButton->setVisible(isCloudConnection() && serverType() != DialogServerType::SQLite);
}

// Swaps the shown name for the one kept on the saved connection, so text typed since then is
// replaced.
void Connection::didClickSaveUsernameButton()
{
    SQLConnection *connection = sqlConnection();
    if (!connection || !saveUserNameButton)
        return;
    DBSocketAddress *address = connection->address();
    usernamefield->setText(saveUserNameButton->isChecked() ? address->cloudLogin() : address->login());
}

void Connection::didClickSaveSSHUsernameButton()
{
    if (!server || !sshSaveUsernameButton)
        return;
    // A server without SSH settings has no local name to return to, and the field is emptied.
    const QString local = server->options.sshParam ? server->options.sshParam->login : QString();
    txtSSHUsername->setText(sshSaveUsernameButton->isChecked() ? server->cloudSSHUsername : local);
}

void Connection::didClickSaveHTTPUsernameButton()
{
    if (!server || !httpSaveUsernameButton)
        return;
    txtHTTPAuthUser->setText(httpSaveUsernameButton->isChecked() ? server->cloudHTTPUsername
                                                                 : server->options.httpParam.login);
}
