/*
 * Shows a database link and creates new ones; a link that already has a name is displayed with its
 * fields locked. An empty model name marks a new link, and the enabled controls, the save button
 * and the preview all follow from that. Values run from the model into the controls on refresh,
 * and from the controls through form() into the create statement on save. While m_filling is set,
 * changes made by the code do not count as edits. A public link hangs on the server, a private one
 * on its schema.
 */
#include "designers/objects/DatabaseLinkDesign.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "platform/Localized.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

DatabaseLinkDesign::DatabaseLinkDesign(QObject *parent) : ObjectDesignerTab(parent) {}

// Compares identity, not names. The null test keeps a null object from matching a designer that
// has no link yet.
bool DatabaseLinkDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_databaselink.get();
}

// Null for a public link as well as for no link, so callers must not read null as "nothing
// loaded".
std::shared_ptr<TAdmObjectSpace> DatabaseLinkDesign::holder() const
{
    return m_databaselink && !m_databaselink->isPublic() ? m_databaselink->holder() : nullptr;
}

// A public link knows its server directly; a private one reaches it through its schema, and the
// result is null when that schema is gone.
std::shared_ptr<TAdmServer> DatabaseLinkDesign::correspondingServer() const
{
    if (!m_databaselink)
        return nullptr;
    if (m_databaselink->isPublic())
        return m_databaselink->serverObject();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    return schema ? schema->sharedServer() : nullptr;
}

bool DatabaseLinkDesign::heldByServer() const
{
    return m_databaselink && m_databaselink->isPublic();
}

TAdmNamedObject *DatabaseLinkDesign::designedObject() const
{
    return m_databaselink.get();
}

QIcon DatabaseLinkDesign::tabIcon() const
{
    // The list's link icon, for public links too.
    MainWindowServices *main = MainWindowServices::shared();
    if (!main || !main->icons())
        return QIcon();
    return main->icons()->entityIconByContext(sqlConnection(), kTypeIdDatabaseLink);
}

void DatabaseLinkDesign::reloadHolderList(TAdmObjectSpace &schema)
{
    schema.GetDatabaseLinks(false);
}

// Without a link the answer is false, so an empty designer stays locked. Once a save sets the
// name, this turns false and the next setEnabledControls locks the fields.
bool DatabaseLinkDesign::isNewLink() const
{
    return m_databaselink && m_databaselink->name().isEmpty();
}

void DatabaseLinkDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    // textChanged also fires when code sets the text, so controlTextDidChange has to tell a refill
    // from typing by m_filling.
    const auto field = [this, page, form](QLineEdit **edit, const char *name, const char *labelKey,
                                          bool secret) {
        *edit = new QLineEdit(page);
        (*edit)->setObjectName(QString::fromLatin1(name));
        (*edit)->setMaximumWidth(320);
        if (secret)
            (*edit)->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(labelKey))), *edit);
        connect(*edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    };
    const auto box = [this, page, form](QCheckBox **check, const char *name, const char *labelKey) {
        *check = new QCheckBox(Localized(QString::fromLatin1(labelKey)), page);
        (*check)->setObjectName(QString::fromLatin1(name));
        form->addRow(QString(), *check);
    };
    field(&m_hostNameTextField, "hostNameTextField", "service", false);
    box(&m_currentUserButton, "currentUserButton", "currentuser");
    field(&m_userNameTextField, "userNameTextField", "username", false);
    field(&m_PasswordTextField, "PasswordTextField", "password", true);
    box(&m_sharedButton, "sharedButton", "sharedlink");
    field(&m_authenticationUserNameTextField, "authenticationUserNameTextField", "authenticationusername",
          false);
    field(&m_authenticationPasswordTextField, "authenticationPasswordTextField", "authenticationpassword",
          true);
    // Connected after the fields are built, because the handler reaches the user name and password
    // fields, which are created later than this box.
    connect(m_currentUserButton, &QCheckBox::toggled, this, [this] {
        currentUserButtonChange();
        controlTextDidChange();
    });
    connect(m_sharedButton, &QCheckBox::toggled, this, [this] {
        SharedButtonChange();
        controlTextDidChange();
    });
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

DatabaseLinkForm DatabaseLinkDesign::form() const
{
    DatabaseLinkForm f;
    // The controls are created together in buildPages, so one pointer answers for them; before
    // that, the default form is returned.
    if (!m_hostNameTextField)
        return f;
    f.service = m_hostNameTextField->text();
    f.userName = m_userNameTextField->text();
    f.password = m_PasswordTextField->text();
    f.currentUser = m_currentUserButton->isChecked();
    f.shared = m_sharedButton->isChecked();
    f.authenticationUserName = m_authenticationUserNameTextField->text();
    f.authenticationPassword = m_authenticationPasswordTextField->text();
    return f;
}

void DatabaseLinkDesign::refreshDatabaseLinkDesign()
{
    if (!m_databaselink || !m_hostNameTextField)
        return;
    const DatabaseLinkForm shown =
        DatabaseLinkFormOfModel(m_databaselink->userName(), m_databaselink->host());
    // Setting the controls fires their change signals, and without this flag a mere refresh would
    // mark the link as modified.
    m_filling = true;
    m_hostNameTextField->setText(shown.service);
    // Ticking this box clears the user name through its handler, so the name is filled in
    // afterwards.
    m_currentUserButton->setChecked(shown.currentUser);
    // The values shown come from the model's user name and host only, so passwords and the shared
    // settings start out blank.
    m_PasswordTextField->clear();
    m_userNameTextField->setText(shown.userName);
    m_sharedButton->setChecked(false);
    m_authenticationUserNameTextField->clear();
    m_authenticationPasswordTextField->clear();
    m_filling = false;
    // toggled fires only when the state changes, so the call is made here too. For a current user
    // link it also empties the user name just filled in.
    currentUserButtonChange();
    setModifiedFlag(false);
    setEnabledControls();
}

void DatabaseLinkDesign::setEnabledControls()
{
    const bool editable = isNewLink();
    for (QWidget *control :
         {static_cast<QWidget *>(m_hostNameTextField), static_cast<QWidget *>(m_userNameTextField),
          static_cast<QWidget *>(m_PasswordTextField), static_cast<QWidget *>(m_currentUserButton),
          static_cast<QWidget *>(m_sharedButton)})
        control->setEnabled(editable);
    // The loop above has just enabled the user name and password, so a ticked current user box has
    // to disable them again.
    if (editable)
        currentUserButtonChange();
    const bool authentication = editable && m_sharedButton->isChecked();
    m_authenticationUserNameTextField->setEnabled(authentication);
    m_authenticationPasswordTextField->setEnabled(authentication);
    updateBottomBarView();
}

void DatabaseLinkDesign::updateBottomBarView()
{
    const bool editable = isNewLink();
    saveBtn()->setEnabled(editable);
    // Called for its effect on the save item, which then agrees with the button; the returned menu
    // is not needed.
    fileMenu();
}

// Extends the inherited menu by enabling its save item for new links only. A missing menu or item
// is tolerated.
QMenu *DatabaseLinkDesign::fileMenu()
{
    QMenu *menu = ObjectDesignerTab::fileMenu();
    if (auto *save = menu ? menu->findChild<QAction *>(QStringLiteral("saveItem")) : nullptr)
        save->setEnabled(isNewLink());
    return menu;
}

void DatabaseLinkDesign::currentUserButtonChange()
{
    const bool current = m_currentUserButton->isChecked();
    if (current) {
        // The earlier value is put back rather than false, because this also runs in the middle of
        // a refresh, which must stay marked as filling until it ends.
        const bool filling = m_filling;
        m_filling = true;
        m_userNameTextField->clear();
        m_PasswordTextField->clear();
        m_filling = filling;
    }
    const bool editable = isNewLink();
    m_userNameTextField->setEnabled(editable && !current);
    m_PasswordTextField->setEnabled(editable && !current);
}

// Unticking only disables the two fields and keeps their text, unlike the current user box, which
// clears what it disables.
void DatabaseLinkDesign::SharedButtonChange()
{
    const bool shared = isNewLink() && m_sharedButton->isChecked();
    m_authenticationUserNameTextField->setEnabled(shared);
    m_authenticationPasswordTextField->setEnabled(shared);
}

// Sets the flag on the first real edit; later keystrokes find it set and do nothing.
void DatabaseLinkDesign::controlTextDidChange()
{
    if (!m_filling && !isModified())
        setModifiedFlag(true);
}

QStringList DatabaseLinkDesign::getCreateSQLs(const QString &name) const
{
    return {DatabaseLinkCreateStatement(form(), m_databaselink && m_databaselink->isPublic(), name,
                                        sqlConnection().get())};
}

// No value means there is no link, an empty list means a named link without edits, and otherwise
// one statement is returned. A new link appears under the placeholder name, since the real one is
// asked for only on saving.
std::optional<QStringList> DatabaseLinkDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_databaselink)
        return std::nullopt;
    if (!isNewLink() && !isModified())
        return QStringList();
    // The statement Save runs carries the passwords; the screen never does.
    return QStringList{DatabaseLinkPreviewStatement(
        form(), m_databaselink->isPublic(),
        isNewLink() ? kDatabaseLinkPlaceholderName : m_databaselink->name(), sqlConnection().get())};
}

void DatabaseLinkDesign::Save()
{
    SaveToNew(false);
}

void DatabaseLinkDesign::SaveToNew(bool askForName)
{
    if (!m_databaselink)
        return;
    // With askForName set, a named link passes this test and its form is run as a create statement
    // under the typed name.
    if (!askForName && !isNewLink())
        return; // an existing link is never saved again
    QString name = m_databaselink->name();
    if (askForName || name.isEmpty()) {
        const std::optional<QString> typed = askName(QStringLiteral("databaselinkname"));
        // A cancelled name prompt ends here, before anything has been connected or run.
        if (!typed)
            return;
        name = *typed;
    }
    if (!connectForSave())
        return;
    // The rest happens when the outcome arrives. After a failure the name, fields and modified
    // flag stay as they were, so the user can correct the input and save again.
    runStatements(getCreateSQLs(name).mid(0, 1), [this, name](const StatementRunOutcome &run) {
        if (!run.succeeded())
            return;
        // Has to come before setEnabledControls, which decides by the name whether the fields are
        // locked.
        m_databaselink->setName(name);
        if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
            main->RefreshKind(m_databaselink->isPublic() ? QStringLiteral("RefreshPublicDatabaseLink:")
                                                         : QStringLiteral("RefreshDatabaseLink:"));
        setEnabledControls();
        setModifiedFlag(false);
        // Refreshed last, when the name is set and the modified flag cleared, so that
        // SQLsForSaveInSQLPreview has nothing left to show.
        if (sqlPreview())
            sqlPreview()->refresh();
    });
}

void DatabaseLinkDesign::NewButton()
{
    if (!m_databaselink)
        return;
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // The connection comes from whatever owns the current link, the server or the schema; without
    // one no new link is started.
    const std::shared_ptr<SQLConnectionBase> connection =
        m_databaselink->isPublic() ? (server ? server->sharedConnection() : nullptr)
                                   : (schema ? schema->sharedConnection() : nullptr);
    if (!connection)
        return;
    const std::shared_ptr<TAdmDatabaseLink> fresh = TAdmDatabaseLink::GetInstanceByContext(connection);
    fresh->setConnection(m_databaselink->sharedConnection());
    // The new link gets the same kind of owner as the current one, and gets it before
    // performNewAction, since holder() and correspondingServer() depend on it.
    if (m_databaselink->isPublic()) {
        fresh->setServer(server);
        fresh->setIsPublic(true);
    } else {
        fresh->setHolder(schema);
    }
    fresh->performNewAction(SharedMainWindowController());
}
