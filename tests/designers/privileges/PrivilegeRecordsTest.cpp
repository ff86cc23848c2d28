// The privilege records: compare and copy, the click cycle of an object-privilege entry, the tree
// node's copy and weak parent link, and the dictionary operations of the privilege lists.

#include "designers/privileges/PrivilegeDictionary.h"
#include "designers/privileges/PrivilegeManager.h"
#include "designers/privileges/PrivilegeMapping.h"
#include "designers/privileges/TAdmObjectPrivilege.h"
#include "designers/privileges/TAdmObjectTreeNode.h"
#include "model/TAdmUser.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// Returns the user through its named-object base; the name is the one property these tests set on
// it.
std::shared_ptr<TAdmNamedObject> grantee(const QString &name)
{
    auto user = TAdmUser::GetInstanceByContext(nullptr, true);
    user->setName(name);
    return user;
}

// Grantee, grantor and status are made to differ in every row, so the first and last rows come out
// unchanged only if compare leaves those fields out.
TEST(PrivilegeRecords, ObjectPrivDefComparesPrivilegesOnly)
{
    struct Case
    {
        const char *what;
        QMap<int, int> left, right;
        TAdmCompareResult result;
    };
    // A type present with state 0 differs from an absent type, although the statement builder
    // produces nothing for either. A record can therefore compare as changed and still lead to no
    // SQL.
    const Case cases[] = {
        {"equal dictionaries", {{23, 1}, {29, 2}}, {{23, 1}, {29, 2}}, TAdmCompareUnchanged},
        {"an extra type in state 0", {{23, 1}}, {{23, 1}, {29, 0}}, TAdmCompareChanged},
        {"another state", {{23, 1}}, {{23, 2}}, TAdmCompareChanged},
        {"both empty", {}, {}, TAdmCompareUnchanged},
    };
    for (const Case &c : cases) {
        TAdmObjectPrivDef a, b;
        a.setGrantee(grantee(QStringLiteral("A")));
        a.setGrantor(QStringLiteral("SYS"));
        b.setGrantee(grantee(QStringLiteral("B")));
        b.setStatus(4);
        a.setPrivDict(c.left);
        b.setPrivDict(c.right);
        EXPECT_EQ(a.compare(b), c.result) << c.what;
    }
    // Comparing a record with itself must work too, with both operands being the same object.
    TAdmObjectPrivDef self;
    self.setPrivDict({{1, 1}});
    EXPECT_EQ(self.compare(self), TAdmCompareUnchanged);
}

// The copy gets its own dictionary and strings but points to the same grantee object, so renaming
// the grantee through one record would show in the other.
TEST(PrivilegeRecords, ObjectPrivDefCopyOwnsItsDictionaryAndSharesTheGrantee)
{
    TAdmObjectPrivDef source;
    source.setGrantee(grantee(QStringLiteral("SCOTT")));
    source.setGrantor(QStringLiteral("SYS"));
    source.setStatus(7);
    source.setPrivDict({{23, 1}});
    TAdmObjectPrivDef copy = source;
    // privDict() gives access to the stored dictionary itself, so this insert changes the copy in
    // place; the source must still hold its single entry.
    copy.privDict().insert(29, 2);
    copy.setGrantor(QStringLiteral("OTHER"));
    EXPECT_EQ(source.privDict(), (QMap<int, int>{{23, 1}}));
    EXPECT_EQ(source.grantor(), QStringLiteral("SYS"));
    EXPECT_EQ(copy.grantee(), source.grantee());
    EXPECT_EQ(copy.status(), 7);
    // A record that was never given a status reports -1, which keeps it apart from a status of 0.
    EXPECT_EQ(TAdmObjectPrivDef().status(), -1);
}

TEST(PrivilegeRecords, MappingCompare)
{
    PrivilegeMapping a;
    a.setPrivilegeName(QStringLiteral("Select"));
    PrivilegeMapping b = a;
    EXPECT_EQ(a.compare(b), TAdmCompareUnchanged);
    // The unary plus turns each lambda into a plain function pointer. Every lambda has a type of
    // its own, and the braced list needs one common element type.
    for (auto change :
         {+[](PrivilegeMapping &m) { m.setGrant(true); },
          +[](PrivilegeMapping &m) { m.setGrantOption(true); }, +[](PrivilegeMapping &m) { m.setDeny(true); },
          +[](PrivilegeMapping &m) { m.setPrivilegeName(QStringLiteral("Insert")); }}) {
        // Starting from a new copy each time means one field differs per pass, so leaving any of
        // the four out of compare fails here.
        PrivilegeMapping changed = a;
        change(changed);
        EXPECT_EQ(a.compare(changed), TAdmCompareChanged);
    }
}

// This cycle is not the one of PrivilegeNextClickState: here 2 goes on to 3 and 3 returns to 0,
// while there 2 goes to 0 and 3 stays. The two must not be swapped for each other.
TEST(PrivilegeRecords, ClickCycleOfAnEntry)
{
    struct Case
    {
        const char *what;
        QMap<QString, int> dict;
        QString key;
        // The -1 in the last row is the lookup's answer for a missing key, not a state, and shows
        // that a click does not add the key.
        int after;
        bool modified;
    };
    const Case cases[] = {
        {"not held to granted", {{"Select", 0}}, "Select", 1, true},
        {"granted to grant option", {{"Select", 1}}, "Select", 2, true},
        {"grant option to denied", {{"Select", 2}}, "Select", 3, true},
        {"denied to not held", {{"Select", 3}}, "Select", 0, true},
        {"a state above 3 stays, still marked", {{"Select", 7}}, "Select", 7, true},
        {"an absent key changes nothing", {{"Select", 1}}, "Update", -1, false},
    };
    for (const Case &c : cases) {
        TAdmObjectPrivilege entry;
        entry.setPrivilegeDict(c.dict);
        entry.setPrivilegeOnClick(c.key);
        EXPECT_EQ(entry.privilege(c.key), c.after) << c.what;
        EXPECT_EQ(entry.modified(), c.modified) << c.what;
    }
}

// The schema name starts empty but not null, while the database name starts null, so code that
// tests isNull() sees the two differently.
TEST(PrivilegeRecords, EntryDefaultsLookupsAndEquality)
{
    TAdmObjectPrivilege entry;
    EXPECT_EQ(entry.type(), 'U');
    EXPECT_EQ(entry.schemaName(), QStringLiteral(""));
    EXPECT_FALSE(entry.schemaName().isNull());
    EXPECT_TRUE(entry.databaseName().isNull());
    entry.setPrivilegeDict({{QStringLiteral("Select"), 0}});
    EXPECT_EQ(entry.privilege(QStringLiteral("Select")), 0);
    EXPECT_EQ(entry.privilege(QStringLiteral("Insert")), -1);
    // The last argument decides whether a missing key may be created. Without it the call is
    // silently ignored, and the lookup goes on answering -1.
    entry.setPrivilege(QStringLiteral("Insert"), 1, false);
    EXPECT_EQ(entry.privilege(QStringLiteral("Insert")), -1) << "not created without the flag";
    entry.setPrivilege(QStringLiteral("Insert"), 1, true);
    EXPECT_EQ(entry.privilege(QStringLiteral("Insert")), 1);

    TAdmObjectPrivilege other;
    other.setType('V');
    other.setPrivilegeDict({{QStringLiteral("Update"), 2}});
    EXPECT_TRUE(entry.isEqual(other)) << "kind and privileges are not compared";
    // The column name does belong to an entry's identity, so setting it on one side is enough to
    // make the two unequal.
    other.setColumnName(QStringLiteral("AMOUNT"));
    EXPECT_FALSE(entry.isEqual(other));
}

TEST(PrivilegeRecords, EntryLinkToItsLoadedCopyIsNotOwned)
{
    // The inner block ends the life of both the loaded object and the copy. If the entry held an
    // owning pointer, the check after the block would still find the object.
    auto entry = TAdmObjectPrivilege::GetInstanceByContext();
    {
        auto loaded = std::make_shared<TAdmObjectPrivilege>(*entry);
        entry->setOriginalObjectPrivilege(loaded);
        TAdmObjectPrivilege copy = *entry;
        EXPECT_EQ(copy.originalObjectPrivilege(), loaded) << "a copy keeps the same link";
    }
    EXPECT_EQ(entry->originalObjectPrivilege(), nullptr) << "the owner of the loaded list let it go";
}

TEST(PrivilegeRecords, TreeNodeCopyAndParent)
{
    auto parent = TAdmObjectTreeNode::GetInstanceByContext();
    auto child = TAdmObjectTreeNode::GetInstanceByContext();
    EXPECT_EQ(child->type(), 'U');
    EXPECT_TRUE(child->enabled());
    EXPECT_TRUE(child->grantable());
    // The optional separates a node whose children were not set from one that has an empty list,
    // which the copy below must preserve.
    EXPECT_FALSE(child->children().has_value()) << "no children array until expanded";
    child->setParent(parent);
    child->setName(QStringLiteral("EMP"));
    child->setType('T');
    child->setSelected(true);
    child->setChildren({});
    parent->setChildren({child});
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->processedSchemaName(), QStringLiteral("EMP"));
    EXPECT_TRUE(child->functionName().isNull());

    const TAdmObjectTreeNodePtr copy = child->copy();
    // A copied node starts without a parent, so the caller has to attach it to its new place.
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->name(), QStringLiteral("EMP"));
    EXPECT_EQ(copy->type(), 'T');
    EXPECT_TRUE(copy->selected());
    ASSERT_TRUE(copy->children().has_value());
    EXPECT_TRUE(copy->children()->isEmpty());
    const TAdmObjectTreeNodePtr parentCopy = parent->copy();
    // The copy is shallow at this level: the list is carried over but its nodes are shared, so
    // changing a child through one parent shows under the other.
    EXPECT_EQ(parentCopy->children()->value(0), child) << "the same child objects";
}

TEST(PrivilegeRecords, CaseInsensitiveKey)
{
    struct Case
    {
        QVariantMap dict;
        const char *key;
        QVariant value;
    };
    // Uppercase letters sort before lowercase ones, so "Select" is met before "select" and its
    // value 2 wins. A missing key gives an invalid QVariant, which differs from a stored 0.
    const Case cases[] = {
        {{{"SELECT", 1}}, "select", 1},
        {{{"Select", 2}, {"select", 3}}, "SELECT", 2}, // the first in key order
        {{{"UPDATE", 1}}, "select", QVariant()},
        {{}, "select", QVariant()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(objectForCaseInsensitiveKey(c.dict, QString::fromLatin1(c.key)), c.value) << c.key;
}

// The source has a record at the top level and another one level down, so the copy has to recurse.
// Dictionaries and records are duplicated, while the grantee inside a record stays shared.
TEST(PrivilegeRecords, DeepCopyOfTheManagerLists)
{
    auto record = std::make_shared<TAdmObjectPrivDef>();
    record->setGrantee(grantee(QStringLiteral("SCOTT")));
    record->setPrivDict({{23, 1}});
    auto byGrantor = std::make_shared<PrivilegeRecordDictionary>();
    byGrantor->entries.insert(QStringLiteral("SYS"), record);
    PrivilegeRecordDictionary source;
    source.entries.insert(QStringLiteral("SCOTT"), byGrantor);
    source.entries.insert(QStringLiteral("HR"), std::make_shared<TAdmObjectPrivDef>(*record));

    PrivilegeRecordDictionary copy = copyMutableCopy(source);
    // std::get throws if the copy changed the kind of entry, and the assertion after it stops the
    // test before a null pointer is used.
    auto copiedNested = std::get<std::shared_ptr<PrivilegeRecordDictionary>>(copy.entries.value("SCOTT"));
    ASSERT_TRUE(copiedNested);
    EXPECT_NE(copiedNested, byGrantor);
    auto copiedRecord = std::get<std::shared_ptr<TAdmObjectPrivDef>>(copiedNested->entries.value("SYS"));
    ASSERT_TRUE(copiedRecord);
    EXPECT_NE(copiedRecord, record);
    EXPECT_EQ(copiedRecord->grantee(), record->grantee());
    auto copiedTop = std::get<std::shared_ptr<TAdmObjectPrivDef>>(copy.entries.value("HR"));
    EXPECT_NE(copiedTop, std::get<std::shared_ptr<TAdmObjectPrivDef>>(source.entries.value("HR")));

    // Changing the copied record and removing it from the copied dictionary tests both levels: the
    // source must keep its one privilege and its SYS entry.
    copiedRecord->privDict().insert(29, 2);
    copiedNested->entries.remove(QStringLiteral("SYS"));
    EXPECT_EQ(record->privDict(), (QMap<int, int>{{23, 1}}));
    EXPECT_TRUE(byGrantor->entries.contains(QStringLiteral("SYS")));
}

TEST(PrivilegeRecords, ManagerNamesAreTheOneTable)
{
    // The lookup takes the name in capitals and the way back gives it in mixed case, so a round
    // trip keeps the type but not the spelling.
    EXPECT_EQ(PrivilegeManager::GetTypeFromString(QStringLiteral("SELECT ANY TABLE"), 3, true), 169);
    EXPECT_EQ(PrivilegeManager::GetStringFromPrivType(169, 3), QStringLiteral("Select Any Table"));
}

} // namespace
