// The search field of the connection tree on a real (offscreen) tree view: what it expands while
// it holds text, and the expansion and selection it brings back when it is emptied.

#include "mainwindow/ConnectionTreeSearch.h"
#include "ConnectionTreeFixture.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"

#include <QItemSelectionModel>

namespace {

// Types texts into the search of a real tree view and checks what is expanded and selected while
// the filter is on and after it is emptied. Both connections and the schema have an o in their
// names, as does the ORDERS table made in SetUp, so the letter o keeps a whole path visible.
// Expansion is remembered in flags on the model objects and the selection in the search's
// selectedItem. A first text starts the search, and an empty one ends it and restores from these
// two.
class TreeSearch : public ConnectionTree
{
protected:
    void SetUp() override
    {
        ConnectionTree::SetUp();
        search = std::make_unique<ConnectionTreeSearch>(view, *model, *ds, isFiltering);
        search->reloadWholeTree = [this] { model->reloadItem(nullptr); };
        // As the window's selection handler: a row the user selects during a search is remembered.
        QObject::connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
            // While isFiltering is set, the selection changes because the search itself rebuilds
            // the rows, and that must not replace the remembered row. The second condition limits
            // remembering to a running search.
            if (!isFiltering && ds->useConnectionTreeFilter)
                search->selectedItem = model->itemForIndex(view.currentIndex());
        });
        closed = saved("closed", 2);
        demo = opened();
        // The table is made after the connection was opened, so the schema's tables have to be
        // read again, and then the tree reloaded, before ORDERS can have a row.
        demo->sqlConnection()->queryString("CREATE TABLE ORDERS (ID NUMBER)");
        ASSERT_EQ(demo->sqlConnection()->getLastErrorMessage(), "");
        scott = std::dynamic_pointer_cast<TAdmSchema>(demo->currentSchema());
        ASSERT_TRUE(scott->GetTablesWithDetailsAndReloadCategories(false, true));
        model->reloadItem(nullptr);
    }
    QModelIndex rowOf(const TAdmObjectPtr &object) const
    {
        // Looked up anew on each call. The searches reload the tree, so an index taken before one
        // must not be used after it.
        return model->indexForItem(ConnectionTreeItem::forObject(object));
    }
    QModelIndex tablesRow() const { return child(rowOf(scott), Localized("tables")); }
    TAdmObjectPtr orders() const
    {
        for (const auto &table : scott->tables()) {
            if (table->name() == "ORDERS")
                return table;
        }
        return nullptr;
    }
    void select(const QModelIndex &index)
    {
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    TAdmObjectPtr selectedObject() const
    {
        // In Qt a row can be current without being selected, so the current row counts only when
        // the selection holds it too.
        if (!view.selectionModel()->isSelected(view.currentIndex()))
            return nullptr;
        return model->itemForIndex(view.currentIndex()).object;
    }

    std::unique_ptr<ConnectionTreeSearch> search;
    bool isFiltering = false;
    TAdmServerPtr closed, demo;
    std::shared_ptr<TAdmSchema> scott;
};

} // namespace

TEST_F(TreeSearch, TheFirstCharacterRemembersTheSelectionAndClearingSelectsItAgain)
{
    select(rowOf(closed));
    search->searchConnectionTree("o");
    EXPECT_EQ(search->selectedItem.object, closed);
    EXPECT_FALSE(isFiltering);
    EXPECT_EQ(selectedObject(), closed) << "the remembered row stays selected while it passes";

    // The name closed contains o but not or, so it does not match this text by its name. The
    // remembered item has to outlast that and still be there when the text is o again.
    search->searchConnectionTree("or");
    search->searchConnectionTree("o");
    EXPECT_EQ(search->selectedItem.object, closed) << "later characters keep the first selection";

    search->searchConnectionTree("");
    EXPECT_FALSE(ds->useConnectionTreeFilter);
    EXPECT_EQ(selectedObject(), closed);
    EXPECT_FALSE(search->selectedItem.isValid()) << "forgotten after the search";
    EXPECT_FALSE(view.isExpanded(rowOf(demo))) << "collapsed before the search, collapsed after it";
}

TEST_F(TreeSearch, OpenConnectionsExpandToTheLastLevelAndClosedOnesStayCollapsed)
{
    search->searchConnectionTree("o");
    ASSERT_TRUE(rowOf(demo).isValid());
    EXPECT_TRUE(view.isExpanded(rowOf(demo)));
    EXPECT_TRUE(view.isExpanded(rowOf(scott)));
    ASSERT_TRUE(tablesRow().isValid());
    EXPECT_TRUE(view.isExpanded(tablesRow()));
    EXPECT_TRUE(rowOf(orders()).isValid()) << "the matching table is listed below its row";
    EXPECT_FALSE(view.isExpanded(rowOf(closed)));
    // The fixture passes each expansion in the view to the data source, which normally sets these
    // flags. During a search they must stay as they were, or emptying the field would bring back
    // the search's own expansions.
    EXPECT_FALSE(demo->expandedInConnectionTree) << "the search's expansion is not remembered";
    EXPECT_FALSE(scott->expandedInConnectionTree);
}

TEST_F(TreeSearch, ATableChosenDuringTheSearchEndsSelectedWithItsPathOpen)
{
    search->searchConnectionTree("o");
    const QModelIndex table = rowOf(orders());
    ASSERT_TRUE(table.isValid());
    // Nothing was selected when the search began. The selection handler of the fixture turns this
    // choice into the remembered item, and that is what emptying the field selects.
    select(table);
    EXPECT_EQ(search->selectedItem.object, orders());

    search->searchConnectionTree("");
    EXPECT_EQ(selectedObject(), orders());
    EXPECT_TRUE(view.isExpanded(rowOf(demo)));
    EXPECT_TRUE(view.isExpanded(rowOf(scott)));
    EXPECT_TRUE(view.isExpanded(tablesRow()));
    EXPECT_FALSE(view.isExpanded(child(rowOf(scott), Localized("views")))) << "only the table's kind opens";
    ConnectionTreeItem others;
    others.kind = ConnectionTreeItem::OtherSchemas;
    others.group = demo->otherSchemasGroup();
    EXPECT_FALSE(view.isExpanded(model->indexForItem(others))) << "the table is in the current schema";
    EXPECT_FALSE(view.isExpanded(rowOf(closed)));

    // The path it opened is remembered: a later reload of the tree or of the connection keeps it.
    EXPECT_TRUE(demo->expandedInConnectionTree);
    // A reload expands rows from the remembered flags. The path therefore survives it only if
    // restoring the table also recorded the rows it opened, and views must stay closed both times.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the tree reloaded" : "the connection reloaded");
        const ConnectionTreeItem connection = ConnectionTreeItem::forObject(demo);
        model->reloadItem(whole ? nullptr : &connection);
        EXPECT_TRUE(view.isExpanded(rowOf(demo)));
        EXPECT_TRUE(view.isExpanded(rowOf(scott)));
        EXPECT_TRUE(view.isExpanded(tablesRow()));
        EXPECT_FALSE(view.isExpanded(child(rowOf(scott), Localized("views"))));
    }
}

TEST_F(TreeSearch, ExpansionsDuringTheSearchChangeNothingThatIsRestored)
{
    view.expand(rowOf(demo));
    ASSERT_TRUE(demo->expandedInConnectionTree);
    ASSERT_FALSE(scott->expandedInConnectionTree);

    search->searchConnectionTree("o");
    // Both changes go against the state before the search: demo was open and closed was not. The
    // flag must not follow them, and the old state has to come back at the end.
    view.collapse(rowOf(demo));
    view.expand(rowOf(closed));
    EXPECT_TRUE(demo->expandedInConnectionTree);

    search->searchConnectionTree("");
    EXPECT_TRUE(view.isExpanded(rowOf(demo))) << "expanded before the search";
    EXPECT_FALSE(view.isExpanded(rowOf(scott))) << "collapsed before the search";
    EXPECT_FALSE(view.isExpanded(rowOf(closed)));
    EXPECT_FALSE(view.selectionModel()->hasSelection()) << "nothing was selected";
    EXPECT_TRUE(ds->trackConnectionTreeNodesExpandedState) << "recording is on again";
    // Checks by its effect that recording works again: an expansion after the search sets the
    // flag, where the ones during it did not.
    view.expand(rowOf(scott));
    EXPECT_TRUE(scott->expandedInConnectionTree);
}

// The row of the other schemas comes back as it was before the search: expanded, collapsed, or
// selected (its connection open around it).
TEST_F(TreeSearch, TheOtherSchemasRowComesBackAsItWasBeforeTheSearch)
{
    // This row stands for a group and not for a single object, so its item is built from the kind
    // and the connection's group.
    ConnectionTreeItem others;
    others.kind = ConnectionTreeItem::OtherSchemas;
    others.group = demo->otherSchemasGroup();
    view.expand(rowOf(demo));
    ASSERT_TRUE(model->indexForItem(others).isValid()) << "the stand-in has schemas besides scott's";
    const struct
    {
        const char *what;
        bool expanded, selected;
    } cases[] = {{"expanded", true, false}, {"collapsed", false, false}, {"selected", false, true}};
    // The rounds share one tree: demo stays expanded from the first on, and each round sets the
    // row's expansion and the selection itself.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The flag follows through the view's signals. From collapsed to selected nothing changes
        // and no signal comes, but the flag is already false from the round before.
        view.setExpanded(model->indexForItem(others), c.expanded);
        ASSERT_EQ(others.group->expandedInConnectionTree, c.expanded);
        if (c.selected)
            select(model->indexForItem(others));
        else
            view.selectionModel()->clearSelection();
        search->searchConnectionTree("o");
        search->searchConnectionTree("");
        EXPECT_TRUE(view.isExpanded(rowOf(demo)));
        // In the selected round the row is collapsed. Selecting it again may open the connection
        // around it but must not open the row itself.
        EXPECT_EQ(view.isExpanded(model->indexForItem(others)), c.expanded);
        EXPECT_EQ(view.selectionModel()->isSelected(model->indexForItem(others)), c.selected);
    }
}
