// The designers that were windows (database link, directory, tablespace, materialized view log) open
// as tabs whose New, Save and Save As are the bottom bar's buttons and the File menu's items, with no
// toolbar of their own; the File menu's New opens a second designer of the same kind.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"

#include <QToolBar>
#include <QToolButton>

namespace {

class WindowDesignerCommandsOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba"; // directories and tablespaces need the rights
        return args;
    }
};

TEST_F(WindowDesignerCommandsOnDemo, NewSaveAndSaveAsSitInTheBottomBarAndTheFileMenu)
{
    const struct
    {
        const char *kind;
        int typeId;
        bool serverLevel;
        const char *newAction;
        bool saveAs;
    } cases[] = {
        {"DatabaseLinkDesign", 48, false, "NewDatabaseLink:", false},
        {"DirectoryDesign", 64, true, "NewDirectory:", true},
        {"TablespaceDesign_oracle", 19, false, "NewTablespace:", true},
        {"MaterializedViewLogDesign", 57, false, "NewMaterializedViewLog:", false},
    };
    const auto designersOf = [](const char *kind) {
        QList<ObjectDesignerTab *> found;
        for (ObjectDesignerTab *tab : openTabs<ObjectDesignerTab>())
            if (tab->inherits(kind))
                found << tab;
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.serverLevel)
            listServerKind(c.typeId);
        else
            listKind(c.typeId);
        ASSERT_TRUE(main->PerformNamedAction(c.newAction, nullptr));
        WaitForDesignerJobs();
        ASSERT_EQ(designersOf(c.kind).size(), 1);
        ObjectDesignerTab *designer = designersOf(c.kind).first();
        EXPECT_TRUE(designer->view()->findChildren<QToolBar *>().isEmpty());
        QWidget *bar = designer->bottomBarView();
        ASSERT_TRUE(bar);
        for (QToolButton *button : {designer->newBtn(), designer->saveBtn()})
            EXPECT_TRUE(button && bar->isAncestorOf(button) && button->isVisible());
        EXPECT_EQ(designer->saveAsBtn()->isVisible(), c.saveAs);

        QStringList items;
        for (QAction *action : designer->fileMenu()->actions())
            if (!action->isSeparator())
                items << action->text();
        // The designer's commands lead the File menu the tab installs, the window's own follow.
        QStringList expected{Localized("new"), Localized("save")};
        if (c.saveAs)
            expected << Localized("saveas") + "…";
        EXPECT_EQ(items.mid(0, expected.size()), expected);

        designer->fileMenu()->actions().first()->trigger();
        WaitForDesignerJobs();
        EXPECT_EQ(designersOf(c.kind).size(), 2);
        for (ObjectDesignerTab *open : designersOf(c.kind)) {
            open->setModifiedFlag(false);
            open->performCloseTab();
        }
        RunEventsUntil([&] { return designersOf(c.kind).isEmpty(); }, 5000);
    }
}

} // namespace
