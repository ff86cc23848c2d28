// The sequence and synonym designers after a Save whose list read again is cut by the stand-in's fault
// switch: the designer stays open with what the Save sent, no box says the saved object is gone, and
// the next Save sends the user's next change alone.
#include "DesignersOnDemo.h"
#include "designers/common/SQLPreview.h"
#include "support/DesignerJobs.h"

#include "access/SQLResult.h"

#include "designers/objects/SynonymDesign.h"
#include "model/TAdmSequence.h"
#include "model/TAdmUser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

class ReloadOnBadDay : public DesignersOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba"; // the synonym lists read the DBA views
        args.push_back("--fault-control");
        return args;
    }
    QStringList beforeStart() const override
    {
        return {"CREATE SEQUENCE S2 INCREMENT BY 1 MAXVALUE 1000 CACHE 20",
                "CREATE SYNONYM SYN_EMP FOR DEMO.EMP"};
    }
    void TearDown() override
    {
        server->setFaults({});
        DesignersOnDemo::TearDown();
    }

public:
    // The rows of a statement, their values joined by spaces and the rows by commas.
    QString queryRows(const QString &statement) const
    {
        auto result = main->GetSelectedServer()->sqlConnection()->queryString(statement);
        QStringList rows;
        for (QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList(); !row.isEmpty();
             row = result->fetchRowAsArray().toList()) {
            QStringList values;
            for (const QVariant &value : row)
                values << value.toString();
            rows << values.join(' ');
        }
        return rows.join(',');
    }
    QString storedSequence() const
    {
        return queryRows("SELECT INCREMENT_BY, MAX_VALUE, CACHE_SIZE FROM SYS.ALL_SEQUENCES WHERE "
                         "SEQUENCE_OWNER = 'DEMO' AND SEQUENCE_NAME = 'S2'");
    }
    QString storedSynonyms() const
    {
        return queryRows(
            "SELECT SYNONYM_NAME, TABLE_NAME FROM SYS.ALL_SYNONYMS WHERE OWNER = 'DEMO' ORDER BY "
            "SYNONYM_NAME");
    }
    ObjectDesignerTab *designSequence()
    {
        listKind(22);
        selectListed("S2");
        main->PerformMajorAction(1501, nullptr); // the Design Sequence item
        return openTabs<SequenceDesign_oracle>().value(0);
    }
    ObjectDesignerTab *designSynonym()
    {
        listKind(41);
        selectListed("SYN_EMP");
        if (!main->PerformNamedAction("DesignSynonym:", nullptr))
            return nullptr;
        return openTabs<SynonymDesign>().value(0);
    }
    static void typeInto(ObjectDesignerTab *designer, QLineEdit *field, const QString &text)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        WaitForDesignerJobs();
    }
    static void incrementBy5(ObjectDesignerTab *d)
    {
        typeInto(d, static_cast<SequenceDesign *>(d)->txtIncrement(), "5");
    }
    static void maxValue2000(ObjectDesignerTab *d)
    {
        typeInto(d, static_cast<SequenceDesign *>(d)->txtMaxValue(), "2000");
    }
    static void forDept(ObjectDesignerTab *d)
    {
        QComboBox *name = static_cast<SynonymDesign *>(d)->comboObjName();
        name->setEditText(QString()); // the inline completion may run ahead of the typing
        typeInto(d, name->lineEdit(), "DEPT");
        name->setEditText("DEPT");
    }
    static void forEmp(ObjectDesignerTab *d)
    {
        QComboBox *name = static_cast<SynonymDesign *>(d)->comboObjName();
        name->setEditText(QString());
        typeInto(d, name->lineEdit(), "EMP");
        name->setEditText("EMP");
    }
};

// A designer, the text of its list's statement cut after the Save, the user's first edit saved (by
// Save, or by Save As under a new name), the server after it, the next edit, the one statement the
// next Save sends and the server after that.
struct ReloadCase
{
    const char *kind;
    ObjectDesignerTab *(ReloadOnBadDay::*open)();
    const char *listText;
    void (*firstEdit)(ObjectDesignerTab *);
    const char *saveAsName; // null: Save
    QString (ReloadOnBadDay::*stored)() const;
    const char *storedAfterFirst;
    const char *title;
    void (*nextEdit)(ObjectDesignerTab *);
    const char *nextStatement;
    const char *storedAfterNext;
};

const ReloadCase kReloadCases[] = {
    {"sequence altered", &ReloadOnBadDay::designSequence, "FROM SYS.ALL_SEQUENCES",
     &ReloadOnBadDay::incrementBy5, nullptr, &ReloadOnBadDay::storedSequence, "5 1000 20",
     "S2 @DEMO (KORVANE_DEMO)", &ReloadOnBadDay::maxValue2000,
     "ALTER SEQUENCE \"DEMO\".\"S2\" MAXVALUE 2000;", "5 2000 20"},
    {"synonym saved as a new one", &ReloadOnBadDay::designSynonym, "FROM SYS.DBA_SYNONYMS",
     &ReloadOnBadDay::forDept, "SYN_NEW", &ReloadOnBadDay::storedSynonyms, "SYN_EMP EMP,SYN_NEW DEPT",
     "SYN_NEW @DEMO (KORVANE_DEMO)", &ReloadOnBadDay::forEmp,
     "CREATE OR REPLACE SYNONYM \"DEMO\".\"SYN_NEW\" FOR \"DEMO\".\"EMP\";", "SYN_EMP EMP,SYN_NEW EMP"},
};

// The main window shows another list when the user saves: the designer reads its schema's list itself.
TEST_F(ReloadOnBadDay, AListReadThatFailsAfterTheSaveKeepsWhatTheSaveSent)
{
    for (const ReloadCase &c : kReloadCases) {
        SCOPED_TRACE(c.kind);
        QPointer<ObjectDesignerTab> designer = (this->*c.open)();
        ASSERT_TRUE(designer);
        WaitForDesignerJobs();
        listServerKind(64); // the directories of the connection
        c.firstEdit(designer);
        ASSERT_TRUE(designer->isModified());

        standin::FaultSwitches cut;
        cut.dropAfterFetches = 0;
        cut.fetchText = c.listText;
        cut.fetchFailCode = 1555;
        ASSERT_EQ(server->setFaults(cut), 0);
        {
            NameBoxAnswers answers({c.saveAsName ? std::optional<QString>(c.saveAsName) : std::nullopt});
            QTest::mouseClick(c.saveAsName ? designer->saveAsBtn() : designer->saveBtn(), Qt::LeftButton);
            WaitForDesignerJobs();
            EXPECT_GT(server->setFaults({}), 0) << "the list's read failed";
            // The main window may say its own list could not be read; nothing says the object is gone.
            EXPECT_FALSE(answers.alerts.contains("notFoundAlert")) << answers.alerts.join(',').toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(designer) << "the designer stays open";
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        EXPECT_EQ((this->*c.stored)().toStdString(), c.storedAfterFirst);
        EXPECT_EQ(designer->tabTitle().toStdString(), c.title);
        EXPECT_FALSE(designer->isModified());
        EXPECT_EQ(previewText(designer).toStdString(), "") << "what the Save sent is what the server holds";

        c.nextEdit(designer);
        EXPECT_EQ(previewText(designer).toStdString(), c.nextStatement);
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        EXPECT_EQ((this->*c.stored)().toStdString(), c.storedAfterNext);
        EXPECT_FALSE(designer->isModified());

        // The next case starts from the same server.
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main->GetSelectedServer()->sqlConnection()->queryString(
            "ALTER SEQUENCE S2 INCREMENT BY 1 MAXVALUE 1000");
        main->GetSelectedServer()->sqlConnection()->queryString("DROP SYNONYM SYN_NEW");
    }
}

} // namespace
