#pragma once

// The user and role designers in the main window started with the program's whole install list,
// on a stand-in holding the demo schema whose demo login may administer accounts, with the demo
// connection saved as the demo set-up saves it.

#include "Common/ObjectTypeId.h"
#include "DesignersOnDemo.h"
#include "KorvaneMainResourcesLookups.h"
#include "access/SQLResult.h"
#include "designers/privileges/PrivilegeDesign_oracle.h"
#include "designers/privileges/PrivilegeTreeReads.h"
#include "designers/security/RoleDesign.h"
#include "designers/security/SecurityDesignRules.h"
#include "designers/security/UserDesign.h"
#include "program/InstallHooks.h"
#include "support/DesignerJobs.h"
#include "support/InstallHooksOnce.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/dialogs/OnlineDocument.h"
#include "ui/tabs/TabControlTabView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// Readable failures: a text as its text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class SecurityDesignersOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba"; // accounts and roles need the rights
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        InstallHooksOnce();
        DesignersOnDemo::SetUp();
    }
    // Presses a command as its menu item does, on the demo connection's list of the kind.
    template <class Designer> Designer *press(const char *action, int listedType = kTypeIdServerUser)
    {
        listServerKind(listedType);
        const int before = static_cast<int>(openTabs<Designer>().size());
        PerformResourcesAction(main->resources(), action, nullptr);
        QCoreApplication::processEvents();
        const QList<Designer *> tabs = openTabs<Designer>();
        EXPECT_EQ(tabs.size(), before + 1) << action;
        return tabs.size() > before ? tabs.last() : nullptr;
    }
    TAdmServerPtr demo() const { return main->GetSelectedServer(); }
    // A user's designer, opened by a double click on its row in the user list; null when none opened.
    UserDesign_oracle *doubleClickUser(const QString &name)
    {
        listServerKind(kTypeIdServerUser);
        selectListed(name);
        ColorOutlineView *list = main->majoroutlineview();
        const QRect row = list->visualRect(list->currentIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCoreApplication::processEvents();
        return openTabs<UserDesign_oracle>().size() == 1 ? openTabs<UserDesign_oracle>().first() : nullptr;
    }
    QStringList rows(const QString &sql)
    {
        QStringList out;
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        EXPECT_TRUE(s->Activate());
        std::unique_ptr<SQLResult> result = s->sqlConnection()->queryString(sql);
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            out << row.toList().value(0).toString();
        if (result)
            result->fetchIsOver();
        EXPECT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << sql.toStdString();
        s->Close();
        return out;
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    static void choose(QComboBox *popup, const QString &title)
    {
        const int index = popup->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }
    static void chooseItem(QComboBox *popup, int index)
    {
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }
    // Sets a cell of a grid as the grid's click or editor does.
    static void setCell(SecurityGridModel *grid, const QString &rowName, const QString &column,
                        const QVariant &value, int nameColumn = 0)
    {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->index(r, nameColumn).data().toString() == rowName) {
                const bool check =
                    grid->columns().at(grid->columnOf(column)).kind == SecurityGridColumn::Check;
                ASSERT_TRUE(
                    grid->setData(grid->index(r, grid->columnOf(column)),
                                  check ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : value,
                                  check ? Qt::CheckStateRole : Qt::EditRole));
                return;
            }
        }
        ADD_FAILURE() << rowName.toStdString() << " is not a row";
    }
    // Clicks the tick of a grid's cell as the user does; the grid's page is shown first.
    static void clickCheck(QTableView *grid, const QString &rowName, const QString &column,
                           int nameColumn = 0)
    {
        auto *model = static_cast<SecurityGridModel *>(grid->model());
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, nameColumn).data().toString() != rowName)
                continue;
            const QModelIndex index = model->index(r, model->columnOf(column));
            grid->scrollTo(index);
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            option.rect = grid->visualRect(index);
            const QRect box =
                grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
            return;
        }
        ADD_FAILURE() << rowName.toStdString() << " is not a row";
    }
    // Moves a popup to the item as the arrow keys do on the focused box.
    static void chooseByKeys(QComboBox *popup, int index)
    {
        popup->setFocus();
        while (popup->currentIndex() != index) {
            const int before = popup->currentIndex();
            QTest::keyClick(popup, before < index ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(popup->currentIndex(), before) << "the key moved nothing";
        }
    }
    static QVariant cell(SecurityGridModel *grid, const QString &rowName, const QString &column,
                         int nameColumn = 0, int role = Qt::CheckStateRole)
    {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->index(r, nameColumn).data().toString() == rowName)
                return grid->index(r, grid->columnOf(column)).data(role);
        }
        return {};
    }
    // Shows the object-privilege page, runs its add dialog and ticks the privilege on the demo's table.
    static void grantOnDemoTable(SecurityDesignTab *designer, const QString &table, const QString &privilege)
    {
        PrivilegeDesign *editor = designer->privilegeDesign();
        designer->tabViewSegmentedControl()->setCurrentIndex(4);
        WaitForDesignerJobs(); // the page's read
        QObject::connect(
            editor, &PrivilegeDesign::addObjectPrivilegeWindowShown, editor,
            [&] {
                PrivilegeObjectTreeModel *tree = editor->addObjPriv_objectTreeModel();
                const QModelIndex node =
                    ReadTreePath(tree, {Localized("schemas"), "DEMO", Localized("tables"), table});
                ASSERT_TRUE(node.isValid());
                tree->setData(node, Qt::Checked, Qt::CheckStateRole);
                PrivilegeTableModel *rowsModel = editor->addObjPriv_objectPrivilegeTableModel();
                for (int r = 0; r < rowsModel->rowCount(); ++r) {
                    if (rowsModel->index(r, 0).data().toString() == privilege)
                        rowsModel->setData(rowsModel->index(r, 1), Qt::Checked, Qt::CheckStateRole);
                }
                editor->addObjectPrivilegeWindow()->findChild<QPushButton *>("Save")->click();
            },
            Qt::SingleShotConnection);
        editor->addObjectPrivilege();
    }
    // Shows a page as its segment does; with KORVANE_SCREENSHOT_DIR set, saves a picture of the window.
    void showPage(ObjectDesignerTab *designer, int index, const char *picture)
    {
        if (KRVTabViewItem *tab = tabOf(designer))
            tab->tabView()->selectTabViewItem(tab);
        designer->tabViewSegmentedControl()->setCurrentIndex(index);
        WaitForDesignerJobs(); // a privilege page's read
        saveScreenshot(main->window(), picture);
    }
    // The help page of each page, as the main window's online documentation command asks for it.
    static void expectHelpPages(SecurityDesignTab *designer, const QString &form,
                                const QStringList &grantPages)
    {
        for (int i = 0; i < designer->tabview()->numberOfTabViewItems(); ++i) {
            designer->tabViewSegmentedControl()->setCurrentIndex(i);
            QString address;
            QMetaObject::invokeMethod(designer, "getDocumentURL", Qt::DirectConnection,
                                      Q_RETURN_ARG(QString, address));
            const QString page = designer->tabview()->widget(i)->objectName();
            const QString sub = grantPages.contains(page) ? "GRANT" : "GENERAL";
            EXPECT_EQ(address, OnlineDocument::urlOfDocument(designer->sqlConnection().get(), form, sub))
                << page.toStdString();
        }
        EXPECT_NE(OnlineDocument::urlOfDocument(designer->sqlConnection().get(), form, "GRANT"),
                  OnlineDocument::urlOfDocument(designer->sqlConnection().get(), form, "GENERAL"));
    }
    // Save as the user clicks it; back once its statements ran on the connection's worker.
    static void save(ObjectDesignerTab *designer)
    {
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    QMessageBox *sheet(const char *name) const
    {
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>(name))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    void dismiss(const char *name)
    {
        while (QMessageBox *box = sheet(name)) {
            box->done(0);
            QCoreApplication::processEvents();
        }
    }
};
