// The generic privilege editor through its widgets, with a small subclass that answers a canned
// tree and name lists: the add dialog (ticks, privilege rows, Save and Cancel), the object page's
// cells and the bulk actions.

#include "designers/privileges/PrivilegeDesign.h"
#include "platform/UserDefaults.h"
#include "ui/controls/OwnIcons.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

using G = PrivilegeKindGroup;

// Counts the calls besides keeping the value, because the value alone cannot tell a flag that was
// left alone from one set again to what it was. Tests read changes to show that an action without
// effect does not reach the delegate.
class Flag : public PrivilegeDesignDelegate
{
public:
    bool modifiedFlag() const override { return flag; }
    void setModifiedFlag(bool f) override { flag = f, ++changes; }
    bool flag = false;
    int changes = 0;
};

// schemas > SCOTT > tables > EMP (SAL), views > EMP_V; a procedure kind without a list.
class CannedEditor : public PrivilegeDesign
{
public:
    // The stored procedure group gets no list, so RAISE can stand for a kind without one. The
    // tests address cells of the object page by number: Type, Schema and Name are columns 0 to 2,
    // then Alter is 3, Select 4 and Update 5. A column put in before these would shift them all.
    CannedEditor()
    {
        m_nameLists[int(G::Table)] = QStringList{"Alter", "Insert", "Select", "Update"};
        m_nameLists[int(G::View)] = QStringList{"Insert", "Select", "Update"};
        m_nameLists[int(G::Column)] = QStringList{"Insert", "Update"};
        m_objectPrivilegeTableModel->setColumns({{"Type", "Type"},
                                                 {"Schema", "Schema"},
                                                 {"Name", "Name"},
                                                 {"Alter", "Alter"},
                                                 {"Select", "Select"},
                                                 {"Update", "Update"}});
    }
    // A null node asks for the roots, and the first such request builds the tree. Later requests
    // are answered from it while m_treeMade is set. The tree is emptied with the dialog, so the
    // flag has to be down again by the next run, or that run would find no objects; treesBuilt
    // lets a test check this.
    int outlineViewNumberOfChildren(TAdmObjectTreeNode *node) override
    {
        if (!node) {
            if (!m_treeMade) {
                m_treeMade = true;
                ++treesBuilt;
                auto schemas = make('G', "schemas", {}, false);
                auto scott = make('S', "SCOTT", schemas, false);
                auto tables = make('G', "tables", scott, false);
                auto emp = make('T', "EMP", tables, true);
                make('C', "SAL", emp, true);
                auto views = make('G', "views", scott, false);
                make('V', "EMP_V", views, true);
                make('P', "RAISE", views, true);
                // Just the root is stored; the other nodes are reached from it through their
                // children.
                m_newPrivObjectTree = {schemas};
            }
            return static_cast<int>(m_newPrivObjectTree.size());
        }
        // Children that were never set count as 0, as for the column SAL.
        return node->children() ? static_cast<int>(node->children()->size()) : 0;
    }
    // Puts an entry straight into the edited list without the dialog, then reloads the table so
    // that its rows match the list again. The delegate is not told, so flag.changes is still 0
    // when the test starts to click.
    void addEntry(char kind, const QString &name, const QMap<QString, int> &dict)
    {
        auto entry = TAdmObjectPrivilege::GetInstanceByContext();
        entry->setType(kind);
        entry->setSchemaName("SCOTT");
        entry->setObjectName(name);
        entry->setPrivilegeDict(dict);
        m_modifiedObjectPrivilegeList << entry;
        reloadObjectPrivilegeTable();
    }
    int treesBuilt = 0;

protected:
    // The columns marked true are check boxes. Their numbers, 1 for Grant, 2 for WithGrantOption
    // and 3 for Deny, are what setRow and rowChecked take.
    void drawAddObjectPrivilegeTableView() override
    {
        m_rowsModel->setColumns({{"Privilege", "Privilege"},
                                 {"Grant", "Grant", true},
                                 {"WithGrantOption", "WithGrantOption", true},
                                 {"Deny", "Deny", true}});
    }

private:
    // Appends to the parent's children, so the order of the calls is the order in the tree and
    // later that of the saved entries: EMP_V, then RAISE.
    static TAdmObjectTreeNodePtr make(char kind, const char *name, const TAdmObjectTreeNodePtr &parent,
                                      bool grantable)
    {
        auto n = TAdmObjectTreeNode::GetInstanceByContext();
        n->setType(kind);
        n->setName(name);
        n->setGrantable(grantable);
        n->setParent(parent);
        if (parent)
            parent->setChildren(parent->children().value_or(QList<TAdmObjectTreeNodePtr>()) << n);
        return n;
    }
};

// Each test gets its own fixture object from gtest, so the editor's lists, the tree count and the
// delegate's count start afresh.
class PrivilegeEditorWidgets : public ::testing::Test
{
protected:
    void SetUp() override { editor.setDelegate(&flag); }
    // Runs the dialog; inside calls back with the dialog up, then presses the button named.
    int runDialog(const std::function<void()> &inside, const char *button = "Save")
    {
        // addObjectPrivilege returns after the dialog has closed, so the test's steps must be
        // connected beforehand and run from the signal. The single shot matters: without it a
        // second runDialog would also call the first lambda, whose captured references are no
        // longer valid by then.
        QObject::connect(
            &editor, &PrivilegeDesign::addObjectPrivilegeWindowShown, &editor,
            [&, button] {
                inside();
                // The button is found by its object name, so the text must match exactly. The
                // click is what ends the dialog.
                editor.addObjectPrivilegeWindow()->findChild<QPushButton *>(button)->click();
            },
            Qt::SingleShotConnection);
        return editor.addObjectPrivilege();
    }
    // Goes through setData with the check state role, as a click on the box in the view would, so
    // the counters and the privilege rows follow. A failed ASSERT leaves just this helper;
    // runDialog still presses its button and the dialog does not stay open.
    void tick(const QStringList &path, bool on = true)
    {
        PrivilegeObjectTreeModel *tree = editor.addObjPriv_objectTreeModel();
        const QModelIndex at = tree->indexOfPath(path);
        ASSERT_TRUE(at.isValid()) << path.join('/').toStdString();
        tree->setData(at, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    QStringList rowNames() const
    {
        QStringList names;
        PrivilegeTableModel *rows = editor.addObjPriv_objectPrivilegeTableModel();
        for (int r = 0; r < rows->rowCount(); ++r)
            names << rows->index(r, 0).data().toString();
        return names;
    }
    // A name that is not on offer changes nothing here, so a misspelt one shows up in the check
    // that follows.
    void setRow(const QString &name, int column, bool on)
    {
        PrivilegeTableModel *rows = editor.addObjPriv_objectPrivilegeTableModel();
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data().toString() == name)
                rows->setData(rows->index(r, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
    }
    // False stands for an unticked box and also for a row that is not there, so a check for false
    // holds in both cases.
    bool rowChecked(const QString &name, int column) const
    {
        PrivilegeTableModel *rows = editor.addObjPriv_objectPrivilegeTableModel();
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data().toString() == name)
                return rows->index(r, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return false;
    }
    CannedEditor editor;
    Flag flag;
};

// EMP is unticked again before Save, so two entries remain. Select was ticked while EMP was still
// in, and its row stays on offer throughout, so the grant reaches both. Insert ends unticked:
// EMP_V has it at 0 from the view list, while RAISE, having no list, lacks the key.
TEST_F(PrivilegeEditorWidgets, DialogOffersWhatEveryTickedKindSupports)
{
    runDialog([&] {
        tick({"schemas", "SCOTT", "tables", "EMP"});
        tick({"schemas", "SCOTT", "views", "EMP_V"});
        EXPECT_EQ(rowNames(), (QStringList{"Insert", "Select", "Update"}));
        setRow("Select", 1, true);
        tick({"schemas", "SCOTT", "tables", "EMP"}, false);
        EXPECT_EQ(rowNames(), (QStringList{"Insert", "Select", "Update"})) << "the view's whole list";
        EXPECT_TRUE(rowChecked("Select", 1)) << "a row that stays keeps its tick";
        tick({"schemas", "SCOTT", "views", "RAISE"}); // no list for routines here
        EXPECT_EQ(rowNames(), (QStringList{"Insert", "Select", "Update"}));
        setRow("Update", 3, true);
        setRow("Update", 1, true);
        EXPECT_TRUE(rowChecked("Update", 1));
        EXPECT_FALSE(rowChecked("Update", 3)) << "deny then grant ends granted";
        setRow("Insert", 2, true);
        EXPECT_TRUE(rowChecked("Insert", 1)) << "the option ticks grant";
        setRow("Insert", 1, false);
        EXPECT_FALSE(rowChecked("Insert", 2)) << "unticking grant unticks the option";
    });
    ASSERT_EQ(editor.modifiedObjectPrivilegeList().size(), 2);
    const TAdmObjectPrivilegePtr view = editor.modifiedObjectPrivilegeList().at(0);
    EXPECT_EQ(view->objectName(), QStringLiteral("EMP_V"));
    EXPECT_EQ(view->privilegeDict(), (QMap<QString, int>{{"Insert", 0}, {"Select", 1}, {"Update", 1}}));
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().at(1)->privilegeDict(),
              (QMap<QString, int>{{"Select", 1}, {"Update", 1}}))
        << "a kind without a list gets the ticked privileges only";
    EXPECT_TRUE(flag.flag);
    EXPECT_EQ(editor.objectPrivilegeTableModel()->rowCount(), 2);
    EXPECT_TRUE(editor.newPrivObjectTree().isEmpty()) << "the tree goes with the dialog";
    EXPECT_FALSE(editor.addObjectPrivilegeWindow()->isVisible());
}

// Save with nothing ticked still returns 1 but adds nothing. A ticked object without a ticked
// privilege does become an entry, with its list at 0, yet the delegate is not called.
TEST_F(PrivilegeEditorWidgets, SaveWithNothingOrNoPrivilegeTicked)
{
    EXPECT_EQ(runDialog([] {}), 1);
    EXPECT_TRUE(editor.modifiedObjectPrivilegeList().isEmpty());
    EXPECT_EQ(flag.changes, 0);
    runDialog([&] { tick({"schemas", "SCOTT", "tables", "EMP", "SAL"}); });
    ASSERT_EQ(editor.modifiedObjectPrivilegeList().size(), 1);
    const TAdmObjectPrivilegePtr column = editor.modifiedObjectPrivilegeList().at(0);
    EXPECT_EQ(column->privilegeDict(), (QMap<QString, int>{{"Insert", 0}, {"Update", 0}}));
    EXPECT_EQ(flag.changes, 0) << "no privilege ticked: the flag stays";
    EXPECT_EQ(editor.objectPrivilegeTableModel()->index(0, 2).data().toString(), QStringLiteral("EMP (SAL)"));
    EXPECT_EQ(editor.treesBuilt, 2) << "each run builds its tree afresh";
    // Ticks an object that is not in the list yet, so the unchanged size shows that Cancel dropped
    // the tick.
    runDialog([&] { tick({"schemas", "SCOTT", "tables", "EMP"}); }, "Cancel");
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().size(), 1) << "Cancel adds nothing";
}

// The first run stores the width when the dialog is done, the second has to read it back under the
// same key. Changing that key would leave widths stored earlier unread.
TEST_F(PrivilegeEditorWidgets, RowColumnsAreSavedUnderTheAutosaveName)
{
    runDialog(
        [&] { editor.addObjPriv_objectPrivilegeTableView()->horizontalHeader()->resizeSection(0, 177); });
    EXPECT_FALSE(UserDefaults::standard().value("NSTableView Columns addObjPriv_objectOutlineView").isNull());
    runDialog([&] {
        EXPECT_EQ(editor.addObjPriv_objectPrivilegeTableView()->horizontalHeader()->sectionSize(0), 177);
    });
}

// A key that is missing differs from one at 0: EMP_V has no Update, so its cell shows no picture
// and ignores the click, while its Select at 0 goes to 1. An invalid index and the Type column are
// ignored as well.
TEST_F(PrivilegeEditorWidgets, CellsAndBulkActionsOfTheObjectPage)
{
    editor.addEntry('T', "EMP", {{"Select", 1}, {"Update", 1}});
    editor.addEntry('V', "EMP_V", {{"Select", 0}});
    PrivilegeTableModel *table = editor.objectPrivilegeTableModel();
    EXPECT_TRUE(table->index(0, 5).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(table->index(1, 5).data(Qt::DecorationRole).isValid()) << "a privilege the view lacks";
    editor.OnClickObjectPrivilegeTable(table->index(1, 5));
    EXPECT_EQ(flag.changes, 0) << "clicking a privilege the object lacks";
    editor.OnClickObjectPrivilegeTable(QModelIndex());
    editor.OnClickObjectPrivilegeTable(table->index(1, 0)); // the Type column
    EXPECT_EQ(flag.changes, 0);
    editor.OnClickObjectPrivilegeTable(table->index(1, 4));
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().at(1)->privilege("Select"), 1);
    EXPECT_TRUE(flag.flag);

    // Reset after the cell clicks, so the checks below see just what the bulk actions do.
    flag.flag = false;
    flag.changes = 0;
    editor.objectPrivilegeTableView()->selectionModel()->select(
        table->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The sender tells which bulk action is meant. Both privileges of EMP are at 1 already, so the
    // entry is marked as modified but no level changes and the delegate is not called.
    editor.GrantSelected(editor.object_GrantSelectedMenuItem());
    EXPECT_TRUE(editor.modifiedObjectPrivilegeList().at(0)->modified());
    EXPECT_EQ(flag.changes, 0) << "already all granted";
    editor.RevokeSelected(editor.object_RevokeSelectedMenuItem());
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().at(0)->privilegeDict(),
              (QMap<QString, int>{{"Select", 0}, {"Update", 0}}));
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().at(1)->privilege("Select"), 1) << "only the selected row";
    EXPECT_TRUE(flag.flag);
    // Null matches none of the menu items handled here, so EMP keeps the 0 it got from the revoke.
    editor.GrantSelected(nullptr); // another sender goes to the subclass
    EXPECT_EQ(editor.modifiedObjectPrivilegeList().at(0)->privilege("Select"), 0);
}

// A picture that cannot be found comes back as null, not as an error, so each name is checked. The
// last checks show the same for lookups: level 2 has a picture and level 4 has none, and a group
// node is looked up by its name, so "tables" finds one and "nothing" does not.
TEST(PrivilegeEditorImages, TheStateAndColumnPicturesLoadByName)
{
    for (const char *name : {"OV_Grant", "OV_Grant_Option", "OV_Deny", "OV_Revoke", "OV_Column"})
        EXPECT_FALSE(OwnIcon(QString::fromLatin1(name)).isNull()) << name;
    CannedEditor editor;
    EXPECT_FALSE(editor.getImageByPrivilege(2).isNull());
    EXPECT_TRUE(editor.getImageByPrivilege(4).isNull());
    EXPECT_FALSE(editor.getImageByType('C', QString()).isNull());
    EXPECT_FALSE(editor.getImageByType('G', QStringLiteral("tables")).isNull()) << "a group by its name";
    EXPECT_TRUE(editor.getImageByType('G', QStringLiteral("nothing")).isNull());
}

} // namespace
