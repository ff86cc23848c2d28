// The role designer in the main window: New Role saves a password role with its granted role and
// a member; PUBLIC opens without authentication and members; the Members grid lists users, then
// roles; a password role never sends an empty password; duplicates carry the grants over.

#include "SecurityDesignersOnDemo.h"
#include "support/GuiThreadWatched.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

namespace {

// The two helpers go through the designer's own widgets and the tab strip's own cells. The tests
// therefore judge what a user would see and not only the model behind it.
class RoleDesigner : public SecurityDesignersOnDemo
{
protected:
    // Opens a new role with the password item chosen and the same text in both password fields.
    // The confirmation always agrees, so an empty password meets only the check for emptiness.
    // Nothing is saved yet; null means no tab opened, so callers assert on it first.
    RoleDesign_oracle *newPasswordRole(const QString &name, const QString &password)
    {
        RoleDesign_oracle *designer = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
        if (!designer)
            return nullptr;
        type(designer->txtRolename(), name);
        // Item 1 is PASSWORD in the role popup. It is chosen before the typing because a new role
        // starts without authentication and keeps its password field hidden until then.
        chooseItem(designer->authenticationPopupButton(), 1);
        type(designer->txtPassword(), password);
        type(designer->txtConfirmPassword(), password);
        return designer;
    }
    // Whether the designer's cell in the tab strip shows the edited mark.
    static bool tabMarkedEdited(RoleDesign_oracle *designer)
    {
        KRVTabViewItem *item = tabOf(designer);
        if (!item)
            return false;
        // The cell is found by the tab item it stands for, not by its title, which changes from
        // untitled to the role's name on a save.
        for (TBXTabCell *cell : item->tabView()->tabControl()->tabBar()->cells())
            if (cell->representedObject() == item)
                return cell->isEdited;
        // A tab without a cell also reads as unmarked. The tests that expect false here have first
        // seen true on the same designer.
        return false;
    }
};

TEST_F(RoleDesigner, NewRoleSavesItsAuthenticationRolesAndMembers)
{
    // The roles read again after the save run off the GUI thread.
    const GuiThreadWatched watched;
    RoleDesign_oracle *designer = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @(KORVANE_DEMO)");
    // A new role starts on item 0, NOT IDENTIFIED, and the preview puts a placeholder where the
    // name is still missing.
    EXPECT_TRUE(previewText(designer).startsWith("CREATE ROLE \"<role_name>\" NOT IDENTIFIED"))
        << previewText(designer).toStdString();
    EXPECT_TRUE(designer->txtPassword()->isHidden());
    // Real arrow keys move the popup here, one Down from item 0 to item 1, so the password field
    // must appear from the keyboard alone.
    chooseByKeys(designer->authenticationPopupButton(), 1);
    EXPECT_FALSE(designer->txtPassword()->isHidden());
    type(designer->txtRolename(), "CLERK");
    type(designer->txtPassword(), "Secret42");
    type(designer->txtConfirmPassword(), "Secret42");
    // The page is shown before the click because clickCheck aims at the cell's place in the
    // visible grid.
    showPage(designer, 1, "role-designer-roles");
    clickCheck(designer->rolesTableView(), "RESOURCE", kColumnGranted);
    EXPECT_EQ(cell(designer->rolesModel(), "RESOURCE", kColumnGranted).toInt(), Qt::Checked);
    showPage(designer, 2, "role-designer-members-ticked");
    // The last argument is the column holding the name: the Members grid has its image in column 0
    // and the name in column 1, while the Roles grid has the name in column 0.
    clickCheck(designer->membersTableView(), "DEMO", kColumnAdmin, 1);
    EXPECT_EQ(cell(designer->membersModel(), "DEMO", kColumnAdmin, 1).toInt(), Qt::Checked);
    // Only Admin was clicked. Granted shows as ticked too, since a role held with the admin option
    // is a role held.
    EXPECT_EQ(cell(designer->membersModel(), "DEMO", kColumnGranted, 1).toInt(), Qt::Checked);
    EXPECT_TRUE(previewText(designer).contains("GRANT \"RESOURCE\" TO \"CLERK\""))
        << previewText(designer).toStdString();
    // The preview masks the password, while the save below must still send a real one:
    // PASSWORD_REQUIRED comes back as YES.
    EXPECT_FALSE(previewText(designer).contains("Secret42"));
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    // rows() opens a connection of its own, so this reads the server's dictionary and not what the
    // designer remembers.
    EXPECT_EQ(rows("SELECT ROLE || ' ' || PASSWORD_REQUIRED FROM SYS.DBA_ROLES WHERE ROLE = 'CLERK'"),
              QStringList{"CLERK YES"});
    // RESOURCE was ticked as Granted only and gives NO; DEMO was ticked as Admin and gives YES.
    // ORDER BY 1 keeps the two rows in a fixed order.
    EXPECT_EQ(
        rows("SELECT GRANTEE || ' ' || GRANTED_ROLE || ' ' || ADMIN_OPTION FROM SYS.DBA_ROLE_PRIVS WHERE "
             "GRANTEE = 'CLERK' OR (GRANTED_ROLE = 'CLERK' AND GRANTEE = 'DEMO') ORDER BY 1"),
        (QStringList{"CLERK RESOURCE NO", "DEMO CLERK YES"}));
    EXPECT_EQ(designer->tabTitle(), "CLERK @(KORVANE_DEMO)");
    // Once the role exists its name is fixed, so later saves work on the same role.
    EXPECT_FALSE(designer->txtRolename()->isEnabled());
    EXPECT_FALSE(designer->isModified());
    // After the save the model holds the marker for a loaded password in place of the typed text.
    // That lets a later save tell an untouched password from a new one.
    EXPECT_EQ(designer->modifiedRole()->password(), kLoadedPasswordMarker);
    showPage(designer, 0, "role-designer-general");
    showPage(designer, 2, "role-designer-members");
    listServerKind(kTypeIdServerRole);
    EXPECT_TRUE(listed().contains("CLERK"));
}

TEST_F(RoleDesigner, PublicHasNoAuthenticationAndNoMembers)
{
    listServerKind(kTypeIdServerRole);
    selectListed("PUBLIC");
    // The command is sent directly because press() would list the kind again after PUBLIC was
    // selected.
    PerformResourcesAction(main->resources(), "DesignServerRole:", nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(openTabs<RoleDesign_oracle>().size(), 1);
    RoleDesign_oracle *designer = openTabs<RoleDesign_oracle>().first();
    EXPECT_TRUE(designer->isPublicRole());
    EXPECT_TRUE(designer->authenticationPopupButton()->isHidden());
    EXPECT_TRUE(designer->labelAuthentication()->isHidden());
    QStringList pages;
    for (int i = 0; i < designer->tabview()->numberOfTabViewItems(); ++i)
        pages << designer->tabview()->widget(i)->objectName();
    // Pages are known by object name, and "3" is the Members page.
    EXPECT_FALSE(pages.contains("3"));
    // Only the first four pages are compared, so pages after them do not matter here.
    EXPECT_EQ(pages.mid(0, 4), (QStringList{"1", "2", "S", "O"}));
    EXPECT_FALSE(designer->isModified());
    // The named pages must ask for the GRANT help and the others for GENERAL. The "3" has no
    // effect for PUBLIC, as the check walks only the pages that exist.
    expectHelpPages(designer, "ROLEDESIGN", {"S", "O", "2", "3"});
    const QIcon icon = ResourcesDesignIcon(main->resources(), designer->sqlConnection(), 118);
    // Equal cache keys mean the same icon data. Icons built separately have different keys, so
    // their pixels at size 16 decide instead.
    EXPECT_EQ(designer->tabIcon().cacheKey() == icon.cacheKey() ||
                  designer->tabIcon().pixmap(16).toImage() == icon.pixmap(16).toImage(),
              true);
}

TEST_F(RoleDesigner, MembersAreUsersFirstThenRolesEachWithItsImage)
{
    RoleDesign_oracle *designer = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
    ASSERT_TRUE(designer);
    const QList<std::shared_ptr<TAdmNamedObject>> &members = designer->userRoleList();
    const TAdmServerPtr server = demo();
    ASSERT_EQ(members.size(), server->users().size() + server->roles().size());
    QStringList users, roles;
    for (const auto &user : server->users())
        users << user->name();
    for (const auto &role : server->roles())
        roles << role->name();
    // Users and roles are sorted apart and then joined. One sort over both would put the role
    // CONNECT before the user DEMO, and the comparison with the grid would fail.
    std::sort(users.begin(), users.end());
    std::sort(roles.begin(), roles.end());
    SecurityGridModel *grid = designer->membersModel();
    ASSERT_EQ(grid->rowCount(), users.size() + roles.size());
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r)
        names << grid->index(r, 1).data().toString();
    EXPECT_EQ(names, users + roles);
    // Pixels are compared rather than icons, since two icon objects can show the same picture.
    const auto image = [&](const QString &name) {
        const int row = static_cast<int>(names.indexOf(name));
        return grid->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    EXPECT_TRUE(roles.contains("PUBLIC"));
    EXPECT_NE(image("DEMO"), image("CONNECT")) << "a user and a role";
    EXPECT_NE(image("PUBLIC"), image("CONNECT")) << "PUBLIC has its own";
    EXPECT_EQ(image("CONNECT"), image("DBA"));
    EXPECT_EQ(designer->roleList(), roles);
}

TEST_F(RoleDesigner, APasswordRoleNeverSendsAnEmptyPassword)
{
    RoleDesign_oracle *empty = newPasswordRole("EMPTYPW", "");
    ASSERT_TRUE(empty);
    save(empty);
    EXPECT_TRUE(sheet("emptyRolePasswordAlert"));
    dismiss("emptyRolePasswordAlert");
    // The alert stops the save before a statement is sent, so no role exists and the edits stay
    // open.
    EXPECT_TRUE(rows("SELECT ROLE FROM SYS.DBA_ROLES WHERE ROLE = 'EMPTYPW'").isEmpty());
    EXPECT_TRUE(empty->isModified());
    // A role saved with a password whose later grant fails keeps the server's password: the next
    // save sends no IDENTIFIED BY at all.
    RoleDesign_oracle *designer = newPasswordRole("AUDITOR", "pw1");
    ASSERT_TRUE(designer);
    setCell(designer->rolesModel(), "CONNECT", kColumnGranted, true);
    // The first number picks the statement to refuse: with 2, CREATE ROLE goes through and the
    // GRANT after it fails with ORA-01031. The fault is set just before the save so that opening
    // the designer does not meet it.
    ASSERT_EQ(server->setFaults({2, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01031")) << saveErrorText().toStdString();
    dismissSaveError();
    // The title already names the role, because its CREATE ROLE ran before the failure.
    EXPECT_EQ(designer->tabTitle(), "AUDITOR @(KORVANE_DEMO)");
    EXPECT_TRUE(designer->isModified());
    // The grant not sent is still an edit: the tab keeps its edited mark.
    EXPECT_TRUE(tabMarkedEdited(designer));
    // With no statement list at all, value_or gives an empty one, and the comparison below fails
    // readably instead of throwing.
    const QStringList rest =
        designer->SQLsForSaveInSQLPreview(designer->sqlPreview()).value_or(QStringList());
    // The whole list is compared, so any statement carrying the password again would fail the
    // test, not just a missing grant.
    EXPECT_EQ(rest, QStringList{"GRANT \"CONNECT\" TO \"AUDITOR\""});
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_FALSE(tabMarkedEdited(designer));
    EXPECT_FALSE(sheet("emptyRolePasswordAlert"));
    EXPECT_EQ(rows("SELECT GRANTED_ROLE FROM SYS.DBA_ROLE_PRIVS WHERE GRANTEE = 'AUDITOR'"),
              QStringList{"CONNECT"});
    // Choosing the password item on a role without one asks for a password again.
    RoleDesign_oracle *open = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
    ASSERT_TRUE(open);
    type(open->txtRolename(), "PLAIN");
    save(open);
    ASSERT_EQ(saveErrorText(), "");
    // PLAIN was saved as NOT IDENTIFIED, so switching it to PASSWORD leaves no earlier password to
    // keep.
    chooseItem(open->authenticationPopupButton(), 1);
    save(open);
    EXPECT_TRUE(sheet("emptyRolePasswordAlert")) << "the loaded marker is no password of this role";
    dismiss("emptyRolePasswordAlert");
    EXPECT_EQ(rows("SELECT PASSWORD_REQUIRED FROM SYS.DBA_ROLES WHERE ROLE = 'PLAIN'"), QStringList{"NO"});
}

// A save the server refuses at its first statement keeps every edit, and the tab keeps its edited mark
// until a save goes through.
TEST_F(RoleDesigner, ASaveRefusedAtOnceKeepsTheTabMarkedEdited)
{
    RoleDesign_oracle *designer = newPasswordRole("REFUSED", "pw1");
    ASSERT_TRUE(designer);
    ASSERT_TRUE(tabMarkedEdited(designer));
    // With 1 the CREATE ROLE itself is refused, so nothing reaches the server.
    ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01031")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(rows("SELECT ROLE FROM SYS.DBA_ROLES WHERE ROLE = 'REFUSED'").isEmpty());
    EXPECT_TRUE(designer->isModified());
    // A refused first statement brings no reload, which would replace the typed values with the
    // server's.
    EXPECT_EQ(designer->txtRolename()->text(), "REFUSED");
    EXPECT_TRUE(tabMarkedEdited(designer));
    // Nothing is typed again before this save, so the name and password kept from the refused one
    // must be enough to create the role.
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows("SELECT ROLE FROM SYS.DBA_ROLES WHERE ROLE = 'REFUSED'"), QStringList{"REFUSED"});
    EXPECT_FALSE(tabMarkedEdited(designer));
}

TEST_F(RoleDesigner, DuplicateRoleCarriesItsRolesMembersAndPrivileges)
{
    RoleDesign_oracle *source = press<RoleDesign_oracle>("NewServerRole:", kTypeIdServerRole);
    ASSERT_TRUE(source);
    type(source->txtRolename(), "READER");
    // Ticking Admin alone is enough to grant CONNECT; it is expected below as "has CONNECT YES".
    setCell(source->rolesModel(), "CONNECT", kColumnAdmin, true);
    setCell(source->membersModel(), "DEMO", kColumnGranted, true, 1);
    grantOnDemoTable(source, "EMP", "Select");
    save(source);
    ASSERT_EQ(saveErrorText(), "");
    listServerKind(kTypeIdServerRole);
    selectListed("READER");
    {
        // The row's menu item, as the user chooses it; nothing of the copy reads on the GUI thread.
        const GuiThreadWatched watched;
        ColorOutlineView *list = main->majoroutlineview();
        TriggerRowMenuItem(list, list->visualRect(list->currentIndex()).center(), "duplicaterole");
        // The copy is read off the GUI thread, so its tab comes some time after the menu choice
        // and is waited for, up to ten seconds.
        ASSERT_TRUE(RunEventsUntil([&] { return openTabs<RoleDesign_oracle>().size() == 2; }, 10000));
    }
    ASSERT_EQ(openTabs<RoleDesign_oracle>().size(), 2);
    RoleDesign_oracle *copy = openTabs<RoleDesign_oracle>().last();
    // The name is the one thing not copied, since two roles cannot share it.
    EXPECT_TRUE(copy->txtRolename()->text().isEmpty());
    EXPECT_EQ(cell(copy->rolesModel(), "CONNECT", kColumnAdmin).toInt(), Qt::Checked);
    EXPECT_EQ(cell(copy->membersModel(), "DEMO", kColumnGranted, 1).toInt(), Qt::Checked);
    type(copy->txtRolename(), "READER2");
    save(copy);
    ASSERT_EQ(saveErrorText(), "");
    // Gathers what a role holds, who holds it and its table privileges in one sorted list. The
    // prefixes "has" and "to" keep the two directions of a grant apart.
    const auto held = [&](const char *role) {
        return rows(
            QString("SELECT 'has ' || GRANTED_ROLE || ' ' || ADMIN_OPTION FROM SYS.DBA_ROLE_PRIVS WHERE "
                    "GRANTEE = '%1' UNION ALL SELECT 'to ' || GRANTEE FROM SYS.DBA_ROLE_PRIVS WHERE "
                    "GRANTED_ROLE = '%1' UNION ALL SELECT TABLE_NAME || ' ' || PRIVILEGE FROM "
                    "SYS.DBA_TAB_PRIVS WHERE GRANTEE = '%1' ORDER BY 1")
                .arg(role));
    };
    EXPECT_EQ(held("READER2"), held("READER"));
    // The literal list is needed beside the comparison above, which two equally empty roles would
    // also pass.
    EXPECT_EQ(held("READER2"), (QStringList{"EMP SELECT", "has CONNECT YES", "to DEMO"}));
}

} // namespace
