// The filter entry list and the filter profiles, on real (unshown) widgets, and the grid filter
// manager's use of them.

#include "grid/FilterView.h"
#include "grid/DatasetFilterManager.h"
#include "grid/FilterProfiles.h"
#include "grid/GridFilter.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/SetMemberPicker.h"

#include "access/SQLConnection.h"

#include "app/ApplicationFolders.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// An owner counting what the list asks of it, over the real profile store.
class RecordingDelegate : public FilterViewControllerDelegate
{
public:
    void applyBtnDidClick() override { ++applies; }
    // Keeps a snapshot of the entries as they stand during the callback. The list changes again
    // before clearAllEntriesBtn returns, so reading it afterwards would show a different state.
    void clearBtnDidClick() override
    {
        ++clears;
        entriesAtClear = list->filterEntriesInfo();
    }
    QStringList LoadSettingNames() const override { return FilterProfileNames(); }
    // An unknown name gives no value and leaves the list as it is, while a profile stored with no
    // entries is a value and empties the list.
    void loadProfileDidClick(const QString &name) override
    {
        if (auto entries = LoadFilterProfile(name))
            list->loadFromProfileEntries(*entries);
    }
    void deleteProfileDidClick(const QString &name) override { DeleteFilterProfile(name); }
    void saveProfileDidClick(const QString &name) override
    {
        SaveFilterProfile(name, list->filterEntriesInfo());
    }
    void saveProfileAsDidClick() override {}

    // Not owned. It must be set before any callback that reads or fills the list, since those use
    // it without a check.
    FilterViewController *list = nullptr;
    int applies = 0;
    int clears = 0;
    QVariantList entriesAtClear;
};

class FilterList : public ::testing::Test
{
protected:
    // The profile store outlives a single test, so the key is wiped first. Delegate and columns
    // are given before view(), because the first entry exists once the view is built and takes its
    // field and criterion from the columns known by then.
    void SetUp() override
    {
        SetUserDefaultValue(kFilterProfilesKey, QVariant());
        delegate.list = &list;
        list.setDelegate(&delegate);
        // Types and names are matched by position. Code 3 makes A start with "equal", code 29
        // makes B start with "contains".
        list.setColumnTypeList({3, 29, 29});
        list.setColumnNameList({"A", "B", "C"});
        list.view();
    }
    // Positions shift when entries are added or removed, so the tests fetch an entry again after
    // such a change instead of keeping the pointer.
    FilterEntryViewController *at(int i) { return list.entries().at(i); }
    // Reads whether the active box can be clicked, not whether it is ticked. An unticked group at
    // the top level still reads "on"; what its untick turns "off" is the boxes of its members.
    QStringList enabledMap()
    {
        QStringList out;
        for (FilterEntryViewController *e : list.entries())
            out << (e->activeChk()->isEnabled() ? "on" : "off");
        return out;
    }
    // Builds an entry in the form that profiles store. A group carries value1 and no fieldname,
    // every other code the reverse, and the round trip test compares the key sets, so a key too
    // many or too few matters. The code goes through StoredFilterCriterion because negative codes
    // are stored in another form.
    QVariantMap info(int64_t code, const QString &field, int indent, bool active = true)
    {
        QVariantMap e{{"active", active},
                      {"criteria", StoredFilterCriterion(code)},
                      {"indent", indent},
                      {"conjunctive", 0}};
        if (code == kFilterGroup)
            e.insert("value1", 1);
        else
            e.insert("fieldname", field);
        return e;
    }

    FilterViewController list;
    RecordingDelegate delegate;
};

} // namespace

TEST_F(FilterList, FirstEntryTakesTheFirstFieldsDefault)
{
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(at(0)->selectedField(), "A");
    EXPECT_EQ(at(0)->criterion(), kFilterEqual); // A is numeric
    // Without columns there is no type to choose by, so the entry falls back to "contains", and -1
    // says that no column can be offered.
    FilterViewController bare;
    bare.view();
    ASSERT_EQ(bare.entries().size(), 1);
    EXPECT_EQ(bare.entries().first()->criterion(), kFilterContains);
    EXPECT_EQ(bare.defaultColumnIndexForNewEntry(), -1);
}

// The list keeps one row even when its last entry is removed, so there is still something to add
// from. The blank row counts in entries() but is left out of filterEntriesInfo(), and adding from
// it revives that row instead of appending a second one.
TEST_F(FilterList, RemovingTheOnlyEntryMakesItBlankAndAddBringsItBack)
{
    list.removeBtnClickedBy(at(0));
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_TRUE(at(0)->isBlank());
    EXPECT_FALSE(at(0)->activeChk()->isChecked());
    EXPECT_TRUE(list.filterEntriesInfo().isEmpty());
    list.addBtnClickedBy(at(0));
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_FALSE(at(0)->isBlank());
    EXPECT_TRUE(at(0)->activeChk()->isChecked());
    EXPECT_EQ(list.filterEntriesInfo().size(), 1);
}

TEST_F(FilterList, NewEntriesTakeTheLeastUsedFieldAndTheGroupLevel)
{
    // Uses so far are A 1, B 0, C 0. The tie between B and C goes to the earlier column.
    list.addBtnClickedBy(at(0)); // A used: B
    EXPECT_EQ(at(1)->selectedField(), "B");
    EXPECT_EQ(at(1)->criterion(), kFilterContains);
    // Selecting the code and then calling criteriaPopUp() together stand for the user's choice in
    // the combo box; the second call brings the row's editors and level in line with the new code.
    at(1)->selectCriterion(kFilterGroup);
    at(1)->criteriaPopUp();
    EXPECT_FALSE(at(1)->showsField());
    EXPECT_TRUE(at(1)->showsGroup());
    // Entry 1 held B but is now a group, so the counts are again A 1, B 0, C 0 and B is chosen
    // once more. Adding from a group puts the new entry one level deeper, inside it.
    list.addBtnClickedBy(at(1)); // a group's field does not count: B is the least used after C? no, B and C
    EXPECT_EQ(at(2)->indentLevel(), 1u);
    EXPECT_EQ(at(2)->selectedField(), "B");
    list.addBtnClickedBy(at(2)); // after a member: the member's level; A and B used once, C never
    EXPECT_EQ(at(3)->indentLevel(), 1u);
    EXPECT_EQ(at(3)->selectedField(), "C");
    list.addBtnClickedBy(at(3)); // all used once: the first
    EXPECT_EQ(at(4)->selectedField(), "A");
    EXPECT_EQ(list.maxIndentLevel(), 1u);
}

// All cases run on the same entry, so every step also checks that the editors of the previous
// criterion are hidden again, for example the pair of inputs of code 4 when code 2 follows.
TEST_F(FilterList, CriterionChoosesTheValueEditors)
{
    struct Case
    {
        int64_t code;
        bool field, value, between, custom, group;
    } cases[] = {
        {4, true, false, true, false, false},
        {2, true, true, false, false, false},
        {-9, true, false, false, false, false},
        {kFilterGroup, false, false, false, false, true},
        {kFilterCustomSQL, false, false, false, true, false},
        {-4, true, false, true, false, false},
    };
    for (const Case &k : cases) {
        at(0)->selectCriterion(k.code);
        at(0)->criteriaPopUp();
        EXPECT_EQ(at(0)->showsField(), k.field) << k.code;
        EXPECT_EQ(at(0)->showsValue(), k.value) << k.code;
        EXPECT_EQ(at(0)->showsBetween(), k.between) << k.code;
        EXPECT_EQ(at(0)->showsCustom(), k.custom) << k.code;
        EXPECT_EQ(at(0)->showsGroup(), k.group) << k.code;
    }
}

TEST_F(FilterList, GroupBoxesEnableAndDisableMembersAtEveryDepth)
{
    // G0 { A, G1 { B }, C }, D
    list.loadFromProfileEntries({info(kFilterGroup, {}, 0), info(6, "A", 1), info(kFilterGroup, {}, 1, false),
                                 info(6, "B", 2), info(6, "C", 1), info(6, "D", 0)});
    ASSERT_EQ(list.entries().size(), 6);
    // G1 is inactive but reads "on" because its own parent G0 is active; only B, below G1, is off.
    EXPECT_EQ(enabledMap(),
              QStringList({"on", "on", "on", "off", "on", "on"})); // loaded under an inactive group
    // Turning G0 off reaches all entries after it with a deeper indent, positions 1 to 4, and
    // stops at D, which is back at indent 0.
    at(0)->setActive(false);
    list.multipleEntryDidChangeActiveState(at(0));
    EXPECT_EQ(enabledMap(), QStringList({"on", "off", "off", "off", "off", "on"}));
    // Turning G0 on again must not simply enable everything below it: each member depends on all
    // the groups around it, and G1 is still inactive.
    at(0)->setActive(true);
    list.multipleEntryDidChangeActiveState(at(0));
    EXPECT_EQ(enabledMap(),
              QStringList({"on", "on", "on", "off", "on", "on"})); // B stays under G1, still off

    // Removing the outer group while off: its members move up and are enabled, but not B.
    at(0)->setActive(false);
    list.multipleEntryDidChangeActiveState(at(0));
    // Levels go from 0,1,1,2,1,0 to 0,0,1,0,0 as the members of the removed group move up by one.
    // G1 survives as a group, so B stays one level below it and still follows its state.
    list.removeBtnClickedBy(at(0));
    ASSERT_EQ(list.entries().size(), 5);
    EXPECT_EQ(at(0)->indentLevel(), 0u);
    EXPECT_EQ(at(2)->indentLevel(), 1u);
    EXPECT_EQ(at(4)->indentLevel(), 0u);
    EXPECT_EQ(enabledMap(), QStringList({"on", "on", "off", "on", "on"}));
    EXPECT_EQ(list.maxIndentLevel(), 1u);

    // The inner group becoming a plain criterion frees B.
    at(1)->selectCriterion(6);
    at(1)->criteriaPopUp();
    EXPECT_EQ(at(2)->indentLevel(), 0u);
    EXPECT_EQ(enabledMap(), QStringList({"on", "on", "on", "on", "on"}));
    EXPECT_EQ(list.maxIndentLevel(), 0u);
}

// Loads one entry of each shape (group, two values, custom SQL, no value) and expects the same
// keys and values back. Values are compared as strings, so a number may return in another integer
// type without failing the test.
TEST_F(FilterList, EntriesRoundTripThroughTheirInfo)
{
    QVariantMap between = info(-4, "B", 1);
    between.insert("value1", "x");
    between.insert("value2", "y");
    between.insert("conjunctive", 1);
    // Written out by hand because info() would add a fieldname, which a custom SQL entry does not
    // have.
    QVariantMap custom{{"active", true},
                       {"criteria", StoredFilterCriterion(kFilterCustomSQL)},
                       {"value1", "A > 1"},
                       {"indent", 0},
                       {"conjunctive", 0}};
    QVariantMap notNull = info(-9, "C", 0, false);
    const QVariantList entries{info(kFilterGroup, {}, 0), between, custom, notNull};
    list.loadFromProfileEntries(entries);
    const QVariantList back = list.filterEntriesInfo();
    ASSERT_EQ(back.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QVariantMap want = entries[i].toMap(), got = back[i].toMap();
        EXPECT_EQ(got.keys(), want.keys()) << i;
        for (const QString &key : want.keys())
            EXPECT_EQ(got.value(key).toString(), want.value(key).toString()) << i << key.toStdString();
    }
    EXPECT_EQ(FilterCriterionFromStored(back[3].toMap().value("criteria")), -9);
    EXPECT_EQ(delegate.applies, 0); // loading does not apply
}

TEST_F(FilterList, ClearReappliesWithoutConditionThenLeavesOneActiveEntry)
{
    list.loadFromProfileEntries({});
    EXPECT_TRUE(list.entries().isEmpty());
    // Starting from an empty list, clearing first makes one inactive entry, then calls the owner,
    // and only then makes the entry active. The owner therefore applies a filter without a
    // condition, while the user is left with a row ready for use.
    list.clearAllEntriesBtn();
    EXPECT_EQ(delegate.clears, 1);
    ASSERT_EQ(delegate.entriesAtClear.size(), 1);
    EXPECT_FALSE(delegate.entriesAtClear[0].toMap().value("active").toBool());
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_TRUE(at(0)->isActive());
}

TEST_F(FilterList, AddingWithValuesFillsTheEmptyEntryThenAppends)
{
    // The row from SetUp has a field but no value, so it counts as empty and is overwritten. The
    // second call finds it filled and appends. Both calls apply the filter, which gives the two
    // applies checked at the end.
    list.addEntryWithCriteriaIndex(2, "B", "x");
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(at(0)->selectedField(), "B");
    EXPECT_EQ(at(0)->valueTxt()->text(), "x");
    list.addEntryWithCriteriaIndex(kFilterCustomSQL, QString(), "A = 1");
    ASSERT_EQ(list.entries().size(), 2);
    EXPECT_EQ(at(1)->customTxt()->text(), "A = 1");
    EXPECT_EQ(delegate.applies, 2);
}

TEST_F(FilterList, ProfilesSaveLoadAndDeleteWithTheMenus)
{
    // This criterion takes no value, so the entry is complete without any text.
    at(0)->selectCriterion(-9);
    at(0)->criteriaPopUp();
    ASSERT_TRUE(SaveFilterProfile("p1", list.filterEntriesInfo()));
    // Removing the only entry leaves a blank row, so the profile saved next is an empty list, not
    // a missing one.
    list.removeBtnClickedBy(at(0));
    ASSERT_TRUE(SaveFilterProfile("blank", list.filterEntriesInfo()));

    // A negative code goes to the file as an unsigned number and comes back as itself.
    const QVariantMap stored = UserDefaults::persistentDomain(UserDefaults::standard().applicationId())
                                   .value(kFilterProfilesKey)
                                   .toMap();
    ASSERT_EQ(stored.value("p1").toList().size(), 1);
    const QVariant code = stored.value("p1").toList()[0].toMap().value("criteria");
    // -9 as an unsigned 64-bit number is 2^64 - 9.
    EXPECT_EQ(code.toULongLong(), 18446744073709551607ULL);
    EXPECT_EQ(FilterCriterionFromStored(code), -9);
    EXPECT_TRUE(stored.value("blank").toList().isEmpty());

    list.updateProfileMenus();
    for (int tag : {1, 2, 3})
        ASSERT_EQ(list.profileSubmenu(tag)->actions().size(), 2) << tag;
    delegate.loadProfileDidClick("p1");
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(at(0)->criterion(), -9);
    EXPECT_EQ(delegate.applies, 0);
    // A stored empty profile is loaded like any other and removes the entry that p1 had put there.
    delegate.loadProfileDidClick("blank");
    EXPECT_TRUE(list.entries().isEmpty());
    delegate.loadProfileDidClick("gone"); // nothing stored: nothing changes
    EXPECT_TRUE(list.entries().isEmpty());

    // Goes through the delegate to the store and then refills the submenus itself, so no
    // updateProfileMenus() call is needed before they are checked.
    list.deleteProfile("p1");
    EXPECT_EQ(FilterProfileNames(), QStringList({"blank"}));
    for (int tag : {1, 2, 3}) {
        ASSERT_EQ(list.profileSubmenu(tag)->actions().size(), 1) << tag;
        EXPECT_EQ(list.profileSubmenu(tag)->actions()[0]->text(), "blank");
    }
}

// Profiles are shared by every table's filter: a view opened before a profile was saved or deleted
// elsewhere lists the stored names when its Profiles button is pressed.
TEST_F(FilterList, TheProfilesMenuListsWhatAnotherViewSavedOrDeleted)
{
    FilterViewController other;
    RecordingDelegate otherDelegate;
    otherDelegate.list = &other;
    other.setDelegate(&otherDelegate);
    other.setColumnNameList({"A"});
    other.setColumnTypeList({3});
    QToolButton *button = nullptr;
    // The button is recognised by the menu attached to it.
    for (QToolButton *b : other.view()->findChildren<QToolButton *>())
        if (b->menu() == other.profileMenu())
            button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(other.profileSubmenu(1)->actions().isEmpty());

    // The names each submenu lists while the menu is open after a press of the button.
    const auto listedOnPress = [&] {
        QList<QStringList> listed;
        // Opening the menu runs an event loop of its own, and mouseClick does not return until the
        // menu closes. The timer is therefore queued before the click; it fires inside that loop,
        // reads the names and closes the menu. Without the close the test would hang.
        QTimer::singleShot(0, [&] {
            for (int tag : {1, 2, 3}) {
                QStringList names;
                for (QAction *action : other.profileSubmenu(tag)->actions())
                    names << action->text();
                listed << names;
            }
            other.profileMenu()->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return listed;
    };
    ASSERT_TRUE(SaveFilterProfile("saved elsewhere", list.filterEntriesInfo()));
    EXPECT_EQ(listedOnPress(), QList<QStringList>(3, {"saved elsewhere"}));
    // The deletion is made through the first view; the second one learns of it at its next press.
    list.deleteProfile("saved elsewhere");
    EXPECT_EQ(listedOnPress(), QList<QStringList>(3, QStringList()));
}

TEST(FilterProfiles, SaveAsBeepsAndAsksAgainOnAnEmptyOrStoredName)
{
    SetUserDefaultValue(kFilterProfilesKey, QVariant());
    ASSERT_TRUE(SaveFilterProfile("old", {}));
    // The empty answer beeps and asks again with "". The answer "old" is already stored, so it
    // beeps and asks again with "old" as the starting text. The answer "new" is accepted: three
    // questions, two beeps.
    QStringList answers{"", "old", "new"};
    QStringList initials;
    int beeps = 0;
    const QVariantList entries{QVariantMap{{"active", true}, {"criteria", StoredFilterCriterion(9)}}};
    const auto ask = [&](const QString &initial) -> std::optional<QString> {
        initials << initial;
        return answers.takeFirst();
    };
    EXPECT_EQ(SaveFilterProfileAs(entries, ask, [&] { ++beeps; }), QString("new"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(initials, QStringList({"", "", "old"}));
    ASSERT_TRUE(LoadFilterProfile("new"));
    EXPECT_EQ(LoadFilterProfile("new")->size(), 1);

    // No value from the question means the user cancelled, which ends the loop, stores nothing and
    // returns no name.
    const auto cancel = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    EXPECT_EQ(SaveFilterProfileAs(entries, cancel, [] {}), std::nullopt);
    EXPECT_EQ(FilterProfileNames(), QStringList({"new", "old"}));
}

// When the user defaults cannot be written the save beeps, and the change stays in memory.
TEST(FilterProfiles, AFailedWriteBeepsAndKeepsTheChangeInMemory)
{
    SetUserDefaultValue(kFilterProfilesKey, QVariant());
    ASSERT_TRUE(SaveFilterProfile("old", {}));
    const QString path = UserDefaults::standard().filePath();
    // The save above must have reached the disk, since renaming a file that does not exist fails.
    ASSERT_TRUE(QFile::rename(path, path + ".kept"));
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file goes: every write fails
    int beeps = 0;
    const auto ask = [](const QString &) -> std::optional<QString> { return QString("new"); };
    // The name comes back even though the write failed, because an empty result is kept for
    // cancelling. The beep is the only sign of the failure here.
    EXPECT_EQ(SaveFilterProfileAs({}, ask, [&] { ++beeps; }), QString("new"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(FilterProfileNames(), QStringList({"new", "old"}));
    // False reports the failed write, yet the name is gone from the list in memory.
    EXPECT_FALSE(DeleteFilterProfile("old"));
    EXPECT_EQ(FilterProfileNames(), QStringList({"new"}));
    // Puts the real file back and writes once more, so that later tests find working user
    // defaults.
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(path + ".kept", path));
    EXPECT_TRUE(UserDefaults::standard().synchronize());
}

TEST(FilterManager, ConditionComesFromTheEntryList)
{
    // Declared first so that it is destroyed last: the executer is given its address.
    SQLConnection connection(kServerTypeOracle);
    std::shared_ptr<SQLExecuter> executer = SQLExecuter::GetInstanceByContext(&connection, "S", nullptr);
    std::unique_ptr<SQLDatasetView> grid =
        SQLDatasetView::GetInstanceWithoutDatasetByContext(executer->connection(), kResultViewTableData);
    grid->setSQLExecuter(executer);
    grid->setupView();
    MySQLDatasetFilterManager *manager = grid->filterManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetWhereString(), "");
    EXPECT_FALSE(manager->hasFilterApplied());
    manager->filterViewController()->loadFromProfileEntries(
        {QVariantMap{{"active", true},
                     {"criteria", StoredFilterCriterion(2)},
                     {"fieldname", "NAME"},
                     {"value1", "it's"},
                     {"indent", 0},
                     {"conjunctive", 0}}});
    // Loading entries builds nothing. lastWhereString() returns what the latest GetWhereString()
    // built, here still the empty condition from above.
    EXPECT_EQ(manager->lastWhereString(), ""); // the condition of the last build until the next
    // Code 2 becomes LIKE with % on both sides, and the quote in it's is doubled to stay inside
    // the SQL literal. The spaces around the condition belong to the result.
    EXPECT_EQ(manager->GetWhereString(), " \"NAME\" LIKE '%it''s%' ");
    EXPECT_TRUE(manager->hasFilterApplied());
    EXPECT_EQ(manager->lastWhereString(), " \"NAME\" LIKE '%it''s%' ");
    // The count statement needs a table to name. It takes up the condition unchanged, which is why
    // the expected text ends in a space.
    executer->setTablePath(NonFlattenPath({"S", "T"}));
    EXPECT_EQ(grid->pager().pageCountStatement(),
              "select count(1) from \"S\".\"T\" where \"NAME\" LIKE '%it''s%' ");
}

TEST_F(FilterList, ShownWithAGroup)
{
    // A, then a group of B and C (or), then C: as a user builds it.
    QVariantMap a = info(6, "A", 0);
    a.insert("value1", "1");
    QVariantMap b = info(2, "B", 1);
    b.insert("value1", "x");
    b.insert("conjunctive", 1);
    const QVariantMap c = info(9, "C", 1);
    QVariantMap d = info(4, "A", 0);
    d.insert("value1", "1");
    d.insert("value2", "9");
    QVariantMap g = info(kFilterGroup, {}, 0);
    g.insert("conjunctive", 1);
    list.loadFromProfileEntries({a, g, b, c, d});
    QWidget window;
    window.setWindowTitle("Filter");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list.view());
    window.resize(820, 230);
    window.show();
    // A child widget is not visible until its window is shown, and positions are only meaningful
    // after layout, so the checks wait for the window and then for pending events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_TRUE(at(1)->multipleView()->isVisible());
    EXPECT_FALSE(at(1)->columnPopUp()->isVisible());
    EXPECT_TRUE(at(4)->betweenInputView()->isVisible());
    EXPECT_FALSE(at(3)->valueTxt()->isVisible()); // is null takes no value
    // B is one level deeper than A, so its field box must start further to the right.
    EXPECT_GT(at(2)->columnPopUp()->mapTo(&window, QPoint()).x(),
              at(0)->columnPopUp()->mapTo(&window, QPoint()).x());
    // A screenshot is saved only when this variable names a folder; grabWindow(0) takes the whole
    // screen, not just the window.
    const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        ASSERT_TRUE(
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath("filter-view.png")));
    }
}

TEST(SetSelectionWindow, TicksMovesAndWritesNothingWithoutAGrid)
{
    // The members come as a quoted SQL list and the current value as plain comma-separated text.
    // Members in the value come first, in the value's order and ticked, followed by the rest
    // unticked: it's, a, then b. The doubled quote is read as one.
    SetSelectionController picker(nullptr, nullptr, "'a','b','it''s'", "it's,a", -1, 0);
    EXPECT_EQ(picker.members().members, QStringList({"it's", "a", "b"}));
    EXPECT_EQ(picker.tableView()->rowCount(), 3);
    EXPECT_EQ(picker.tableView()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(picker.tableView()->item(2, 0)->checkState(), Qt::Unchecked);
    picker.tableView()->item(2, 0)->setCheckState(Qt::Checked); // the user ticks b
    EXPECT_EQ(picker.getListString(), "it's,a,b");
    // Row 0 was ticked, so this unticks it and "it's" drops out of the result. A row of -1 is
    // refused with false and changes nothing.
    EXPECT_TRUE(picker.OptionButton(0));
    EXPECT_EQ(picker.getListString(), "a,b");
    EXPECT_FALSE(picker.OptionButton(-1));
    // Moves the last row to the top and shifts the others down: it's, a, b becomes b, it's, a.
    // Column 0 holds the tick and column 1 the text.
    picker.moveRow(2, 0);
    EXPECT_EQ(picker.members().members, QStringList({"b", "it's", "a"}));
    EXPECT_EQ(picker.tableView()->item(0, 1)->text(), "b");
    picker.DeselectAll();
    EXPECT_EQ(picker.getListString(), "");
    picker.SelectAll();
    // The result follows the order of the rows, so the move above shows in it.
    EXPECT_EQ(picker.getListString(), "b,it's,a");
}
