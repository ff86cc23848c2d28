// The synonym designer in the program on the stand-in: New Public Synonym saved and rebound with the
// public list showing it, a clean preview and Save running nothing, Design on a private synonym
// filling the form from the dictionary, the object-name list reloaded once editing of the type
// ends, a link that reaches nothing, and the 8.1.7 statement without OR REPLACE refused on a second
// save. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved there.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "designers/objects/SynonymDesign.h"
#include "mainwindow/InstancePolicy.h"
#include "model/TAdmUser.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

class SynonymDesignerOnDemo : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba"; // public synonyms need the rights
        if (banner())
            args.insert(args.end(), {"--banner", banner()});
        return args;
    }
    virtual const char *banner() const { return nullptr; }
    QStringList beforeStart() const override
    {
        return {"CREATE SYNONYM SYN_EMP FOR DEMO.EMP", "CREATE PUBLIC DATABASE LINK FAR USING 'nowhere'"};
    }
    // Types into a combo box and ends the editing, as the user does with the general page shown.
    static void choose(SynonymDesign *designer, QComboBox *combo, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), text);
        combo->setEditText(text); // the inline completion may have run ahead
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // The lists the edit reloads.
        WaitForDesignerJobs();
    }
    static QStringList items(QComboBox *combo)
    {
        QStringList all;
        for (int i = 0; i < combo->count(); ++i)
            all << combo->itemText(i);
        return all;
    }
    QString stored(const QString &owner, const QString &name) const
    {
        auto connection = main->GetSelectedServer()->sqlConnection();
        auto result = connection->queryString(
            "SELECT TABLE_OWNER || '.' || TABLE_NAME FROM SYS.ALL_SYNONYMS WHERE OWNER = '" + owner +
            "' AND SYNONYM_NAME = '" + name + "'");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString() : row.first().toString();
    }
};

TEST_F(SynonymDesignerOnDemo, ANewPublicSynonymIsSavedListedAndRebound)
{
    EXPECT_TRUE(DesignerRegistry::shared().holds("SynonymDesign"));
    EXPECT_EQ(InstancePolicyClassNamed("SynonymDesign"), &SynonymDesign::staticMetaObject);
    listServerKind(49);
    ASSERT_TRUE(main->PerformNamedAction("NewPublicSynonym:", nullptr));
    ASSERT_EQ(openTabs<SynonymDesign>().size(), 1);
    SynonymDesign *designer = openTabs<SynonymDesign>().first();
    WaitForDesignerJobs();
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @PUBLIC (KORVANE_DEMO)");
    EXPECT_EQ(items(designer->comboObjType()).size(), 10);
    EXPECT_TRUE(items(designer->comboObjSchema()).contains("DEMO"));
    EXPECT_EQ(items(designer->comboDBLink()), QStringList{"FAR"});
    // No type yet: no object names.
    EXPECT_EQ(designer->comboObjName()->count(), 0);
    EXPECT_FALSE(designer->isModified());

    choose(designer, designer->comboObjSchema(), "DEMO");
    // The type's list choice reloads the names only once its editing ends.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->comboObjType()->setEditText("TABLE");
    EXPECT_EQ(designer->listsNeedRefresh(), SynonymListsRefresh::ObjectNames);
    EXPECT_EQ(designer->comboObjName()->count(), 0);
    QTest::keyClick(designer->comboObjType()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(designer->listsNeedRefresh(), SynonymListsRefresh::None);
    WaitForDesignerJobs();
    EXPECT_TRUE(items(designer->comboObjName()).contains("EMP"));
    EXPECT_FALSE(items(designer->comboObjName()).contains("SYN_EMP"));
    choose(designer, designer->comboObjName(), "EMP");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer),
              "CREATE OR REPLACE PUBLIC SYNONYM \"<synonym_name>\" FOR \"DEMO\".\"EMP\";");
    saveScreenshot(main->window(), "synonym-new-preview");

    NameBoxAnswer answer(QString("S"));
    designer->saveAsBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.label, Localized("synonymname") + ":");
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(stored("PUBLIC", "S"), "DEMO.EMP");
    EXPECT_TRUE(listed().contains("S"));
    ASSERT_TRUE(designer->synonym());
    EXPECT_EQ(designer->synonym()->name(), "S");
    EXPECT_TRUE(designer->synonym()->isPublic());
    EXPECT_EQ(designer->synonym(), main->GetSelectedServer()->FindPublicSynonym("S"));
    EXPECT_EQ(designer->tabTitle(), "S @PUBLIC (KORVANE_DEMO)");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->sqlPreview()->type(), 1);
    EXPECT_EQ(designer->comboObjType()->currentText(), "TABLE");

    // Clean: the preview is empty and Save runs nothing.
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_FALSE(saveError());

    // Design on the listed synonym finds this designer.
    TabControlViewManager::sharedInstance()->selectMainTab();
    listServerKind(49);
    selectListed("S");
    main->PerformNamedAction("DesignPublicSynonym:", nullptr);
    EXPECT_EQ(openTabs<SynonymDesign>().size(), 1);
    EXPECT_TRUE(designer->isTabSelected());
}

TEST_F(SynonymDesignerOnDemo, DesignFillsThePrivateSynonymAndALinkReachesNothing)
{
    listKind(41);
    selectListed("SYN_EMP");
    ASSERT_TRUE(main->PerformNamedAction("DesignSynonym:", nullptr));
    ASSERT_EQ(openTabs<SynonymDesign>().size(), 1);
    SynonymDesign *designer = openTabs<SynonymDesign>().first();
    WaitForDesignerJobs();
    EXPECT_EQ(designer->tabTitle(), "SYN_EMP @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->form(), (SynonymForm{"", "DEMO", "TABLE", "EMP"}));
    EXPECT_TRUE(items(designer->comboObjName()).contains("EMP"));
    EXPECT_FALSE(designer->isModified());
    saveScreenshot(main->window(), "synonym-design");

    // Over a link the lists read the remote dictionary, which the stand-in never reaches: the
    // lists stay empty without a message.
    choose(designer, designer->comboDBLink(), "FAR");
    EXPECT_EQ(designer->comboObjSchema()->count(), 0);
    EXPECT_EQ(designer->comboObjName()->count(), 0);
    EXPECT_EQ(designer->comboObjSchema()->currentText(), "DEMO");
    EXPECT_EQ(previewText(designer),
              "CREATE OR REPLACE SYNONYM \"DEMO\".\"SYN_EMP\" FOR \"DEMO\".\"EMP\"@\"FAR\";");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->form(), (SynonymForm{"FAR", "DEMO", "", "EMP"}));
}

class SynonymDesignerOn817 : public SynonymDesignerOnDemo
{
protected:
    const char *banner() const override
    {
        return "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production";
    }
};

TEST_F(SynonymDesignerOn817, WithoutOrReplaceASecondSaveIsRefusedWithTheServersText)
{
    listKind(41);
    selectListed("SYN_EMP");
    ASSERT_TRUE(main->PerformNamedAction("DesignSynonym:", nullptr));
    ASSERT_EQ(openTabs<SynonymDesign>().size(), 1);
    SynonymDesign *designer = openTabs<SynonymDesign>().first();
    WaitForDesignerJobs();
    choose(designer, designer->comboObjName(), "DEPT");
    EXPECT_EQ(previewText(designer), "CREATE SYNONYM \"DEMO\".\"SYN_EMP\" FOR \"DEMO\".\"DEPT\";");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveErrorText().contains("ORA-00955")) << saveErrorText().toStdString();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(stored("DEMO", "SYN_EMP"), "DEMO.EMP");
}

} // namespace
