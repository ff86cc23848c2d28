// The user designer in the main window: New User from the menu opens an untitled tab whose preview
// shows CREATE USER "<user_name>"; an account typed with its roles, quota and a table privilege
// saves and the tab binds to it; the password never shows in the preview or the query log; a
// failed statement keeps the user's edits; duplicates carry the source's grants over.

#include "SecurityDesignersOnDemo.h"
#include "app/QueryLogFile.h"
#include "designers/common/SQLPreview.h"
#include "designers/privileges/PrivilegeDesign_oracle.h"
#include "platform/UserDefaults.h"
#include "support/GuiThreadWatched.h"
#include "support/HeaderTitlesFit.h"
#include "support/PostedCalls.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/KRVViews.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

class UserDesigner : public SecurityDesignersOnDemo
{
protected:
    // A new user typed as a user types it: name, password twice, USERS as default tablespace,
    // CONNECT with Default, 10 MBytes on USERS.
    UserDesign_oracle *typedNewUser(const QString &name, const QString &password)
    {
        UserDesign_oracle *designer = press<UserDesign_oracle>("NewServerUser:");
        if (!designer)
            return nullptr;
        type(designer->txtUsername(), name);
        type(designer->txtPassword(), password);
        type(designer->txtConfirmPassword(), password);
        choose(designer->defaultTablespaceButton(), "USERS");
        setCell(designer->rolesModel(), "CONNECT", kColumnDefault, true);
        setCell(designer->quotasModel(), "USERS", kColumnQuota, "10");
        setCell(designer->quotasModel(), "USERS", kColumnUnit, 2);
        return designer;
    }
    // Clicks the box of DEMO's object in the add dialog's tree, as the cell draws it: after the
    // object's picture. Answers the object's node (invalid when the tree has none).
    static QModelIndex clickTreeBox(PrivilegeDesign *editor, const QStringList &groupAndName)
    {
        QTreeView *tree = editor->addObjPriv_objectOutlineView();
        PrivilegeObjectTreeModel *model = editor->addObjPriv_objectTreeModel();
        const QModelIndex node =
            ReadTreePath(model, QStringList{Localized("schemas"), "DEMO"} + groupAndName);
        if (!node.isValid())
            return node;
        for (QModelIndex above = node.parent(); above.isValid(); above = above.parent())
            tree->expand(above);
        tree->scrollTo(node);
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
        option.rect = KRVImageAndTextCell::textFrameForCellFrame(tree->visualRect(node), QSize(icon, icon));
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        return node;
    }
    // DEMO's designer, opened by a double click on its row in the user list; null when none opened.
    UserDesign_oracle *doubleClickDemo() { return doubleClickUser("DEMO"); }
};

TEST_F(UserDesigner, NewUserFromTheMenuSavesTheAccountAndBindsTheTab)
{
    UserDesign_oracle *designer = press<UserDesign_oracle>("NewServerUser:");
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @(KORVANE_DEMO)");
    EXPECT_TRUE(previewText(designer).startsWith("CREATE USER \"<user_name>\" IDENTIFIED BY "))
        << previewText(designer).toStdString();
    EXPECT_FALSE(designer->isModified()) << "opening sets no mark";
    QStringList pages;
    for (int i = 0; i < designer->tabview()->numberOfTabViewItems(); ++i)
        pages << designer->tabview()->widget(i)->objectName();
    EXPECT_EQ(pages.mid(0, 5), (QStringList{"1", "2", "3", "S", "O"}));
    EXPECT_EQ(designer->tabview()->widget(5), designer->sqlPreview()->tabViewItem());

    type(designer->txtUsername(), "SAM");
    type(designer->txtPassword(), "Tiger9");
    type(designer->txtConfirmPassword(), "Tiger9");
    choose(designer->defaultTablespaceButton(), "USERS");
    setCell(designer->rolesModel(), "CONNECT", kColumnDefault, true);
    EXPECT_EQ(cell(designer->rolesModel(), "CONNECT", kColumnGranted).toInt(), Qt::Checked);
    setCell(designer->quotasModel(), "USERS", kColumnQuota, "10");
    setCell(designer->quotasModel(), "USERS", kColumnUnit, 2);
    grantOnDemoTable(designer, "EMP", "Select");
    EXPECT_TRUE(designer->isModified());
    save(designer);
    EXPECT_EQ(saveErrorText(), "");

    EXPECT_EQ(rows("SELECT DEFAULT_TABLESPACE FROM SYS.DBA_USERS WHERE USERNAME = 'SAM'"),
              QStringList{"USERS"});
    EXPECT_EQ(
        rows("SELECT GRANTED_ROLE || ' ' || DEFAULT_ROLE FROM SYS.DBA_ROLE_PRIVS WHERE GRANTEE = 'SAM'"),
        QStringList{"CONNECT YES"});
    EXPECT_EQ(
        rows("SELECT TABLESPACE_NAME || ' ' || MAX_BYTES FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = 'SAM'"),
        QStringList{"USERS 10485760"});
    EXPECT_EQ(rows("SELECT TABLE_NAME || ' ' || PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'SAM'"),
              QStringList{"EMP SELECT"});
    EXPECT_EQ(designer->tabTitle(), "SAM @(KORVANE_DEMO)");
    EXPECT_FALSE(designer->txtUsername()->isEnabled());
    EXPECT_FALSE(designer->isModified());
    // A user is a schema: the tree's Other Schemas lists the new one without a Refresh.
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndex others =
        ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), Localized("otherschemas"));
    ASSERT_TRUE(others.isValid());
    EXPECT_TRUE(ChildNamed(tree, others, "SAM").isValid());
    listServerKind(kTypeIdServerUser);
    EXPECT_TRUE(listed().contains("SAM"));
    EXPECT_EQ(previewText(designer), "") << "the tab is what the server holds";
    showPage(designer, 0, "user-designer-general");
    showPage(designer, 2, "user-designer-quotas");

    // Design on the user brings this tab forward; with multiple instances allowed a second opens.
    TabControlViewManager::sharedInstance()->selectMainTab();
    selectListed("SAM");
    PerformResourcesAction(main->resources(), "DesignServerUser:", nullptr);
    EXPECT_EQ(openTabs<UserDesign_oracle>().size(), 1);
    EXPECT_TRUE(designer->isTabSelected());
    EXPECT_EQ(designer->originalUser(), demo()->FindUserByName("SAM"));
    QVariantMap preferences = UserDefaults::standard().value("preferences").toMap();
    preferences.insert("AllowMultipleInstances", true);
    UserDefaults::standard().setValue("preferences", preferences);
    listServerKind(kTypeIdServerUser);
    selectListed("SAM");
    PerformResourcesAction(main->resources(), "DesignServerUser:", nullptr);
    EXPECT_EQ(openTabs<UserDesign_oracle>().size(), 2);
    preferences.insert("AllowMultipleInstances", false);
    UserDefaults::standard().setValue("preferences", preferences);
}

// The tool bar's New in a designer of a user on the server opens another tab for a user not on the
// server yet.
// The object-privilege page adds objects from its own button; in the picker a click on an object's
// check box, where the box is drawn, ticks it. The picker's privilege rows show their titles whole,
// "With Grant Option" too, also in a selected row's bold: the columns were fixed at 100.
TEST_F(UserDesigner, TheObjectPrivilegePageAddsFromItsButtonAndAClickTicksTheObject)
{
    UserDesign_oracle *designer = typedNewUser("ANN", "Tiger9");
    ASSERT_TRUE(designer);
    designer->tabViewSegmentedControl()->setCurrentIndex(4);
    WaitForDesignerJobs(); // the page's read
    PrivilegeDesign *editor = designer->privilegeDesign();
    auto *button = editor->objectPrivilegeTabViewItem()->findChild<QPushButton *>("addObjectPrivilegeButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    QVariant ticked;
    QStringList cut = {"not shown"};
    QObject::connect(
        editor, &PrivilegeDesign::addObjectPrivilegeWindowShown, editor,
        [&] {
            QTableView *rows = editor->addObjPriv_objectPrivilegeTableView();
            EXPECT_EQ(rows->model()->headerData(2, Qt::Horizontal).toString(), Localized("grantoption"));
            cut = CutHeaderTitles(rows->horizontalHeader());
            const QModelIndex emp = clickTreeBox(editor, {Localized("tables"), "EMP"});
            ASSERT_TRUE(emp.isValid());
            ticked = emp.data(Qt::CheckStateRole);
            PrivilegeTableModel *rowsModel = editor->addObjPriv_objectPrivilegeTableModel();
            for (int r = 0; r < rowsModel->rowCount(); ++r)
                if (rowsModel->index(r, 0).data().toString() == "Select")
                    rowsModel->setData(rowsModel->index(r, 1), Qt::Checked, Qt::CheckStateRole);
            editor->addObjectPrivilegeWindow()->findChild<QPushButton *>("Save")->click();
        },
        Qt::SingleShotConnection);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cut, QStringList());
    EXPECT_EQ(ticked.toInt(), Qt::Checked) << "the click ticked the table";
    EXPECT_EQ(editor->objectPrivilegeTableView()->model()->rowCount(), 1);
    EXPECT_TRUE(previewText(designer).contains(R"(GRANT SELECT ON "DEMO"."EMP" TO "ANN")"))
        << previewText(designer).toStdString();
}

// The demo's view of the employees beside their table.
class UserDesignerOnAView : public UserDesigner
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE VIEW EMP_DETAILS AS SELECT E.EMPNO, E.ENAME, D.DNAME FROM EMP E JOIN DEPT D ON "
                "D.DEPTNO = E.DEPTNO"};
    }
};

// The add dialog offers for a view, and for a view ticked beside a table, only what the server takes
// on a view; a table alone offers On Commit Refresh, which the Save grants.
TEST_F(UserDesignerOnAView, TheAddDialogOffersAViewWhatTheServerTakesOnIt)
{
    UserDesign_oracle *designer = typedNewUser("VIC", "pw1");
    ASSERT_TRUE(designer);
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    QTabBar *segments = designer->tabViewSegmentedControl();
    QTest::mouseClick(segments, Qt::LeftButton, Qt::NoModifier, segments->tabRect(4).center());
    WaitForDesignerJobs(); // the page's read
    PrivilegeDesign *editor = designer->privilegeDesign();
    // The dialog's privilege rows, made with the dialog.
    const auto offered = [&] {
        PrivilegeTableModel *rowsModel = editor->addObjPriv_objectPrivilegeTableModel();
        QStringList names;
        for (int r = 0; r < rowsModel->rowCount(); ++r)
            names << rowsModel->index(r, 0).data().toString();
        return names;
    };
    const auto masterTables = [](const QStringList &names) {
        return names.filter(QRegularExpression("commit|rewrite", QRegularExpression::CaseInsensitiveOption));
    };
    QStringList view, viewAndTable, table;
    QObject::connect(
        editor, &PrivilegeDesign::addObjectPrivilegeWindowShown, editor,
        [&] {
            ASSERT_TRUE(clickTreeBox(editor, {Localized("views"), "EMP_DETAILS"}).isValid());
            view = offered();
            ASSERT_TRUE(clickTreeBox(editor, {Localized("tables"), "EMP"}).isValid());
            viewAndTable = offered();
            clickTreeBox(editor, {Localized("views"), "EMP_DETAILS"});
            table = offered();
            const int refresh = static_cast<int>(table.indexOf(masterTables(table).value(0)));
            ASSERT_GE(refresh, 0);
            PrivilegeTableModel *rowsModel = editor->addObjPriv_objectPrivilegeTableModel();
            rowsModel->setData(rowsModel->index(refresh, 1), Qt::Checked, Qt::CheckStateRole);
            editor->addObjectPrivilegeWindow()->findChild<QPushButton *>("Save")->click();
        },
        Qt::SingleShotConnection);
    QTest::mouseClick(
        editor->objectPrivilegeTabViewItem()->findChild<QPushButton *>("addObjectPrivilegeButton"),
        Qt::LeftButton);
    EXPECT_TRUE(view.contains("Select")) << view.join(", ").toStdString();
    EXPECT_EQ(masterTables(view), QStringList()) << view.join(", ").toStdString();
    EXPECT_TRUE(viewAndTable.contains("Select")) << viewAndTable.join(", ").toStdString();
    EXPECT_EQ(masterTables(viewAndTable), QStringList()) << viewAndTable.join(", ").toStdString();
    EXPECT_EQ(masterTables(table).size(), 2) << table.join(", ").toStdString();
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows("SELECT TABLE_NAME || ' ' || PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'VIC'"),
              QStringList{"EMP " + masterTables(table).value(0).toUpper()});
}

TEST_F(UserDesigner, NewInTheDesignerOpensANewUser)
{
    listServerKind(kTypeIdServerUser);
    selectListed("DEMO");
    PerformResourcesAction(main->resources(), "DesignServerUser:", nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(openTabs<UserDesign_oracle>().size(), 1);
    UserDesign_oracle *shown = openTabs<UserDesign_oracle>().first();
    ASSERT_EQ(shown->originalUser()->name(), "DEMO");
    shown->NewButton();
    QCoreApplication::processEvents();
    ASSERT_EQ(openTabs<UserDesign_oracle>().size(), 2);
    UserDesign_oracle *fresh = openTabs<UserDesign_oracle>().last();
    EXPECT_TRUE(fresh->originalUser()->isNewDesignItem());
    EXPECT_EQ(fresh->tabTitle(), Localized("untitled") + " @(KORVANE_DEMO)");
    EXPECT_TRUE(fresh->txtUsername()->isEnabled());
    EXPECT_TRUE(previewText(fresh).startsWith("CREATE USER \"<user_name>\""))
        << previewText(fresh).toStdString();
    EXPECT_EQ(shown->originalUser()->name(), "DEMO") << "the shown user is left as it was";
}

TEST_F(UserDesigner, ThePasswordNeverShowsInThePreviewOrTheQueryLog)
{
    QTemporaryDir folder;
    const QString logPath = folder.filePath("query.log");
    FILE *log = std::fopen(logPath.toLocal8Bit().constData(), "w");
    ASSERT_TRUE(log);
    FILE *const previousLog = g_hQueryLogFile;
    const bool previousFlag = g_logQuery;
    g_hQueryLogFile = log;
    g_logQuery = true;
    UserDesign_oracle *designer = typedNewUser("KIM", "Zebra4711");
    ASSERT_TRUE(designer);
    const QString preview = previewText(designer);
    save(designer);
    g_hQueryLogFile = previousLog;
    g_logQuery = previousFlag;
    std::fclose(log);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());

    EXPECT_TRUE(preview.contains("CREATE USER \"KIM\" IDENTIFIED BY ")) << preview.toStdString();
    EXPECT_FALSE(preview.contains("Zebra4711")) << preview.toStdString();
    EXPECT_TRUE(logged.contains("CREATE USER \"KIM\"")) << "the statement ran and was logged";
    EXPECT_FALSE(logged.contains("Zebra4711"));
    EXPECT_EQ(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'KIM'"), QStringList{"KIM"});
    // The statement that ran carried the password: the new account logs in with it.
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->sqlConnection()->setAddressNoCopy(address("KIM", "Zebra4711"));
    EXPECT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    s->Close();
}

TEST_F(UserDesigner, RefusalsAndEmptySavesRunNothing)
{
    // Different password and confirmation: the warning, nothing runs.
    UserDesign_oracle *designer = typedNewUser("LEE", "one");
    ASSERT_TRUE(designer);
    type(designer->txtConfirmPassword(), "two");
    save(designer);
    EXPECT_TRUE(sheet("confirmPasswordAlert"));
    dismiss("confirmPasswordAlert");
    EXPECT_TRUE(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'LEE'").isEmpty());
    EXPECT_TRUE(designer->isModified());

    type(designer->txtConfirmPassword(), "one");
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    ASSERT_EQ(designer->tabTitle(), "LEE @(KORVANE_DEMO)");
    // A save without edits runs nothing (any statement would be refused) and clears the mark.
    designer->setModifiedFlag(false);
    ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 0) << "no statement reached the server";
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_FALSE(designer->isModified());
    // Turning Expired off empties both fields and sends no new password.
    designer->expirePasswordButton()->click();
    designer->expirePasswordButton()->click();
    EXPECT_EQ(designer->txtPassword()->text(), "");
    EXPECT_EQ(designer->txtConfirmPassword()->text(), "");
    const QStringList statements =
        designer->SQLsForSaveInSQLPreview(designer->sqlPreview()).value_or(QStringList());
    for (const QString &statement : statements)
        EXPECT_FALSE(statement.contains("IDENTIFIED")) << statement.toStdString();
}

TEST_F(UserDesigner, AuthenticationChoicesMoveTheTablespacePopups)
{
    UserDesign_oracle *designer = press<UserDesign_oracle>("NewServerUser:");
    ASSERT_TRUE(designer);
    const auto top = [&](QWidget *control) {
        return designer->tabview()->height() - control->y() - control->height();
    };
    // The tab's New button opens another new user.
    designer->newBtn()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(openTabs<UserDesign_oracle>().size(), 2);
    EXPECT_EQ(openTabs<UserDesign_oracle>().last()->tabTitle(), Localized("untitled") + " @(KORVANE_DEMO)");
    chooseItem(designer->authenticationPopupButton(), 1);
    EXPECT_FALSE(designer->txtPassword()->isVisibleTo(designer->view()));
    EXPECT_FALSE(designer->txtDistinguishedName()->isVisibleTo(designer->view()));
    EXPECT_EQ(designer->tabview()->height() - top(designer->defaultTablespaceButton()), 102);
    EXPECT_EQ(designer->tabview()->height() - top(designer->tempTablespaceButton()), 130);
    EXPECT_EQ(designer->modifiedUser()->authentication().toString(), "EXTERNAL");
    chooseItem(designer->authenticationPopupButton(), 2);
    EXPECT_TRUE(designer->txtDistinguishedName()->isVisibleTo(designer->view()));
    EXPECT_EQ(designer->tabview()->height() - top(designer->txtDistinguishedName()), 100);
    EXPECT_EQ(designer->tabview()->height() - top(designer->defaultTablespaceButton()), 130);
    EXPECT_EQ(designer->tabview()->height() - top(designer->tempTablespaceButton()), 158);
    type(designer->txtUsername(), "O\"Brien");
    type(designer->txtDistinguishedName(), "CN=O'Brien");
    const QStringList statements =
        designer->SQLsForSaveInSQLPreview(designer->sqlPreview()).value_or(QStringList());
    ASSERT_FALSE(statements.isEmpty());
    EXPECT_EQ(statements.first(), "CREATE USER \"O\"\"Brien\" IDENTIFIED GLOBALLY AS 'CN=O''Brien'");
}

// Global without a distinguished name: the sheet tells it and nothing reaches the server, neither for
// DEMO, whose password login stays, nor for a new user; the name typed, the new user saves.
TEST_F(UserDesigner, GlobalWithoutADistinguishedNameSendsNothing)
{
    UserDesign_oracle *demoDesigner = doubleClickDemo();
    ASSERT_TRUE(demoDesigner);
    UserDesign_oracle *newDesigner = typedNewUser("GUS", "pw1");
    ASSERT_TRUE(newDesigner);
    for (UserDesign_oracle *designer : {demoDesigner, newDesigner}) {
        SCOPED_TRACE(designer->txtUsername()->text().toStdString());
        chooseItem(designer->authenticationPopupButton(), 2);
        type(designer->txtDistinguishedName(), "  ");
        ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
        save(designer);
        EXPECT_EQ(server->setFaults({}), 0) << "no statement reached the server";
        EXPECT_TRUE(sheet("emptyDistinguishedNameAlert"));
        dismiss("emptyDistinguishedNameAlert");
        EXPECT_EQ(saveErrorText(), "");
        EXPECT_TRUE(designer->isModified());
    }
    // Read on a fresh session of DEMO's password: the login is still there.
    EXPECT_EQ(rows("SELECT NVL(PASSWORD, 'BY PASSWORD') FROM SYS.DBA_USERS WHERE USERNAME = 'DEMO'"),
              QStringList{"BY PASSWORD"});
    EXPECT_TRUE(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'GUS'").isEmpty());
    type(newDesigner->txtDistinguishedName(), "CN=Gus");
    save(newDesigner);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_FALSE(sheet("emptyDistinguishedNameAlert"));
    EXPECT_EQ(rows("SELECT EXTERNAL_NAME FROM SYS.DBA_USERS WHERE USERNAME = 'GUS'"), QStringList{"CN=Gus"});
}

TEST_F(UserDesigner, AFailedFirstStatementLeavesTheTabAsItWas)
{
    UserDesign_oracle *designer = typedNewUser("MAY", "pw1");
    ASSERT_TRUE(designer);
    ASSERT_EQ(server->setFaults({1, 1920, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01920")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(designer->isModified());
    EXPECT_TRUE(designer->originalUser()->name().isEmpty()) << "nothing was reloaded";
    EXPECT_TRUE(designer->txtUsername()->isEnabled());
    EXPECT_EQ(designer->txtUsername()->text(), "MAY") << "nothing typed is lost";
    EXPECT_TRUE(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'MAY'").isEmpty());
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'MAY'"), QStringList{"MAY"});
}

TEST_F(UserDesigner, AFailedLaterStatementKeepsWhatRanAndTheEdits)
{
    // The roles and quotas read again after the save run off the GUI thread.
    const GuiThreadWatched watched;
    UserDesign_oracle *designer = typedNewUser("JOE", "pw1");
    ASSERT_TRUE(designer);
    // CREATE USER, GRANT, DEFAULT ROLE run; the quota is refused.
    ASSERT_EQ(server->setFaults({4, 959, -1, 0}, {}, "USERS"), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-00959")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_EQ(rows("SELECT USERNAME FROM SYS.DBA_USERS WHERE USERNAME = 'JOE'"), QStringList{"JOE"});
    EXPECT_TRUE(rows("SELECT TABLESPACE_NAME FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = 'JOE'").isEmpty());
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(designer->tabTitle(), "JOE @(KORVANE_DEMO)") << "bound to the account that was made";
    EXPECT_EQ(cell(designer->quotasModel(), "USERS", kColumnQuota, 0, Qt::DisplayRole).toString(), "10");
    // The next save sends what is still missing, as an ALTER.
    const QStringList rest =
        designer->SQLsForSaveInSQLPreview(designer->sqlPreview()).value_or(QStringList());
    EXPECT_TRUE(rest.contains("ALTER USER \"JOE\" QUOTA 10 M ON \"USERS\"")) << rest.join("\n").toStdString();
    EXPECT_FALSE(rest.join("\n").contains("CREATE")) << rest.join("\n").toStdString();
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows("SELECT MAX_BYTES FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = 'JOE'"),
              QStringList{"10485760"});
    EXPECT_FALSE(designer->isModified());
}

// A refused GRANT is the save's only statement: nothing reached the server, so the page in view
// keeps the object added in the dialog, and the next Save sends it.
TEST_F(UserDesigner, ARefusedGrantKeepsThePrivilegeEditsForTheNextSave)
{
    UserDesign_oracle *designer = typedNewUser("KIM", "pw1");
    ASSERT_TRUE(designer);
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    grantOnDemoTable(designer, "EMP", "Select");
    PrivilegeDesign *editor = designer->privilegeDesign();
    ASSERT_EQ(editor->objectPrivilegeTableView()->model()->rowCount(), 1);
    ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01031")) << saveErrorText().toStdString();
    dismissSaveError();
    WaitForDesignerJobs(); // a read of the page, were one started
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(editor->objectPrivilegeTableView()->model()->rowCount(), 1) << "the added object stays";
    EXPECT_TRUE(previewText(designer).contains(R"(GRANT SELECT ON "DEMO"."EMP" TO "KIM")"))
        << previewText(designer).toStdString();
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows("SELECT TABLE_NAME || ' ' || PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'KIM'"),
              QStringList{"EMP SELECT"});
    EXPECT_FALSE(designer->isModified());
}

// Two objects added, the second GRANT refused: the first is on the server, the second stays an edit
// that the next Save sends.
TEST_F(UserDesigner, ASecondRefusedGrantKeepsItsEditForTheNextSave)
{
    UserDesign_oracle *designer = typedNewUser("LEE", "pw1");
    ASSERT_TRUE(designer);
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    grantOnDemoTable(designer, "EMP", "Select");
    grantOnDemoTable(designer, "DEPT", "Select");
    PrivilegeDesign *editor = designer->privilegeDesign();
    ASSERT_EQ(editor->objectPrivilegeTableView()->model()->rowCount(), 2);
    ASSERT_EQ(server->setFaults({2, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01031")) << saveErrorText().toStdString();
    dismissSaveError();
    WaitForDesignerJobs();
    const QString held = "SELECT TABLE_NAME || ' ' || PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'LEE' "
                         "ORDER BY 1";
    EXPECT_EQ(rows(held), QStringList{"EMP SELECT"});
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(editor->objectPrivilegeTableView()->model()->rowCount(), 2);
    EXPECT_EQ(previewText(designer), R"(GRANT SELECT ON "DEMO"."DEPT" TO "LEE";)");
    save(designer);
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(rows(held), (QStringList{"DEPT SELECT", "EMP SELECT"}));
    EXPECT_FALSE(designer->isModified());
}

// The preview page stays in view through a Save whose second GRANT is refused: once the page lists
// are read again, it shows the GRANT still to send, without being chosen again.
TEST_F(UserDesigner, ThePreviewInViewShowsWhatARefusedGrantLeftToSend)
{
    UserDesign_oracle *designer = typedNewUser("ANN", "pw1");
    ASSERT_TRUE(designer);
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    grantOnDemoTable(designer, "EMP", "Select");
    grantOnDemoTable(designer, "DEPT", "Select");
    QTabBar *segments = designer->tabViewSegmentedControl();
    const int previewPage = segments->count() - 1;
    QTest::mouseClick(segments, Qt::LeftButton, Qt::NoModifier, segments->tabRect(previewPage).center());
    ASSERT_EQ(segments->currentIndex(), previewPage);
    const auto shown = [&] { return designer->sqlPreview()->editorView()->string(); };
    ASSERT_TRUE(shown().contains(R"(GRANT SELECT ON "DEMO"."DEPT" TO "ANN")")) << shown().toStdString();
    ASSERT_EQ(server->setFaults({2, 1031, -1, 0}), 0);
    save(designer);
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(saveErrorText().contains("ORA-01031")) << saveErrorText().toStdString();
    dismissSaveError();
    WaitForDesignerJobs(); // the page lists read again
    EXPECT_EQ(segments->currentIndex(), previewPage);
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(shown(), R"(GRANT SELECT ON "DEMO"."DEPT" TO "ANN";)") << shown().toStdString();
}

// A second connection to the same server, open and selected in the tree while a designer of the
// demo connection saves.
class UserDesignerBesideAnotherConnection : public UserDesigner
{
protected:
    void saveMoreConnections() override { saveConnection("OTHER", "demo"); }
};

TEST_F(UserDesignerBesideAnotherConnection, ASaveRebindsWhileTheTreeShowsAnotherConnection)
{
    UserDesign_oracle *designer = typedNewUser("ANN", "pw1");
    ASSERT_TRUE(designer);
    QAbstractItemModel *tree = main->connectionTreeModel();
    const QModelIndex other = ChildNamed(tree, {}, "OTHER");
    ASSERT_TRUE(other.isValid());
    {
        PasswordPromptAnswer answer(QString("demo"));
        main->connectionTree()->setCurrentIndex(other);
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
    }
    ASSERT_TRUE(main->GetSelectedServer() && main->GetSelectedServer()->name() == "OTHER");
    save(designer);
    ASSERT_EQ(saveErrorText(), "");
    EXPECT_EQ(designer->tabTitle(), "ANN @(KORVANE_DEMO)");
    EXPECT_FALSE(designer->txtUsername()->isEnabled());
    type(designer->txtPassword(), "pw2");
    type(designer->txtConfirmPassword(), "pw2");
    const QStringList second =
        designer->SQLsForSaveInSQLPreview(designer->sqlPreview()).value_or(QStringList());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(second.first().startsWith("ALTER USER \"ANN\" IDENTIFIED BY "))
        << second.first().toStdString();
    save(designer);
    EXPECT_EQ(saveErrorText(), "") << "a second CREATE would be refused";
    EXPECT_FALSE(designer->isModified());
}

TEST_F(UserDesigner, DuplicateUserGivesTheCopyTheSameGrants)
{
    UserDesign_oracle *source = typedNewUser("SRC", "pw1");
    ASSERT_TRUE(source);
    setCell(source->rolesModel(), "RESOURCE", kColumnAdmin, true);
    grantOnDemoTable(source, "DEPT", "Select");
    save(source);
    ASSERT_EQ(saveErrorText(), "");
    listServerKind(kTypeIdServerUser);
    selectListed("SRC");
    {
        // The row's menu item, as the user chooses it; the source's roles and quotas are read off the
        // GUI thread.
        const GuiThreadWatched watched;
        ColorOutlineView *list = main->majoroutlineview();
        TriggerRowMenuItem(list, list->visualRect(list->currentIndex()).center(), "duplicateuser");
        ASSERT_TRUE(RunEventsUntil([&] { return openTabs<UserDesign_oracle>().size() == 2; }, 10000));
    }
    const QList<UserDesign_oracle *> tabs = openTabs<UserDesign_oracle>();
    ASSERT_EQ(tabs.size(), 2);
    UserDesign_oracle *copy = tabs.last();
    EXPECT_TRUE(copy->txtUsername()->text().isEmpty());
    EXPECT_EQ(copy->defaultTablespaceButton()->currentText(), "USERS");
    EXPECT_EQ(cell(copy->rolesModel(), "RESOURCE", kColumnAdmin).toInt(), Qt::Checked);
    // The quota read back from the server shows in the unit it was typed in, not in bytes.
    EXPECT_EQ(cell(copy->quotasModel(), "USERS", kColumnQuota, 0, Qt::DisplayRole).toString(), "10");
    EXPECT_EQ(cell(copy->quotasModel(), "USERS", kColumnUnit, 0, Qt::DisplayRole).toString(), "MBytes");
    type(copy->txtUsername(), "DUP");
    type(copy->txtPassword(), "pw2");
    type(copy->txtConfirmPassword(), "pw2");
    save(copy);
    ASSERT_EQ(saveErrorText(), "");
    const auto held = [&](const char *grantee) {
        return rows(
            QString("SELECT GRANTED_ROLE || ' ' || ADMIN_OPTION || ' ' || DEFAULT_ROLE FROM "
                    "SYS.DBA_ROLE_PRIVS WHERE GRANTEE = '%1' UNION ALL SELECT TABLE_NAME || ' ' || "
                    "PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = '%1' UNION ALL SELECT "
                    "TABLESPACE_NAME || ' ' || MAX_BYTES FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = '%1' "
                    "ORDER BY 1")
                .arg(grantee));
    };
    EXPECT_EQ(held("DUP"), held("SRC"));
    EXPECT_EQ(held("DUP").size(), 4);
}

TEST_F(UserDesigner, DoubleClickOpensTheDesignerAndCloseAsksToSave)
{
    // The user's quotas, the server's lists and its system privileges are read off the GUI thread.
    const GuiThreadWatched watched;
    UserDesign_oracle *designer = doubleClickDemo();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), "DEMO @(KORVANE_DEMO)");
    EXPECT_EQ(designer->txtPassword()->text(), kShownPasswordMarker);
    expectHelpPages(designer, "USERDESIGN", {"S", "O", "2"});
    chooseItem(designer->profileButton(), designer->profileButton()->findText("MONITORING_PROFILE"));
    ASSERT_TRUE(designer->isModified());

    struct Row
    {
        const char *name;
        const char *button;
        bool failSave;
        bool closed;
    } rows[] = {{"cancel keeps it", "cancel", false, false},
                {"a save that fails keeps it", "save", true, false},
                {"do not save closes", "donotsave", false, true}};
    for (const Row &row : rows) {
        if (row.failSave) {
            ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
        }
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        QCoreApplication::processEvents();
        QMessageBox *alert = sheet("closeAlert");
        ASSERT_TRUE(alert) << row.name;
        EXPECT_EQ(alert->informativeText(), LocalizedWithArguments("wanttosavedesign", {"DEMO"})) << row.name;
        for (QAbstractButton *button : alert->buttons()) {
            if (button->text() == Localized(row.button)) {
                button->click();
                break;
            }
        }
        WaitForDesignerJobs();
        if (row.failSave) {
            EXPECT_EQ(server->setFaults({}), 1);
            dismissSaveError();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openTabs<UserDesign_oracle>().size(), row.closed ? 0 : 1) << row.name;
    }
}

} // namespace

namespace {

// The demo connection as the demo saves it: a login without the DBA views.
class UserDesignerOnPlainLogin : public SecurityDesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args.insert(args.end(), {"--user", "other:other"});
        return args;
    }
};

TEST_F(UserDesignerOnPlainLogin, ShowsWhatTheSessionMayReadAndOffersNoChange)
{
    const QStringList own =
        rows("SELECT DEFAULT_TABLESPACE || ':' || TEMPORARY_TABLESPACE FROM SYS.USER_USERS");
    ASSERT_EQ(own.size(), 1);
    const QStringList ownRoles = rows("SELECT GRANTED_ROLE FROM SYS.USER_ROLE_PRIVS ORDER BY 1");
    ASSERT_FALSE(ownRoles.isEmpty()) << "the demo login holds a role";
    struct Row
    {
        const char *user;
        QString tablespaces;
        QStringList roles;
    } cases[] = {{"DEMO", own.first(), ownRoles}, {"OTHER", ":", {}}};
    for (const Row &row : cases) {
        listServerKind(kTypeIdServerUser);
        const QList<UserDesign_oracle *> tabs = reopenListed<UserDesign_oracle>(row.user, true);
        ASSERT_EQ(tabs.size(), 1) << row.user;
        UserDesign_oracle *designer = tabs.first();
        EXPECT_EQ(designer->authenticationPopupButton()->currentIndex(), -1) << row.user << ": not readable";
        EXPECT_EQ(designer->defaultTablespaceButton()->currentText() + ":" +
                      designer->tempTablespaceButton()->currentText(),
                  row.tablespaces)
            << row.user;
        EXPECT_EQ(designer->profileButton()->currentText(), "") << row.user;
        QStringList granted;
        for (const QString &role : designer->roleList()) {
            if (cell(designer->rolesModel(), role, kColumnGranted).toInt() == Qt::Checked)
                granted << role;
        }
        EXPECT_EQ(granted, row.roles) << row.user;
        EXPECT_FALSE(designer->isModified()) << row.user;
        EXPECT_EQ(previewText(designer), "") << row.user << ": nothing was changed";
        // What the user does change is all that is sent.
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        designer->lockedAccountButton()->click();
        EXPECT_TRUE(previewText(designer).startsWith(QString("ALTER USER \"%1\" ACCOUNT LOCK").arg(row.user)))
            << previewText(designer).toStdString();
        designer->setModifiedFlag(false);
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each grid of the designer opens with its headings whole ("With Admin Option", not "/ith Admin Optio"),
// the privilege pages' too.
TEST_F(UserDesigner, EveryGridOpensWithItsHeadingsWhole)
{
    UserDesign_oracle *designer = doubleClickDemo();
    ASSERT_TRUE(designer);
    auto *privileges = dynamic_cast<PrivilegeDesign_oracle *>(designer->privilegeDesign());
    ASSERT_TRUE(privileges);
    const struct
    {
        int page;
        QTableView *grid;
    } pages[] = {{1, designer->rolesTableView()},
                 {3, privileges->systemPrivilegeTableView()},
                 {4, privileges->objectPrivilegeTableView()}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.page);
        showPage(designer, page.page, "userdesigner-headings");
        ASSERT_TRUE(page.grid);
        QHeaderView *header = page.grid->horizontalHeader();
        ASSERT_GT(header->count(), 1);
        for (int c = 0; c < header->count(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << page.grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
}

} // namespace

namespace {

// A second account beside the demo's, which a restarted stand-in holds again.
class UserDesignerServerGone : public SecurityDesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = SecurityDesignersOnDemo::serverArgs();
        args.insert(args.end(), {"--user", "admin:admin"});
        return args;
    }
};

// Every box that comes, by its name (or its text when it has none), each closed as it shows.
struct BoxesSeen
{
    QStringList names;
    QTimer poll;
    BoxesSeen()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                names << (box->objectName().isEmpty() ? box->text() + " / " + box->informativeText()
                                                      : box->objectName());
                box->done(0);
            }
        });
        poll.start(10);
    }
};

// Save with the server gone tells the failure once and keeps the ticked privilege; once the server
// listens again, the next Save opens a new session and grants it.
TEST_F(UserDesignerServerGone, SaveIsToldOnceAndTheNextSaveAfterTheServerIsBackGrants)
{
    UserDesign_oracle *designer = doubleClickUser("ADMIN");
    ASSERT_TRUE(designer);

    int page = -1;
    for (int i = 0; i < designer->tabview()->numberOfTabViewItems(); ++i)
        if (designer->tabview()->widget(i)->objectName() == "S")
            page = i;
    ASSERT_GE(page, 0);
    designer->tabViewSegmentedControl()->setCurrentIndex(page);
    WaitForDesignerJobs(); // the page's read
    auto *grid = designer->tabview()->widget(page)->findChild<QTableView *>("systemPrivilegeTableView");
    ASSERT_TRUE(grid);
    QModelIndex grant;
    for (int r = 0; r < grid->model()->rowCount() && !grant.isValid(); ++r)
        if (grid->model()->index(r, 1).data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
            grant = grid->model()->index(r, 1);
    ASSERT_TRUE(grant.isValid()) << "a privilege ADMIN lacks";
    // The page shows the name in title case; the dictionary holds it as the server spells it.
    const QString privilege = grid->model()->index(grant.row(), 0).data().toString().toUpper();
    grid->scrollTo(grant);
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.rect = grid->visualRect(grant);
    const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    ASSERT_EQ(grant.data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the click ticked the privilege";
    ASSERT_TRUE(designer->isModified());
    const QString granted =
        "SELECT PRIVILEGE FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = 'ADMIN' AND PRIVILEGE = '" + privilege + "'";

    const int port = server->port();
    server->kill();
    {
        BoxesSeen boxes;
        designer->saveBtn()->click();
        EXPECT_TRUE(RunEventsUntil([&] { return !boxes.names.isEmpty(); }, 20000)) << "the failure told";
        WaitForDesignerJobs();
        RunPostedCalls(3); // a second box would come queued after the first
        RunEventsUntil([&] { return boxes.names.size() > 1; }, 500);
        EXPECT_EQ(boxes.names.join(" | ").toStdString(), "connectionLinkLost");
    }
    EXPECT_EQ(grant.data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the edit kept";
    EXPECT_TRUE(designer->isModified());

    ASSERT_TRUE(server->start(port));
    {
        BoxesSeen boxes;
        save(designer);
        RunPostedCalls(3);
        EXPECT_EQ(boxes.names.join(" | ").toStdString(), "");
    }
    EXPECT_EQ(rows(granted), QStringList{privilege});
    EXPECT_FALSE(designer->isModified());
}

} // namespace
