#include "query/ParseTreeEnumerator.h"

#include <gtest/gtest.h>

namespace {

// root
//   a: "x"
//   b: (c: "y", d: ())
//   a: "z"
NamedValuePtr sampleTree()
{
    return NamedValue::node("root",
                            {NamedValue::leaf("a", "x"),
                             NamedValue::node("b", {NamedValue::leaf("c", "y"), NamedValue::node("d", {})}),
                             NamedValue::leaf("a", "z")});
}

TEST(NamedValue, LeavesAndInnerNodes)
{
    const NamedValuePtr leaf = NamedValue::leaf("string", "SELECT");
    const NamedValuePtr empty = NamedValue::node("e", {});
    EXPECT_TRUE(leaf->isStringValue());
    EXPECT_TRUE(leaf->hasStringValue("SELECT"));
    EXPECT_FALSE(leaf->hasStringValue("select"));
    EXPECT_FALSE(leaf->hasChildNodes());
    EXPECT_FALSE(empty->isStringValue());
    EXPECT_FALSE(empty->hasStringValue(""));
    EXPECT_FALSE(empty->hasChildNodes());
    EXPECT_TRUE(sampleTree()->hasChildNodes());
}

TEST(ParseTreeEnumerator, StepsDescendsAndRestores)
{
    const NamedValuePtr tree = sampleTree();
    {
        ParseTreeEnumerator e(tree);
        EXPECT_EQ(e.lastChild(), nullptr);
        EXPECT_EQ(e.toChild()->name(), "a"); // the first child right after creation
        EXPECT_EQ(e.nextChild(), nullptr);   // a leaf has no children
    }
    {
        ParseTreeEnumerator e(tree);
        EXPECT_EQ(e.nextChildForName("b")->name(), "b");
        EXPECT_EQ(e.lastChild()->name(), "b");
        e.savePos();
        EXPECT_EQ(e.toChild()->name(), "b");
        EXPECT_EQ(e.nextChild()->name(), "c");
        e.savePos();
        EXPECT_EQ(e.toChild()->stringValue(), "y");
        EXPECT_EQ(e.toChild(), nullptr); // a leaf: nowhere to go
        EXPECT_EQ(e.nextChild(), nullptr);
        e.savePos(); // no current node: nothing pushed
        e.loadLastSaved();
        EXPECT_EQ(e.me()->name(), "b");
        EXPECT_EQ(e.nextChild()->name(), "d"); // the child index came back too
        e.loadLastSaved();
        EXPECT_EQ(e.me(), tree);
        EXPECT_EQ(e.nextChild()->stringValue(), "z");
        e.loadLastSaved(); // empty stack: no change
        EXPECT_EQ(e.me(), tree);
    }
    {
        ParseTreeEnumerator e(tree);
        EXPECT_EQ(e.nextChildForName("nothing"), nullptr);
        EXPECT_EQ(e.nextChild(), nullptr); // the children have run out
    }
}

TEST(ParseTreeEnumerator, DescendsUntilAName)
{
    const NamedValuePtr tree = sampleTree();
    ParseTreeEnumerator e(tree);
    e.nextChild();
    EXPECT_EQ(e.toChildIfNecessaryUntilFoundName("root"), tree); // its own name: no move
    EXPECT_EQ(e.lastChild()->name(), "a");                       // and the index is kept
    e.nextChild();
    EXPECT_EQ(e.toChildIfNecessaryUntilFoundName("c")->stringValue(), "y");

    ParseTreeEnumerator miss(tree);
    EXPECT_EQ(miss.toChildIfNecessaryUntilFoundName("d"), nullptr); // the first path ends at leaf "a"
    EXPECT_EQ(miss.me(), nullptr);
    EXPECT_EQ(miss.nextChild(), nullptr);
}

} // namespace
