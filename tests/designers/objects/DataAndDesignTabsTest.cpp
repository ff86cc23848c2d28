// An object that opens both in a data tab and in a designer (a view, a materialized view): the two tabs,
// opened from the object list as the user opens them (the data tab from a shortcut file too), carry titles
// the tab strip tells apart.
#include "DesignersOnDemo.h"

#include "mainwindow/KorvaneMainResources.h"
#include "platform/PropertyList.h"
#include "query/window/QueryWindowInstall.h"
#include "query/window/ViewDesignBase.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QIcon>
#include <QImage>
#include <QMenu>

namespace {

class DataAndDesignTabsOnDemo : public DesignersOnDemo
{
protected:
    void beforeDemo() override { InstallViewDesigners(); }
    QStringList beforeStart() const override
    {
        return {"CREATE VIEW EMP_V AS SELECT ENAME FROM EMP",
                "CREATE MATERIALIZED VIEW MV_EMP AS SELECT EMPNO, ENAME FROM EMP"};
    }
    // The listed row's own menu item, chosen as the user chooses it (an item that opens a window ends in
    // an ellipsis).
    void chooseFromRowMenu(const QString &name, const char *key)
    {
        selectListed(name);
        ColorOutlineView *list = main->majoroutlineview();
        list->setFocus();
        QMenu *menu = list->colorDelegate().menuForRow(list, list->currentIndex().row());
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions())
            if (action->text().startsWith(Localized(key)) && action->isEnabled())
                return action->trigger();
        ADD_FAILURE() << "no enabled item " << key;
    }
    // The titles the strip holding the controller's tab shows.
    static QStringList stripTitles(QObject *controller)
    {
        QStringList titles;
        KRVTabViewItem *item = tabOf(controller);
        if (!item || !item->tabView())
            return titles;
        for (const TBXTabCell *cell : item->tabView()->tabControl()->tabBar()->cells())
            titles << cell->title();
        return titles;
    }
};

TEST_F(DataAndDesignTabsOnDemo, TheDataAndTheDesignTabsOfAViewAreTitledApart)
{
    const struct
    {
        int typeId;
        const char *name;
        const char *designItem;
        const char *dataTitle;
        const char *designTitle;
    } cases[] = {
        // A view's rows carry the kind before the name, as when opened from a shortcut file.
        {kTypeIdView, "EMP_V", "designview", "[View] EMP_V @DEMO (KORVANE_DEMO)",
         "EMP_V (Design) @DEMO (KORVANE_DEMO)"},
        {kTypeIdMaterializedView, "MV_EMP", "designmaterializedview", "MV_EMP @DEMO (KORVANE_DEMO)",
         "MV_EMP (Design) @DEMO (KORVANE_DEMO)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        listKind(c.typeId);
        // The double click opens the rows, the row's Design item the designer.
        TableView *data = doubleClickListed(c.name);
        ASSERT_TRUE(data) << "a data tab opened";
        chooseFromRowMenu(c.name, c.designItem);
        const QList<ViewDesignBase *> designers = openTabs<ViewDesignBase>();
        ASSERT_EQ(designers.size(), 1) << "a designer opened";
        ViewDesignBase *designer = designers.first();
        ASSERT_TRUE(RunEventsUntil([&] { return designer->entityName() == c.name; }, 10000));
        QCoreApplication::processEvents();

        const QStringList titles = stripTitles(designer);
        EXPECT_TRUE(titles.contains(c.dataTitle)) << titles.join('|').toStdString();
        EXPECT_TRUE(titles.contains(c.designTitle)) << titles.join('|').toStdString();
        EXPECT_EQ(titles.count(c.dataTitle), 1) << titles.join('|').toStdString();
        EXPECT_EQ(tabOf(designer)->label(), c.designTitle);
        // The designer's tab shows the kind's designer picture, the data tab's is the list's.
        const auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
        const auto connection = main->GetSelectedServer()->sqlConnection();
        const QImage designIcon = image(main->resources()->designIconByContext(connection, c.typeId));
        ASSERT_FALSE(designIcon.isNull());
        ASSERT_NE(designIcon, image(main->resources()->entityIconByContext(connection, c.typeId)));
        EXPECT_EQ(image(tabOf(designer)->icon()), designIcon);

        for (QObject *tab : {static_cast<QObject *>(designer), static_cast<QObject *>(data)})
            tabOf(tab)->tabView()->tabControl()->closeTab(tabOf(tab));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(openTabs<ViewDesignBase>().isEmpty());
    }
}

// A data tab opened by a double click on the object list shows the list's picture of the object's kind.
TEST_F(DataAndDesignTabsOnDemo, ADataTabShowsTheListsIconOfItsKind)
{
    const struct
    {
        int typeId;
        const char *name;
    } cases[] = {{kTypeIdTable, "EMP"}, {kTypeIdView, "EMP_V"}, {kTypeIdMaterializedView, "MV_EMP"}};
    const auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        listKind(c.typeId);
        TableView *data = doubleClickListed(c.name);
        ASSERT_TRUE(data) << "a data tab opened";
        const auto connection = main->GetSelectedServer()->sqlConnection();
        const QImage listed = image(main->resources()->entityIconByContext(connection, c.typeId));
        ASSERT_FALSE(listed.isNull());
        const QImage shown = image(tabOf(data)->icon());
        EXPECT_FALSE(shown.isNull()) << "the tab shows an icon";
        EXPECT_EQ(shown, listed);
        tabOf(data)->tabView()->tabControl()->closeTab(tabOf(data));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The same view handed to the program in a shortcut file: its data tab has the one title a view's rows
// have, however they were opened.
TEST_F(DataAndDesignTabsOnDemo, AViewsShortcutFileOpensItsRowsUnderTheViewsTitle)
{
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/EMP_V.kosc";
    ASSERT_TRUE(WritePlistFile(path, QVariantMap{{"ProjectUUID", ""},
                                                 {"ConnectionName", "KORVANE_DEMO"},
                                                 {"DatabaseName", "DEMO"},
                                                 {"SchemaName", ""},
                                                 {"Type", "View"},
                                                 {"ObjectName", "EMP_V"}}));
    main->openFile(path);
    ASSERT_TRUE(RunEventsUntil([] { return openTabs<TableView>().size() == 1; }, 10000))
        << "a data tab opened";
    TableView *data = openTabs<TableView>().first();
    ASSERT_TRUE(tabOf(data));
    EXPECT_EQ(tabOf(data)->label(), "[View] EMP_V @DEMO (KORVANE_DEMO)");
    tabOf(data)->tabView()->tabControl()->closeTab(tabOf(data));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
