// The set member picker's value lists and marks, and the foreign-key picker's key settings, title and
// listing statement.

#include "grid/ForeignKeyPicker.h"
#include "grid/SetMemberPicker.h"

#include "access/SQLConnection.h"
#include "grid/GridTypes.h"
#include "model/TAdmForeignKeyDef.h"

#include <gtest/gtest.h>

TEST(ValueLists, QuotesAndItems)
{
    // A quote inside a value is doubled on the way in and halved on the way out. The quotes around
    // the whole value are not part of this step, and an empty text stays empty.
    EXPECT_EQ(addEscapeCharacter("it's"), "it''s");
    EXPECT_EQ(removeEscapeCharacter("it''s"), "it's");
    EXPECT_EQ(addEscapeCharacter(""), "");
    struct Case
    {
        const char *text;
        QStringList items;
    } cases[] = {
        {"'a','b,c','d'", {"'a'", "'b,c'", "'d'"}},
        {"", {}},
        {"a,'b'", {"'b'"}},
        {"'a','b", {"'a'"}},
        {" 'a' ,\n'b' ", {"'a'", "'b'"}},
        {"'a,b,c", {"'a,b,c"}}, // unterminated but followed by parts: takes all of them
        {"','", {}},            // two lone quotes, not a value
        {"'it''s'", {"'it''s'"}},
    };
    // The items come back still in their outer quotes, with inner quotes doubled. Unquoted text is
    // dropped, as in a,'b', and so is a last part whose quote never closes, as in 'a','b.
    for (const Case &k : cases)
        EXPECT_EQ(stringToEnumList(k.text), k.items) << k.text;
    // This second step takes off the outer quotes. The comma in 'b,c' survives because the text
    // was split while the quotes were still there.
    EXPECT_EQ(convertToListFromNames(stringToEnumList("'a','b,c','d'")), QStringList({"a", "b,c", "d"}));
    EXPECT_EQ(getListString({"a", "it's", "c"}), "'a','it''s','c'");
    EXPECT_EQ(getListString({}), "");
    const QStringList values{"x", "it's", "a,b"};
    // Writing a list and reading it back must give the same values, including one with a quote and
    // one with a comma, the two characters that could break the split.
    EXPECT_EQ(convertToListFromNames(stringToEnumList(getListString(values))), values);
}

TEST(SetMemberPicker, MarksOrderAndResult)
{
    const QStringList allowed{"a", "b", "c"};
    struct Case
    {
        const char *value;
        QStringList members;
        QList<bool> ticked;
        const char *result;
    } cases[] = {
        {"b,a", {"b", "a", "c"}, {true, true, false}, "b,a"},
        {"'a'", {"a", "b", "c"}, {true, false, false}, "a"},
        {"", {"a", "b", "c"}, {false, false, false}, ""},
        {"z, c", {"c", "a", "b"}, {true, false, false}, "c"}, // a member not allowed is ignored
        {"A", {"a", "b", "c"}, {false, false, false}, ""},    // case counts
    };
    for (const Case &k : cases) {
        // Members named in the value come first, in the value's order, and the other allowed ones
        // follow in their own order: b,a with a, b, c allowed gives b, a, c. ticked[i] is the mark
        // of members[i].
        const SetMembers m = SetMembersForValue(k.value, allowed);
        EXPECT_EQ(m.members, k.members) << k.value;
        EXPECT_EQ(m.ticked, k.ticked) << k.value;
        // The result joins the ticked members with bare commas, in list order, so a value that
        // came in as 'a' goes out as a.
        EXPECT_EQ(SetMembersResult(m), k.result) << k.value;
    }
}

TEST(SetMemberPicker, DraggingMovesMemberAndMark)
{
    SetMembers m = SetMembersForValue("c", {"a", "b", "c"}); // c a b
    ASSERT_EQ(m.members, QStringList({"c", "a", "b"}));
    // The last argument is a gap counted before the row is taken out, not a final index. Moving 2
    // to gap 1 in c, a, b puts b in front of a.
    EXPECT_TRUE(MoveSetMember(m, 2, 1)); // b above a
    EXPECT_EQ(m.members, QStringList({"c", "b", "a"}));
    // Gap 3 equals the size of the list and means after the last row. The member ends at index 2,
    // and its mark must travel with it.
    EXPECT_TRUE(MoveSetMember(m, 0, 3)); // c to the end, with its mark
    EXPECT_EQ(m.members, QStringList({"b", "a", "c"}));
    EXPECT_EQ(m.ticked, QList<bool>({false, false, true}));
    EXPECT_FALSE(MoveSetMember(m, 1, 1)); // its own place
    // Row 1 lies between gaps 1 and 2, so both leave it where it is and the call answers false, as
    // it does for a row outside the list.
    EXPECT_FALSE(MoveSetMember(m, 1, 2)); // just below itself
    EXPECT_FALSE(MoveSetMember(m, 5, 0));
    EXPECT_EQ(m.members, QStringList({"b", "a", "c"}));
}

TEST(ForeignKeyPicker, KeySettings)
{
    // The two lists run in parallel: native field i refers to foreign field i, written as a dotted
    // path that ends in the column.
    const QVariantMap one{{"native_fields", QStringList{"A"}}, {"foreign_fields", QStringList{"S.T.X"}}};
    const QVariantMap two{{"native_fields", QStringList{"A", "B"}},
                          {"foreign_fields", QStringList{"S.T.X", "S.T.Y"}}};
    const QVariantMap swapped{{"native_fields", QStringList{"B", "A"}},
                              {"foreign_fields", QStringList{"S.T.Y", "S.T.X"}}};
    EXPECT_TRUE(IsValidKeySettings(one));
    // A missing list, two empty lists and lists of different length are all refused, since fields
    // could not be paired.
    EXPECT_FALSE(IsValidKeySettings({{"native_fields", QStringList{"A"}}}));
    EXPECT_FALSE(IsValidKeySettings({{"native_fields", QStringList{}}, {"foreign_fields", QStringList{}}}));
    EXPECT_FALSE(
        IsValidKeySettings({{"native_fields", QStringList{"A", "B"}}, {"foreign_fields", QStringList{"X"}}}));
    // Pairs are compared without regard to their order: A with S.T.X and B with S.T.Y match in
    // both maps, although the lists are reversed.
    EXPECT_TRUE(CompareKeySettings(two, swapped));
    EXPECT_FALSE(CompareKeySettings(one, two));
    EXPECT_FALSE(CompareKeySettings(one, {{"native_fields", QStringList{"A"}}}));

    TAdmForeignKeyDef key;
    key.fieldNames = {"DEPT_ID"};
    // The definition holds the table once and the referenced columns as bare names, while the
    // settings need each foreign field with its table in front.
    key.referTable = NonFlattenPath({"HR", "DEPARTMENTS"});
    key.referenceFields = {"DEPARTMENT_ID"};
    const QVariantMap settings = GetKeySettingsFromKeyDef(key);
    EXPECT_EQ(nativeFieldNamesOfKeySettings(settings), QStringList({"DEPT_ID"}));
    const PickerKey picker = PickerKeyFromSettings(settings);
    // With one referred table the title names it once and puts the columns in parentheses.
    EXPECT_EQ(PickerTitle(picker), "(DEPT_ID) - HR.DEPARTMENTS(DEPARTMENT_ID)");
    ASSERT_EQ(picker.allReferedTables.size(), 1);
    EXPECT_EQ(picker.readableFields, picker.lookupFields);
    // Going from settings to a picker key and back must lose nothing, or an unchanged key would
    // compare as different.
    EXPECT_TRUE(CompareKeySettings(KeySettingsFromPickerKey(picker), settings));

    // Two tables, S.T and S.U, cannot share one prefix, so the title below lists full field paths
    // instead.
    const PickerKey twoTables = PickerKeyFromSettings(
        {{"native_fields", QStringList{"A", "B"}}, {"foreign_fields", QStringList{"S.T.X", "S.U.Y", "Z"}}});
    EXPECT_EQ(twoTables.lookupFields.size(), 2); // a one-component path is dropped
    EXPECT_EQ(PickerTitle(twoTables), "(A, B) - (S.T.X, S.U.Y)");
}

TEST(ForeignKeyPicker, ConcatTableToFields)
{
    QList<NonFlattenPath> fields{NonFlattenPath({"C"}), NonFlattenPath({"T", "C"}),
                                 NonFlattenPath({"S", "T", "C"}), NonFlattenPath({"D", "S", "T", "C"})};
    // Each shorter path gets the table parts it lacks, up to three components in all, so DB is
    // left out. The answer is false for this list even though its first two entries were filled
    // in.
    EXPECT_FALSE(ConcatTableToFields(NonFlattenPath({"DB", "S", "T"}), fields));
    EXPECT_EQ(fields[0], NonFlattenPath({"S", "T", "C"}));
    EXPECT_EQ(fields[1], NonFlattenPath({"S", "T", "C"}));
    EXPECT_EQ(fields[2], NonFlattenPath({"S", "T", "C"}));
    EXPECT_EQ(fields[3], NonFlattenPath({"D", "S", "T", "C"})); // malformed: left as it is
    QList<NonFlattenPath> single{NonFlattenPath({"C"})};
    // A table without a schema is enough: C becomes T.C and the call succeeds.
    EXPECT_TRUE(ConcatTableToFields(NonFlattenPath({"T"}), single));
    EXPECT_EQ(single[0], NonFlattenPath({"T", "C"}));
}

TEST(ForeignKeyPicker, ListingStatement)
{
    SQLConnection c(kServerTypeOracle);
    const NonFlattenPath table({"HR", "D"});
    // A filter text is looked for in each of these columns, with the conditions joined by OR.
    const QList<NonFlattenPath> search{NonFlattenPath({"HR", "D", "ID"}),
                                       NonFlattenPath({"HR", "D", "NAME"})};
    struct Case
    {
        const char *name;
        const char *filter;
        NonFlattenPath order;
        bool descending;
        int limit;
        const char *sql;
    } cases[] = {
        {"default limit, no filter",
         "",
         {},
         false,
         100,
         "SELECT * FROM (SELECT * FROM \"HR\".\"D\") WHERE ROWNUM <= 100"},
        {"show all", "", {}, false, 0, "SELECT * FROM \"HR\".\"D\""},
        {"wildcards and a quote match literally",
         "5%_'\\",
         {},
         false,
         0,
         "SELECT * FROM \"HR\".\"D\" WHERE (\"HR\".\"D\".\"ID\" LIKE '%5\\%\\_''\\\\%' ESCAPE '\\' OR "
         "\"HR\".\"D\".\"NAME\" LIKE '%5\\%\\_''\\\\%' ESCAPE '\\')"},
        {"sorted rows are limited after sorting", "a", NonFlattenPath({"NAME"}), true, 10,
         "SELECT * FROM (SELECT * FROM \"HR\".\"D\" WHERE (\"HR\".\"D\".\"ID\" LIKE '%a%' ESCAPE '\\' OR "
         "\"HR\".\"D\".\"NAME\" LIKE '%a%' ESCAPE '\\') ORDER BY \"NAME\" DESC) WHERE ROWNUM <= 10"},
    };
    // A limit of 0 leaves out the ROWNUM wrapper. With a sort order the ORDER BY must sit inside
    // it, because Oracle numbers rows before sorting at the same level and would cut off arbitrary
    // rows.
    for (const Case &k : cases)
        EXPECT_EQ(PickerListingQuery(table, search, k.filter, k.order, k.descending, k.limit, &c), k.sql)
            << k.name;
    // Without search columns there is nothing to compare, so the filter text x adds no WHERE
    // clause.
    EXPECT_EQ(PickerListingQuery(table, {}, "x", {}, false, 0, &c), "SELECT * FROM \"HR\".\"D\"");
    // A typed number in the pattern is no placeholder of the limit.
    EXPECT_EQ(
        PickerListingQuery(table, {search[0]}, "1", {}, false, 7, &c),
        "SELECT * FROM (SELECT * FROM \"HR\".\"D\" WHERE (\"HR\".\"D\".\"ID\" LIKE '%1%' ESCAPE '\\')) WHERE "
        "ROWNUM <= 7");
}
