// The XML schema designer's rules without a server: the registration block by release (no
// hierarchy or options before 10.2, one option alone, several nested in BITOR with its DECLARE,
// binary XML only from 11.0), the document always the bind the save sends,
// and the exclusions between the check boxes.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "designers/objects/XMLSchemaDesignRules.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// The expected block is put together from these pieces and compared character for character, line
// breaks included. The schemadoc line belongs between this one and the flags.
const QString kHead = "BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\nschemaurl => 'http://x/a.xsd',\n";
// Matches a state in which only local is set. It ends without a comma or line break, so a case can
// either close the call or go on with the hierarchy argument.
const QString kFlags = "local => TRUE,\ngenTypes => FALSE,\ngenBean => FALSE,\ngenTables => FALSE,\n"
                       "force => FALSE,\nowner => 'DEMO'";
// PL/SQL has BITAND but no BITOR, so the block declares its own: A + B counts the shared bits
// twice and BITAND takes them off once, as in 6 + 3 - 2 = 7. It has to stand before the BEGIN of
// the call.
const QString kBitor = "DECLARE\nFUNCTION BITOR(A NUMBER, B NUMBER) RETURN NUMBER IS\n"
                       "BEGIN RETURN A + B - BITAND(A,B); END;\n";

TEST(XMLSchemaRegisterBlock, TheCallGrowsWithTheRelease)
{
    const struct
    {
        const char *name;
        int version;
        // Indexes into registerOptions: 0 is REGISTER_NODOCID, 1 REGISTER_BINARYXML, 2
        // REGISTER_NT_AS_IOT and 3 REGISTER_AUTO_OOL. The text follows the index order, not the
        // order of choosing: {3, 0, 2} nests 0 with 2 first and then adds 3.
        std::initializer_list<int> options;
        QString block;
    } cases[] = {
        {"9.2 ends after owner", 92000, {0, 1}, kHead + "schemadoc => :1,\n" + kFlags + "\n);\nEND;"},
        {"10.2 without options",
         102000,
         {},
         kHead + "schemadoc => :1,\n" + kFlags +
             ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS\n);\nEND;"},
        {"10.2, no DOCID alone: one constant, no DECLARE",
         102000,
         {0},
         kHead + "schemadoc => :1,\n" + kFlags +
             ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS,\noptions => "
             "XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID\n);\nEND;"},
        {"10.2 knows no binary XML",
         102000,
         {0, 1},
         kHead + "schemadoc => :1,\n" + kFlags +
             ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS,\noptions => "
             "XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID\n);\nEND;"},
        {"11.2, no DOCID with binary XML: BITOR",
         112000,
         {0, 1},
         kBitor + kHead + "schemadoc => :1,\n" + kFlags +
             ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS,\noptions => "
             "BITOR(XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID, XDB.DBMS_XMLSCHEMA.REGISTER_BINARYXML)\n);\nEND;"},
        {"11.2, three nest in their order",
         112000,
         {3, 0, 2},
         kBitor + kHead + "schemadoc => :1,\n" + kFlags +
             ",\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS,\noptions => "
             "BITOR(BITOR(XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID, XDB.DBMS_XMLSCHEMA.REGISTER_NT_AS_IOT), "
             "XDB.DBMS_XMLSCHEMA.REGISTER_AUTO_OOL)\n);\nEND;"},
    };
    for (const auto &c : cases) {
        XMLSchemaDesignState s;
        // The document is set, yet no expected block holds it; only the bind :1 stands in its
        // place.
        s.document = "<x/>";
        s.local = true;
        for (int option : c.options)
            s.registerOptions[option] = true;
        const auto connection = PlainConnection(3, c.version);
        EXPECT_EQ(XMLSchemaRegisterBlock(s, "http://x/a.xsd", "DEMO", connection.get()), c.block) << c.name;
    }
}

TEST(XMLSchemaRegisterBlock, TheDocumentIsBoundAndTheNamesAreQuoted)
{
    XMLSchemaDesignState s;
    // The text has both single and doubled quotes, which would need escaping if it were ever
    // written into the block.
    s.document = "<a note='it''s'/>\n<b>it's</b>";
    s.hierarchyItem = "ENABLE_HIERARCHY_NONE";
    const auto connection = PlainConnection(3, 102000);
    const QString block = XMLSchemaRegisterBlock(s, "u'rl", "O'N", connection.get());
    EXPECT_TRUE(block.contains("schemaurl => 'u''rl',\nschemadoc => :1,\n")) << block.toStdString();
    EXPECT_FALSE(block.contains("<b>")) << block.toStdString();
    // The line break right after the constant, with no comma, also shows that no options argument
    // is written when none is chosen.
    EXPECT_TRUE(
        block.contains("owner => 'O''N',\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_NONE\n"))
        << block.toStdString();
}

TEST(XMLSchemaBoxes, ObjectTypesAndBinaryXMLExcludeEachOtherAndAutoOOLNeedsDefaultTables)
{
    XMLSchemaDesignState s;
    s.registerOptions[1] = true;
    s.genTypes = true;
    // The second argument names the box that was just changed, and that box wins: the same state
    // loses binary XML in one call and object types in the other. The result is a new state, so s
    // serves all four checks.
    EXPECT_FALSE(XMLSchemaBoxChanged(s, XMLSchemaBox::ObjectTypes).registerOptions[1]);
    EXPECT_TRUE(XMLSchemaBoxChanged(s, XMLSchemaBox::ObjectTypes).genTypes);
    EXPECT_FALSE(XMLSchemaBoxChanged(s, XMLSchemaBox::BinaryXML).genTypes);
    EXPECT_TRUE(XMLSchemaBoxChanged(s, XMLSchemaBox::BinaryXML).registerOptions[1]);

    XMLSchemaDesignState tables;
    tables.genTables = true;
    tables.registerOptions[3] = true;
    EXPECT_TRUE(XMLSchemaBoxChanged(tables, XMLSchemaBox::DefaultTables).registerOptions[3]);
    // Option 3 depends on the default tables, so clearing them has to clear it as well.
    tables.genTables = false;
    EXPECT_FALSE(XMLSchemaBoxChanged(tables, XMLSchemaBox::DefaultTables).registerOptions[3]);
}

TEST(XMLSchemaStartingDocument, ThreeLinesOfAnEmptySchema)
{
    const QStringList lines = XMLSchemaStartingDocument().split('\n');
    // ASSERT, because the lines below index into the list. Three parts also mean that the text has
    // no line break at its end, which would add an empty fourth.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines[1], "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
    EXPECT_EQ(lines[2], "</xsd:schema>");
    EXPECT_EQ(XMLSchemaHierarchyIndex("RESMETADATA"), 2);
    // An unknown name gives -1, so a caller has to check before using the result as a position.
    EXPECT_EQ(XMLSchemaHierarchyIndex("OTHER"), -1);
}

} // namespace
