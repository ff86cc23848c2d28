// The XML schema designer in the program on the stand-in: New XML Schema starts with the empty
// schema document and the contents hierarchy, the register options build their call as the boxes
// say (object types and binary XML exclude each other), a document with an apostrophe and one
// past a literal's 32,767 bytes register unchanged under the URL given, and a registered schema
// opens read-only with Save disabled in the bottom bar and the File menu. With
// KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"
#include "support/SlowServer.h"

#include "designers/common/EditorCommands.h"
#include "designers/objects/XMLSchemaDesign.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "query/editor/KRVQueryEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

class XMLSchemaDesignerOnDemo : public DesignersOnDemo
{
protected:
    XMLSchemaDesign *newSchema()
    {
        listKind(72);
        if (!main->PerformNamedAction("NewXMLSchema:", nullptr) || openTabs<XMLSchemaDesign>().isEmpty())
            return nullptr;
        return openTabs<XMLSchemaDesign>().last();
    }
    QString stored(const QString &url) const
    {
        auto result = main->GetSelectedDatabase()->sharedConnection()->queryString(
            "SELECT S.SCHEMA.GETCLOBVAL() DOC FROM SYS.ALL_XML_SCHEMAS S WHERE SCHEMA_URL = '" + url + "'");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString("<none>") : row.first().toString();
    }
};

TEST_F(XMLSchemaDesignerOnDemo, TheRegisterOptionsBuildTheCallAsTheBoxesSay)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("XMLSchemaDesign"));
    XMLSchemaDesign *designer = newSchema();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->schemaDocView()->string(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xsd:schema "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n</xsd:schema>");
    EXPECT_EQ(designer->schemaDocView()->languageType(), 99);
    EXPECT_EQ(designer->enableHierarchyPopupButton()->currentText(), "ENABLE_HIERARCHY_CONTENTS");
    EXPECT_FALSE(designer->optionsBox()->isHidden());
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->saveAsBtn()->isVisible());

    designer->registerButton(0)->click();
    EXPECT_TRUE(designer->isModified());
    QString preview = previewText(designer);
    EXPECT_TRUE(
        preview.startsWith("BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\nschemaurl => '<xmlschema_name>',"))
        << preview.toStdString();
    EXPECT_TRUE(preview.endsWith(
        ",\nowner => 'DEMO',\nenablehierarchy => XDB.DBMS_XMLSCHEMA.ENABLE_HIERARCHY_CONTENTS,"
        "\noptions => XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID\n);\nEND;"))
        << preview.toStdString();

    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->registerButton(1)->click();
    preview = previewText(designer);
    EXPECT_TRUE(preview.startsWith("DECLARE\nFUNCTION BITOR")) << preview.toStdString();
    EXPECT_TRUE(preview.contains("options => BITOR(XDB.DBMS_XMLSCHEMA.REGISTER_NODOCID, "
                                 "XDB.DBMS_XMLSCHEMA.REGISTER_BINARYXML)"))
        << preview.toStdString();

    // Object types and binary XML exclude each other; auto OOL waits for default tables.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->objectTypesButton()->click();
    EXPECT_FALSE(designer->registerButton(1)->isChecked());
    designer->registerButton(1)->click();
    EXPECT_FALSE(designer->objectTypesButton()->isChecked());
    EXPECT_FALSE(designer->registerButton(3)->isEnabled());
    designer->defaultTablesButton()->click();
    EXPECT_TRUE(designer->registerButton(3)->isEnabled());
    designer->registerButton(3)->click();
    designer->defaultTablesButton()->click();
    EXPECT_FALSE(designer->registerButton(3)->isChecked());
    EXPECT_FALSE(designer->registerButton(3)->isEnabled());
    saveScreenshot(main->window(), "xmlschema-design");

    // Find works on the document's page only; using the selection for find works on any page.
    designer->schemaDocView()->scintillaView()->selectAll();
    previewText(designer);
    designer->editorCommands()->Find();
    EXPECT_FALSE(designer->schemaDocView()->showFindBar());
    designer->editorCommands()->UseSelectionToFind();
    EXPECT_TRUE(designer->schemaDocView()->showFindBar());
    EXPECT_TRUE(designer->schemaDocView()->findTextView()->text().startsWith("<?xml"));
}

TEST_F(XMLSchemaDesignerOnDemo, DocumentsRegisterUnchangedAndOpenReadOnly)
{
    XMLSchemaDesign *designer = newSchema();
    ASSERT_TRUE(designer);
    const QString document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xsd:schema "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n<!-- it's the "
                             "customer's -->\n<!--" +
                             QString(100 * 1024, 'x') + "-->\n</xsd:schema>";
    designer->schemaDocView()->setString(document);
    EXPECT_TRUE(designer->isModified());
    // Cancelling the URL box registers nothing.
    {
        NameBoxAnswer answer(std::nullopt);
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.label, Localized("xmlschemaname"));
    }
    EXPECT_TRUE(designer->xmlSchema()->name().isEmpty());
    {
        NameBoxAnswer answer(QString("http://example.com/customer.xsd"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(stored("http://example.com/customer.xsd"), document);
    EXPECT_TRUE(listed().contains("http://example.com/customer.xsd"));
    EXPECT_EQ(designer->tabTitle(), "http://example.com/customer.xsd @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_FALSE(designer->saveBtn()->isEnabled());
    designer->fileMenu();
    ASSERT_TRUE(designer->saveItem());
    EXPECT_FALSE(designer->saveItem()->isEnabled());

    // The same URL once more is the server's refusal, shown, and the designer stays edited.
    XMLSchemaDesign *again = newSchema();
    ASSERT_TRUE(again);
    again->schemaDocView()->setString(document);
    {
        NameBoxAnswer answer(QString("http://example.com/customer.xsd"));
        again->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveErrorText().contains("ORA-31085")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(again->isModified());
    EXPECT_TRUE(again->xmlSchema()->name().isEmpty());
    again->setModifiedFlag(false);
    again->performCloseTab();
    designer->setModifiedFlag(false);
    designer->performCloseTab();
    QCoreApplication::processEvents();

    // Opened from the list: read-only, Save disabled in the button and the menu.
    listKind(72);
    selectListed("http://example.com/customer.xsd");
    ASSERT_TRUE(main->PerformNamedAction("OpenXMLSchema:", nullptr));
    ASSERT_EQ(openTabs<XMLSchemaDesign>().size(), 1);
    XMLSchemaDesign *opened = openTabs<XMLSchemaDesign>().first();
    EXPECT_EQ(opened->schemaDocView()->string(), document);
    EXPECT_TRUE(opened->schemaDocView()->scintillaView()->isReadOnly());
    EXPECT_FALSE(opened->localButton()->isEnabled());
    EXPECT_FALSE(opened->enableHierarchyPopupButton()->isEnabled());
    EXPECT_EQ(opened->enableHierarchyPopupButton()->currentText(), "ENABLE_HIERARCHY_CONTENTS");
    EXPECT_FALSE(opened->isModified());
    EXPECT_FALSE(opened->saveBtn()->isEnabled());
    opened->fileMenu();
    EXPECT_FALSE(opened->saveItem()->isEnabled());
    // Save from the menu's shortcut registers nothing again.
    EXPECT_FALSE(opened->saveChange());
    EXPECT_FALSE(saveError());
    EXPECT_EQ(previewText(opened), "");
    opened->tabViewSegmentedControl()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    saveScreenshot(main->window(), "xmlschema-registered");
}

// A registered schema reopens where the user looks: a double click on its row and the bottom bar's
// Design button each open its designer.
TEST_F(XMLSchemaDesignerOnDemo, ARegisteredSchemaReopensByDoubleClickAndTheDesignButton)
{
    XMLSchemaDesign *designer = newSchema();
    ASSERT_TRUE(designer);
    {
        NameBoxAnswer answer(QString("http://example.com/order.xsd"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    designer->performCloseTab();
    QCoreApplication::processEvents();
    ASSERT_TRUE(openTabs<XMLSchemaDesign>().isEmpty());
    for (const bool byDoubleClick : {true, false}) {
        listKind(72);
        const QList<XMLSchemaDesign *> tabs =
            reopenListed<XMLSchemaDesign>("http://example.com/order.xsd", byDoubleClick);
        ASSERT_EQ(tabs.size(), 1) << (byDoubleClick ? "double click" : "Design button");
        EXPECT_EQ(tabs.first()->xmlSchema()->name(), "http://example.com/order.xsd");
        tabs.first()->performCloseTab();
        QCoreApplication::processEvents();
    }
}

// The same over a server whose statements a test can hold.
class XMLSchemaDesignerOnSlowDemo : public OnSlowServer<XMLSchemaDesignerOnDemo>
{
};

} // namespace

// Save registers on the connection's worker: while the server holds the registration the window
// answers and the tab shows itself busy, still unnamed; the answer names it once.
TEST_F(XMLSchemaDesignerOnSlowDemo, TheRegistrationRunsOnTheWorkerAndAnswersOnce)
{
    XMLSchemaDesign *designer = newSchema();
    ASSERT_TRUE(designer);
    const QString document = "<?xml version=\"1.0\"?>\n<xsd:schema "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>";
    designer->schemaDocView()->setString(document);
    constexpr uint32_t kHold = 30000;
    const char *registration = "schemaurl =>";
    ASSERT_GE(SlowStatements(*server, registration, kHold), 0);
    bool held = false, busy = false, named = true;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (held || SlowStatements(*server, registration, kHold) <= 0)
            return;
        held = true;
        busy = designer->isProcessing();
        named = !designer->xmlSchema()->name().isEmpty();
        SlowStatements(*server, "", 0);
    });
    probe.start(5);
    {
        NameBoxAnswer answer(QString("http://example.com/slow.xsd"));
        designer->saveBtn()->click();
    }
    RunEventsUntil([&] { return held; }, 40000);
    probe.stop();
    WaitForDesignerJobs();
    EXPECT_TRUE(held);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(named) << "named before the server answered";
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(stored("http://example.com/slow.xsd"), document);
    EXPECT_TRUE(listed().contains("http://example.com/slow.xsd"));
    EXPECT_EQ(designer->xmlSchema()->name(), "http://example.com/slow.xsd");
    EXPECT_FALSE(designer->isModified());
    designer->performCloseTab();
}

// Save sends the block the preview shows, the document bound to it rather than written into it.
TEST_F(XMLSchemaDesignerOnSlowDemo, SaveSendsTheBlockThePreviewShows)
{
    XMLSchemaDesign *designer = newSchema();
    ASSERT_TRUE(designer);
    const QString document = "<?xml version=\"1.0\"?>\n<xsd:schema "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><!-- it's --></xsd:schema>";
    designer->schemaDocView()->setString(document);
    designer->registerButton(0)->click();
    const QString preview = previewText(designer);
    EXPECT_TRUE(preview.contains("',\nschemadoc => :1,\nlocal => ")) << preview.toStdString();
    EXPECT_FALSE(preview.contains("it's")) << preview.toStdString();
    QString sent = preview;
    sent.replace("'<xmlschema_name>'", "'http://example.com/same.xsd'");
    // A delay of one millisecond on exactly that text counts the statements that held it.
    ASSERT_GE(SlowStatements(*server, sent.toStdString().c_str(), 1), 0);
    {
        NameBoxAnswer answer(QString("http://example.com/same.xsd"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    EXPECT_EQ(SlowStatements(*server, "", 0), 1);
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(stored("http://example.com/same.xsd"), document);
}
