/*
 * Builds the pages of an Oracle account designer and carries the edits made there to the server.
 * Edits go into the working copy m_modifiedUser, while m_originalUser stays the account as loaded;
 * a save or a preview makes its statements from the difference. The user name is read from its
 * field at that moment instead, and an empty name in the working copy marks an account that is not
 * on the server yet. The pages have to exist before loadDesignerView, which makes the copy, fills
 * the lists and then shows the values. After a save the account is looked up again and the copy is
 * renewed, or kept if a later statement failed.
 */
#include "designers/security/UserDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/SQLPreview.h"
#include "designers/security/SecurityDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Where the controls stand that no authentication choice moves, and the columns of the page.
constexpr int kUserLabelLeft = 10, kUserFieldLeft = 170;
const QString kUserPlaceholder = QStringLiteral("<user_name>");

} // namespace

// The user hands out a bare pointer, which shared_from_this turns into a reference that keeps the
// server alive for callers and the lambdas they start. The server must therefore already be held
// by a shared_ptr. The result is null when no user is bound or the user has no server.
std::shared_ptr<TAdmServer> UserDesign::correspondingServer() const
{
    TAdmServer *server = m_originalUser ? m_originalUser->serverObject() : nullptr;
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

void UserDesign::NewButton()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!server)
        return;
    // A user not on the server yet, at the level of the one this tab shows.
    const std::shared_ptr<TAdmUser> fresh = TAdmUser::GetInstanceByContext(
        server->sharedConnection(), originalUser() ? originalUser()->isServer() : true);
    fresh->setServer(server);
    fresh->setAsNewDesignItem();
    fresh->performNewAction(SharedMainWindowController());
}

// Pages

QComboBox *UserDesign_oracle::makePopup(QWidget *page, const char *objectName)
{
    auto *popup = new QComboBox(page);
    popup->setObjectName(QString::fromLatin1(objectName));
    popup->resize(260, 24);
    return popup;
}

QWidget *UserDesign_oracle::buildGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("1"));
    makeLabel(page, "labelUsername", QStringLiteral("username"))->move(kUserLabelLeft, 22);
    m_txtUsername = makeField(page, "txtUsername", false);
    m_txtUsername->move(kUserFieldLeft, 20);
    makeLabel(page, "labelAuthentication", QStringLiteral("authentication"))->move(kUserLabelLeft, 52);
    m_authenticationPopupButton = makePopup(page, "authenticationPopupButton");
    // The order of these items is a contract: UserAuthenticationLayout and
    // UserItemForAuthentication work with the index, so a new or moved item has to be matched
    // there.
    m_authenticationPopupButton->addItems({Localized(QStringLiteral("password")),
                                           Localized(QStringLiteral("external")),
                                           Localized(QStringLiteral("global"))});
    m_authenticationPopupButton->move(kUserFieldLeft, 50);
    makePasswordFields(page);
    makeLabel(page, "labelDistinguishedName", QStringLiteral("distinguishedname"));
    m_txtDistinguishedName = makeField(page, "txtDistinguishedName", false);
    m_expirePasswordButton = new QCheckBox(Localized(QStringLiteral("passwordexpiredbox")), page);
    m_expirePasswordButton->setObjectName(QStringLiteral("expirePasswordButton"));
    makeLabel(page, "labelDefaultTablespace", QStringLiteral("defaulttablespace"));
    m_defaultTablespaceButton = makePopup(page, "defaultTablespaceButton");
    makeLabel(page, "labelTemporaryTablespace", QStringLiteral("temporarytablespace"));
    m_tempTablespaceButton = makePopup(page, "tempTablespaceButton");
    makeLabel(page, "labelProfile", QStringLiteral("profile"));
    m_profileButton = makePopup(page, "profileButton");
    m_lockedAccountButton = new QCheckBox(Localized(QStringLiteral("accountlocked")), page);
    m_lockedAccountButton->setObjectName(QStringLiteral("lockedAccountButton"));
    // A position still at (0, 0) marks a control that no move has placed. It gets its column here,
    // 10 for a label and 170 for anything else, and keeps that x; its height on the page comes
    // later from placeForAuthentication.
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->pos().isNull())
            child->move(qobject_cast<QLabel *>(child) ? kUserLabelLeft : kUserFieldLeft, 0);
    }

    // The signals connected here (activated, textEdited, clicked) come from the user's actions and
    // not from setCurrentIndex, setText or setChecked. That lets refreshUserView fill the controls
    // without writing back into the working copy.
    connect(m_authenticationPopupButton, &QComboBox::activated, this, [this] { ChangeAuthentication(); });
    // The name is not stored in the working copy, whose empty name still has to tell a new account
    // from an existing one. The field is read when the statements are made.
    connect(m_txtUsername, &QLineEdit::textEdited, this, [this] { markModified(); });
    connect(m_txtPassword, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_modifiedUser->setPassword(text);
        markModified();
    });
    connect(m_txtDistinguishedName, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_modifiedUser->setExternalName(text);
        markModified();
    });
    connect(m_expirePasswordButton, &QCheckBox::clicked, this, [this](bool on) {
        m_modifiedUser->setExpired(on);
        // No new password goes with an account that is not expired again.
        if (!on) {
            m_txtPassword->clear();
            m_txtConfirmPassword->clear();
        }
        markModified();
    });
    connect(m_lockedAccountButton, &QCheckBox::clicked, this, [this](bool on) {
        m_modifiedUser->setLocked(on);
        markModified();
    });
    // The setter is passed as a member pointer, so one lambda serves several pop-ups. A setter
    // whose parameter is not a const QString & does not fit this type.
    const auto choose = [this](QComboBox *popup, void (TAdmUser_oracle::*set)(const QString &)) {
        connect(popup, &QComboBox::activated, this, [this, popup, set] {
            ((*m_modifiedUser).*set)(popup->currentText());
            markModified();
        });
    };
    choose(m_profileButton, &TAdmUser_oracle::setProfile);
    choose(m_defaultTablespaceButton, &TAdmUser_oracle::setDefaultTablespace);
    connect(m_tempTablespaceButton, &QComboBox::activated, this, [this] {
        m_modifiedUser->setTemporaryTablespace(m_tempTablespaceButton->currentText());
        markModified();
    });
    // The layout is counted from the bottom of the pages, so each resize of this page has to place
    // the controls again; eventFilter does it.
    page->installEventFilter(this);
    return page;
}

void UserDesign_oracle::buildPages(KRVTabView *pages)
{
    m_generalPage = buildGeneralPage();
    pages->addTabViewItem(m_generalPage, Localized(QStringLiteral("general")));

    // Constructing the layout with the page as parent installs it, which is why layout() can be
    // used below without a check.
    const auto gridPage = [](const char *identifier) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(identifier));
        new QVBoxLayout(page);
        return page;
    };
    // Both grids share this rule: the name column of each is fixed, and the other columns take
    // edits.
    const auto editable = [](const QString &column) {
        return column != kColumnRolename && column != kColumnTablespace;
    };
    QWidget *roles = gridPage("2");
    // The model holds no cell values. Its functions turn a row number into a name through
    // m_roleList and look that name up in the working copy, so a change of either needs a reload
    // of the model.
    m_rolesModel = new SecurityGridModel(
        {{kColumnRolename, Localized(QStringLiteral("rolename")), SecurityGridColumn::Text, 200, {}},
         {kColumnGranted, Localized(QStringLiteral("granted")), SecurityGridColumn::Check, 60, {}},
         {kColumnAdmin, Localized(QStringLiteral("adminoption")), SecurityGridColumn::Check, 60, {}},
         {kColumnDefault, Localized(QStringLiteral("default")), SecurityGridColumn::Check, 60, {}}},
        {[this] { return static_cast<int>(m_roleList.size()); },
         [this](int row, const QString &column) -> QVariant {
             // A role missing from the map reads as 0, so a role that was not granted needs no
             // entry to be shown.
             const QString role = m_roleList.value(row);
             return column == kColumnRolename
                        ? QVariant(role)
                        : UserRoleCellValue(m_modifiedUser->roles().value(role).toInt(), column);
         },
         [this](int row, const QString &column, const QVariant &value) {
             // The check boxes of a row share one integer of bits. The new bits are worked out
             // from the old ones, so that an edit of one column takes the others into account, and
             // the changed map is then handed back whole.
             QVariantMap roles = m_modifiedUser->roles();
             const QString role = m_roleList.value(row);
             roles.insert(role, UserRoleBitsAfterEdit(roles.value(role).toInt(), column, value.toBool()));
             m_modifiedUser->setRoleList(roles);
             markModified();
         },
         editable});
    m_rolesTableView =
        makeGrid(roles, "rolesTableView", QStringLiteral("rolesTableView_oracle"), m_rolesModel);
    roles->layout()->addWidget(m_rolesTableView);
    pages->addTabViewItem(roles, Localized(QStringLiteral("roles")));

    QWidget *quotas = gridPage("3");
    m_quotasModel = new SecurityGridModel(
        {{kColumnTablespace, Localized(QStringLiteral("tablespace")), SecurityGridColumn::Text, 150, {}},
         {kColumnUnlimited, Localized(QStringLiteral("unlimited")), SecurityGridColumn::Check, 65, {}},
         {kColumnQuota, Localized(QStringLiteral("quota")), SecurityGridColumn::Text, 100, {}},
         {kColumnUnit, Localized(QStringLiteral("unit")), SecurityGridColumn::Popup, 75, QuotaUnitTitles()}},
        {[this] { return static_cast<int>(m_tablespaceList.size()); },
         [this](int row, const QString &column) {
             return QuotaCellValue(m_modifiedUser->quotas(), m_tablespaceList.value(row), column);
         },
         [this](int row, const QString &column, const QVariant &value) {
             // The edit is made on a local map and handed back through setQuotas. For the unit
             // column the value is the index of the chosen title, not its text.
             OracleQuotaMap quotas = m_modifiedUser->quotas();
             SetQuotaCellValue(quotas, m_tablespaceList.value(row), column, value);
             m_modifiedUser->setQuotas(quotas);
             markModified();
         },
         editable});
    m_quotasTableView =
        makeGrid(quotas, "quotasTableView", QStringLiteral("quotasTableArray_oracle"), m_quotasModel);
    quotas->layout()->addWidget(m_quotasTableView);
    pages->addTabViewItem(quotas, Localized(QStringLiteral("quotas")));
}

// Opening

bool UserDesign_oracle::loadDesignerView()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    if (!m_originalUser || !server)
        return false;
    // Roles, users and their grants, without alerts; then the user's own quotas.
    onConnectionWorker([this, &server] {
        server->GetRoles(false);
        m_originalUser->GetQuotaTablespaces();
    });
    // Copied after the quotas were read, so that the working copy starts with them. A copy of
    // another type gives null and the load fails.
    m_modifiedUser = std::dynamic_pointer_cast<TAdmUser_oracle>(m_originalUser->copyUser());
    if (!m_modifiedUser)
        return false;
    embedPrivilegeEditor(m_modifiedUser);
    // The lists come before the values: refreshUserView selects by text, and selecting a text that
    // a fixed pop-up does not hold changes nothing.
    fillServerLists();
    refreshUserView();
    return true;
}

void UserDesign_oracle::fillServerLists()
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    // The tablespaces and profiles, read before their boxes are filled.
    onConnectionWorker([&server] {
        server->GetTablespaces(false);
        server->GetUserProfiles(true);
    });
    m_roleList.clear();
    for (const TAdmNamedObjectPtr &role : SortedByName(server->roles()))
        m_roleList << role->name();
    // A session that cannot list the roles still sees those granted to the account.
    if (m_roleList.isEmpty())
        m_roleList = m_modifiedUser->roles().keys();
    m_tablespaceList.clear();
    m_defaultTablespaceButton->clear();
    // The empty first item stands for a tablespace not chosen or not known; refreshUserView takes
    // it out once an account on the server has a value.
    m_defaultTablespaceButton->addItem(QStringLiteral(""));
    m_tempTablespaceButton->clear();
    m_tempTablespaceButton->addItem(QStringLiteral(""));
    for (const TAdmNamedObjectPtr &tablespace : SortedByName(server->tablespaces())) {
        // Every tablespace gets a quota row and a place in the default box, while the temporary
        // box takes those of type TEMPORARY.
        m_tablespaceList << tablespace->name();
        m_defaultTablespaceButton->addItem(tablespace->name());
        auto *oracle = dynamic_cast<TAdmTablespace_oracle *>(tablespace.get());
        if (oracle && oracle->type() == QStringLiteral("TEMPORARY"))
            m_tempTablespaceButton->addItem(tablespace->name());
    }
    m_profileButton->clear();
    for (const TAdmNamedObjectPtr &profile : server->userProfiles())
        m_profileButton->addItem(profile->name());
    // Without a profile of this name the box stays on its first item. For an existing or
    // duplicated account refreshUserView then selects the account's own profile.
    m_profileButton->setCurrentText(QStringLiteral("DEFAULT"));
    // The row counts come from the two lists just rebuilt, so the views must be told before they
    // ask for a row that is gone.
    m_rolesModel->reload();
    m_quotasModel->reload();
}

void UserDesign_oracle::refreshUserView()
{
    if (!m_modifiedUser)
        return;
    m_filling = true;
    // An empty name means the account is new, and its name field stays open for typing.
    const bool onServer = !m_modifiedUser->name().isEmpty();
    if (onServer) {
        // The name of an account on the server is locked, and the password fields show a marker in
        // place of a password.
        m_txtUsername->setText(m_modifiedUser->name());
        m_txtUsername->setEnabled(false);
        m_txtPassword->setText(kShownPasswordMarker);
        m_txtConfirmPassword->setText(kShownPasswordMarker);
        // A tablespace the session could not read stays on the empty item, not on the first name.
        const QString defaultTablespace = m_modifiedUser->defaultTablespace();
        const QString temporaryTablespace = m_modifiedUser->temporaryTablespace().toString();
        for (auto [popup, value] : {std::pair{m_defaultTablespaceButton, defaultTablespace},
                                    std::pair{m_tempTablespaceButton, temporaryTablespace}}) {
            // With the value USERS, the empty item at index 0 goes. On a second refresh index 0
            // already holds a real name, and the test of its text keeps that name in the list.
            if (!value.isEmpty() && popup->count() > 0 && popup->itemText(0).isEmpty())
                popup->removeItem(0);
        }
    }
    // A duplicate has no name yet but brings its source's settings, so they are shown too. A plain
    // new account keeps the selections made when the pages and lists were filled.
    if (onServer || m_modifiedUser->newDuplicate()) {
        m_defaultTablespaceButton->setCurrentText(m_modifiedUser->defaultTablespace());
        m_tempTablespaceButton->setCurrentText(m_modifiedUser->temporaryTablespace().toString());
        m_profileButton->setCurrentText(m_modifiedUser->profile());
        m_expirePasswordButton->setChecked(m_modifiedUser->expired());
        m_lockedAccountButton->setChecked(m_modifiedUser->locked());
        m_authenticationPopupButton->setCurrentIndex(
            UserItemForAuthentication(m_modifiedUser->authentication().toString()));
        m_txtDistinguishedName->setText(m_modifiedUser->externalName().toString());
        m_rolesModel->reload();
        m_quotasModel->reload();
    }
    m_filling = false;
    // ChangeAuthentication marks the tab as modified even when nothing was edited, so the flag is
    // read before the call and put back after it.
    const bool modified = isModified();
    ChangeAuthentication();
    setModifiedFlag(modified);
}

// Authentication

void UserDesign_oracle::ChangeAuthentication()
{
    // Also called by refreshUserView, which gives a new account the authentication of the
    // preselected item though the user chose nothing. With no item selected (-1) the controls are
    // still placed, but the working copy is left alone.
    const int item = m_authenticationPopupButton->currentIndex();
    placeForAuthentication(item);
    if (item < 0)
        return;
    // The size is left empty because the authentication name is all that is taken from this
    // layout.
    m_modifiedUser->setAuthentication(UserAuthenticationLayout(item, {}).authentication);
    markModified();
}

// The names in the layout must be object names of widgets on the General page, since the result of
// findChild is used at once. Renaming a control in buildGeneralPage means renaming it in the
// layout rules as well.
void UserDesign_oracle::placeForAuthentication(int item)
{
    const QSizeF size = pageTabView()->size();
    const AuthenticationLayout layout = UserAuthenticationLayout(item, size);
    for (const QString &name : layout.shown)
        m_generalPage->findChild<QWidget *>(name)->setVisible(true);
    for (const QString &name : layout.hidden)
        m_generalPage->findChild<QWidget *>(name)->setVisible(false);
    // The frames count from the bottom of the pages; the widgets' origin is their top.
    for (const PlacedControl &placed : layout.moved) {
        QWidget *control = m_generalPage->findChild<QWidget *>(placed.name);
        // A negative width means that the control keeps the one it has.
        const int width = placed.width < 0 ? control->width() : static_cast<int>(placed.width);
        // In pages 400 high, a control 24 high placed at 300 from the bottom gets its top at 400 -
        // 300 - 24 = 76.
        control->setGeometry(control->x(), static_cast<int>(size.height() - placed.y) - control->height(),
                             width, control->height());
    }
}

// Places the controls directly rather than through ChangeAuthentication, which would mark the tab
// as modified on a mere resize. The event still goes on to the base class.
bool UserDesign_oracle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_generalPage && event->type() == QEvent::Resize)
        placeForAuthentication(m_authenticationPopupButton->currentIndex());
    return UserDesign::eventFilter(watched, event);
}

// Saving

void UserDesign_oracle::endQuotaEditing()
{
    // A cell editor is a descendant of the table and has the focus while the user types.
    // commitData is a protected slot, so it is called by name; the direct connection makes the
    // value reach the working copy before this returns.
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != m_quotasTableView && m_quotasTableView->isAncestorOf(focused))
        QMetaObject::invokeMethod(m_quotasTableView, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget *, focused));
}

QString UserDesign_oracle::typedName(const QString &placeholder) const
{
    const QString name = m_txtUsername->text();
    return name.isEmpty() ? placeholder : name;
}

std::optional<QStringList> UserDesign_oracle::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_modifiedUser)
        return std::nullopt;
    // The placeholder serves the preview, where a new account may still be unnamed; saveChange
    // passes the field's text as it is.
    const QString name = typedName(kUserPlaceholder);
    // Null tells GetAddChangeSQL that there is no stored account to compare with. saveChange
    // decides it the same way, so preview and save agree.
    const TAdmUser *loaded = m_modifiedUser->name().isEmpty() ? nullptr : m_originalUser.get();
    return previewStatements(m_modifiedUser->GetAddChangeSQL(loaded, name), name);
}

bool UserDesign_oracle::refuseEmptyDistinguishedName(const TAdmUser_oracle *loaded)
{
    // A global account logs in by its distinguished name alone: an empty one would leave it no login.
    // A name the server already keeps as it is goes unsent, and so does not count.
    const bool sent = !loaded || loaded->authentication() != m_modifiedUser->authentication() ||
                      loaded->externalName() != m_modifiedUser->externalName();
    // Changing from PASSWORD to GLOBAL with a blank name is refused, and spaces count as blank. An
    // account loaded as GLOBAL with an empty name that was not touched passes.
    if (m_modifiedUser->authentication() != QStringLiteral("GLOBAL") || !sent ||
        !m_modifiedUser->externalName().toString().trimmed().isEmpty())
        return false;
    showErrorSheet("emptyDistinguishedNameAlert", QStringLiteral("distinguishednameempty"));
    return true;
}

void UserDesign_oracle::saveChange(std::function<void(bool)> saved)
{
    // Has to come before isModified is asked, because committing the open quota is itself what may
    // mark the tab as modified.
    endQuotaEditing();
    const QString name = m_txtUsername->text();
    // An unchanged account on the server has nothing to send and counts as saved. A new one goes
    // on even when unmodified.
    if (!isModified() && !m_modifiedUser->name().isEmpty()) {
        setModifiedFlag(false);
        sqlPreview()->setType(0);
        return saved(true);
    }
    const TAdmUser_oracle *loaded = m_modifiedUser->name().isEmpty() ? nullptr : m_originalUser.get();
    if (refuseEmptyDistinguishedName(loaded)) {
        sqlPreview()->setType(0);
        return saved(false);
    }
    const QStringList statements = m_modifiedUser->GetAddChangeSQL(loaded, name);
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    // Called with the saved name once the server's lists were reloaded. The lambda holds the
    // server itself, so it does not depend on the tab's user still pointing to it.
    const auto findAndBind = [this, server](const QString &saved) {
        auto found = std::dynamic_pointer_cast<TAdmUser_oracle>(server->FindUserByName(saved));
        if (!found)
            return false;
        m_originalUser = found;
        // From here on the account counts as existing. If CREATE ran and a later GRANT was
        // refused, the next save compares with the stored account instead of creating it again.
        m_modifiedUser->setName(saved);
        m_modifiedUser->setPassword(kLoadedPasswordMarker);
        return true;
    };
    runSecuritySave(statements, name, QStringLiteral("RefreshServerUser:"), findAndBind,
                    [this, saved = std::move(saved)](const SecuritySaveOutcome &outcome) {
                        // Nothing ran and nothing was reloaded, so both user objects and the edits
                        // stay as they were.
                        if (outcome.result == SecuritySaveResult::FirstFailed) {
                            sqlPreview()->setType(0);
                            return saved(false);
                        }
                        // m_originalUser may be a newly found object by now, so its quotas are
                        // read before it is copied.
                        onConnectionWorker([this] { m_originalUser->GetQuotaTablespaces(); });
                        if (outcome.result == SecuritySaveResult::Saved)
                            m_modifiedUser =
                                std::dynamic_pointer_cast<TAdmUser_oracle>(m_originalUser->copyUser());
                        // The editor is bound again even when the copy was kept, and is told
                        // whether a privilege statement ran. After a later failure the edits stay
                        // and the tab remains modified.
                        rebindPrivilegeEditor(m_modifiedUser, outcome.privilegesRan,
                                              outcome.result == SecuritySaveResult::Saved);
                        setModifiedFlag(outcome.result != SecuritySaveResult::Saved);
                        sqlPreview()->setType(0);
                        saved(true);
                    });
}
