/*
 * Edits one Oracle role on a working copy and turns it into SQL statements. buildPages creates the
 * controls and grid models, loadDesignerView then fills the lists they read, and refreshRoleView
 * shows the copy. Grant, password and authentication edits go straight into m_modifiedRole, while
 * the name stays in its text field until a save. The preview and saveChange both get their
 * statements from GetAddChangeSQL, and after a save the role found on the server becomes the new
 * original.
 */
#include "designers/security/RoleDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/SQLPreview.h"
#include "designers/security/SecurityDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmServer.h"
#include "model/TAdmUser.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kRoleLabelLeft = 10, kRoleFieldLeft = 170;
// Takes the name's place in the preview while the field is empty; saveChange reads the field
// itself.
const QString kRolePlaceholder = QStringLiteral("<role_name>");

} // namespace

void RoleDesign::setRole(const std::shared_ptr<TAdmRole_oracle> &role)
{
    // The copy takes the edits while the original stays as the state to compare with. A null role
    // clears both, and a copyGroup result that is no TAdmRole_oracle leaves the copy null, which
    // makes loadDesignerView answer no.
    m_originalRole = role;
    m_modifiedRole = role ? std::dynamic_pointer_cast<TAdmRole_oracle>(role->copyGroup()) : nullptr;
}

std::shared_ptr<TAdmServer> RoleDesign::correspondingServer() const
{
    // The server is reached through the original role, so that role must have its server set.
    // shared_from_this also needs the server to be owned by a shared_ptr already.
    TAdmServer *server = m_originalRole ? m_originalRole->serverObject() : nullptr;
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

void RoleDesign::NewButton()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!server)
        return;
    const std::shared_ptr<TAdmGroup> fresh =
        TAdmGroup::GetInstanceByContext(server->sharedConnection(), true);
    // The server has to be on the role before the new action runs, since a role designer finds its
    // server through its role.
    fresh->setServer(server);
    fresh->setAsNewDesignItem(); // a role not on the server yet
    fresh->performNewAction(SharedMainWindowController());
}

QWidget *RoleDesign_oracle::buildGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("1"));
    makeLabel(page, "labelRolename", QStringLiteral("rolename"))->move(kRoleLabelLeft, 22);
    m_txtRolename = makeField(page, "txtRolename", false);
    m_txtRolename->move(kRoleFieldLeft, 20);
    m_labelAuthentication = makeLabel(page, "labelAuthentication", QStringLiteral("authentication"));
    m_labelAuthentication->move(kRoleLabelLeft, 52);
    m_authenticationPopupButton = new QComboBox(page);
    m_authenticationPopupButton->setObjectName(QStringLiteral("authenticationPopupButton"));
    // The items stand in the order of kRoleAuthentications, because the box's index is mapped to
    // and from the authentication text by position. ChangeAuthentication also relies on the
    // password item being index 1.
    m_authenticationPopupButton->addItems(
        {Localized(QStringLiteral("notidentified")), Localized(QStringLiteral("password")),
         Localized(QStringLiteral("external")), Localized(QStringLiteral("global"))});
    m_authenticationPopupButton->setGeometry(kRoleFieldLeft, 50, 260, 24);
    makePasswordFields(page);
    m_labelPassword->move(kRoleLabelLeft, 82);
    m_txtPassword->move(kRoleFieldLeft, 80);
    m_labelConfirmPassword->move(kRoleLabelLeft, 112);
    m_txtConfirmPassword->move(kRoleFieldLeft, 110);
    // activated and textEdited fire for the user's own actions, not for setCurrentIndex or
    // setText. So filling the controls in refreshRoleView neither marks the role modified here nor
    // writes the shown marker into its password.
    connect(m_authenticationPopupButton, &QComboBox::activated, this, [this] { ChangeAuthentication(); });
    connect(m_txtRolename, &QLineEdit::textEdited, this, [this] { markModified(); });
    connect(m_txtPassword, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_modifiedRole->setPassword(text);
        markModified();
    });
    return page;
}

void RoleDesign_oracle::buildPages(KRVTabView *pages)
{
    m_imageuser = OwnIcon(QStringLiteral("OV_User"));
    m_imagegroup = OwnIcon(QStringLiteral("OV_Group"));
    m_imagepublic = OwnIcon(QStringLiteral("OV_Public"));
    pages->addTabViewItem(buildGeneralPage(), Localized(QStringLiteral("general")));
    // The layout belongs to the page it is constructed with, so its pointer is not kept; the grid
    // is added later through layout().
    const auto gridPage = [](const char *identifier) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(identifier));
        new QVBoxLayout(page);
        return page;
    };
    // The grants of a name: the role's own roles or its members, by the same bit rules.
    const auto grantSetter = [this](QVariantMap (TAdmRole_oracle::*get)() const,
                                    void (TAdmRole_oracle::*set)(const QVariantMap &),
                                    std::function<QString(int)> nameOf) {
        // The setter outlives this call, so it holds get, set and nameOf by value. It looks up
        // m_modifiedRole at each edit and therefore still works after a save has put a new copy
        // there.
        return [this, get, set, nameOf](int row, const QString &column, const QVariant &value) {
            // This map is a copy, so the edit counts once it is set back. Clearing the granted
            // column stores 0 under the name and does not remove the key; a name not in the map
            // starts from 0 bits.
            QVariantMap grants = ((*m_modifiedRole).*get)();
            const QString name = nameOf(row);
            grants.insert(name, RoleGrantBitsAfterEdit(grants.value(name).toInt(), column, value.toBool()));
            ((*m_modifiedRole).*set)(grants);
            markModified();
        };
    };
    const auto grantColumns = [] {
        return QList<SecurityGridColumn>{
            {kColumnGranted, Localized(QStringLiteral("granted")), SecurityGridColumn::Check, 60, {}},
            {kColumnAdmin, Localized(QStringLiteral("adminoption")), SecurityGridColumn::Check, 60, {}}};
    };
    QWidget *roles = gridPage("2");
    // The rows come from m_roleList at the time of asking, and loadDesignerView fills that list
    // later, so the model needs the reload done there.
    m_rolesModel = new SecurityGridModel(
        QList<SecurityGridColumn>{
            {kColumnName, Localized(QStringLiteral("rolename")), SecurityGridColumn::Text, 200, {}}} +
            grantColumns(),
        {[this] { return static_cast<int>(m_roleList.size()); },
         [this](int row, const QString &column) -> QVariant {
             const QString role = m_roleList.value(row);
             return column == kColumnName
                        ? QVariant(role)
                        : RoleGrantCellValue(m_modifiedRole->roleList().value(role).toInt(), column);
         },
         grantSetter(&TAdmRole_oracle::roleList, &TAdmRole_oracle::setRoleList,
                     [this](int row) { return m_roleList.value(row); }),
         [](const QString &column) { return column != kColumnName; }});
    m_rolesTableView =
        makeGrid(roles, "rolesTableView", QStringLiteral("rolesTableView_oracle"), m_rolesModel);
    roles->layout()->addWidget(m_rolesTableView);
    pages->addTabViewItem(roles, Localized(QStringLiteral("roles")));

    // The page is kept in a member because loadDesignerView takes it away again when the role is
    // PUBLIC.
    m_membersPage = gridPage("3");
    m_membersModel = new SecurityGridModel(
        QList<SecurityGridColumn>{
            {kColumnType, QStringLiteral(""), SecurityGridColumn::Image, 20, {}},
            {kColumnName, Localized(QStringLiteral("name")), SecurityGridColumn::Text, 200, {}}} +
            grantColumns(),
        {[this] { return static_cast<int>(m_userRoleList.size()); },
         [this](int row, const QString &column) { return memberCell(row, column); },
         grantSetter(&TAdmRole_oracle::memberList, &TAdmRole_oracle::setMemberList,
                     [this](int row) {
                         return m_userRoleList.value(row) ? m_userRoleList.value(row)->name() : QString();
                     }),
         [](const QString &column) { return column != kColumnName && column != kColumnType; }});
    m_membersTableView = makeGrid(m_membersPage, "membersTableView",
                                  QStringLiteral("membersTableView_oracle"), m_membersModel);
    m_membersPage->layout()->addWidget(m_membersTableView);
    pages->addTabViewItem(m_membersPage, Localized(QStringLiteral("members")));
}

QVariant RoleDesign_oracle::memberCell(int row, const QString &column) const
{
    // The row number picks the member, and its name then picks the grant bits. A row past the end
    // gives a null pointer and an empty cell.
    const std::shared_ptr<TAdmNamedObject> member = m_userRoleList.value(row);
    if (!member)
        return {};
    if (column == kColumnType) {
        // Users are recognised by their class first, so the name PUBLIC chooses its icon among the
        // remaining members.
        if (std::dynamic_pointer_cast<TAdmUser>(member))
            return m_imageuser;
        return member->name() == QStringLiteral("PUBLIC") ? m_imagepublic : m_imagegroup;
    }
    if (column == kColumnName)
        return member->name();
    return RoleGrantCellValue(m_modifiedRole->memberList().value(member->name()).toInt(), column);
}

bool RoleDesign_oracle::loadDesignerView()
{
    // Without a working copy or a server nothing is filled. The controls and the roles model are
    // used unchecked below, so buildPages must have run.
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!m_modifiedRole || !server)
        return false;
    embedPrivilegeEditor(m_modifiedRole);
    // The server's lists as they are: users first, then roles, each sorted by name.
    const QList<TAdmNamedObjectPtr> roles = SortedByName(server->roles());
    // Users and roles can share one list whose grants are keyed by name, since Oracle does not let
    // a user and a role have the same name.
    m_userRoleList = SortedByName(server->users()) + roles;
    m_roleList.clear();
    for (const TAdmNamedObjectPtr &role : roles)
        m_roleList << role->name();
    if (isPublicRole()) {
        m_labelAuthentication->hide();
        m_authenticationPopupButton->hide();
        // The tab is taken out while its page can still be looked up, and the page is deleted
        // after that, together with the table view in its layout. Clearing the pointers makes the
        // later reloads skip the members grid.
        pageTabView()->removeTabViewItem(pageTabView()->indexOf(m_membersPage));
        delete m_membersPage;
        m_membersPage = nullptr;
        m_membersTableView = nullptr;
        m_membersModel = nullptr;
    }
    m_rolesModel->reload();
    if (m_membersModel)
        m_membersModel->reload();
    refreshRoleView();
    return true;
}

void RoleDesign_oracle::refreshRoleView()
{
    if (!m_modifiedRole)
        return;
    m_filling = true;
    // The copy's name stays empty until the role is on the server; findAndBind in saveChange fills
    // it in. The text typed by the user does not count here.
    const bool onServer = !m_modifiedRole->name().isEmpty();
    if (onServer) {
        m_txtRolename->setText(m_modifiedRole->name());
        m_txtRolename->setEnabled(false);
        // A saved role gets the marker in both fields whatever its authentication;
        // ChangeAuthentication below hides them unless the password item is chosen.
        m_txtPassword->setText(kShownPasswordMarker);
        m_txtConfirmPassword->setText(kShownPasswordMarker);
    }
    // A duplicate has no name yet but brings authentication and grants to show. A plain new role
    // skips this and keeps the controls as they are.
    if (onServer || m_modifiedRole->newDuplicate()) {
        m_authenticationPopupButton->setCurrentIndex(
            RoleItemForAuthentication(m_modifiedRole->authentication()));
        m_rolesModel->reload();
        if (m_membersModel)
            m_membersModel->reload();
    }
    m_filling = false;
    // ChangeAuthentication ends by marking the role modified, so the flag is read first and put
    // back afterwards. Otherwise just showing a role would count as an edit.
    const bool modified = isModified();
    ChangeAuthentication();
    setModifiedFlag(modified);
}

void RoleDesign_oracle::ChangeAuthentication()
{
    // PUBLIC's hidden box can stand on an item that does not match its real authentication,
    // because RoleItemForAuthentication answers 3 for any text it does not know. Without the check
    // below that item would be written back as GLOBAL.
    const int item = m_authenticationPopupButton->currentIndex();
    const bool password = item == 1;
    for (QWidget *control : std::initializer_list<QWidget *>{m_txtPassword, m_txtConfirmPassword,
                                                             m_labelPassword, m_labelConfirmPassword})
        control->setVisible(password);
    // PUBLIC keeps the authentication the server gives it.
    if (!isPublicRole())
        m_modifiedRole->setAuthentication(RoleAuthenticationForItem(item));
    markModified();
}

QString RoleDesign_oracle::typedName(const QString &placeholder) const
{
    const QString name = m_txtRolename->text();
    return name.isEmpty() ? placeholder : name;
}

std::optional<QStringList> RoleDesign_oracle::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_modifiedRole)
        return std::nullopt;
    // The same name, typed or placeholder, goes into the statements and into the call that
    // prepares them for display.
    const QString name = typedName(kRolePlaceholder);
    // A copy without a name is not on the server, so there is nothing to compare with. Null is
    // passed even though m_originalRole is set, as it can be for a new or duplicated role.
    const TAdmGroup *loaded = m_modifiedRole->name().isEmpty() ? nullptr : m_originalRole.get();
    return previewStatements(m_modifiedRole->GetAddChangeSQL(loaded, name), name);
}

bool RoleDesign_oracle::refuseEmptyPassword(const TAdmRole_oracle *loaded)
{
    // The loaded marker stands for the password the server keeps, and only for a role it keeps one for.
    const QString password = m_modifiedRole->password();
    // A role loaded as PASSWORD passes with the marker untouched. One loaded as EXTERNAL and
    // switched to PASSWORD is refused while the marker is still its password, and so is a role not
    // yet on the server. An empty password is refused in each case.
    const bool keptByServer = loaded && loaded->authentication() == QStringLiteral("PASSWORD");
    if (m_modifiedRole->authentication() != QStringLiteral("PASSWORD") ||
        (!password.isEmpty() && (password != kLoadedPasswordMarker || keptByServer)))
        return false;
    showErrorSheet("emptyRolePasswordAlert", QStringLiteral("rolepasswordempty"));
    return true;
}

void RoleDesign_oracle::saveChange(std::function<void(bool)> saved)
{
    const QString name = m_txtRolename->text();
    // The outcomes below all end here, so the title and the preview are settled before the caller
    // gets its answer. The callback is captured by value so that it still exists if the save
    // finishes after this method has returned.
    const auto done = [this, saved](bool answer) {
        refreshTitleWithDocumentEdited(isModified());
        sqlPreview()->setType(0);
        saved(answer);
    };
    // An unchanged role that is on the server has nothing to send and counts as saved. A new role
    // goes on even when unedited, since it still has to be created.
    if (!isModified() && !m_modifiedRole->name().isEmpty()) {
        setModifiedFlag(false);
        return done(true);
    }
    const TAdmRole_oracle *loaded = m_modifiedRole->name().isEmpty() ? nullptr : m_originalRole.get();
    if (refuseEmptyPassword(loaded))
        return done(false);
    const QStringList statements = m_modifiedRole->GetAddChangeSQL(loaded, name);
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    // Ties the designer to the role as the server now lists it. The parameter is the role's name
    // and hides the outer callback called saved. When the role is not found, original and copy
    // stay as they were.
    const auto findAndBind = [this, server](const QString &saved) {
        auto found = std::dynamic_pointer_cast<TAdmRole_oracle>(server->FindRole(saved));
        if (!found)
            return false;
        // isEntityEqualTo compares addresses, so the original must be the very object the server
        // lists.
        m_originalRole = found;
        // With a name on the copy, the next save compares with the original instead of creating
        // the role again, and the next refresh locks the name field.
        m_modifiedRole->setName(saved);
        // The server keeps the password: the loaded marker stands for it, as for a user.
        m_modifiedRole->setPassword(kLoadedPasswordMarker);
        return true;
    };
    runSecuritySave(statements, name, QStringLiteral("RefreshServerRole:"), findAndBind,
                    [this, done](const SecuritySaveOutcome &outcome) {
                        // The copy and the modified flag are left alone here, so the edits remain
                        // for another try.
                        if (outcome.result == SecuritySaveResult::FirstFailed)
                            return done(false);
                        // A full save replaces the copy with a fresh one of the role just found.
                        // With the other results that get this far, the edited copy stays and is
                        // flagged modified below, and the answer is yes as well.
                        if (outcome.result == SecuritySaveResult::Saved)
                            m_modifiedRole =
                                std::dynamic_pointer_cast<TAdmRole_oracle>(m_originalRole->copyGroup());
                        // The editor was embedded with an earlier copy, which is no longer
                        // m_modifiedRole after a full save.
                        rebindPrivilegeEditor(m_modifiedRole, outcome.privilegesRan,
                                              outcome.result == SecuritySaveResult::Saved);
                        // This must come before done, which reads the flag for the window title.
                        setModifiedFlag(outcome.result != SecuritySaveResult::Saved);
                        done(true);
                    });
}
