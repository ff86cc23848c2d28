// The privilege editor's rules without widgets: the rows the ticked objects offer, ticks and check
// boxes, ticked objects becoming entries, the bulk actions and the order of the Oracle entries.

#include "designers/privileges/PrivilegeDesignRules.h"
#include "platform/FinderCompare.h"

#include <gtest/gtest.h>

namespace {

using G = PrivilegeKindGroup;

// One list of names per kind group. A group not set here, such as the schema group, counts as a
// kind without a list: it does not narrow the offer and adds no names at 0 to new entries. Tables
// alone have Alter and views alone have Merge View, so the intersection of the two drops a name
// from each side.
PrivilegeNameLists oracleLists()
{
    PrivilegeNameLists lists;
    lists[int(G::Table)] = QStringList{"Alter", "Delete", "Insert", "Select", "Update"};
    lists[int(G::View)] = QStringList{"Delete", "Insert", "Merge View", "Select", "Update"};
    lists[int(G::StoredProc)] = QStringList{"Debug", "Execute"};
    lists[int(G::Column)] = QStringList{"Insert", "References", "Update"};
    return lists;
}

// Keeps the row order, so the comparisons below check the order of the offer as well as its
// content.
QStringList names(const QList<PrivilegeMapping> &rows)
{
    QStringList out;
    for (const PrivilegeMapping &row : rows)
        out << row.privilegeName();
    return out;
}

// Links the node both ways. The parent's list is read, extended and set back, and a parent that
// had no list yet starts from an empty one. A node that gets no children keeps its list unset,
// which is not the same as empty: PrivilegeNodeExpandable tells the two apart.
TAdmObjectTreeNodePtr node(char kind, const QString &name, const TAdmObjectTreeNodePtr &parent = {},
                           bool grantable = true)
{
    auto n = TAdmObjectTreeNode::GetInstanceByContext();
    n->setType(kind);
    n->setName(name);
    n->setGrantable(grantable);
    n->setParent(parent);
    if (parent) {
        QList<TAdmObjectTreeNodePtr> children = parent->children().value_or(QList<TAdmObjectTreeNodePtr>());
        children << n;
        parent->setChildren(children);
    }
    return n;
}

// The dialog's flow: a tick updates the counters, and the rows follow when a group starts or stops.
struct Dialog
{
    PrivilegeKindCounters counters{};
    PrivilegeNameLists lists = oracleLists();
    QList<PrivilegeMapping> rows;
    // The counters have to change before the offer is worked out from them, or the rows would lag
    // one tick behind. The rows are updated in place, which is why a name that stays on offer
    // keeps its check boxes.
    void tick(TAdmObjectTreeNode &n, bool on)
    {
        if (TickPrivilegeNode(n, on, counters))
            UpdatePrivilegeRows(rows, OfferedPrivilegeNames(counters, lists));
    }
};

// The counts per group explain the steps: EMP makes one table, DEPT two, and without EMP one is
// left, so Merge View stays away. Once DEPT goes too, the view list stands alone and Merge View
// comes in at index 2, which moves the ticked Select from row 2 to row 3.
TEST(PrivilegeDesignRules, TickedKindsOfferTheIntersection)
{
    auto table = node('T', "EMP"), view = node('V', "EMP_V"), proc = node('P', "RAISE"),
         other = node('T', "DEPT");
    Dialog d;
    d.tick(*table, true);
    EXPECT_EQ(names(d.rows), (QStringList{"Alter", "Delete", "Insert", "Select", "Update"}));
    d.rows[3].setGrant(true); // Select
    d.tick(*view, true);
    EXPECT_EQ(names(d.rows), (QStringList{"Delete", "Insert", "Select", "Update"}));
    EXPECT_TRUE(d.rows[2].grant()) << "a row that stays keeps its tick";
    d.tick(*other, true);
    d.tick(*table, false);
    EXPECT_EQ(names(d.rows), (QStringList{"Delete", "Insert", "Select", "Update"}))
        << "one table still ticked";
    d.tick(*other, false);
    EXPECT_EQ(names(d.rows), (QStringList{"Delete", "Insert", "Merge View", "Select", "Update"}));
    EXPECT_TRUE(d.rows[3].grant());
    EXPECT_FALSE(d.rows[2].grant()) << "a new row starts unticked";
    d.tick(*proc, true);
    EXPECT_TRUE(d.rows.isEmpty()) << "a view and a procedure share nothing";
    d.tick(*proc, false);
    d.tick(*view, false);
    EXPECT_TRUE(d.rows.isEmpty());
}

// A group without a list is skipped in the intersection and does not empty it: SCOTT alone offers
// nothing, SCOTT with EMP offers the five table names.
TEST(PrivilegeDesignRules, KindsWithoutAListAndTicksThatDoNotCount)
{
    Dialog d;
    auto schema = node('S', "SCOTT"); // the schema group has no list on Oracle
    auto table = node('T', "EMP");
    d.tick(*schema, true);
    EXPECT_TRUE(d.rows.isEmpty()) << "only kinds without a list: nothing offered";
    d.tick(*table, true);
    EXPECT_EQ(names(d.rows).size(), 5);

    auto group = node('G', "tables", {}, false);
    d.tick(*group, true);
    EXPECT_FALSE(group->selected()) << "a node that is not grantable ignores the tick";
    // A kind that starts no group still takes its tick; the false result says just that the rows
    // need no update.
    auto unknown = node('U', "X");
    EXPECT_FALSE(TickPrivilegeNode(*unknown, true, d.counters));
    EXPECT_TRUE(unknown->selected());
    // With fresh counters the untick starts from 0 and must stay there. At -1 the next tick would
    // reach only 0, and the rows of the ticked view would not appear.
    PrivilegeKindCounters counters{};
    auto view = node('V', "V");
    EXPECT_FALSE(TickPrivilegeNode(*view, false, counters));
    EXPECT_EQ(counters[int(G::View)], 0) << "never below 0";
    EXPECT_TRUE(TickPrivilegeNode(*view, true, counters));
}

// The option cannot stand without the grant, so ticking it ticks grant, and unticking grant clears
// it. Deny excludes both. Where there is no deny, a click on that column leaves the row as it was,
// and so does a column name that is not a check box.
TEST(PrivilegeDesignRules, CheckBoxesOfARow)
{
    // The first three flags are the row before the click, column and value are the click, withDeny
    // tells whether the editor has a deny box, and the last three flags are the row afterwards.
    struct Case
    {
        const char *what;
        bool grant, option, deny;
        const char *column;
        bool value, withDeny;
        bool grantAfter, optionAfter, denyAfter;
    };
    const Case cases[] = {
        {"deny then grant ends granted", false, false, true, "Grant", true, true, true, false, false},
        {"grant option ticks grant", false, false, false, "WithGrantOption", true, true, true, true, false},
        {"unticking grant unticks the option", true, true, false, "Grant", false, true, false, false, false},
        {"deny clears both", true, true, false, "Deny", true, true, false, false, true},
        {"Oracle: the option ticks grant", false, false, false, "WithGrantOption", true, false, true, true,
         false},
        {"Oracle: unticking grant unticks the option", true, true, false, "Grant", false, false, false, false,
         false},
        {"Oracle has no deny", false, false, false, "Deny", true, false, false, false, false},
        {"an unknown column", true, false, false, "Privilege", false, true, true, false, false},
    };
    for (const Case &c : cases) {
        PrivilegeMapping row;
        row.setGrant(c.grant);
        row.setGrantOption(c.option);
        row.setDeny(c.deny);
        SetPrivilegeRowValue(row, QString::fromLatin1(c.column), c.value, c.withDeny);
        EXPECT_EQ(row.grant(), c.grantAfter) << c.what;
        EXPECT_EQ(row.grantOption(), c.optionAfter) << c.what;
        EXPECT_EQ(row.deny(), c.denyAfter) << c.what;
    }
}

// Entries come out in tree order, a parent before its children, so EMP precedes SAL. Schema and
// object names are found by going up through the parents: SAL gets EMP and SCOTT, while LOGS has
// no schema above it and keeps an empty one. HELD is ticked but disabled, so it gives no entry.
TEST(PrivilegeDesignRules, TickedObjectsBecomeEntries)
{
    auto schemas = node('G', "schemas", {}, false);
    auto scott = node('S', "SCOTT", schemas, false);
    auto tables = node('G', "tables", scott, false);
    auto emp = node('T', "EMP", tables);
    auto sal = node('C', "SAL", emp);
    auto views = node('G', "views", scott, false);
    auto empView = node('V', "EMP_V", views);
    auto held = node('V', "HELD", views);
    auto directories = node('G', "directories", {}, false);
    auto logs = node('d', "LOGS", directories);
    emp->setSelected(true);
    sal->setSelected(true);
    empView->setSelected(true);
    logs->setSelected(true);
    held->setSelected(true);
    held->setEnabled(false); // already on the page

    // Two ticked rows at different levels: grant with the option becomes 2 in each new entry,
    // grant alone becomes 1.
    PrivilegeMapping select, update;
    select.setPrivilegeName("Select");
    select.setGrant(true);
    select.setGrantOption(true);
    update.setPrivilegeName("Update");
    update.setGrant(true);
    QList<TAdmObjectPrivilegePtr> entries;
    // The last argument is the modified flag so far, and the result is that flag afterwards.
    // Entries with a ticked privilege raise it; the three entries made without one further down
    // leave it false, and an empty tree hands true back.
    EXPECT_TRUE(
        AddPrivsWithArray({schemas, directories}, {select, update}, oracleLists(), 3, entries, false));
    // ASSERT and not EXPECT, because the loop below indexes four entries and would run past a
    // shorter list.
    ASSERT_EQ(entries.size(), 4);
    struct Expect
    {
        char kind;
        const char *schema, *object, *column;
    };
    const Expect expected[] = {{'T', "SCOTT", "EMP", ""},
                               {'C', "SCOTT", "EMP", "SAL"},
                               {'V', "SCOTT", "EMP_V", ""},
                               {'d', "", "LOGS", ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i]->type(), expected[i].kind) << i;
        EXPECT_EQ(entries[i]->schemaName(), QString(expected[i].schema)) << i;
        EXPECT_EQ(entries[i]->objectName(), QString(expected[i].object)) << i;
        EXPECT_EQ(entries[i]->columnName(), QString(expected[i].column)) << i;
        EXPECT_TRUE(entries[i]->modified());
        EXPECT_EQ(entries[i]->privilege("Select"), 2) << i;
        EXPECT_EQ(entries[i]->privilege("Update"), 1) << i;
        EXPECT_FALSE(entries[i]->originalObjectPrivilege());
    }
    // The names of the group's list go in at 0 and the ticked rows are laid over them, so EMP ends
    // with Select 2, Update 1 and the other three at 0.
    EXPECT_EQ(entries[0]->privilege("Alter"), 0) << "the group's list at 0";
    EXPECT_EQ(entries[1]->privilege("References"), 0);
    EXPECT_EQ(entries[3]->privilegeDict().size(), 2) << "no directory list: the ticked rows only";

    QList<TAdmObjectPrivilegePtr> none;
    EXPECT_FALSE(AddPrivsWithArray({schemas}, {}, oracleLists(), 3, none, false))
        << "objects without a ticked privilege";
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none[0]->privilegeDict(),
              (QMap<QString, int>{{"Alter", 0}, {"Delete", 0}, {"Insert", 0}, {"Select", 0}, {"Update", 0}}));
    QList<TAdmObjectPrivilegePtr> nothing;
    EXPECT_TRUE(AddPrivsWithArray({}, {select}, oracleLists(), 3, nothing, true)) << "the flag comes back";
    EXPECT_TRUE(nothing.isEmpty());
}

// Until the children are built the kind and the server type answer: a table can be opened, a
// column cannot, and a view can for server type 2 but not for 3. Once they are built their number
// answers, so a table with 0 children can no longer be opened.
TEST(PrivilegeDesignRules, ExpandableNodes)
{
    struct Case
    {
        char kind;
        int serverType;
        std::optional<int> children; // none: not built yet
        bool expandable;
    };
    const Case cases[] = {
        {'C', 3, std::nullopt, false},
        {'V', 3, std::nullopt, false},
        {'d', 3, std::nullopt, false},
        {'l', 3, std::nullopt, false},
        {'V', 2, std::nullopt, true},
        {'T', 3, std::nullopt, true},
        {'T', 3, 0, false},
        {'S', 3, 8, true},
        {'G', 3, 0, false},
    };
    for (const Case &c : cases) {
        auto n = node(c.kind, "N");
        if (c.children) {
            QList<TAdmObjectTreeNodePtr> kids;
            for (int i = 0; i < *c.children; ++i)
                kids << TAdmObjectTreeNode::GetInstanceByContext();
            n->setChildren(kids);
        }
        EXPECT_EQ(PrivilegeNodeExpandable(*n, c.serverType), c.expandable) << c.kind << " " << c.serverType;
    }
}

TEST(PrivilegeDesignRules, BulkStateAndTheOracleOrder)
{
    auto granted = TAdmObjectPrivilege::GetInstanceByContext();
    granted->setPrivilegeDict({{"Select", 1}, {"Update", 1}});
    EXPECT_FALSE(SetEntriesPrivilegeState({granted}, 1)) << "already granted: nothing changed";
    EXPECT_TRUE(granted->modified()) << "yet marked";
    // Revoking sets the levels to 0 and keeps the keys, so the entry still shows which privileges
    // its object supports.
    EXPECT_TRUE(SetEntriesPrivilegeState({granted}, 0));
    EXPECT_EQ(granted->privilegeDict(), (QMap<QString, int>{{"Select", 0}, {"Update", 0}}));

    // Set before sorting because names are compared by the rules of this locale. Digits count as
    // numbers, so ORDERS9 comes before ORDERS10, where a comparison by character would put it
    // after.
    setFinderCompareLocale(QStringLiteral("en_US"));
    auto entry = [](char kind, const char *schema, const char *object, const char *column) {
        auto e = TAdmObjectPrivilege::GetInstanceByContext();
        e->setType(kind);
        e->setSchemaName(schema);
        e->setObjectName(object);
        e->setColumnName(column);
        return e;
    };
    QList<TAdmObjectPrivilegePtr> list = {
        entry('Y', "S", "TYP", ""),      entry('C', "S", "T", "B"),      entry('V', "S", "V1", ""),
        entry('T', "S", "T", ""),        entry('C', "S", "T", "A"),      entry('d', "", "DIR", ""),
        entry('T', "S", "ORDERS10", ""), entry('T', "S", "ORDERS9", ""), entry('M', "S", "MV", ""),
        entry('U', "S", "ODD", ""),      entry('P', "S", "PROC", ""),
    };
    // Kinds are ranked, with an unranked one such as 'U' last. Columns are placed straight after
    // their own table instead of in a block of their own, and among themselves they go by column
    // name, so A precedes B although the list has B first.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return SortObjectPrivilege_oracle(*a, *b); });
    QStringList order;
    for (const auto &e : list)
        order << QStringLiteral("%1 %2%3").arg(QChar(e->type()), e->objectName(),
                                               e->columnName().isEmpty() ? QString()
                                                                         : " (" + e->columnName() + ")");
    EXPECT_EQ(order, (QStringList{"d DIR", "T ORDERS9", "T ORDERS10", "T T", "C T (A)", "C T (B)", "V V1",
                                  "P PROC", "M MV", "Y TYP", "U ODD"}));
}

} // namespace
