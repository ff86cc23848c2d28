// The collection type designer in the program on the stand-in: a new VARRAY of VARCHAR2 (20 CHAR)
// saved, listed and read back with its unit; a limit that is no number refused before anything
// runs; Type Properties on a loaded nested table of national characters showing NCHAR. With
// KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"

#include "designers/objects/CollectionTypeDesign.h"
#include "model/oracle/TAdmType_oracle.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

class CollectionTypeDesignerOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override { return {"CREATE TYPE NCT AS TABLE OF NCHAR (3)"}; }
    static void type(CollectionTypeDesign *designer, QLineEdit *field, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void chooseType(CollectionTypeDesign *designer, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        const int row = designer->comboDataType()->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        designer->comboDataType()->setCurrentIndex(row);
    }
};

TEST_F(CollectionTypeDesignerOnDemo, ANewVarrayIsSavedAndReadBackWithItsUnit)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("CollectionTypeDesign"));
    listKind(23);
    ASSERT_TRUE(main->PerformNamedAction("NewCollectionType:", nullptr));
    ASSERT_EQ(openTabs<CollectionTypeDesign>().size(), 1);
    CollectionTypeDesign *designer = openTabs<CollectionTypeDesign>().first();
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    // A nested TABLE with an empty, disabled limit and no parameter controls.
    EXPECT_TRUE(designer->radTable()->isChecked());
    EXPECT_FALSE(designer->txtVArrayLimit()->isEnabled());
    EXPECT_TRUE(designer->boxDataTypeParameters()->isHidden());
    EXPECT_FALSE(designer->isModified());

    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->radVArray()->click();
    EXPECT_TRUE(designer->txtVArrayLimit()->isEnabled());
    type(designer, designer->txtVArrayLimit(), "10");
    chooseType(designer, "VARCHAR2");
    EXPECT_FALSE(designer->boxDataTypeParameters()->isHidden());
    EXPECT_EQ(designer->txtLabel1()->text(), Localized("size") + ":");
    EXPECT_FALSE(designer->popCharUnit()->isHidden());
    type(designer, designer->txtField1(), "20");
    designer->popCharUnit()->setCurrentIndex(designer->popCharUnit()->findText("CHAR"));
    saveScreenshot(main->window(), "collectiontype-form");
    EXPECT_EQ(previewText(designer),
              "CREATE OR REPLACE TYPE \"DEMO\".\"<type_name>\" AS VARRAY (10) OF VARCHAR2 (20 CHAR);");
    saveScreenshot(main->window(), "collectiontype-preview");

    {
        NameBoxAnswer answer(QString("VC"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(answer.label, Localized("typename") + ":");
    }
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("VC"));
    ASSERT_TRUE(designer->type());
    EXPECT_EQ(designer->type()->name(), "VC");
    EXPECT_FALSE(designer->type()->isObjectType());
    EXPECT_EQ(designer->tabTitle(), "VC @DEMO (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    // Read back from the dictionary and the type's source.
    EXPECT_TRUE(designer->radVArray()->isChecked());
    EXPECT_EQ(designer->txtVArrayLimit()->text(), "10");
    EXPECT_EQ(designer->comboDataType()->currentText(), "VARCHAR2");
    EXPECT_EQ(designer->txtField1()->text(), "20");
    EXPECT_EQ(designer->popCharUnit()->currentText(), "CHAR");
    EXPECT_EQ(previewText(designer), "");

    // A limit that is no number is refused with a message; nothing runs.
    type(designer, designer->txtVArrayLimit(), "10; x");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(main->window()->findChild<QMessageBox *>("typeNumberAlert"));
    EXPECT_FALSE(saveError());
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer), "");

    // Design on the listed type brings this designer forward.
    TabControlViewManager::sharedInstance()->selectMainTab();
    listKind(23);
    selectListed("VC");
    main->PerformNamedAction("TypeProperties", nullptr);
    EXPECT_EQ(openTabs<CollectionTypeDesign>().size(), 1);
}

TEST_F(CollectionTypeDesignerOnDemo, TypePropertiesShowsANationalCharacterElementAsNchar)
{
    listKind(23);
    selectListed("NCT");
    ASSERT_TRUE(main->PerformNamedAction("TypeProperties", nullptr));
    ASSERT_EQ(openTabs<CollectionTypeDesign>().size(), 1);
    CollectionTypeDesign *designer = openTabs<CollectionTypeDesign>().first();
    WaitForDesignerJobs();
    EXPECT_TRUE(designer->radTable()->isChecked());
    EXPECT_EQ(designer->comboDataType()->currentText(), "NCHAR");
    EXPECT_EQ(designer->txtField1()->text(), "3");
    EXPECT_TRUE(designer->popCharUnit()->isHidden());
    EXPECT_FALSE(designer->isModified());
    saveScreenshot(main->window(), "collectiontype-design");
    // Changed to NUMBER (10,2) and saved under its own name.
    chooseType(designer, "NUMBER");
    EXPECT_EQ(designer->txtLabel2()->text(), Localized("scale") + ":");
    type(designer, designer->txtField1(), "10");
    type(designer, designer->txtField2(), "2");
    EXPECT_EQ(previewText(designer), "CREATE OR REPLACE TYPE \"DEMO\".\"NCT\" AS TABLE OF NUMBER (10,2);");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(designer->comboDataType()->currentText(), "NUMBER");
    EXPECT_EQ(designer->txtField1()->text(), "10");
    EXPECT_EQ(designer->txtField2()->text(), "2");
}

} // namespace
